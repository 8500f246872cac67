#pragma once

#include "hxbase.h"
#include "hxglobal.h"
#include "hxviewportmgr.h"

class Hx3DViewport;
class HxDrawStyle;
class QKeyEvent;
class QMouseEvent;
class QWidget;

// A viewport tool: what the 3D viewports hand their mouse and key events to
// while it is the viewport manager's active tool, and what draws over the
// scene. The base does nothing; mousePress and mouseDoubleClick decline
// (false), so the viewport does its own picking.
//
// Calling contract of the viewports:
// - a press, double click or release goes to the handler of that name; a
//   move with a button held to mouseMove, one without to mouseOver; Alt-drags
//   and the wheel move the camera and reach no tool;
// - keys go to keyPress / keyRelease while the viewport has the focus;
// - draw runs inside the viewport's paint with its projection and model-view
//   matrices loaded (matrix mode GL_MODELVIEW), and again with the pick style
//   when the viewport looks for a gizmo part under the mouse.
//
// Lifecycle: the viewport manager owns the tools added to it and calls
// connectViewportManager right after; activate() runs once the manager
// already reports the tool as active, deactivate() once it no longer does.
// The manager repaints the viewports when drawnDataChanged() is emitted.
class HXCORE_EXPORT HxViewTool : public HxBase
{
    Q_OBJECT
public:
    // The name is what the user sees (getName()), e.g. in the Tools menu.
    explicit HxViewTool(const QString &toolName = QString(), QObject *parent = nullptr);
    ~HxViewTool() override;

    virtual void activate();
    virtual void deactivate();

    // True when the tool took the press.
    virtual bool mousePress(Hx3DViewport *viewport, QMouseEvent *event, HxViewportMgr::ViewMouseModifier modifier);
    virtual bool mouseDoubleClick(Hx3DViewport *viewport, QMouseEvent *event,
                                  HxViewportMgr::ViewMouseModifier modifier);
    virtual void mouseMove(Hx3DViewport *viewport, QMouseEvent *event, HxViewportMgr::ViewMouseModifier modifier);
    virtual void mouseRelease(Hx3DViewport *viewport, QMouseEvent *event, HxViewportMgr::ViewMouseModifier modifier);
    virtual void mouseOver(Hx3DViewport *viewport, QMouseEvent *event, HxViewportMgr::ViewMouseModifier modifier);
    virtual void keyPress(Hx3DViewport *viewport, QKeyEvent *event);
    virtual void keyRelease(Hx3DViewport *viewport, QKeyEvent *event);

    virtual void draw(const HxDrawStyle &style, Hx3DViewport *viewport);

public Q_SLOTS:
    // The tool's options pane, shown by the host while the tool is active;
    // null when it has none.
    virtual QWidget *getPane();
    // Called once by the manager the tool is added to; tools that follow the
    // manager's signals connect here.
    virtual void connectViewportManager(QObject *manager);

Q_SIGNALS:
    // What the tool draws has changed: the viewports repaint.
    void drawnDataChanged();
};
