#pragma once

#include <hxnodelist.h>

#include <QtCore/QString>
#include <QtWidgets/QFrame>

class BasePntData;
class HxNode;
class QGridLayout;
class QGroupBox;
class QLabel;
class QVBoxLayout;

// The text under which point data names a node: "Figure" for a figure's
// skeleton, else the node's label.
QString getNodeLabel(const HxNode *node);

// The kind-specific part of the point dialog. It tells the dialog whether
// its input is complete and lines its caption column up with the dialog's.
class HxKorrinPointOptionsFrame : public QFrame
{
    Q_OBJECT
public:
    explicit HxKorrinPointOptionsFrame(QWidget *parent = nullptr, const QString &objectName = QString());
    ~HxKorrinPointOptionsFrame() override;

public Q_SLOTS:
    virtual bool isValid() const;
    virtual int minimumLabelColumnWidth() const = 0;
    virtual void setLabelColumnWidth(int width) = 0;

Q_SIGNALS:
    // The content changed in a way that can change isValid().
    void optionsChanged();

protected:
    // Helpers shared by the frames: a flat group named after the frame with
    // a grid whose second column stretches, and the "Notes : " group.
    QGroupBox *makeGroup(const QString &suffix, const QString &title, QGridLayout **grid);
    QGroupBox *makeNotes(const QString &text, QGridLayout **grid);
    QLabel *makeCaption(const QString &suffix, const QString &text);
    QVBoxLayout *makeOuterLayout();
    int layoutMetric() const;
    int controlHeight() const;

private:
    struct Private;
    Private *d;
};
