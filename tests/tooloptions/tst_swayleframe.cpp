// The posing tool's options pane: its settings, its hold on the tool, the
// stiffness of the selection and the loading of another stiffness file.
#include "modalresponder.h"
#include "testsupport.h"

#include "posingtool/hxeasyposedata.h"
#include "posingtool/hxeasyposingtool.h"
#include "stiffness/epdynamicsdata.h"
#include "tooloptions/hxswayleframe.h"

#include <hxapp.h>
#include <hxappsettings.h>
#include <hxbone.h>
#include <hxfloatslider.h>
#include <hxintslider.h>
#include <hxmainwindow.h>
#include <hxscene.h>
#include <hxskeleton.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>
#include <QtTest/QtTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>

#include <memory>

namespace {

// The settings group that the frame and these tests share. The helpers below and the clearing in
// init all work on it.
const QString Group = QStringLiteral("SwayleTool");

// Opens the settings anew for every call. A key that was never written gives an invalid value, and
// the tests use that to show that nothing was stored.
QVariant stored(const QString &key)
{
    return HxAppSettings(Group).getValue(key);
}

// Used to plant a value before a frame is built, because the frame takes over the stored settings
// in its constructor.
void store(const QString &key, const QVariant &value)
{
    HxAppSettings(Group).setValue(key, value);
}

// Replaces an existing file and returns false if opening fails or fewer bytes were written than
// given. The file is closed on return, so the frame can read all of it afterwards.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// What the tool, the selection or the frame's own commands do when they
// change something the frame shows.
void refresh(HxSwayleFrame &frame)
{
    frame.refreshFromTool();
}

void paint(HxSwayleFrame &frame)
{
    // Rendering into a pixmap runs the paint code of the frame and its children without putting a
    // window on the screen.
    frame.grab();
}

// The combo and the tool member of one of the three choice options, by its
// settings key.
QComboBox *optionCombo(HxSwayleFrame &frame, const QString &key)
{
    // A key other than the two position keys means the gizmo. optionValue makes the same choice
    // for the tool's members, and the two have to stay in step.
    if (key == QLatin1String("DragPosition"))
        return frame.dragPositionCombo();
    return key == QLatin1String("PinPosition") ? frame.pinPositionCombo() : frame.gizmoCombo();
}

int optionValue(const HxEasyPosingTool *tool, const QString &key)
{
    if (key == QLatin1String("DragPosition"))
        return tool->dragPosition;
    return key == QLatin1String("PinPosition") ? tool->pinPosition : tool->gizmoMode;
}

} // namespace

// A test usually builds a frame on the stack for m_tool and compares three places: the frame's
// controls, the tool's members and the stored settings. The two figures have the same bones, so a
// command aimed at One can be shown to leave Two alone.
class tst_SwayleFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void objectNames();
    void comboChoiceIsStoredOnceAndRestored_data();
    void comboChoiceIsStoredOnceAndRestored();
    void optionsAreClampedWhereSetAndRead_data();
    void optionsAreClampedWhereSetAndRead();
    void frameFollowsTheTool();
    void paintingChangesNothing();
    void autoManipModeIsReadButNeverStored();
    void speed();
    void speedIsStoredExactly();
    void storedSpeedIsReadClamped_data();
    void storedSpeedIsReadClamped();
    void withoutToolOnlySpeedMoves();
    void stiffnessGroupFollowsPrimarySelection();
    void stiffnessSliderShowsSelection();
    void stiffnessSliderSetsSelection_data();
    void stiffnessSliderSetsSelection();
    void resetButtons();
    void loadStiffnessFile_data();
    void loadStiffnessFile();
    void loadStiffnessFileCancelled();
    void unreadableStiffnessFileKeepsTheBones();
    void toolCreatesItsPaneOnce();
    void paneWithoutMainWindowGoesWithTheTool();

private:
    HxSkeleton *makeFigure(const QString &name);
    HxEasyPoseData *give(HxNode *node, float stiffness);
    HxBone *bone(HxSkeleton *figure, const QString &label) const;

    HxApp *m_app = nullptr;
    HxScene *m_scene = nullptr;
    // Owned by the test and deleted in cleanup. A test that deletes it earlier has to set the
    // pointer to null or to a new tool, since cleanup deletes whatever it holds.
    HxEasyPosingTool *m_tool = nullptr;
    // Both figures are built anew in init and go with the scene in cleanup, so no test may keep a
    // pointer to them or to their bones.
    HxSkeleton *m_one = nullptr;
    HxSkeleton *m_two = nullptr;
};

