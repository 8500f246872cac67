#pragma once

#include "hxglobal.h"

#include <QtWidgets/QLabel>

// A one-line text label that shortens its text with "..." when it has less
// room than the text needs, instead of pushing its layout wider. text()
// stays the full text.
class HXCORE_EXPORT HxElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit HxElidedLabel(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    explicit HxElidedLabel(const QString &text, QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HxElidedLabel() override;

    void setElideMode(Qt::TextElideMode mode);
    Qt::TextElideMode elideMode() const;

    // What the label shows at its current width.
    QString displayedText() const;
    bool isElided() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textRect() const;
    Qt::TextElideMode m_elideMode = Qt::ElideRight;
};
