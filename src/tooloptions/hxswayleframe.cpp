/*
 * Builds the pane's controls and carries choices between them, the posing tool and the stored
 * settings. The constructor gives each control its start value before connecting it, so that
 * building the pane stores nothing. After that a user's choice runs through a slot that writes the
 * tool and the settings; the combo slots end in refreshFromTool, which copies the tool's state
 * back into the controls. Stiffness takes another path: it is read and written through
 * EpPoseDataCommands for the current selection and is not kept in the settings. The tool is held
 * weakly, so the slots test it before using it.
 */
#include "hxswayleframe.h"

#include "posingtool/epposedatacommands.h"
#include "posingtool/hxeasyposingtool.h"
#include "stiffness/epdynamicsdata.h"
#include "templates/templatekeys.h"

#include <hx3dviewport.h>
#include <hxapp.h>
#include <hxappsettings.h>
#include <hxbone.h>
#include <hxfloatslider.h>
#include <hxintslider.h>
#include <hxmainwindow.h>
#include <hxscene.h>
#include <hxstyle.h>
#include <hxviewport.h>
#include <hxviewportmgr.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

namespace {

const char SettingsGroup[] = "SwayleTool";
constexpr int MinSpeed = 1;
constexpr int MaxSpeed = 100;

// The slider position that gives the step size: the inverse of setSpeed's
// formula, truncated, in single precision. Only the default position comes
// from here; a chosen one is stored as it is.
int speedPositionOf(float stepSize)
{
    // For a step size of 0.15 this is 0.14 / 0.0025 + 1 = 57. The cast drops any fraction, and the
    // result is not limited to the slider's range here; the constructor does that.
    return int((stepSize - 0.01f) / 0.0025f + 1.0f);
}

// An int setting, or the fallback when it is absent or no number.
int storedInt(const QString &key, int fallback)
{
    // The settings file can be edited by hand, so the value may be any text. "7" converts to 7,
    // while "abc" leaves ok false and yields the fallback, as an absent key does.
    const QVariant value = HxAppSettings(QLatin1String(SettingsGroup)).getValue(key);
    bool ok = false;
    const int number = value.isValid() ? value.toInt(&ok) : 0;
    return ok ? number : fallback;
}

// Any link of this chain can be missing, for instance before the main window exists, and the
// result is then null. The position setters skip their repaint in that case; togglePins, unPinAll
// and setGizmo hand the null on to the tool.
Hx3DViewport *activeViewport()
{
    HxMainWindow *window = hxApp ? hxApp->getInterface() : nullptr;
    HxViewportMgr *mgr = window ? window->getViewportMgr() : nullptr;
    HxViewport *viewport = mgr ? mgr->getActiveViewport() : nullptr;
    return viewport ? viewport->get3DViewport() : nullptr;
}

// A null result is fine for the callers: Qt then opens the dialog as a top-level window without a
// parent.
QWidget *dialogParent()
{
    return hxApp ? hxApp->getDialogParent() : nullptr;
}

} // namespace

// Keeps the widget types out of the header. The plain pointers refer to widgets below the frame in
// Qt's parent chain, so they are not owned here and stay valid as long as the frame does. The
// constructor sets them all, with or without a tool, so the slots use them without a null check.
struct HxSwayleFrame::Private
{
    // The tool may go before the pane (the pane belongs to the main window),
    // so it is watched rather than trusted.
    QPointer<HxEasyPosingTool> tool;
    HxIntSlider *speedSlider = nullptr;
    HxFloatSlider *stiffnessSlider = nullptr;
    QComboBox *pinPositionCombo = nullptr;
    QComboBox *dragPositionCombo = nullptr;
    QComboBox *gizmoCombo = nullptr;
    QGroupBox *stiffnessGroup = nullptr;
};

