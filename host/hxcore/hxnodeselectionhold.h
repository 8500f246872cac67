#pragma once

#include "hxglobal.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

class HxNode;
class HxScene;

// Remembers a scene's node selection and puts it back later (in the same
// order, so the primary is restored too). Nodes deleted in between are left
// out.
class HXCORE_EXPORT HxNodeSelectionHold
{
public:
    // On the given scene, or on hxScene when null. Captures nothing yet.
    explicit HxNodeSelectionHold(HxScene *scene = nullptr);
    ~HxNodeSelectionHold();

    void captureSelection();
    void restoreSelection();
    bool hasCapture() const { return m_captured; }

private:
    QPointer<HxScene> m_scene;
    QList<QPointer<HxNode>> m_nodes;
    bool m_captured = false;
};