// Builds a hip with a hand and a toe below it. Bone names and labels are the same in every figure,
// so a bone has to be looked up through its figure. The figure joins the scene once its bones are
// in place.
HxSkeleton *tst_SwayleFrame::makeFigure(const QString &name)
{
    auto *figure = new HxSkeleton(name + QStringLiteral("_1"), name);
    auto *hip = new HxBone(QStringLiteral("hip"), QStringLiteral("Hip"));
    auto *hand = new HxBone(QStringLiteral("lHand"), QStringLiteral("Left Hand"));
    auto *toe = new HxBone(QStringLiteral("lToe"), QStringLiteral("Left Toe"));
    figure->addNodeChild(hip);
    hip->addNodeChild(hand);
    hip->addNodeChild(toe);
    m_scene->addNode(figure);
    return figure;
}

// Bones start without posing data, and only those passed here get some. The returned pointer lets
// a test read the stiffness after the frame has acted on the bone.
HxEasyPoseData *tst_SwayleFrame::give(HxNode *node, float stiffness)
{
    auto *item = new HxEasyPoseData;
    item->stiffness = stiffness;
    node->addDataItem(item);
    return item;
}

// Searches by label and not by name, so the argument is Hip and not hip.
HxBone *tst_SwayleFrame::bone(HxSkeleton *figure, const QString &label) const
{
    return figure->findBoneByLabel(label);
}

void tst_SwayleFrame::initTestCase()
{
    KorrinTest::isolateSettings();
    m_app = new HxApp(this);
    // The path is set before any tool is created, which happens in init.
    m_app->setPluginsPath(KorrinTest::pluginsDir());
    m_scene = new HxScene(this);
}

void tst_SwayleFrame::init()
{
    // Settings outlast the tool and the frame. Without this clearing, a choice stored by one test
    // would be read by the next test's frame.
    HxAppSettings settings(Group);
    for (const QString &key : settings.keys())
        settings.remove(key);
    m_tool = new HxEasyPosingTool;
    m_one = makeFigure(QStringLiteral("One"));
    m_two = makeFigure(QStringLiteral("Two"));
}

void tst_SwayleFrame::cleanup()
{
    m_scene->clear();
    // Deleting a null pointer does nothing, so this also suits the tests that have already deleted
    // the tool and cleared the pointer.
    delete m_tool;
    m_tool = nullptr;
    // The shared stiffness data exists while the tool does, as
    // unreadableStiffnessFileKeepsTheBones relies on. It has to be gone once the tool is.
    QCOMPARE(sharedDynamicsData, nullptr);
}

// Other tests here find the buttons by these names, and findChild needs an exact match, including
// the spelling Stiffnes in the group box's name.
void tst_SwayleFrame::objectNames()
{
    HxSwayleFrame frame(nullptr, m_tool);
    QCOMPARE(frame.objectName(), QStringLiteral("Swayle Tool Settings"));
    QCOMPARE(frame.speedSlider()->objectName(), QStringLiteral("SwayleAccurateSpeedSldr"));
    QCOMPARE(frame.stiffnessSlider()->objectName(), QStringLiteral("SwayleStiffnessSldr"));
    QCOMPARE(frame.stiffnessGroup()->objectName(), QStringLiteral("SwayleSelectedBoneStiffnesGrpBox"));
    QCOMPARE(frame.dragPositionCombo()->count(), 3);
    QCOMPARE(frame.dragPositionCombo()->itemText(2), QStringLiteral("Drag at End"));
    // The combo has two items although the gizmo has three modes. Mode 2 has no item, and the
    // combo then shows index -1.
    QCOMPARE(frame.gizmoCombo()->count(), 2);
    // The search covers all descendants, so the nesting of the widgets does not matter. The name
    // doubles as the failure message.
    for (const char *name : {"SwayleTogglePinBtn", "SwayleUnPinAllBtn", "SwayleResetBoneStiffnessBtn",
                             "SwayleResetFigureStiffnessBtn", "SwayleLoadStiffnessFileBtn", "SwayleToolScrollArea",
                             "SwayleToolMainWgt", "SwaylePinningOptionsGrpBox", "SwayleDraggingOptionsGrpBox",
                             "SwayleDrawingOptionsGrpBox"})
        QVERIFY2(frame.findChild<QWidget *>(QLatin1String(name)), name);
}

