#pragma once

#include "hxglobal.h"

#include <QtCore/QList>
#include <QtCore/QObject>

class HxMainWindow;
class HxScene;
class HxViewTool;
class HxViewport;

// The host's viewport manager: the viewports and the one that has the user's
// attention, the viewport tools and the active one, the manipulation bracket
// that interactive drags open, and the quick-draw mode the viewports use
// while something is being manipulated.
//
// The viewports redraw when the active tool says its drawing changed
// (drawnDataChanged) and when the scene changes (poses, selection,
// highlight, colours, nodes coming and going, explicit update()).
class HXCORE_EXPORT HxViewportMgr : public QObject
{
    Q_OBJECT
public:
    // Whether viewports draw with the fast style.
    enum QDMode {
        QDOff, // never
        QDOn, // always
        QDAuto // while a manipulation is open
    };
    Q_ENUM(QDMode)

    // Keyboard state handed to the tools' mouse handlers; bit flags.
    enum ViewMouseModifier {
        NoModifier = 0x0,
        ShiftModifier = 0x1,
        ControlModifier = 0x2,
        AltModifier = 0x4,
        MetaModifier = 0x8
    };
    Q_ENUM(ViewMouseModifier)

    // Becomes the window's viewport manager when window is given.
    explicit HxViewportMgr(HxMainWindow *window = nullptr, QObject *parent = nullptr);
    ~HxViewportMgr() override;

    // Interactive drags call these in balanced pairs. The depth counts open
    // brackets; manipulationChanged(true) comes with the first start and
    // manipulationChanged(false) with the matching last end. An end without
    // a start is refused with a warning.
    void startManipulation();
    void endManipulation();
    int getManipulationDepth() const;
    bool isManipulating() const;

    QDMode getQuickDrawMode() const;
    void setQuickDrawMode(QDMode mode);
    // What the viewports should do now, given the mode and the bracket.
    bool isQuickDrawActive() const;

    ViewMouseModifier getMouseModifier(Qt::KeyboardModifiers modifiers) const;
    // The same mapping, for callers without a manager.
    static ViewMouseModifier mouseModifierFor(Qt::KeyboardModifiers modifiers);

    // The tool list. addTool takes ownership (the manager deletes its tools,
    // last added first, when it goes), then calls the tool's
    // connectViewportManager(this). Refuses null and a tool added already.
    // A tool deleted by someone else leaves the list by itself.
    bool addTool(HxViewTool *tool);
    // Takes a tool out of the list (deactivating it when it is active); the
    // caller owns it afterwards.
    bool takeTool(HxViewTool *tool);
    // The first tool whose meta-object class name is className, or null.
    HxViewTool *findTool(const QString &className) const;
    QList<HxViewTool *> getTools() const;

    // The tool the viewports hand their mouse and key events to; null when
    // none. Guarded: a deleted tool reads as null. setActiveTool makes the
    // new tool the active one first, then deactivates the old tool and
    // activates the new one, so both see the new state from the manager.
    HxViewTool *getActiveTool() const;
    void setActiveTool(HxViewTool *tool);
    // findTool(className) made active; false when there is no such tool.
    bool setActiveTool(const QString &className);

    // The viewports, not owned (they belong to their windows); a deleted
    // viewport leaves the list by itself. The first one added becomes the
    // active viewport; a viewport becomes active when it is clicked.
    void addViewport(HxViewport *viewport);
    void removeViewport(HxViewport *viewport);
    QList<HxViewport *> getViewports() const;
    // The viewport that has the user's attention: the one last made active
    // while it still exists, else the first one; null when there is none.
    HxViewport *getActiveViewport() const;
    void setActiveViewport(HxViewport *viewport);

    // The scene the viewports show: hxScene when the manager was made, or
    // the one set (may be null).
    HxScene *getScene() const;
    void setScene(HxScene *scene);

public Q_SLOTS:
    // Repaints every viewport (coalesced, at the next paint).
    void redrawViewports();

Q_SIGNALS:
    void manipulationChanged(bool manipulating);
    // Spelled with the class name: plug-ins connect to it by signature text.
    void quickDrawModeChanged(HxViewportMgr::QDMode mode);
    // After the new tool's activate().
    void activeToolChanged(HxViewTool *tool);
    void toolAdded(HxViewTool *tool);
    void activeViewportChanged(HxViewport *viewport);

private:
    struct Private;
    Private *d;
};
