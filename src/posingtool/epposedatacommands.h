#pragma once

#include <QtCore/QList>

class HxBone;
class HxEasyPoseData;
class HxNode;

// A bone whose pin a command set, with the pin it now has.
struct EpPinChange
{
    HxBone *bone;
    bool pinned;
};

// The pin and stiffness commands of the posing tool on the bones' posing data
// (HxEasyPoseData "Swayle"). Each finds a node's item by name and skips a node
// without one; none makes an item and none is recorded for undo. The toggle
// and unpin-all commands tell the posing page of each pin they set, when the
// page exists (HxKorrinEditorWidget::updatePinState through
// editorWidgetInstance); all pin commands answer the bones whose pins they
// set, so the posing tool can have its rig copy the pins again and redraw.
//
// The options pane shows stiffness divided by StiffnessScale, so the default
// stiffness 25 reads as 1 there.
class EpPoseDataCommands
{
public:
    static constexpr float StiffnessScale = 25.0f;

    // The node's item, or null.
    static HxEasyPoseData *findData(const HxNode *node);

    // The item's pin when the node is a bone with an item; else false.
    static bool isBonePinned(const HxNode *node);
    // Flips the pin of every selected bone with an item, in selection order.
    static QList<EpPinChange> togglePinsOnSelection();
    // Frees the pin of every bone with an item in the scene, every figure's.
    static QList<EpPinChange> unpinAllBones();
    // Sets the pin of a bone with an item; false when there is none.
    static bool setBonePinned(HxNode *node, bool pinned);

    // stiffness := StiffnessScale x value on every selected node with an
    // item, when that is above 0 and the item takes it (at most the items'
    // maximum); else nothing changes.
    static void setSelectionStiffness(float value);
    // Every selected node's stiffness back to the stiffness file's value for
    // it, when that value is above 0; else the node keeps its stiffness.
    static void resetSelectionStiffness();
    // The common stiffness of the selected nodes' items divided by
    // StiffnessScale: -1 when none has an item, 0 when they differ.
    static float selectionStiffness();
    // Every bone of the figure of each selected node back to the stiffness
    // file's value, when that is above 0, as resetSelectionStiffness does;
    // nodes outside a figure are skipped.
    static void resetFigureStiffness();
};