void tst_SwayleFrame::comboChoiceIsStoredOnceAndRestored_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");
    // Tells whether choosing the item that is already current writes the setting again.
    QTest::addColumn<bool>("storesAgain");
    QTest::newRow("drag at end") << QStringLiteral("DragPosition") << 2 << false;
    QTest::newRow("pin at both") << QStringLiteral("PinPosition") << 2 << false;
    // The gizmo's choice is stored each time, changed or not.
    QTest::newRow("gizmo on") << QStringLiteral("TransformGizmo") << 1 << true;
}

void tst_SwayleFrame::comboChoiceIsStoredOnceAndRestored()
{
    QFETCH(QString, key);
    QFETCH(int, value);
    QFETCH(bool, storesAgain);
    auto comboOf = [&](HxSwayleFrame &frame) { return optionCombo(frame, key); };
    auto toolValue = [&](HxEasyPosingTool *tool) { return optionValue(tool, key); };
    {
        HxSwayleFrame frame(nullptr, m_tool);
        // Building the frame stores nothing; only a choice does.
        QVERIFY(!stored(key).isValid());
        QComboBox *combo = comboOf(frame);
        // Setting the index from code does not emit activated, which QComboBox sends for a user's
        // choice. The signal is therefore emitted by hand.
        combo->setCurrentIndex(value);
        emit combo->activated(value);
        QCOMPARE(toolValue(m_tool), value);
        QCOMPARE(stored(key), QVariant(value));

        // With the key removed, choosing the same item again shows whether it is written without a
        // change: the two position options leave it missing, the gizmo brings it back.
        HxAppSettings(Group).remove(key);
        emit combo->activated(value);
        QCOMPARE(stored(key).isValid(), storesAgain);
        // Puts the value back for the second half, since the position options have just left it
        // missing.
        store(key, value);
    }
    // A later session: a fresh tool takes the stored choice from the pane.
    delete m_tool;
    m_tool = new HxEasyPosingTool;
    // The new tool starts at 0 and does not read the choice itself. The value arrives when the
    // frame is built on the next line.
    QCOMPARE(toolValue(m_tool), 0);
    HxSwayleFrame frame(nullptr, m_tool);
    QCOMPARE(comboOf(frame)->currentIndex(), value);
    QCOMPARE(toolValue(m_tool), value);
}

void tst_SwayleFrame::optionsAreClampedWhereSetAndRead_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("clamped");
    QTest::addColumn<int>("comboIndex");
    QTest::newRow("drag above") << QStringLiteral("DragPosition") << 7 << 2 << 2;
    QTest::newRow("drag below") << QStringLiteral("DragPosition") << -3 << 0 << 0;
    QTest::newRow("pin above") << QStringLiteral("PinPosition") << 3 << 2 << 2;
    QTest::newRow("pin below") << QStringLiteral("PinPosition") << -1 << 0 << 0;
    // The bone-axes gizmo is a mode of its own that no combo item shows.
    QTest::newRow("gizmo bone axes") << QStringLiteral("TransformGizmo") << 2 << 2 << -1;
    // 9 is cut to 2, the highest mode, and as no item stands for that mode the combo index is -1.
    QTest::newRow("gizmo above") << QStringLiteral("TransformGizmo") << 9 << 2 << -1;
    QTest::newRow("gizmo below") << QStringLiteral("TransformGizmo") << -5 << 0 << 0;
}

// Runs each value through two ways in: the frame's setters, and the settings read when a frame is
// built. Both have to end at the same clamped value in the tool and at the same combo index.
void tst_SwayleFrame::optionsAreClampedWhereSetAndRead()
{
    QFETCH(QString, key);
    QFETCH(int, value);
    QFETCH(int, clamped);
    QFETCH(int, comboIndex);
    auto comboOf = [&](HxSwayleFrame &frame) { return optionCombo(frame, key); };
    auto toolValue = [&](HxEasyPosingTool *tool) { return optionValue(tool, key); };
    {
        // Set through the script surface.
        HxSwayleFrame frame(nullptr, m_tool);
        if (key == QLatin1String("DragPosition"))
            frame.setDragPosition(value);
        else if (key == QLatin1String("PinPosition"))
            frame.setPinPosition(value);
        else
            frame.setGizmo(value);
        QCOMPARE(toolValue(m_tool), clamped);
        // Clamping to 0 gives the value a fresh tool already has. No change need have been stored
        // then, so the settings are checked for the other values only.
        if (clamped != 0)
            QCOMPARE(stored(key), QVariant(clamped));
        QCOMPARE(comboOf(frame)->currentIndex(), comboIndex);
    }
    // Read from settings that hold it unclamped.
    store(key, value);
    // A new tool is back at 0, so the value found below must come from the settings and not from
    // the first half.
    delete m_tool;
    m_tool = new HxEasyPosingTool;
    HxSwayleFrame frame(nullptr, m_tool);
    QCOMPARE(toolValue(m_tool), clamped);
    QCOMPARE(comboOf(frame)->currentIndex(), comboIndex);
}

