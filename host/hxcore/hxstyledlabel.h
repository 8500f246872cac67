#pragma once

#include "hxglobal.h"

#include <QtWidgets/QLabel>

// A caption in the host's look: the application style's margin around it.
class HXCORE_EXPORT HxStyledLabel : public QLabel
{
    Q_OBJECT
public:
    explicit HxStyledLabel(QWidget *parent = nullptr);
    explicit HxStyledLabel(const QString &text, QWidget *parent = nullptr);
    ~HxStyledLabel() override;
};
