#pragma once

#include "hxglobal.h"

#include <QtWidgets/QWidget>

class Hx3DViewport;

// One viewport pane of the main window: the frame around a 3D view.
class HXCORE_EXPORT HxViewport : public QWidget
{
    Q_OBJECT
public:
    explicit HxViewport(QWidget *parent = nullptr);
    ~HxViewport() override;

    // The 3D view filling the pane; never null.
    Hx3DViewport *get3DViewport() const;

    QSize sizeHint() const override;

private:
    struct Private;
    Private *d;
};
