#pragma once

#include "epbodydata.h"

#include <hxtarray.h>
#include <hxtransformtool.h>
#include <hxviewportmgr.h>

#include <QtCore/QPoint>
#include <QtCore/QPointer>

class HxBone;
class HxDrawStyle;
class HxQuat;
class HxSkeleton;
class QCursor;
class QTimer;
class QWidget;

// The viewport tool that poses a figure by dragging its bones. The figure's
// skeleton is simulated as rigid bodies (one EpBodyData per bone, in
// depth-first order) joined by joints whose stops are the bones' rotation
// limits and whose motors resist with the bones' stiffness; a drag pulls the
// dragged bone's body towards the mouse, steps the shared physics world and
// writes the solved rotations back to the figure, one undo step per drag.
// The world length that N window pixels span at the point, under the current
// GL matrices and viewport; 0 when the point does not project.
float worldLengthOfPixels(float pixels, const HxVec3 &point);

class HxEasyPosingTool : public HxTransformTool
{
    Q_OBJECT
public:
    HxEasyPosingTool();
    ~HxEasyPosingTool() override;

    void activate() override;
    void deactivate() override;
    bool mousePress(Hx3DViewport *viewport, QMouseEvent *event, HxViewportMgr::ViewMouseModifier modifier) override;
    bool mouseDoubleClick(Hx3DViewport *viewport, QMouseEvent *event,
                          HxViewportMgr::ViewMouseModifier modifier) override;
    void mouseMove(Hx3DViewport *viewport, QMouseEvent *event, HxViewportMgr::ViewMouseModifier modifier) override;
    void mouseRelease(Hx3DViewport *viewport, QMouseEvent *event, HxViewportMgr::ViewMouseModifier modifier) override;
    void mouseOver(Hx3DViewport *viewport, QMouseEvent *event, HxViewportMgr::ViewMouseModifier modifier) override;
    void keyPress(Hx3DViewport *viewport, QKeyEvent *event) override;
    void keyRelease(Hx3DViewport *viewport, QKeyEvent *event) override;
    void draw(const HxDrawStyle &style, Hx3DViewport *viewport) override;

    // Pins and stiffness of the bones' posing data; the pin commands copy
    // the pins into the rig again and have the viewports redraw.
    bool isBonePinned(HxNode *node) const;
    void setBonePinned(HxNode *node, bool pinned);
    void togglePinsOnSelection(Hx3DViewport *viewport);
    void unpinAllBones(Hx3DViewport *viewport);

    void setGizmoMode(Hx3DViewport *viewport, int mode);

    // Drawing: pins on the pinned bones (and on the bones a pinned parent
    // holds), dashed boxes round pinned bones, and the gizmo at the selected
    // bone's drag point, also in the pick pass in colours (part, 0, 128).
    virtual void drawPinsAndGizmo(const HxDrawStyle &style, Hx3DViewport *viewport);
    void drawPins(Hx3DViewport *viewport);
    void drawPin(Hx3DViewport *viewport, HxNode *bone, bool highlight);
    void drawPinBox(Hx3DViewport *viewport, HxNode *bone, bool highlight);
    void drawTransformGizmo(const HxDrawStyle &style, Hx3DViewport *viewport);
    void drawGizmoArrow(int axis, float size);
    void drawGizmoPlane(int axis, float length, bool outlineOnly);

    // The rig.
    // Rebuilds the rig over the bone's skeleton unless it holds it already.
    void selectSkeleton(HxNode *bone);
    void destroyAllBodies();
    void buildBoneList(HxNode *parent, int parentIndex);
    void addBodyRecord(HxNode *bone, int parentIndex);
    void readPins();
    void createAllBodies(bool create);
    void createBody(int index);
    void syncBody(int index);
    void createJoints(int index);
    void attachJointsAndPins(int index);
    void rebuildJoints(bool recreate);
    void applyJointParams(int index, bool initial);
    void updateMotorAngles(int index, bool initial);
    HxQuat relativeRotation(int index) const;
    void releaseBodyData(int index, int flags);
    // The record of the node, or -1.
    int bodyIndexOf(const HxNode *node) const;

