#pragma once

#include "hxglobal.h"
#include "hxpicktool.h"

// The host's own tool, active unless the user picks another: it selects
// what is clicked (see HxPickTool); Escape clears the selection.
class HXCORE_EXPORT HxSelectTool : public HxPickTool
{
    Q_OBJECT
public:
    explicit HxSelectTool(QObject *parent = nullptr);
    ~HxSelectTool() override;

    void keyPress(Hx3DViewport *viewport, QKeyEvent *event) override;
};