HxSwayleFrame::HxSwayleFrame(QWidget *parent, HxEasyPosingTool *tool)
    : QFrame(parent), d(new Private)
{
    setObjectName(QStringLiteral("Swayle Tool Settings"));
    d->tool = tool;

    if (tool) {
        HxAppSettings settings{QLatin1String(SettingsGroup)};
        // The tool's current value serves as the default, so a first run without stored settings
        // changes nothing. This option has no control in the pane.
        tool->autoManipMode =
            settings.getValue(QStringLiteral("AutoManipMode"), tool->autoManipMode).toBool();
    }

    // Spacing and control height come from the application's style, so they must be asked for with
    // this widget's style and not written as fixed pixels.
    const int m = style()->pixelMetric(HxStyle::PM_LayoutMarginSpacing, nullptr, this);
    const int h = style()->pixelMetric(HxStyle::PM_ControlHeight, nullptr, this);

    auto *frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(m, m, m, m);
    frameLayout->setSpacing(m);
    auto *scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("SwayleToolScrollArea"));
    // Lets the content follow the width of the pane. Without it the inner widget would keep its
    // own size and not stretch; below the minimum width of 175 the area scrolls instead.
    scrollArea->setWidgetResizable(true);
    // Made without a parent; the scroll area takes ownership in setWidget at the end of the
    // constructor.
    auto *mainWidget = new QWidget;
    mainWidget->setObjectName(QStringLiteral("SwayleToolMainWgt"));
    mainWidget->setMinimumWidth(175);
    auto *mainLayout = new QVBoxLayout(mainWidget);
    mainLayout->setContentsMargins(m, m, m, m);
    mainLayout->setSpacing(m);

    // Adds a titled group to the pane, in the order of the calls. The caller passes a fresh layout
    // without a parent, and setLayout hands it to the group. The lambdas capture locals by
    // reference, so they are usable only inside the constructor.
    auto makeGroup = [&](const QString &title, const char *name, QBoxLayout *layout) {
        auto *group = new QGroupBox(title, mainWidget);
        group->setObjectName(QLatin1String(name));
        group->setLayout(layout);
        layout->setContentsMargins(m, m, m, m);
        layout->setSpacing(m);
        mainLayout->addWidget(group);
        return group;
    };
    // Needs a group that already has its layout, which makeGroup sees to. The button is returned
    // so that the caller can connect it.
    auto makeButton = [&](QGroupBox *group, const QString &text, const char *name) {
        auto *button = new QPushButton(text, group);
        button->setObjectName(QLatin1String(name));
        group->layout()->addWidget(button);
        return button;
    };
    // A labelled combo whose start index is the stored choice (default: the
    // tool's own); the tool takes that choice too. Connected only afterwards,
    // so setting it up stores nothing.
    auto makeComboRow = [&](QGroupBox *group, const QString &label, const char *labelName,
                            const char *comboName, const QStringList &items, const QString &key,
                            int *toolValue) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(m);
        auto *text = new QLabel(label, group);
        text->setObjectName(QLatin1String(labelName));
        auto *combo = new QComboBox(group);
        combo->setObjectName(QLatin1String(comboName));
        combo->setFixedHeight(h);
        combo->addItems(items);
        // Without a tool the combo stays on its first item, which addItems selects in an empty
        // combo, and the settings are not read.
        if (toolValue) {
            // Clamped because the stored number may be outside the options. The same clamped value
            // goes to the combo and the tool, so the two agree from the start.
            const int value = HxEasyPosingTool::clampOption(storedInt(key, *toolValue));
            combo->setCurrentIndex(value);
            *toolValue = value;
        }
        row->addWidget(text);
        row->addWidget(combo);
        // QLayout itself has no addLayout. The cast holds because makeGroup accepts nothing but a
        // QBoxLayout.
        static_cast<QBoxLayout *>(group->layout())->addLayout(row);
        return combo;
    };

    // Pinning.
    QGroupBox *pinning = makeGroup(tr("Pinning Options :"), "SwaylePinningOptionsGrpBox", new QVBoxLayout);
    connect(makeButton(pinning, tr("Toggle Pins"), "SwayleTogglePinBtn"), &QPushButton::clicked, this,
            &HxSwayleFrame::togglePins);
    connect(makeButton(pinning, tr("Un-Pin All"), "SwayleUnPinAllBtn"), &QPushButton::clicked, this,
            &HxSwayleFrame::unPinAll);
    // The item index is the option's value, both in the tool and in the settings: 0 is the origin,
    // 1 the end, 2 both. Reordering the items would change the meaning of choices already stored.
    d->pinPositionCombo =
        makeComboRow(pinning, tr("Pin Position :"), "SwaylePinPositionLbl", "SwaylePinPositionCmb",
                     {tr("Pin at Origin"), tr("Pin at End"), tr("Pin at Both")}, QStringLiteral("PinPosition"),
                     tool ? &tool->pinPosition : nullptr);
    // The activated signal comes from the user alone and also when the shown item is picked again;
    // setPinPosition drops that case.
    connect(d->pinPositionCombo, QOverload<int>::of(&QComboBox::activated), this, &HxSwayleFrame::setPinPosition);

    // Dragging.
    QGroupBox *dragging =
        makeGroup(tr("Dragging Options :"), "SwayleDraggingOptionsGrpBox", new QVBoxLayout);
    // The numbering differs from the pin combo: here 0 is the center, 1 the origin and 2 the end.
    d->dragPositionCombo =
        makeComboRow(dragging, tr("Drag Position:"), "SwayleDragPositionLbl", "SwayleDragPositionCmb",
                     {tr("Drag at Center"), tr("Drag at Origin"), tr("Drag at End")},
                     QStringLiteral("DragPosition"), tool ? &tool->dragPosition : nullptr);
    connect(d->dragPositionCombo, QOverload<int>::of(&QComboBox::activated), this,
            &HxSwayleFrame::setDragPosition);
    d->gizmoCombo = makeComboRow(dragging, tr("Transform Gizmo :"), "SwayleTransformGizmoLbl",
                                 "SwayleTransformGizmoCmb", {tr("Off"), tr("On")},
                                 QStringLiteral("TransformGizmo"), tool ? &tool->gizmoMode : nullptr);
    connect(d->gizmoCombo, QOverload<int>::of(&QComboBox::activated), this, &HxSwayleFrame::setGizmo);

    // Speed of the drag solver.
    QGroupBox *drawing = makeGroup(tr("Drawing Options :"), "SwayleDrawingOptionsGrpBox", new QHBoxLayout);
    auto *accurate = new QLabel(tr("Accurate"), drawing);
    accurate->setObjectName(QStringLiteral("SwayleSpeedAccurateLbl"));
    accurate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    d->speedSlider = new HxIntSlider(drawing, QStringLiteral("SwayleAccurateSpeedSldr"));
    d->speedSlider->setRange(MinSpeed, MaxSpeed);
    d->speedSlider->setClamped(true);
    d->speedSlider->setShowLabel(false);
    {
        const int fallback = speedPositionOf(tool ? tool->stepSize : 0.15f);
        // A stored position outside the slider is pulled to its nearest end, so 500 becomes 100
        // and 0 becomes 1. The signal is connected further down, so placing the slider does not
        // run setSpeed.
        d->speedSlider->setValue(qBound(MinSpeed, storedInt(QStringLiteral("SpeedOption"), fallback), MaxSpeed));
    }
    auto *fast = new QLabel(tr("Fast  "), drawing);
    fast->setObjectName(QStringLiteral("SwayleSpeedFastLbl"));
    fast->setAlignment(Qt::AlignVCenter);
    // This group was given a QHBoxLayout above, so the cast holds; the stretch factor in addWidget
    // needs the box layout type.
    auto *drawingLayout = static_cast<QBoxLayout *>(drawing->layout());
    drawingLayout->addWidget(accurate);
    // The stretch of 1 gives the spare width to the slider, while the labels on either side keep
    // their own.
    drawingLayout->addWidget(d->speedSlider, 1);
    drawingLayout->addWidget(fast);
    connect(d->speedSlider, &HxIntSlider::valueChanged, this, &HxSwayleFrame::setSpeed);

    // Stiffness of the selected bones.
    d->stiffnessGroup = makeGroup(tr("Selected Bone Stiffness Properties :"),
                                  "SwayleSelectedBoneStiffnesGrpBox", new QVBoxLayout);
    d->stiffnessSlider = new HxFloatSlider(d->stiffnessGroup);
    d->stiffnessSlider->setObjectName(QStringLiteral("SwayleStiffnessSldr"));
    // The lower end lies above 0, a value that refreshFromTool takes as the sign for an
    // indeterminate slider. setStiffness clamps to the same range, so it does not write 0.
    d->stiffnessSlider->setRange(0.001f, 200.0f);
    d->stiffnessSlider->setSensitivity(1.0);
    d->stiffnessSlider->setTextEditable(true);
    d->stiffnessSlider->setClamped(true);
    d->stiffnessGroup->layout()->addWidget(d->stiffnessSlider);
    connect(d->stiffnessSlider, &HxFloatSlider::valueChanged, this, &HxSwayleFrame::setStiffness);
    connect(makeButton(d->stiffnessGroup, tr("Reset Bone Stiffness"), "SwayleResetBoneStiffnessBtn"),
            &QPushButton::clicked, this, &HxSwayleFrame::resetBoneStiffness);
    connect(makeButton(d->stiffnessGroup, tr("Reset Figure Stiffness"), "SwayleResetFigureStiffnessBtn"),
            &QPushButton::clicked, this, &HxSwayleFrame::resetFigrStiffness);
    connect(makeButton(d->stiffnessGroup, tr("Load Stiffness File"), "SwayleLoadStiffnessFileBtn"),
            &QPushButton::clicked, this, &HxSwayleFrame::selectStiffnessFile);

    // Takes up the spare height, so the groups stay together at the top of a tall pane.
    mainLayout->addStretch(1);
    // Comes after the layout is filled: the scroll area sizes the widget by its layout and becomes
    // its owner here.
    scrollArea->setWidget(mainWidget);
    frameLayout->addWidget(scrollArea);

    // The stiffness group follows the selection also while the tool has no
    // reason to say so.
    if (tool && hxScene)
        connect(hxScene, &HxScene::selectionChanged, this, &HxSwayleFrame::refreshFromTool);
}

