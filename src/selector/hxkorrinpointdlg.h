#pragma once

#include <hxbasicdialog.h>

class BasePntData;
class HxKorrinPointOptionsFrame;

// The edit-mode dialog of one template point: the template's size, the
// point's kind, label and position, and below them the kind's options frame.
class HxKorrinPointDlg : public HxBasicDialog
{
    Q_OBJECT
public:
    // position is in template pixels; (-1, -1) stands for the point's own
    // position. The dialog takes the frame, which may be null.
    HxKorrinPointDlg(BasePntData *point, HxKorrinPointOptionsFrame *frame, const QSize &templateSize,
                     const QPoint &position, QWidget *parent = nullptr);
    ~HxKorrinPointDlg() override;

    QString getPointLabel() const;
    int getXPosition() const;
    int getYPosition() const;

private Q_SLOTS:
    void updateOptions();

private:
    struct Private;
    Private *d;
};