// Changes made elsewhere (the Shift key's gizmo switch, a script) show once
// the tool says so.
void tst_SwayleFrame::frameFollowsTheTool()
{
    // The pane is created on activation, so getPane has nothing to return before this call.
    m_tool->activate();
    auto *frame = qobject_cast<HxSwayleFrame *>(m_tool->getPane());
    QVERIFY(frame);
    // Holding Shift switches the gizmo on. The event goes straight to the tool, so no view or
    // keyboard focus is needed.
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    m_tool->keyPress(nullptr, &shift);
    QCOMPARE(frame->gizmoCombo()->currentIndex(), 1);
    m_tool->setGizmoMode(nullptr, 0);
    QCOMPARE(frame->gizmoCombo()->currentIndex(), 0);
    // The tool's mode changed twice, yet nothing was stored: settings are written for choices made
    // in the frame and not for changes in the tool.
    QCOMPARE(stored(QStringLiteral("TransformGizmo")), QVariant());

    // The stiffness group follows the selection by itself.
    m_scene->setSelection({bone(m_one, QStringLiteral("Hip"))});
    QVERIFY(!frame->stiffnessGroup()->isHidden());
    // The figure itself is a skeleton and not one of its bones, so the group for bone stiffness is
    // hidden.
    m_scene->setSelection({m_one});
    QVERIFY(frame->stiffnessGroup()->isHidden());
    m_tool->deactivate();
}

void tst_SwayleFrame::paintingChangesNothing()
{
    HxBone *hip = bone(m_one, QStringLiteral("Hip"));
    give(hip, 50.0f);
    m_scene->setSelection({m_one});
    HxSwayleFrame frame(nullptr, m_tool);
    refresh(frame);
    // Asks whether the group itself was hidden. isVisible would be false in any case, because the
    // frame is never shown.
    QVERIFY(frame.stiffnessGroup()->isHidden());
    // The spies start after the refresh, so they count only what happens during painting.
    QSignalSpy sliderChanges(frame.stiffnessSlider(), &HxFloatSlider::valueChanged);
    QSignalSpy comboChanges(frame.gizmoCombo(), QOverload<int>::of(&QComboBox::currentIndexChanged));

    // State that painting used to copy into the controls.
    m_tool->gizmoMode = 1;
    m_tool->pinPosition = 2;
    // Keeps the scene from announcing the new selection. Otherwise the group would show itself, as
    // in frameFollowsTheTool, and the effect could not be told apart from that of painting.
    const QSignalBlocker quiet(m_scene);
    m_scene->setSelection({hip});
    paint(frame);
    paint(frame);
    // The tool now holds 1 and 2, but the combos still show 0, because no refresh has taken place.
    QCOMPARE(frame.gizmoCombo()->currentIndex(), 0);
    QCOMPARE(frame.pinPositionCombo()->currentIndex(), 0);
    QVERIFY(frame.stiffnessGroup()->isHidden());
    QCOMPARE(comboChanges.count(), 0);
    QCOMPARE(sliderChanges.count(), 0);
}

void tst_SwayleFrame::autoManipModeIsReadButNeverStored()
{
    QVERIFY(m_tool->autoManipMode);
    {
        HxSwayleFrame frame(nullptr, m_tool);
        frame.setAutoManipMode(false);
        QVERIFY(!m_tool->autoManipMode);
        // The setter reaches the tool at once but leaves no trace in the settings. The value read
        // below has to be planted by hand.
        QVERIFY(!stored(QStringLiteral("AutoManipMode")).isValid());
    }
    store(QStringLiteral("AutoManipMode"), false);
    // Set back to true, so that the false found afterwards can only come from the stored setting.
    m_tool->autoManipMode = true;
    HxSwayleFrame frame(nullptr, m_tool);
    QVERIFY(!m_tool->autoManipMode);
}

