#pragma once

#include "hxglobal.h"
#include "hxviewtool.h"

class HxNode;

// A tool that picks nodes: a left press makes the bone under the mouse the
// primary selection (with Ctrl it joins the selection), a press beside every
// bone keeps the selection; hovering makes the bone under the mouse the
// scene's highlight node. "Under the mouse" is the viewport's pickNode():
// the bone whose drawn segment passes nearest, within a few pixels.
//
// draw() outlines the highlight node's box; it draws nothing in the pick
// pass and the same again when called twice.
class HXCORE_EXPORT HxPickTool : public HxViewTool
{
    Q_OBJECT
public:
    explicit HxPickTool(const QString &toolName = QString(), QObject *parent = nullptr);
    ~HxPickTool() override;

    // Whether the tool always picks single nodes, whatever pick mode the
    // user chose for the viewports. The stand-in has only that mode; the
    // setting is kept for the tools that ask for it.
    void setAlwaysUseDefaultPickMode(bool always);
    bool alwaysUsesDefaultPickMode() const;

    // Clears the scene's highlight node.
    void deactivate() override;
    // Left button: picks and returns true; any other button: false.
    bool mousePress(Hx3DViewport *viewport, QMouseEvent *event, HxViewportMgr::ViewMouseModifier modifier) override;
    // Picks like a press; returns false.
    bool mouseDoubleClick(Hx3DViewport *viewport, QMouseEvent *event,
                          HxViewportMgr::ViewMouseModifier modifier) override;
    void mouseOver(Hx3DViewport *viewport, QMouseEvent *event, HxViewportMgr::ViewMouseModifier modifier) override;
    void draw(const HxDrawStyle &style, Hx3DViewport *viewport) override;

private:
    struct Private;
    Private *d;
};
