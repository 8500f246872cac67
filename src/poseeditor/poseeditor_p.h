#pragma once

// Private state of the posing page, shared by its two source files (the page
// and its drag engine). Not part of the plug-in's interface.

#include "poseeditor/poseeditor.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>

#include <array>

class HxElidedLabel;
class HxKorrinSelectorWidget;
class HxNode;
class HxNumericProperty;
class HxSkeleton;
class HxUndoStackHold;
class HxViewportMgr;
class NodeBaseData;
class QComboBox;
class QGroupBox;
class QLabel;

struct HxKorrinEditorWidget::Private
{
    // 0 none, 1 node point, 2 node-group point, 3 property point.
    int activeKind = 0;
    bool useManipDrawStyle = true;
    bool refreshSuppressed = false;
    HxUndoStackHold *undoHold = nullptr;

    QGroupBox *sourceGroup = nullptr;
    QComboBox *templateSetCombo = nullptr;
    QComboBox *templateCombo = nullptr;
    HxKorrinSelectorWidget *selector = nullptr;
    QGroupBox *controlsGroup = nullptr;
    std::array<QLabel *, 4> controlIcons{};
    std::array<HxElidedLabel *, 4> controlLabels{};

    QPointer<HxSkeleton> figure;
    // Only compared, never followed: tells a destroyed figure from none.
    HxSkeleton *figureCopy = nullptr;
    QPointer<HxNode> node;
    std::array<QPointer<HxNumericProperty>, 4> controlProperties;
    std::array<double, 4> startValues{{0.0, 0.0, 0.0, 0.0}};
    std::array<int, 4> controlSizes{{0, 0, 0, 0}};

    bool refreshPending = false;
    bool refreshWanted = true;

    // What the open drag started, so that its finish undoes exactly that
    // whatever changed in between.
    struct Gesture
    {
        bool open = false;
        int kind = 0;
        QPointer<HxViewportMgr> manipulation;
        bool paneDragging = false;
        // Controls this drag has written, so that an offset back to zero puts
        // the start value back rather than leaving the last one.
        std::array<bool, 4> moved{{false, false, false, false}};
        QHash<const NodeBaseData *, std::array<bool, 4>> movedMembers;
    } gesture;
};

// The posing tool's side of a pane drag and of pins; each does nothing (or
// answers false) while there is no posing tool.
void setPosingToolPaneDragging(bool dragging);
void setPosingToolPin(HxNode *node, bool state);

// The list's first item (no separator) whose text is exactly text; -1 when
// there is none.
int findExactItemText(const QComboBox *combo, const QString &text);