HxSwayleFrame::~HxSwayleFrame()
{
    // Frees the struct alone. The tool belongs to someone else, and the controls are deleted
    // afterwards as children by the QWidget destructor.
    delete d;
}

HxIntSlider *HxSwayleFrame::speedSlider() const { return d->speedSlider; }
HxFloatSlider *HxSwayleFrame::stiffnessSlider() const { return d->stiffnessSlider; }
QComboBox *HxSwayleFrame::pinPositionCombo() const { return d->pinPositionCombo; }
QComboBox *HxSwayleFrame::dragPositionCombo() const { return d->dragPositionCombo; }
QComboBox *HxSwayleFrame::gizmoCombo() const { return d->gizmoCombo; }
QGroupBox *HxSwayleFrame::stiffnessGroup() const { return d->stiffnessGroup; }
// Null once the tool has been deleted, or when the frame was built without one.
HxEasyPosingTool *HxSwayleFrame::tool() const { return d->tool.data(); }

// Clamping comes first so that the comparison is made with the value that would be stored. An
// unchanged choice ends here, without a repaint or a write to the settings. The closing
// refreshFromTool brings the combo along when the call came from code and not from the combo.
void HxSwayleFrame::setDragPosition(int select)
{
    select = HxEasyPosingTool::clampOption(select);
    if (!d->tool || d->tool->dragPosition == select)
        return;
    d->tool->dragPosition = select;
    if (Hx3DViewport *viewport = activeViewport())
        viewport->update();
    HxAppSettings(QLatin1String(SettingsGroup)).setValue(QStringLiteral("DragPosition"), d->tool->dragPosition);
    refreshFromTool();
}

