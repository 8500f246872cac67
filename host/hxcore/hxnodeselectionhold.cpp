/*
 * Copies a scene's selected nodes into guarded pointers and later hands the survivors to
 * setSelection in the captured order.
 */
#include "hxnodeselectionhold.h"

#include "hxnode.h"
#include "hxscene.h"

HxNodeSelectionHold::HxNodeSelectionHold(HxScene *scene) : m_scene(scene ? scene : hxScene) {}

HxNodeSelectionHold::~HxNodeSelectionHold() = default;

void HxNodeSelectionHold::captureSelection()
{
    m_nodes.clear();
    m_captured = true;
    if (!m_scene)
        return;
    const HxNodeList selection = m_scene->getSelectedNodes();
    for (HxNode *n : selection)
        m_nodes.append(n);
}

void HxNodeSelectionHold::restoreSelection()
{
    // Without a capture the scene's selection is left alone, whereas a captured empty selection is
    // restored as empty.
    if (!m_captured || !m_scene)
        return;
    HxNodeList nodes;
    for (const QPointer<HxNode> &n : qAsConst(m_nodes)) {
        if (n)
            nodes.append(n.data());
    }
    m_scene->setSelection(nodes);
}