    // Points of a bone and of its body.
    HxVec3 boneBoxCentre(int index) const;
    HxVec3 boneEndPoint(int index) const;
    HxVec3 bodyCentrePoint(int index) const;
    HxVec3 bodyTipPoint(int index) const;

    // The drag.
    bool beginDrag(Hx3DViewport *viewport, QMouseEvent *event);
    void activateChain(HxNode *bone);
    void dragStep(Hx3DViewport *viewport, QMouseEvent *event);
    void writeBackPose(bool updateScene);
    void endDrag(Hx3DViewport *viewport, QMouseEvent *event);
    // Ends a drag that loses its rig (the tool deactivated, the figure or the
    // scene gone, the rig rebuilt): replays stop, the edit and the undo hold
    // are cancelled, the manipulations it opened are closed, the highlight
    // colours go. Does nothing when no drag runs.
    void cancelDrag();

    // Pin position, drag position and gizmo mode as everything reads them:
    // clamped to 0..2, so the solver and the drawing agree whatever was
    // written into the fields.
    static int clampOption(int value) { return value < 0 ? 0 : value > 2 ? 2 : value; }

    // Host rotation of a body and back (engine quaternions are w, x, y, z and
    // hold the conjugate of orientation x world rotation).
    static HxQuat bodyHostQuat(dBodyID body);
    static void setBodyFromBone(dBodyID body, const HxNode *bone);

    // The engine's angle for a value given per bone axis: motor axis k of a
    // ball joint takes bone axis motorAxis(order, k).
    static int motorAxis(int rotationOrder, int k);
    // The joint stops of a bone axis, in radians, reversed and shrunk to 90 %.
    static void axisLimits(const HxNode *bone, int axis, float &lower, float &upper);

    int gizmoMode = 0;
    int dragPosition = 0;
    int pinPosition = 0;
    bool dragging = false;
    bool firstMovePending = true;
    bool autoManipMode = true;
    int manipulationCount = 0;
    QCursor *cursor = nullptr;
    float lastDistance = 0.0f;
    float bestDistance = 0.0f;
    bool paneDragging = false;
    QTimer *transTimer = nullptr;
    QPointer<Hx3DViewport> timerViewport;
    QPointer<HxNode> lastBone;
    QPointer<HxSkeleton> skeleton;
    QPointer<HxNode> pickedNode;
    QPoint lastMousePos;
    bool leftDown = false;
    bool inTimer = false;
    bool anyPin = false;
    int draggedIndex = -1;
    int anchorParent = -1;
    int implicitAnchor = -1;
    HxTArray<EpBodyData *> bodies;
    QPointer<QWidget> optionsPane;
    int numSteps = 5;
    float stepSize = 0.15f;
    float erp = 0.5f;
    float cfm = 0.0001f;

public Q_SLOTS:
    QWidget *getPane() override;
    void connectViewportManager(QObject *manager) override;

private Q_SLOTS:
    void updateSelection(HxNode *node);
    void sceneCleared();
    void onTransTimer();
    void quickDrawModeChanged(HxViewportMgr::QDMode mode);
    void stylize();

private:
    HxViewportMgr *viewportMgr() const;
    void repaintOptionsPane();
    void afterPinChanges(Hx3DViewport *viewport);
    void reportStepError();
    void recoverFromFailedStep();
    // Stops and drops the replay timer of a drag.
    void stopReplayTimer();
    // Ends, on the manager that saw them open, exactly the manipulations the
    // drag opened.
    void closeManipulations();

    HxViewportMgr::QDMode m_quickDrawMode = HxViewportMgr::QDMode(0);
    bool m_connected = false;
    QPointer<HxViewportMgr> m_manipulationMgr;
    // A selection change seen while a drag ran; acted on when it ends.
    bool m_selectionPending = false;
};
