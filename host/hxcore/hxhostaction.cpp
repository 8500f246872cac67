/*
 * Maps an action's class name to one of four commands and carries it out on the scene's selection.
 * The class name given at construction is the only state: the label is derived from it, and
 * commandOf() looks it up again both when asked whether the action is implemented and when it
 * runs. A run gathers nodes, changes their rotation controls while an undo hold is open, accepts
 * the hold under the action's text and then updates the scene. A name without a command only puts
 * a message on the status line.
 */
#include "hxhostaction.h"

#include "hxapp.h"
#include "hxbone.h"
#include "hxfloatproperty.h"
#include "hxnode.h"
#include "hxscene.h"
#include "hxskeleton.h"
#include "hxundostackhold.h"

#include <QtCore/QSet>
#include <QtCore/QStringList>

namespace {

// classNames() returns these in this order. A name added here alone is listed but reports itself
// as not available; to work it also needs a Command, a line in commandOf() and a case in
// executeAction().
const char *const hostActionNames[] = {
    "HxMemorizeFigureAction", "HxMemorizeFigurePoseAction", "HxMemorizeFigureShapeAction",
    "HxMemorizeSelectedItemsAction", "HxMemorizePoseAction", "HxMemorizeShapeAction",
    "HxRestoreFigureAction", "HxRestoreFigurePoseAction", "HxRestoreFigureShapeAction",
    "HxRestoreSelectedItemsAction", "HxRestorePoseAction", "HxRestoreShapeAction",
    "HxZeroFigureAction", "HxZeroFigurePoseAction", "HxZeroFigureShapeAction",
    "HxZeroSelectedItemsAction", "HxZeroPoseAction", "HxZeroShapeAction",
    "HxClearKeysFigureAction", "HxClearKeysFigurePoseAction", "HxClearKeysFigureShapeAction",
    "HxClearKeysSelectedItemsAction", "HxClearKeysPoseAction", "HxClearKeysShapeAction",
    "HxLimitsOnAction", "HxLimitsOffAction",
    "HxLockNodeAction", "HxLockPoseAction", "HxLockShapeAction",
    "HxUnlockNodeAction", "HxUnlockPoseAction", "HxUnlockShapeAction",
    "HxSymmetryAction", "HxBakeToTransformsAction",
    "HxMoveToFloorAction",
};

enum class Command { None, LimitsOn, LimitsOff, ZeroFigurePose, ZeroPose };

Command commandOf(const QString &className)
{
    if (className == QLatin1String("HxLimitsOnAction"))
        return Command::LimitsOn;
    if (className == QLatin1String("HxLimitsOffAction"))
        return Command::LimitsOff;
    if (className == QLatin1String("HxZeroFigurePoseAction"))
        return Command::ZeroFigurePose;
    if (className == QLatin1String("HxZeroPoseAction"))
        return Command::ZeroPose;
    return Command::None;
}

// The figure nodes of the selected figures: each skeleton once, then its bones.
QList<HxNode *> selectedFigureNodes()
{
    QList<HxNode *> nodes;
    if (!hxScene)
        return nodes;
    // Several selected nodes can belong to one figure. With two bones of the same skeleton
    // selected, the second is skipped here, so the figure's nodes are listed once.
    QSet<HxSkeleton *> seen;
    const HxNodeList selection = hxScene->getSelectedNodes();
    for (HxNode *node : selection) {
        HxSkeleton *skeleton = node ? node->getSkeleton() : nullptr;
        if (!skeleton || seen.contains(skeleton))
            continue;
        seen.insert(skeleton);
        nodes.append(skeleton);
        const QList<HxBone *> bones = skeleton->getAllBones();
        for (HxBone *bone : bones)
            nodes.append(bone);
    }
    return nodes;
}

void zeroRotations(const QList<HxNode *> &nodes, const QString &caption)
{
    HxUndoStackHold hold;
    for (HxNode *node : nodes) {
        for (int axis = 0; axis < 3; ++axis) {
            // An axis without a control is skipped. The value set is the control's own default,
            // which need not be 0.
            if (HxFloatProperty *control = node->getRotControl(axis))
                control->setValue(control->getDefaultValue());
        }
    }
    hold.accept(caption);
}

} // namespace

HxHostAction::HxHostAction(const QString &actionClassName, QObject *parent)
    : HxAction(readableName(actionClassName), readableName(actionClassName), parent)
    , m_className(actionClassName)
{
    setObjectName(actionClassName);
}

HxHostAction::~HxHostAction() = default;

QString HxHostAction::getActionClassName() const
{
    return m_className;
}

bool HxHostAction::isImplemented() const
{
    return commandOf(m_className) != Command::None;
}

QString HxHostAction::getActionGroup() const
{
    return tr("Figure");
}

void HxHostAction::executeAction()
{
    const Command command = commandOf(m_className);
    switch (command) {
    // Leaves before the scene update at the end, since nothing was changed.
    case Command::None:
        if (hxApp)
            hxApp->statusLine(tr("%1 is not available in this host.").arg(text()), true);
        return;
    case Command::LimitsOn:
    case Command::LimitsOff: {
        const bool on = (command == Command::LimitsOn);
        HxUndoStackHold hold;
        const QList<HxNode *> nodes = selectedFigureNodes();
        for (HxNode *node : nodes) {
            for (int axis = 0; axis < 3; ++axis) {
                if (HxFloatProperty *control = node->getRotControl(axis))
                    control->setIsClamped(on);
            }
        }
        hold.accept(text());
        break;
    }
    case Command::ZeroFigurePose:
        zeroRotations(selectedFigureNodes(), text());
        break;
    case Command::ZeroPose: {
        // Takes the selection as it stands: one selected bone is reset alone, where ZeroFigurePose
        // would reset its skeleton and all the bones.
        QList<HxNode *> nodes;
        if (hxScene)
            nodes = hxScene->getSelectedNodes();
        zeroRotations(nodes, text());
        break;
    }
    }
    if (hxScene)
        hxScene->update();
}

QStringList HxHostAction::classNames()
{
    QStringList names;
    for (const char *name : hostActionNames)
        names.append(QString::fromLatin1(name));
    return names;
}

QString HxHostAction::readableName(const QString &actionClassName)
{
    QString core = actionClassName;
    if (core.startsWith(QLatin1String("Hx")))
        core.remove(0, 2);
    if (core.endsWith(QLatin1String("Action")))
        core.chop(6);
    QString result;
    for (int i = 0; i < core.size(); ++i) {
        // A space goes in only where a capital follows a character that is not one, so runs of
        // capitals stay together: "HxLimitsOnAction" is cut to "LimitsOn" and gives "Limits On",
        // while "IKChain" would stay as it is.
        const QChar c = core.at(i);
        if (i > 0 && c.isUpper() && !core.at(i - 1).isUpper())
            result += QLatin1Char(' ');
        result += c;
    }
    return result;
}