// Works like setDragPosition: clamp, drop an unchanged choice, write the tool, repaint, store,
// then refresh the controls.
void HxSwayleFrame::setPinPosition(int select)
{
    select = HxEasyPosingTool::clampOption(select);
    if (!d->tool || d->tool->pinPosition == select)
        return;
    d->tool->pinPosition = select;
    if (Hx3DViewport *viewport = activeViewport())
        viewport->update();
    HxAppSettings(QLatin1String(SettingsGroup)).setValue(QStringLiteral("PinPosition"), d->tool->pinPosition);
    refreshFromTool();
}

void HxSwayleFrame::setAutoManipMode(bool autoManipMode)
{
    if (d->tool)
        d->tool->autoManipMode = autoManipMode;
}

// Has no early return for an unchanged mode; the tool decides what the switch means. What gets
// stored is the mode the tool holds afterwards, which need not be the number passed in.
void HxSwayleFrame::setGizmo(int select)
{
    if (!d->tool)
        return;
    d->tool->setGizmoMode(activeViewport(), select);
    HxAppSettings(QLatin1String(SettingsGroup)).setValue(QStringLiteral("TransformGizmo"), d->tool->gizmoMode);
    refreshFromTool();
}

void HxSwayleFrame::setSpeedOption(int speed)
{
    // Goes through the slider, so its valueChanged signal leads to setSpeed and the tool, the
    // settings and the control stay in step.
    d->speedSlider->setValue(speed);
}

