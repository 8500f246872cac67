/*
 * Runs the pin and stiffness commands by walking the scene's selection, or all its nodes, and
 * changing each node's posing data in place. The data is reached through findData, whose null
 * answer makes the loops pass over a node. New stiffness values, from the caller or the file, must
 * first pass holdsJoint, while pins are written without a check. Without a scene the walking
 * commands change nothing.
 */
#include "epposedatacommands.h"

#include "hxeasyposedata.h"
#include "korrin.h"
#include "poseeditor/poseeditor.h"
#include "stiffness/epdynamicsdata.h"

#include <hxbone.h>
#include <hxnodelist.h>
#include <hxscene.h>
#include <hxskeleton.h>

#include <cmath>

namespace {

// A stiffness the commands set: one that holds the joint. A file that
// gives 0 (or nothing usable, which reads as 0) for a label, or the slider
// at its foot, must not make joints the user has set up go limp.
bool holdsJoint(float stiffness)
{
    return stiffness > 0.0f && EpDynamicsData::isUsableStiffness(stiffness);
}

void resetStiffness(HxNode *node)
{
    HxEasyPoseData *data = EpPoseDataCommands::findData(node);
    if (!data)
        return;
    // The item was found, so node is not null here; a refused file value leaves the current
    // stiffness.
    const float value = stiffnessFromFile(node);
    if (holdsJoint(value))
        data->stiffness = value;
}

// The posing page shows pins on its node points; it hears of each change.
void tellPosingPage(HxBone *bone, bool pinned)
{
    if (editorWidgetInstance)
        editorWidgetInstance->updatePinState(bone, pinned);
}

} // namespace

HxEasyPoseData *EpPoseDataCommands::findData(const HxNode *node)
{
    return HxEasyPoseData::find(node);
}

bool EpPoseDataCommands::isBonePinned(const HxNode *node)
{
    if (!qobject_cast<const HxBone *>(node))
        return false;
    const HxEasyPoseData *data = findData(node);
    return data && data->pin;
}

QList<EpPinChange> EpPoseDataCommands::togglePinsOnSelection()
{
    QList<EpPinChange> changes;
    if (!hxScene)
        return changes;
    HxNodeListIterator it = hxScene->selectedNodeListIterator();
    while (it.hasNext()) {
        // The cast gives null for a node that is not a bone, and findData answers null for null,
        // so such nodes drop out below.
        auto *bone = qobject_cast<HxBone *>(it.next());
        HxEasyPoseData *data = findData(bone);
        if (!data)
            continue;
        data->pin = !data->pin;
        tellPosingPage(bone, data->pin);
        changes.append(EpPinChange{bone, data->pin});
    }
    return changes;
}

QList<EpPinChange> EpPoseDataCommands::unpinAllBones()
{
    QList<EpPinChange> changes;
    if (!hxScene)
        return changes;
    HxNodeListIterator it = hxScene->nodeListIterator();
    while (it.hasNext()) {
        auto *bone = qobject_cast<HxBone *>(it.next());
        HxEasyPoseData *data = findData(bone);
        if (!data)
            continue;
        // Bones that were already free are reported too, so the answer lists every bone with an
        // item, not just those that changed.
        data->pin = false;
        tellPosingPage(bone, false);
        changes.append(EpPinChange{bone, false});
    }
    return changes;
}

bool EpPoseDataCommands::setBonePinned(HxNode *node, bool pinned)
{
    if (!qobject_cast<HxBone *>(node))
        return false;
    HxEasyPoseData *data = findData(node);
    if (!data)
        return false;
    // The posing page is not told here, unlike in the two list commands; the answer is true even
    // when the pin already had this value.
    data->pin = pinned;
    return true;
}

void EpPoseDataCommands::setSelectionStiffness(float value)
{
    if (!hxScene)
        return;
    // A value of 2 is stored as 50. Checking before the loop means a refused value touches no
    // node.
    const float stiffness = StiffnessScale * value;
    if (!holdsJoint(stiffness))
        return;
    HxNodeListIterator it = hxScene->selectedNodeListIterator();
    while (it.hasNext()) {
        if (HxEasyPoseData *data = findData(it.next()))
            data->stiffness = stiffness;
    }
}

void EpPoseDataCommands::resetSelectionStiffness()
{
    if (!hxScene)
        return;
    HxNodeListIterator it = hxScene->selectedNodeListIterator();
    while (it.hasNext())
        resetStiffness(it.next());
}

float EpPoseDataCommands::selectionStiffness()
{
    float result = -1.0f;
    if (!hxScene)
        return result;
    HxNodeListIterator it = hxScene->selectedNodeListIterator();
    while (it.hasNext()) {
        const HxEasyPoseData *data = findData(it.next());
        if (!data)
            continue;
        const float x = data->stiffness / StiffnessScale;
        if (result == -1.0f)
            result = x;
        // The comparison is exact: 25 and 50 read as 1 and 2, which gives 0. A shared stiffness of
        // 0 also gives 0.
        if (!(x == result))
            return 0.0f;
    }
    return result;
}

void EpPoseDataCommands::resetFigureStiffness()
{
    if (!hxScene)
        return;
    HxNodeListIterator it = hxScene->selectedNodeListIterator();
    while (it.hasNext()) {
        HxNode *node = it.next();
        HxSkeleton *skeleton = node ? node->getSkeleton() : nullptr;
        if (!skeleton)
            continue;
        // Two selected bones of one figure reset it twice, which ends in the same values.
        const QList<HxBone *> bones = skeleton->getAllBones();
        for (HxBone *bone : bones)
            resetStiffness(bone);
    }
}