void tst_SwayleFrame::speed()
{
    {
        HxSwayleFrame frame(nullptr, m_tool);
        // The start position comes from the tool's step size and does not
        // reach the tool.
        QCOMPARE(frame.speedSlider()->getValue(), 57);
        QCOMPARE(m_tool->stepSize, 0.15f);
        QVERIFY(!stored(QStringLiteral("SpeedOption")).isValid());

        // Moving the slider sets both tool members: the number of steps goes to 5 whatever it was,
        // and the step size follows the position, here 80 * 0.0025 + 0.01 = 0.21.
        m_tool->numSteps = 3;
        frame.setSpeedOption(80);
        QCOMPARE(m_tool->numSteps, 5);
        QCOMPARE(m_tool->stepSize, 80 * 0.0025f + 0.01f);
        QCOMPARE(stored(QStringLiteral("SpeedOption")), QVariant(80));

        frame.setSpeedOption(500);
        QCOMPARE(frame.speedSlider()->getValue(), 100);
        // Replaces whatever the frame stored, with a position that differs from the tool's step
        // size. The next frame shows 30, so a stored position takes precedence over the tool.
        store(QStringLiteral("SpeedOption"), 30);
    }
    HxSwayleFrame frame(nullptr, m_tool);
    QCOMPARE(frame.speedSlider()->getValue(), 30);
}

// Every position comes back as it was chosen, also those where the step
// size's single-precision inverse would not.
void tst_SwayleFrame::speedIsStoredExactly()
{
    HxSwayleFrame frame(nullptr, m_tool);
    // The positions whose step size reads back as the position itself, and
    // ordinary ones around them.
    for (int position : {1, 2, 6, 7, 10, 27, 30, 31, 54, 57, 60, 80, 99, 100}) {
        frame.setSpeedOption(position);
        // The position is stored as the whole number chosen and is not worked out again from the
        // step size, where rounding could lose one.
        QCOMPARE(stored(QStringLiteral("SpeedOption")), QVariant(position));
        // Positions 1 to 100 give step sizes from 0.0125 to 0.26. QCOMPARE allows a tiny relative
        // difference between floats.
        QCOMPARE(m_tool->stepSize, float(position) * 0.0025f + 0.01f);
    }
}

void tst_SwayleFrame::storedSpeedIsReadClamped_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("position");
    QTest::newRow("above") << QVariant(500) << 100;
    // Positions start at 1 and not at 0, so a stored 0 is raised to 1.
    QTest::newRow("zero") << QVariant(0) << 1;
    QTest::newRow("below") << QVariant(-4) << 1;
    // Text that is no number is ignored, and the slider stays at 57, the position it gets from the
    // tool's step size.
    QTest::newRow("no number") << QVariant(QStringLiteral("fast")) << 57;
    // Positions whose step size reads back one lower in single precision.
    QTest::newRow("in range") << QVariant(6) << 6;
    QTest::newRow("in range, 54") << QVariant(54) << 54;
}

void tst_SwayleFrame::storedSpeedIsReadClamped()
{
    QFETCH(QVariant, value);
    QFETCH(int, position);
    // Has to be stored before the frame is built, since that is when the setting is read.
    store(QStringLiteral("SpeedOption"), value);
    HxSwayleFrame frame(nullptr, m_tool);
    QCOMPARE(frame.speedSlider()->getValue(), position);
    // Reading moves nothing in the tool.
    QCOMPARE(m_tool->stepSize, 0.15f);
}

void tst_SwayleFrame::withoutToolOnlySpeedMoves()
{
    m_scene->setSelection({bone(m_one, QStringLiteral("Hip"))});
    HxEasyPoseData *item = give(bone(m_one, QStringLiteral("Hip")), 25.0f);
    // A frame may be built without a tool. Its setters must then do nothing to the bones and the
    // settings, and only the speed slider follows its setter.
    HxSwayleFrame frame(nullptr, nullptr);
    QCOMPARE(frame.dragPositionCombo()->currentIndex(), 0);
    frame.setDragPosition(2);
    frame.setPinPosition(1);
    frame.setGizmo(1);
    frame.setAutoManipMode(false);
    frame.setSpeedOption(20);
    QCOMPARE(frame.speedSlider()->getValue(), 20);
    frame.stiffnessSlider()->setValue(3.0f);
    // The hip is selected and has posing data, so it is the missing tool alone that keeps the
    // slider from changing it.
    QCOMPARE(item->stiffness, 25.0f);
    refresh(frame);
    // Not even the speed was stored, although its slider moved to 20.
    QVERIFY(HxAppSettings(Group).keys().isEmpty());
}

void tst_SwayleFrame::stiffnessGroupFollowsPrimarySelection()
{
    HxSwayleFrame frame(nullptr, m_tool);
    m_scene->setSelection({bone(m_one, QStringLiteral("Hip"))});
    refresh(frame);
    QVERIFY(!frame.stiffnessGroup()->isHidden());
    m_scene->setSelection({m_one});
    refresh(frame);
    QVERIFY(frame.stiffnessGroup()->isHidden());
    // An empty selection has no primary node and hides the group just as a selected figure does.
    m_scene->setSelection({});
    refresh(frame);
    QVERIFY(frame.stiffnessGroup()->isHidden());
}