void HxSwayleFrame::togglePins()
{
    if (d->tool)
        d->tool->togglePinsOnSelection(activeViewport());
}

void HxSwayleFrame::unPinAll()
{
    if (d->tool)
        d->tool->unpinAllBones(activeViewport());
}

void HxSwayleFrame::setSpeed(int speed)
{
    if (!d->tool)
        return;
    d->tool->numSteps = 5;
    // A larger step is faster and less accurate. Position 1 gives 0.0125, position 57 gives 0.1525
    // and position 100 gives 0.26, while the number of steps stays at 5.
    d->tool->stepSize = float(speed) * 0.0025f + 0.01f;
    // The position itself: recomputed from the step size it would come back
    // one higher for most positions in single precision.
    HxAppSettings(QLatin1String(SettingsGroup)).setValue(QStringLiteral("SpeedOption"), speed);
}

void HxSwayleFrame::setStiffness(float stiffness)
{
    if (!d->tool)
        return;
    // Limits the value to the slider's range, 0.001 to 200, before it reaches the bones. No
    // refresh follows, as the slider already shows what the user set.
    const float value = qBound(d->stiffnessSlider->getMin(), stiffness, d->stiffnessSlider->getMax());
    EpPoseDataCommands::setSelectionStiffness(value);
}

void HxSwayleFrame::resetBoneStiffness()
{
    if (!d->tool)
        return;
    // The reset changes the bones behind the slider's back, so the refresh has to come after it to
    // show the new value.
    EpPoseDataCommands::resetSelectionStiffness();
    refreshFromTool();
}

void HxSwayleFrame::resetFigrStiffness()
{
    if (!d->tool)
        return;
    EpPoseDataCommands::resetFigureStiffness();
    refreshFromTool();
}

