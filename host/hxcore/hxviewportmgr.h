#pragma once

#include "hxglobal.h"

#include <QtCore/QObject>

class HxMainWindow;
class HxViewTool;
class HxViewport;

// The host's viewport manager: the active viewport and viewing tool, the
// manipulation bracket that interactive drags open, and the quick-draw mode
// the viewports use while something is being manipulated.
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

    // The tool the viewports hand their mouse and key events to; null when
    // none. Not owned: whoever deletes the active tool clears it here first.
    HxViewTool *getActiveTool() const;
    void setActiveTool(HxViewTool *tool);

    // The viewport that has the user's attention; null when there is none.
    HxViewport *getActiveViewport() const;

Q_SIGNALS:
    void manipulationChanged(bool manipulating);
    // Spelled with the class name: plug-ins connect to it by signature text.
    void quickDrawModeChanged(HxViewportMgr::QDMode mode);
    void activeToolChanged(HxViewTool *tool);

private:
    struct Private;
    Private *d;
};
