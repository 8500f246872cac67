#pragma once

#include "hxglobal.h"

#include <QtWidgets/QPushButton>

// A push button drawn in the host's look: the application style (HxStyle)
// gives it its metrics, and its height is the host's control height.
class HXCORE_EXPORT HxStyledButton : public QPushButton
{
    Q_OBJECT
public:
    explicit HxStyledButton(QWidget *parent = nullptr);
    explicit HxStyledButton(const QString &text, QWidget *parent = nullptr);
    ~HxStyledButton() override;
};