void HxSwayleFrame::selectStiffnessFile()
{
    const QString &plain = tkey(TemplateKeys::PlainExtension);
    const QString start = (hxApp ? hxApp->getPluginsPath() : QString()) + tkey(TemplateKeys::KorrinFolder);
    QString path = QFileDialog::getOpenFileName(dialogParent(), tr("Open Stiffness File"), start,
                                                QStringLiteral("Data File (*.%1)").arg(plain));
    // An empty path means that the user cancelled, which needs no message.
    if (path.isEmpty())
        return;
    // File names are compared as the user sees them, without regard to case.
    const QFileInfo info(path);
    // Replaces only the last suffix: with the expected extension written as X, "a.b.txt" becomes
    // "a.b.X". A suffix that differs in case alone is kept, since on a case-sensitive file system
    // the changed name might not exist.
    if (info.suffix().compare(plain, Qt::CaseInsensitive) != 0)
        path = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.') + plain;
    // Tested after the change of suffix, because the name built above may belong to no file even
    // though the chosen one exists. A folder is turned down here too.
    if (!QFileInfo(path).isFile()) {
        QMessageBox::warning(dialogParent(), tr("File doesn't exist"),
                             tr("The file you selected does not exist. Choose another file."), QMessageBox::Ok);
        return;
    }
    // The figure is reset from the table only when the table holds the file:
    // a file that cannot be read leaves every bone as it was.
    if (!loadStiffnessFile(path)) {
        QMessageBox::warning(dialogParent(), tr("Stiffness File Error"),
                             tr("The stiffness file %1 could not be read. The bones keep their stiffness.")
                                 .arg(QDir::toNativeSeparators(path)),
                             QMessageBox::Ok);
        return;
    }
    // Asked only now because the dialogs above run their own event loops, during which the tool
    // may have gone. The table is loaded either way; only the reset of the figure and the refresh
    // depend on the tool.
    if (d->tool) {
        EpPoseDataCommands::resetFigureStiffness();
        refreshFromTool();
    }
}

// Runs on show, on a selection change and at the end of the slots that change options or reset
// stiffness. It writes to the controls only, never to the tool, so those slots can call it without
// starting a loop. Without a tool the controls stay as they are.
void HxSwayleFrame::refreshFromTool()
{
    if (!d->tool)
        return;
    // Following the tool is no choice of the user's: setCurrentIndex does not
    // emit activated, so nothing is stored.
    d->pinPositionCombo->setCurrentIndex(HxEasyPosingTool::clampOption(d->tool->pinPosition));
    d->dragPositionCombo->setCurrentIndex(HxEasyPosingTool::clampOption(d->tool->dragPosition));
    // Mode 2 has no item: the combo then shows none.
    const int gizmo = HxEasyPosingTool::clampOption(d->tool->gizmoMode);
    // With the two items Off and On, modes 0 and 1 select their item, and mode 2 is not below the
    // count of 2, so the index becomes -1.
    d->gizmoCombo->setCurrentIndex(gizmo < d->gizmoCombo->count() ? gizmo : -1);

    HxNode *primary = hxScene ? hxScene->getPrimarySelection() : nullptr;
    // The cast gives null for a null node as well, so an empty selection hides the group just as a
    // selected node that is no bone does.
    if (!qobject_cast<HxBone *>(primary)) {
        d->stiffnessGroup->hide();
        return;
    }
    d->stiffnessGroup->show();
    const float v = EpPoseDataCommands::selectionStiffness();
    // The value -1 leaves the slider as it was, though the group is already visible. The exact
    // comparison works because -1 is a marker and not a computed stiffness.
    if (v == -1.0f)
        return;
    // The value 0 is a marker too: the slider shows no number instead of being clamped to its
    // minimum of 0.001.
    if (v == 0.0f) {
        d->stiffnessSlider->setIndeterminate(true, QString());
        return;
    }
    // Must be taken back before a number is shown, as an earlier selection may have left the
    // slider indeterminate.
    d->stiffnessSlider->setIndeterminate(false, QString());
    // Showing the selection's value must not write it back: rounding, or the
    // clamp for a stiffness above the slider's range, would change the bones.
    const QSignalBlocker blocker(d->stiffnessSlider);
    // A stiffness of 250 is above the range and can be shown only as 200. With the signal blocked,
    // setStiffness does not run and the bone keeps its 250.
    d->stiffnessSlider->setValue(v);
}

void HxSwayleFrame::showEvent(QShowEvent *event)
{
    // Catches up with changes made while the pane was hidden, before it is painted.
    refreshFromTool();
    QFrame::showEvent(event);
}
