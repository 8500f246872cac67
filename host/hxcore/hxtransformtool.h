#pragma once

#include "hxglobal.h"
#include "hxpicktool.h"
#include "hxquat.h"
#include "hxvec3.h"

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtGui/qopengl.h>

class HxNode;
class HxUndoStackHold;

// The base of tools that drag nodes. It keeps the state of one drag in
// protected members that subclasses set at the press and read while the drag
// runs; getHitPoint() turns a mouse position into a world point from that
// state.
//
// Gizmo part numbers (m_pickedPart): 0 none, 6 / 7 / 8 the handles along
// m_axes[0] / [1] / [2], 9 / 10 / 11 the plane handles spanned by axes
// (0, 1), (1, 2) and (2, 0), 12 the centre (a free drag).
class HXCORE_EXPORT HxTransformTool : public HxPickTool
{
    Q_OBJECT
public:
    explicit HxTransformTool(const QString &toolName, QObject *parent = nullptr);
    // Deletes the undo hold still held.
    ~HxTransformTool() override;

    // Updates the scene's highlight node, as the pick tool does.
    void mouseOver(Hx3DViewport *viewport, QMouseEvent *event, HxViewportMgr::ViewMouseModifier modifier) override;

    // The world point under window position (x, y) of m_dragViewport, as
    // the picked part constrains it to a line or plane through m_dragPoint:
    // parts 0 and 12: the plane facing the camera; 6 to 8: the line along
    // the part's axis (the point nearest to the mouse ray); 9 to 11: the
    // part's axis plane. u and v receive the point's coordinates relative to
    // m_dragPoint: along the camera's right and up axes, along the line (v
    // 0), or along the plane's two axes. Only differences of hit points mean
    // anything. Works from the camera alone, no GL context needed. Without a
    // drag viewport, or where the ray misses the line or plane (parallel to
    // it, meeting it behind the eye or beyond the camera's far plane),
    // answers m_currentHit with u, v 0.
    virtual HxVec3 getHitPoint(int x, int y, float &u, float &v);

protected:
    // State of the drag. Guarded pointers: a node or viewport that goes away
    // while a drag runs reads as null.
    QPointer<HxNode> m_manipNode;
    int m_pickedPart = 0;
    // Owned; null when none is open.
    HxUndoStackHold *m_undoHold = nullptr;
    QPointer<Hx3DViewport> m_dragViewport;
    HxQuat m_cameraRot;
    float m_rotValues[3] = {0.0f, 0.0f, 0.0f};
    HxVec3 m_axes[3] = {HxVec3::xAxis(), HxVec3::yAxis(), HxVec3::zAxis()};
    HxVec3 m_dragPoint;
    GLint m_glViewport[4] = {0, 0, 0, 0};
    QPoint m_pressPos;
    HxVec3 m_startHit;
    HxVec3 m_currentHit;
    float m_hitU = 0.0f;
    float m_hitV = 0.0f;
    HxVec3 m_dragOrigin;
    GLdouble m_projMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