void tst_SwayleFrame::stiffnessSliderShowsSelection()
{
    HxBone *hip = bone(m_one, QStringLiteral("Hip"));
    HxBone *hand = bone(m_one, QStringLiteral("Left Hand"));
    HxEasyPoseData *hipItem = give(hip, 50.0f);
    HxEasyPoseData *handItem = give(hand, 25.0f);
    HxSwayleFrame frame(nullptr, m_tool);
    HxFloatSlider *slider = frame.stiffnessSlider();
    QSignalSpy changes(slider, &HxFloatSlider::valueChanged);

    m_scene->setSelection({hip, hand});
    refresh(frame);
    // 50 and 25 differ, so there is no single value to show and the slider is marked
    // indeterminate.
    QVERIFY(slider->isIndeterminate());

    handItem->stiffness = 50.0f;
    refresh(frame);
    QVERIFY(!slider->isIndeterminate());
    // One slider unit stands for a stiffness of 25, so 50 shows as 2.
    QCOMPARE(slider->getValue(), 2.0f);

    // Bones without posing data leave the slider as it was.
    m_scene->setSelection({bone(m_one, QStringLiteral("Left Toe"))});
    refresh(frame);
    QCOMPARE(slider->getValue(), 2.0f);

    // Showing a stiffness beyond the slider's range writes nothing back.
    hipItem->stiffness = 9000.0f;
    m_scene->setSelection({hip});
    refresh(frame);
    // 9000 would be 360 on the slider, past its end. If showing it counted as a change by the
    // user, the clamped value would overwrite the bone's stiffness.
    QCOMPARE(hipItem->stiffness, 9000.0f);
    // Covers the whole test: none of the refreshes emitted a change.
    QCOMPARE(changes.count(), 0);
}

void tst_SwayleFrame::stiffnessSliderSetsSelection_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("stiffness");
    QTest::newRow("2") << 2.0f << 50.0f;
    // The slider ends at 200, so 500 becomes 200 and the stiffness 200 * 25 = 5000.
    QTest::newRow("typed 500 clamps") << 500.0f << 5000.0f;
}

void tst_SwayleFrame::stiffnessSliderSetsSelection()
{
    QFETCH(float, value);
    QFETCH(float, stiffness);
    HxEasyPoseData *hip = give(bone(m_one, QStringLiteral("Hip")), 25.0f);
    HxEasyPoseData *hand = give(bone(m_one, QStringLiteral("Left Hand")), 10.0f);
    HxEasyPoseData *other = give(bone(m_two, QStringLiteral("Hip")), 25.0f);
    // Left Toe is selected without posing data and has to be passed over while the other two bones
    // are set. The hip of the second figure has data but is not selected, so it keeps its 25.
    m_scene->setSelection({bone(m_one, QStringLiteral("Hip")), bone(m_one, QStringLiteral("Left Hand")),
                           bone(m_one, QStringLiteral("Left Toe"))});
    HxSwayleFrame frame(nullptr, m_tool);
    frame.stiffnessSlider()->setValue(value);
    QCOMPARE(hip->stiffness, stiffness);
    QCOMPARE(hand->stiffness, stiffness);
    QCOMPARE(other->stiffness, 25.0f);
}

void tst_SwayleFrame::resetButtons()
{
    HxEasyPoseData *hip = give(bone(m_one, QStringLiteral("Hip")), 70.0f);
    HxEasyPoseData *toe = give(bone(m_one, QStringLiteral("Left Toe")), 70.0f);
    HxEasyPoseData *other = give(bone(m_two, QStringLiteral("Hip")), 70.0f);
    m_scene->setSelection({bone(m_one, QStringLiteral("Hip"))});
    HxSwayleFrame frame(nullptr, m_tool);
    frame.findChild<QPushButton *>(QStringLiteral("SwayleResetBoneStiffnessBtn"))->click();
    // Checks only that the 70 is gone and not which value replaced it, since that comes from the
    // stiffness data. A default of exactly 70 for these bones would make the test fail.
    QVERIFY(hip->stiffness != 70.0f);
    QCOMPARE(toe->stiffness, 70.0f);
    // The toe is not selected. It is reached through the figure of the selected hip, and the
    // second figure stays as it was.
    frame.findChild<QPushButton *>(QStringLiteral("SwayleResetFigureStiffnessBtn"))->click();
    QVERIFY(toe->stiffness != 70.0f);
    QCOMPARE(other->stiffness, 70.0f);
}

void tst_SwayleFrame::loadStiffnessFile_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<bool>("loads");
    const QStringList none;
    // Choosing a file with another ending loads the qpf file of the same name beside it.
    QTest::newRow("xml picks qpf") << "rig.xml" << QStringList{"rig.xml", "rig.qpf"} << true;
    QTest::newRow("qpf itself") << "rig.qpf" << QStringList{"rig.qpf"} << true;
    // Only the part after the last dot is replaced, so a.b.xml leads to a.b.qpf and not to a.qpf.
    QTest::newRow("two dots") << "a.b.xml" << QStringList{"a.b.xml", "a.b.qpf"} << true;
    QTest::newRow("no dot") << "rig" << QStringList{"rig", "rig.qpf"} << true;
    // The chosen file exists, but without a qpf file beside it the load is refused.
    QTest::newRow("no qpf beside") << "rig.xml" << QStringList{"rig.xml"} << false;
    // The ending is recognised in any case and the name is then used as chosen. Rewriting it to
    // RIG.qpf would miss the file where file names are case-sensitive.
    QTest::newRow("upper-case suffix") << "RIG.QPF" << QStringList{"RIG.QPF"} << true;
    QTest::newRow("mixed-case suffix") << "rig.Qpf" << QStringList{"rig.Qpf"} << true;
    QTest::newRow("upper-case name, other suffix")
        << "RIG.XML" << QStringList{"RIG.XML", "RIG.qpf"} << true;
}

void tst_SwayleFrame::loadStiffnessFile()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, present);
    QFETCH(bool, loads);
    QTemporaryDir dir;
    // Hand matches the bone labelled Left Hand, which therefore gets 10. The hip has no entry of
    // its own and gets the general value 40.
    const QByteArray content = "<dynamics><def_stiff>40</def_stiff>"
                               "<dynamics_data><base_name>Hand</base_name><stiffness>10</stiffness>"
                               "</dynamics_data></dynamics>";
    // All files get the same valid content. When rig.xml stands alone and nothing loads, that is
    // because of its ending and not because of its content.
    for (const QString &name : present)
        QVERIFY(writeFile(dir.filePath(name), content));
    HxEasyPoseData *hand = give(bone(m_one, QStringLiteral("Left Hand")), 70.0f);
    HxEasyPoseData *hip = give(bone(m_one, QStringLiteral("Hip")), 70.0f);
    HxEasyPoseData *other = give(bone(m_two, QStringLiteral("Left Hand")), 70.0f);
    // Only the hip is selected, yet the hand is expected to change too: loading applies to the
    // whole figure of the selection and not to the second figure.
    m_scene->setSelection({bone(m_one, QStringLiteral("Hip"))});

    HxSwayleFrame frame(nullptr, m_tool);
    KorrinTest::ModalResponder responder;
    // The answers are queued before the click, because the click does not return until the dialogs
    // it opens have been closed.
    responder.answerFileDialog(dir.filePath(chosen));
    // The message box appears only when the file is refused. Queuing its answer in the other case
    // would leave it pending and fail the check below.
    if (!loads)
        responder.answerMessageBox(QMessageBox::Ok);
    frame.findChild<QPushButton *>(QStringLiteral("SwayleLoadStiffnessFileBtn"))->click();
    QVERIFY2(responder.errors().isEmpty(), qPrintable(responder.errors().join(QLatin1Char('\n'))));
    QCOMPARE(responder.pending(), 0);
    QCOMPARE(other->stiffness, 70.0f);
    if (loads) {
        QCOMPARE(hand->stiffness, 10.0f);
        QCOMPARE(hip->stiffness, 40.0f);
    } else {
        // Index 0 is the file dialog and index 1 the message box. value returns an empty string if
        // no second dialog came, so the comparison fails cleanly.
        QCOMPARE(responder.titles().value(1), QStringLiteral("File doesn't exist"));
        QCOMPARE(responder.texts().value(1),
                 QStringLiteral("The file you selected does not exist. Choose another file."));
        QCOMPARE(hand->stiffness, 70.0f);
        QCOMPARE(hip->stiffness, 70.0f);
    }
}

void tst_SwayleFrame::loadStiffnessFileCancelled()
{
    HxEasyPoseData *hip = give(bone(m_one, QStringLiteral("Hip")), 70.0f);
    m_scene->setSelection({bone(m_one, QStringLiteral("Hip"))});
    HxSwayleFrame frame(nullptr, m_tool);
    KorrinTest::ModalResponder responder;
    // An empty path plays the part of a cancelled file dialog.
    responder.answerFileDialog(QString());
    frame.findChild<QPushButton *>(QStringLiteral("SwayleLoadStiffnessFileBtn"))->click();
    QVERIFY(responder.errors().isEmpty());
    // Exactly one dialog was answered, so cancelling brings up no message about a missing file.
    QCOMPARE(responder.answered(), 1);
    QCOMPARE(hip->stiffness, 70.0f);
}

void tst_SwayleFrame::unreadableStiffnessFileKeepsTheBones()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.qpf"));
    // The general stiffness 40 is complete before the text breaks off. If values were applied as
    // they are read, the bones would change to 40.
    QVERIFY(writeFile(path, "<dynamics><def_stiff>40</def_stiff><dynamics_data>"));
    QVERIFY(sharedDynamicsData);
    // Taken before the load, so the last check can show that the shared data was not replaced by
    // the broken file either.
    const float before = sharedDynamicsData->stiffnessForLabel(QStringLiteral("Hip"));
    HxEasyPoseData *hip = give(bone(m_one, QStringLiteral("Hip")), 70.0f);
    HxEasyPoseData *hand = give(bone(m_one, QStringLiteral("Left Hand")), 70.0f);
    m_scene->setSelection({bone(m_one, QStringLiteral("Hip"))});

    HxSwayleFrame frame(nullptr, m_tool);
    KorrinTest::ModalResponder responder;
    responder.answerFileDialog(path);
    responder.answerMessageBox(QMessageBox::Ok);
    frame.findChild<QPushButton *>(QStringLiteral("SwayleLoadStiffnessFileBtn"))->click();
    QVERIFY2(responder.errors().isEmpty(), qPrintable(responder.errors().join(QLatin1Char('\n'))));
    QCOMPARE(responder.pending(), 0);
    // The file dialog, then one warning that names the file.
    QCOMPARE(responder.answered(), 2);
    QCOMPARE(responder.titles().value(1), QStringLiteral("Stiffness File Error"));
    QVERIFY2(responder.texts().value(1).contains(QStringLiteral("broken.qpf")), qPrintable(responder.texts().value(1)));
    QCOMPARE(hip->stiffness, 70.0f);
    QCOMPARE(hand->stiffness, 70.0f);
    QCOMPARE(sharedDynamicsData->stiffnessForLabel(QStringLiteral("Hip")), before);
}

void tst_SwayleFrame::toolCreatesItsPaneOnce()
{
    HxMainWindow window;
    // Has to be set before the first activation, because the pane takes the main window as its
    // parent when it is created.
    m_app->setInterface(&window);
    QCOMPARE(m_tool->getPane(), nullptr);
    m_tool->activate();
    QWidget *pane = m_tool->getPane();
    auto *frame = qobject_cast<HxSwayleFrame *>(pane);
    QVERIFY(frame);
    QCOMPARE(frame->parentWidget(), &window);
    QCOMPARE(frame->tool(), m_tool);
    m_tool->deactivate();
    // A second activation must return the same widget; a new one would lose the state of the
    // first.
    m_tool->activate();
    QCOMPARE(m_tool->getPane(), pane);
    m_tool->deactivate();

    // The pane outlives the tool; it then acts on nothing.
    QPointer<QWidget> watched(pane);
    delete m_tool;
    m_tool = nullptr;
    // QPointer becomes null when its widget is destroyed, so this shows that the pane is still
    // there. It belongs to the window and not to the tool.
    QVERIFY(watched);
    QCOMPARE(frame->tool(), nullptr);
    frame->setDragPosition(2);
    refresh(*frame);
    QVERIFY(!stored(QStringLiteral("DragPosition")).isValid());
    // The window is a local variable, so the application has to let go of it before it is
    // destroyed. The next test also counts on there being no main window.
    m_app->setInterface(nullptr);
}

void tst_SwayleFrame::paneWithoutMainWindowGoesWithTheTool()
{
    m_tool->activate();
    QPointer<QWidget> pane(m_tool->getPane());
    QVERIFY(pane);
    // No window owns this pane, so the tool has to delete it along with itself, which the null
    // pointer at the end confirms.
    QCOMPARE(pane->parent(), nullptr);
    m_tool->deactivate();
    delete m_tool;
    m_tool = nullptr;
    QVERIFY(!pane);
}

// Creates the application object before the test object, which is needed because widgets cannot be
// built without one.
QTEST_MAIN(tst_SwayleFrame)
#include "tst_swayleframe.moc"
