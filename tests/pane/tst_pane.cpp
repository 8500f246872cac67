// The pose pane: its pages and deferred refresh, following the figure, the
// choice of template set, template and stiffness file, and where a figure's
// set files lie.

#include "panefixture.h"
#include "testsupport.h"

#include "korrin.h"
#include "korrinpane.h"
#include "modalresponder.h"
#include "poseeditor/poseeditor.h"
#include "selector/hxkorrinselectorwidget.h"
#include "stiffness/epdynamicsdata.h"
#include "templates/datafilecipher.h"
#include "templates/templatedata.h"
#include "templates/templatekeys.h"
#include "templates/templatesuitedata.h"
#include "warningcollector.h"

#include <hxactionmenu.h>
#include <hxguidepage.h>
#include <hxinfodivider.h>
#include <hxinfotabs.h>
#include <hxpanesettings.h>
#include <hxstyle.h>
#include <hxundostack.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>

#include <limits>
#include <memory>

using namespace PaneTest;

namespace {

// Calls the pane's slot by name and directly, so its work is done on return, with no selection in
// the scene and no wait for the deferred refresh. The Q_ARG types must be spelled as in the slot's
// signature, or the call is not found. A failed QVERIFY here returns from this helper only; the
// calling test runs on, already marked as failed.
void follow(HxKorrinPane *pane, HxSkeleton *skeleton, HxNode *node)
{
    QVERIFY(QMetaObject::invokeMethod(pane, "handleNodeSelectionChanged", Qt::DirectConnection,
                                      Q_ARG(HxSkeleton *, skeleton), Q_ARG(HxNode *, node)));
}

// Delivers the event to the widget at once instead of through the window system. button is the one
// that caused the event and buttons those held once it has happened: a press has left in both, a
// move none and left, a release left and none.
void sendMouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// A left drag on the picture, from press by travel.
void dragOnPicture(QWidget *picture, const QPoint &press, const QPoint &travel)
{
    sendMouse(picture, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    // The whole travel comes as a single move, so a travel of (60, 0) reaches the picture as one
    // step of 60 pixels, and the release follows at the same spot.
    sendMouse(picture, QEvent::MouseMove, press + travel, Qt::NoButton, Qt::LeftButton);
    sendMouse(picture, QEvent::MouseButtonRelease, press + travel, Qt::LeftButton, Qt::NoButton);
}

// Takes every entry in list order, including commands such as "Edit Template..." that edit mode
// adds, so an exact comparison with template labels holds only outside edit mode.
QStringList itemTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

} // namespace

// QtTest calls init and cleanup around each test function and each of its data rows, so a row
// starts with its own fixture, scene and pane. Only the app object lives through the whole run,
// and what is global beside it has to be reset in cleanup.
class tst_Pane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void geometryBaseName_data();
    void geometryBaseName();
    void construction();
    void missingSuite();
    void refreshCoalesces();
    void refreshWaitsWhileHidden();
    void pageFollowsSelection();
    void followsFigure();
    void sameSkeletonAgain();
    void sameTemplateFile();
    void stiffnessLoadedOnce();
    void sceneClearedAnnouncesAgain();
    void selectTemplate();
    void selectTemplateRecordsActualLabel();
    void selectionPicksItsPoint_data();
    void selectionPicksItsPoint();
    void shownTemplateAskedAgain_data();
    void shownTemplateAskedAgain();
    void defaultTemplateForFigureWithSet_data();
    void defaultTemplateForFigureWithSet();
    void addOnChosenListsItsTemplates_data();
    void addOnChosenListsItsTemplates();
    void baseSetFile_data();
    void baseSetFile();
    void encipheredBaseSet_data();
    void encipheredBaseSet();
    void addOnSetFiles();
    void unsafeSetPaths_data();
    void unsafeSetPaths();
    void editMode();
    void settings();
    void settingsReadOutOfRange_data();
    void settingsReadOutOfRange();
    void optionsMenu();
    void destroyedMidDrag();

private:
    HxApp *m_app = nullptr;
    HxScene *m_scene = nullptr;
    std::unique_ptr<Fixture> m_fixture;
    // Owned here and deleted in cleanup. A test that deletes the pane itself must set this to
    // null, as destroyedMidDrag does, or cleanup would delete it twice.
    HxKorrinPane *m_pane = nullptr;

    // Call it at most once in a test, since the pointer is overwritten and cleanup deletes only
    // the pane it last held. With show false the pane stays hidden and its deferred refresh waits,
    // which suits tests that call the slot through follow() or look only at what the constructor
    // set up.
    HxKorrinPane *makePane(bool show = true)
    {
        m_pane = new HxKorrinPane;
        m_pane->resize(400, 800);
        if (show)
            m_pane->show();
        settle();
        return m_pane;
    }
    // Looks the stack up by object name on each call. Its current page is either the guide page or
    // the posing page, and the tests compare that page by pointer.
    QStackedWidget *stack() const { return m_pane->findChild<QStackedWidget *>("KorrinStackWgt"); }
};

void tst_Pane::initTestCase()
{
    KorrinTest::isolateSettings();
    // Made before any pane, since the pane already reads its suite in its constructor.
    TemplateKeys::ensureCreated();
    m_app = new HxApp;
    m_app->setShowPrompts(false);
    m_app->setStyle(new HxStyle);
}

void tst_Pane::init()
{
    // The fixture is installed before a test makes its pane, because the pane reads the suite and
    // the stiffness file from the fixture's data folder while it is constructed.
    m_fixture = std::make_unique<Fixture>();
    m_fixture->install(m_app);
    m_scene = new HxScene;
}

void tst_Pane::cleanup()
{
    // The environment belongs to the process, so a key set by encipheredBaseSet would reach later
    // tests. Cleared here rather than in that test, it goes even when a check there fails and
    // returns early.
    qunsetenv(DataFileKey::environmentVariable().toLatin1().constData());
    // Torn down in the reverse of the order of making: the pane before the scene it follows, and
    // the fixture with its files last. The pointer may already be null, which delete accepts.
    delete m_pane;
    m_pane = nullptr;
    delete m_scene;
    m_scene = nullptr;
    hxUndoStack()->clear();
    // The stiffness data is a global that outlives the pane. Dropped here, a value such as the 60
    // loaded with the Atlas set cannot pass for one the next test's pane has read.
    deleteSharedDynamicsData();
    m_fixture.reset();
}

void tst_Pane::cleanupTestCase()
{
    delete m_app;
}

// The base name is what stands before the last underscore: "A_B_C" is cut at index 3 and gives
// "A_B". A name without an underscore stays whole, and one whose only underscore is at index 0
// gives an empty name.
void tst_Pane::geometryBaseName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("geometry");
    QTest::newRow("instance") << "Body_3" << "Body";
    QTest::newRow("last underscore") << "A_B_C" << "A_B";
    QTest::newRow("none") << "Body" << "Body";
    QTest::newRow("only first") << "_Body" << "";
}

void tst_Pane::geometryBaseName()
{
    QFETCH(QString, name);
    QFETCH(QString, geometry);
    QCOMPARE(HxKorrinPane::getGeometryBaseName(name), geometry);
}

void tst_Pane::construction()
{
    // Left hidden, so the refresh does not run and the values below come from construction alone.
    makePane(false);
    QCOMPARE(posePaneInstance, m_pane);
    QCOMPARE(m_pane->objectName(), QStringLiteral("Korrin"));
    QCOMPARE(m_pane->getDefaultTemplateSetName(), QStringLiteral("Default"));
    QCOMPARE(m_pane->getDefaultTemplateLabel(), QStringLiteral("Body"));
    QCOMPARE(m_pane->getDefaultTemplateSetLabels(), QStringList({"Body", "Hands"}));
    QCOMPARE(m_pane->getSelectedTemplateSetName(), QStringLiteral("Default"));
    // The suite path ends in a slash, so a file name can be appended to it as it stands.
    QCOMPARE(m_pane->getDefaultTemplateSuitePath(), m_fixture->dataFolder() + "/");
    QVERIFY(m_pane->getSelectedGeometryName().isEmpty());
    QVERIFY(!m_pane->getSelectedSkeleton());
    QVERIFY(m_pane->findChild<HxKorrinEditorWidget *>("KorrinEditorWgt"));
    QVERIFY(m_pane->findChild<HxInfoDivider *>("KorrinInfoDivider"));
    QCOMPARE(stack()->currentWidget(), static_cast<QWidget *>(m_pane->getGuidePage()));
    QVERIFY(m_pane->minimumWidth() >= 200 && m_pane->minimumHeight() >= 300);
    // The suite names its own stiffness file, read at construction.
    QVERIFY(sharedDynamicsData);
    // 40 is the value of the default suite's stiffness file. The Atlas set's own file holds 60,
    // which lets later tests tell the two apart by this one number.
    QCOMPARE(sharedDynamicsData->defaultStiffness, 40.0f);
}

void tst_Pane::missingSuite()
{
    // Has to happen before the pane is made, as the suite is read at construction and a later
    // removal would go unnoticed.
    QFile::remove(m_fixture->dataFolder() + "/Templates.qpf");
    makePane();
    // Without a file there is still a suite object, only an empty one; the figure's set is merged
    // into it below.
    QVERIFY(m_pane->getTemplateSuite());
    QVERIFY(m_pane->getDefaultTemplateSetName().isEmpty());
    QVERIFY(m_pane->getSelectedTemplateLabel().isEmpty());
    QVERIFY(m_pane->getDefaultTemplateSetLabels().isEmpty());
    // The first figure merges its own base set into the empty suite.
    HxFigure *figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(figure);
    follow(m_pane, figure, figure);
    QCOMPARE(m_pane->getSelectedTemplateSetName(), QStringLiteral("Atlas"));
    // No label was current before, so the Atlas set's default, Front, is shown. With the default
    // suite present its label Body would have carried over instead, as followsFigure shows.
    QCOMPARE(m_pane->getSelectedTemplateLabel(), QStringLiteral("Front"));
}

void tst_Pane::refreshCoalesces()
{
    HxFigure *figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(figure);
    makePane();
    // Attached after makePane has settled, so the refresh that comes with showing the pane is not
    // counted.
    EventCounter refreshes(m_pane, paneRefreshEventType);
    const QList<HxBone *> bones = figure->getAllBones();
    for (int i = 0; i < 10; ++i)
        m_scene->selectNode(bones.at(i % bones.size()), true);
    settle();
    // The ten selections ran without returning to the event loop, so they must share a single
    // refresh event. Ten here would mean that each selection posts its own.
    QCOMPARE(refreshes.count, 1);
    QCOMPARE(stack()->currentWidget(), static_cast<QWidget *>(m_pane->getEditorWidget()));
}

void tst_Pane::refreshWaitsWhileHidden()
{
    HxFigure *figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(figure);
    makePane();
    m_pane->hide();
    // Counting starts once the pane is hidden, so the count covers the two selections below and
    // the later show.
    EventCounter refreshes(m_pane, paneRefreshEventType);
    m_scene->selectNode(figure->findBoneByLabel("Head"), true);
    m_scene->selectNode(figure->findBoneByLabel("Chest"), true);
    settle();
    QCOMPARE(refreshes.count, 0);
    m_pane->show();
    settle();
    // Showing the pane makes up for both missed selections with one refresh, and the posing page
    // is there without a further selection.
    QCOMPARE(refreshes.count, 1);
    QCOMPARE(stack()->currentWidget(), static_cast<QWidget *>(m_pane->getEditorWidget()));
}

void tst_Pane::pageFollowsSelection()
{
    HxFigure *figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(figure);
    // A node that belongs to no skeleton, so selecting it must take the pane back to the guide
    // page although something is selected.
    auto *loose = new HxNode("prop", "Prop");
    m_scene->addNode(loose);
    makePane();
    m_scene->selectNode(figure->findBoneByLabel("Head"), true);
    settle();
    QCOMPARE(stack()->currentWidget(), static_cast<QWidget *>(m_pane->getEditorWidget()));
    m_scene->selectNode(loose, true);
    settle();
    QCOMPARE(stack()->currentWidget(), static_cast<QWidget *>(m_pane->getGuidePage()));
    // Deselects everything. The guide page was already up for the loose node, so this checks that
    // it stays when nothing is selected at all.
    m_scene->selectAllNodes(false);
    settle();
    QCOMPARE(stack()->currentWidget(), static_cast<QWidget *>(m_pane->getGuidePage()));
}

// Selecting a bone makes its figure the pane's through the posing page: the
// figure's base set is merged and its template with the current label shown.
void tst_Pane::followsFigure()
{
    HxFigure *figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(figure);
    makePane();
    QSignalSpy changes(m_pane, &HxKorrinPane::changeTemplateRequested);
    m_scene->selectNode(figure->findBoneByLabel("Head"), true);
    settle();
    QCOMPARE(m_pane->getSelectedSkeleton(), static_cast<HxSkeleton *>(figure));
    QCOMPARE(m_pane->getSelectedGeometryName(), QStringLiteral("Atlas"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().at(0).toString(), QStringLiteral("Atlas"));
    QCOMPARE(changes.first().at(1).toString(), QStringLiteral("Body"));
    // The label carries over from the default set: Atlas has a Body of its own, so that one is
    // shown although the set's default is Front.
    QCOMPARE(m_pane->getSelectedTemplateLabel(), QStringLiteral("Body"));
    QCOMPARE(m_pane->getSelectedTemplateSetLabels(), QStringList({"Front", "Body"}));
    // Showing the figure's template also brought in its set's stiffness file, replacing the 40
    // read at construction.
    QCOMPARE(sharedDynamicsData->defaultStiffness, 60.0f);
    QVERIFY(m_pane->getTemplateSuite()->findTemplateSet("Atlas"));

    // Without a template of the current label the set's default is shown.
    m_pane->selectTemplate("Hands");
    // Hands exists in the default set but not in Atlas. The figure's own set comes first, and its
    // default label ends the search before the default set is asked.
    QCOMPARE(m_pane->getSelectedTemplateLabel(), QStringLiteral("Front"));
}

void tst_Pane::sameSkeletonAgain()
{
    HxFigure *figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(figure);
    makePane();
    follow(m_pane, figure, figure->findBoneByLabel("Head"));
    QSignalSpy changes(m_pane, &HxKorrinPane::changeTemplateRequested);
    HxKorrinEditorWidget *page = m_pane->getEditorWidget();
    QSignalSpy selections(page->getSelectorWidget(), &HxKorrinSelectorWidget::nodeSelectionChanged);
    // The same skeleton with another of its nodes. The slot must neither ask for a template again
    // nor have the picture announce a selection, which would reach the posing page as if the user
    // had picked a point.
    follow(m_pane, figure, figure);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(selections.count(), 0);
}

// Another figure of the same geometry resolves to the file already shown.
// Its set file, merged again, replaced the set on show: the same template of
// the set now in the suite is shown in its place, with no stiffness reload,
// and the node's point is selected in it.
void tst_Pane::sameTemplateFile()
{
    HxFigure *first = makeFigure("Atlas_1", "Atlas");
    HxFigure *second = makeFigure("Atlas_2", "Atlas 2");
    m_scene->addNode(first);
    m_scene->addNode(second);
    makePane();
    follow(m_pane, first, first);
    // Overwritten after the first figure has loaded it with 60. A second read would turn
    // defaultStiffness into 99, so the 60 checked below proves there was none.
    QVERIFY(writeFile(m_fixture->atlasToolsFolder() + "/stiffAtlas.qpf", stiffnessFile(99)));
    QSignalSpy changes(m_pane, &HxKorrinPane::changeTemplateRequested);
    HxKorrinSelectorWidget *picture = m_pane->getEditorWidget()->getSelectorWidget();
    follow(m_pane, second, second->findBoneByLabel("Head"));
    QCOMPARE(m_pane->getSelectedSkeleton(), static_cast<HxSkeleton *>(second));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().at(0).toString(), QStringLiteral("Atlas"));
    QCOMPARE(changes.first().at(1).toString(), QStringLiteral("Body"));
    // Compared by pointer, not by label: the merge replaced the Atlas set, and the picture must
    // hold the template of the set now in the suite, not the one of the same name it held before.
    QCOMPARE(picture->getTemplate(), m_pane->getTemplateSuite()->findTemplateSet("Atlas")->findTemplateByLabel("Body"));
    QCOMPARE(sharedDynamicsData->defaultStiffness, 60.0f);
    const BasePntData *current = picture->getSelectedDataPnt();
    QVERIFY(current);
    QCOMPARE(current->label, QStringLiteral("Head"));
}

void tst_Pane::stiffnessLoadedOnce()
{
    HxFigure *first = makeFigure("Atlas_1", "Atlas");
    HxFigure *second = makeFigure("Atlas_2", "Atlas 2");
    m_scene->addNode(first);
    m_scene->addNode(second);
    makePane();
    follow(m_pane, first, first);
    QCOMPARE(sharedDynamicsData->defaultStiffness, 60.0f);
    // Were the same file read again, this value would show.
    QVERIFY(writeFile(m_fixture->atlasToolsFolder() + "/stiffAtlas.qpf", stiffnessFile(99)));
    QSignalSpy changes(m_pane, &HxKorrinPane::changeTemplateRequested);
    // The slot is run directly so that the pane lets go of its figure while both figures stay in
    // the scene. The next figure is then announced anew, yet the path of the stiffness file is the
    // one already loaded and the file is not read again.
    QMetaObject::invokeMethod(m_pane, "handleSceneCleared", Qt::DirectConnection);
    follow(m_pane, second, second);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(sharedDynamicsData->defaultStiffness, 60.0f);
}

void tst_Pane::sceneClearedAnnouncesAgain()
{
    HxFigure *figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(figure);
    makePane();
    m_scene->selectNode(figure->findBoneByLabel("Head"), true);
    settle();
    QSignalSpy changes(m_pane, &HxKorrinPane::changeTemplateRequested);
    m_scene->clear();
    settle();
    QVERIFY(!m_pane->getSelectedSkeleton());
    // A fresh figure under the old name. The pointer from before the clear is not used again.
    figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(figure);
    m_scene->selectNode(figure->findBoneByLabel("Head"), true);
    settle();
    QCOMPARE(m_pane->getSelectedSkeleton(), static_cast<HxSkeleton *>(figure));
    // The spy has listened since before the clear, so the single signal belongs to the new figure:
    // clearing sends none, and the same name, set and label do not keep the new figure from being
    // announced.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().at(1).toString(), QStringLiteral("Body"));
}

void tst_Pane::selectTemplate()
{
    makePane();
    QSignalSpy changes(m_pane, &HxKorrinPane::changeTemplateRequested);
    m_pane->selectTemplate("Hands");
    m_pane->selectTemplate("Hands");
    // Asking for the label already on show counts as a request too; the second call is not
    // swallowed.
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(1).at(1).toString(), QStringLiteral("Hands"));
    QCOMPARE(m_pane->getSelectedTemplateLabel(), QStringLiteral("Hands"));

    // No such template, or none asked for: the default, with the suite's
    // stiffness file read again.
    sharedDynamicsData->defaultStiffness = 1.0f;
    m_pane->selectTemplate("Nowhere");
    QCOMPARE(m_pane->getSelectedTemplateLabel(), QStringLiteral("Body"));
    // The 1 planted above can become 40 only if the file is read. Falling back to the default
    // template therefore reloads the stiffness even when the same path was loaded before, unlike a
    // figure's template in stiffnessLoadedOnce.
    QCOMPARE(sharedDynamicsData->defaultStiffness, 40.0f);
    m_pane->selectTemplate(QString());
    // Two requests for Hands, one for Nowhere and one for the empty label: each call sends exactly
    // one signal, whatever it ends up showing.
    QCOMPARE(changes.count(), 4);
    QCOMPARE(changes.last().at(0).toString(), QStringLiteral("Default"));
    QCOMPARE(changes.last().at(1).toString(), QStringLiteral("Body"));
}

// A label whose look-up falls back to the set's default template records the
// label of the template shown, so the lists and later look-ups agree with
// the picture.
void tst_Pane::selectTemplateRecordsActualLabel()
{
    HxFigure *figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(figure);
    makePane();
    follow(m_pane, figure, figure);
    // Attached after the figure has been followed, so the template change that came with the
    // figure is not in the count.
    QSignalSpy changes(m_pane, &HxKorrinPane::changeTemplateRequested);
    m_pane->selectTemplate("Missing");
    QCOMPARE(changes.count(), 1);
    // The signal, too, carries the label of the template found and not the one asked for, so a
    // listener can use it as it stands.
    QCOMPARE(changes.first().at(1).toString(), QStringLiteral("Front"));
    QCOMPARE(m_pane->getSelectedTemplateLabel(), QStringLiteral("Front"));
    auto *combo = m_pane->findChild<QComboBox *>("KorrinTemplateCmb");
    QCOMPARE(combo->currentText(), QStringLiteral("Front"));
}

// Selecting a node makes the shown template's node point of that name
// current; the figure itself answers to "Figure", never to its own label.
void tst_Pane::selectionPicksItsPoint_data()
{
    QTest::addColumn<QString>("bone"); // empty: the figure itself
    QTest::addColumn<QString>("point"); // empty: no point current
    QTest::newRow("figure") << "" << "Figure";
    QTest::newRow("bone with a point") << "Head" << "Head";
    QTest::newRow("bone without one") << "Hip" << "";
}

void tst_Pane::selectionPicksItsPoint()
{
    QFETCH(QString, bone);
    QFETCH(QString, point);
    HxFigure *figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(figure);
    makePane();
    auto *selector = m_pane->findChild<HxKorrinSelectorWidget *>();
    QVERIFY(selector);
    // The cast gives both branches of the conditional the common type HxNode, which the compiler
    // would not work out from a figure and a bone.
    HxNode *node = bone.isEmpty() ? static_cast<HxNode *>(figure) : figure->findBoneByLabel(bone);
    m_scene->selectNode(node, true);
    settle();
    QCOMPARE(m_pane->getSelectedSkeleton(), static_cast<HxSkeleton *>(figure));
    QVERIFY(selector->getTemplate());
    // Checked in each row, so that in the Hip row an empty result means no point of that name, and
    // not a template without points.
    QVERIFY(selector->findDataPnt(BasePntData::NodePnt, QStringLiteral("Figure")));
    BasePntData *current = selector->getSelectedDataPnt();
    // No current point is turned into an empty string, which compares equal to the empty name in
    // the data row.
    QCOMPARE(current ? current->label : QString(), point);
    if (current)
        QCOMPARE(current->getType(), int(BasePntData::NodePnt));
}

void tst_Pane::shownTemplateAskedAgain_data()
{
    QTest::addColumn<QString>("figureName");
    QTest::addColumn<QString>("asset");
    QTest::addColumn<QString>("how");
    const QString atlas = "/Figures/Atlas/atlas.hxfig";
    // A figure without a set of its own is shown the default template.
    const QString other = "/Figures/Other/other.hxfig";
    // "how" picks the branch that asks again. The default rows need the figure without a set: for
    // Atlas_1 the default template is a different one from the Body of its own set, so asking for
    // it would change the picture instead of repeating it.
    QTest::newRow("its label through the slot") << "Atlas_1" << atlas << "label";
    QTest::newRow("the default template again") << "Other_1" << other << "default";
    QTest::newRow("an empty label, the default on show") << "Other_1" << other << "empty";
    QTest::newRow("edited in edit mode and shown again") << "Atlas_1" << atlas << "edit";
}

// Asking for the template on show again shows it with the points it has;
// the posing page lets go of its point, and so must the picture: a press on
// that point then selects it again and its drag poses the figure as the
// first drag did.
void tst_Pane::shownTemplateAskedAgain()
{
    QFETCH(QString, figureName);
    QFETCH(QString, asset);
    QFETCH(QString, how);
    HxFigure *figure = makeFigure(figureName, "Figure One", asset);
    m_scene->addNode(figure);
    makePane();
    m_scene->selectNode(figure->findBoneByLabel("Head"), true);
    settle();
    HxKorrinEditorWidget *page = m_pane->getEditorWidget();
    HxKorrinSelectorWidget *picture = page->getSelectorWidget();
    // Kept as a pointer, as is the point below, because the test later checks that asking again
    // leaves the very same objects in place.
    const TemplateData *shown = picture->getTemplate();
    QVERIFY(shown);
    BasePntData *head = page->findPoint(BasePntData::NodePnt, "Head");
    QVERIFY(head);
    QCOMPARE(picture->getSelectedDataPnt(), head);
    auto *lmbHoriz = page->findChild<QLabel *>("KorrinLMBHorizLbl");
    QVERIFY(lmbHoriz);
    QVERIFY(!lmbHoriz->text().isEmpty());

    HxFloatProperty *yRot = figure->findBoneByLabel("Head")->getYRotControl();
    // Worked out once and used for both drags, so that the second repeats the first exactly.
    const QPoint press = picture->pointRect(head).center();
    const QPoint travel(60, 0);
    dragOnPicture(picture, press, travel);
    const float posed = yRot->getValue();
    // Guards the last check of the test: if the first drag had moved nothing, a second one without
    // effect would compare equal too.
    QVERIFY(posed != 0.0f);
    // One undo takes back the whole drag, so the second drag starts from 0 again and the same
    // travel must end at the same value.
    hxUndoStack()->undo();
    QCOMPARE(yRot->getValue(), 0.0f);

    if (how == "label") {
        m_pane->selectTemplate(shown->label);
    } else if (how == "default") {
        m_pane->selectDefaultTemplate();
    } else if (how == "empty") {
        m_pane->selectTemplate(QString());
    } else {
        m_pane->setEditMode(true);
        auto *templates = page->findChild<QComboBox *>("KorrinTemplateCmb");
        // The entry is in the list only while edit mode is on, which is why the mode is switched
        // first.
        const int edit = templates->findText(QStringLiteral("Edit Template..."));
        QVERIFY(edit >= 0);
        // Armed before the index changes, because choosing the entry opens a modal dialog inside
        // setCurrentIndex, which returns only once the dialog has been answered.
        KorrinTest::ModalResponder responder;
        responder.acceptDialog();
        templates->setCurrentIndex(edit);
        QVERIFY2(responder.errors().isEmpty(), qPrintable(responder.errors().join('\n')));
        QCOMPARE(responder.answered(), 1);
        m_pane->setEditMode(false);
    }
    settle();
    // The same object, not merely the same label: even an accepted edit dialog keeps the template
    // and its points, so the head pointer taken at the start can still be compared.
    QCOMPARE(picture->getTemplate(), shown);
    QCOMPARE(page->findPoint(BasePntData::NodePnt, "Head"), head);
    // The picture keeps a point current exactly when the page lists its
    // controls.
    QCOMPARE(bool(picture->getSelectedDataPnt()), !lmbHoriz->text().isEmpty());

    dragOnPicture(picture, press, travel);
    QCOMPARE(picture->getSelectedDataPnt(), head);
    // Equal values show that the press selected the point again and that the page attached its
    // controls to it. Had either kept the old state, the drag would have left the value at 0.
    QCOMPARE(yRot->getValue(), posed);
}

void tst_Pane::defaultTemplateForFigureWithSet_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("setHasDefault");
    QTest::newRow("the slot") << "default" << true;
    QTest::newRow("an empty label") << "empty" << true;
    // Only a set without a default label lets an unknown label through to the default suite. With
    // one, the search would end at Front, as in selectTemplateRecordsActualLabel.
    QTest::newRow("a label no set resolves") << "nowhere" << false;
}

// A figure with a set of its own shown the default template: the lists hold
// the default set, the set of the template on show, with that template
// current; the next template found for the figure brings its own set back.
void tst_Pane::defaultTemplateForFigureWithSet()
{
    QFETCH(QString, how);
    QFETCH(bool, setHasDefault);
    if (!setHasDefault) {
        // Without a default template of its own the set resolves only the
        // labels it holds.
        QVERIFY(writeFile(m_fixture->atlasToolsFolder() + "/Templates.qpf",
                          "<template_suite><version>2</version><template_sets><template_set><name>Atlas</name>"
                          "<geometries><name>Atlas</name></geometries><templates>"
                          "<template><label>Front</label><file>Front.qpf</file></template>"
                          "<template><label>Body</label><file>AtlasBody.qpf</file></template>"
                          "</templates></template_set></template_sets></template_suite>"));
    }
    HxFigure *figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(figure);
    makePane();
    m_scene->selectNode(figure->findBoneByLabel("Head"), true);
    settle();
    QCOMPARE(m_pane->getSelectedTemplateSetName(), QStringLiteral("Atlas"));
    HxKorrinEditorWidget *page = m_pane->getEditorWidget();
    auto *sets = page->findChild<QComboBox *>("KorrinTemplateSetCmb");
    auto *templates = page->findChild<QComboBox *>("KorrinTemplateCmb");

    if (how == "default")
        m_pane->selectDefaultTemplate();
    else if (how == "empty")
        m_pane->selectTemplate(QString());
    else
        m_pane->selectTemplate("Nowhere");
    settle();
    QCOMPARE(m_pane->getSelectedTemplateSetName(), QStringLiteral("Default"));
    QCOMPARE(m_pane->getSelectedTemplateLabel(), QStringLiteral("Body"));
    const TemplateData *shown = page->getSelectorWidget()->getTemplate();
    QVERIFY(shown);
    // Both sets have a template labelled Body, so the label alone cannot tell which one is on
    // show; the file path can.
    QCOMPARE(shown->file, m_fixture->dataFolder() + "/Default/Body.qpf");
    QCOMPARE(m_pane->getSelectedTemplateSetLabels(), QStringList({"Body", "Hands"}));
    QCOMPARE(itemTexts(templates), QStringList({"Body", "Hands"}));
    QCOMPARE(templates->currentText(), QStringLiteral("Body"));
    // The word in front tells how the set came to be listed and the brackets hold its name:
    // "Default (Default)" while the default set stands in for the figure's own, "Base (Atlas)"
    // once that is back.
    QCOMPARE(sets->currentText(), QStringLiteral("Default (Default)"));
    QCOMPARE(sets->currentData().toString(), m_pane->getTemplateSuite()->getFilePath());

    // Front is found in the figure's own set only, so the look-up has to go there first even
    // though the default set is the one on show.
    m_pane->selectTemplate("Front");
    settle();
    QCOMPARE(m_pane->getSelectedTemplateSetName(), QStringLiteral("Atlas"));
    QCOMPARE(page->getSelectorWidget()->getTemplate()->label, QStringLiteral("Front"));
    QCOMPARE(itemTexts(templates), QStringList({"Front", "Body"}));
    QCOMPARE(templates->currentText(), QStringLiteral("Front"));
    QCOMPARE(sets->currentText(), QStringLiteral("Base (Atlas)"));
    QCOMPARE(sets->currentData().toString(), m_pane->getTemplateSetBaseAbsoluteFilePath());
}

void tst_Pane::addOnChosenListsItsTemplates_data()
{
    QTest::addColumn<bool>("defaultStandsIn");
    QTest::newRow("the figure's set on show") << false;
    QTest::newRow("the default set standing in") << true;
}

// An add-on set chosen in the set list is merged and the template list holds
// its templates, whether the figure's own set or the default set standing in
// for it was on show.
void tst_Pane::addOnChosenListsItsTemplates()
{
    QFETCH(bool, defaultStandsIn);
    const QString extra = m_fixture->atlasToolsFolder() + "/Sets/Extra";
    QVERIFY(writeFile(extra + "/Templates.qpf",
                      "<template_suite><version>2</version><template_sets><template_set><name>Extra</name>"
                      "<geometries><name>Atlas</name></geometries><default_label>Side</default_label><templates>"
                      "<template><label>Side</label><file>Side.qpf</file></template>"
                      "<template><label>Back</label><file>Back.qpf</file></template>"
                      "</templates></template_set></template_sets></template_suite>"));
    HxFigure *figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(figure);
    makePane();
    m_scene->selectNode(figure->findBoneByLabel("Head"), true);
    settle();
    // Puts the default set in the lists before the add-on is chosen, although the figure has a set
    // of its own.
    if (defaultStandsIn) {
        m_pane->selectDefaultTemplate();
        settle();
    }
    HxKorrinEditorWidget *page = m_pane->getEditorWidget();
    auto *sets = page->findChild<QComboBox *>("KorrinTemplateSetCmb");
    auto *templates = page->findChild<QComboBox *>("KorrinTemplateCmb");
    const QString set = defaultStandsIn ? QStringLiteral("Default") : QStringLiteral("Atlas");
    QCOMPARE(sets->currentText(), QStringLiteral("%1 (%2)").arg(defaultStandsIn ? "Default" : "Base", set));
    const int addOn = sets->findText("Extra");
    // Above 0 rules out both -1, for an entry not found, and the first entry. Choosing the add-on
    // is then sure to be a change of index when another entry is current.
    QVERIFY(addOn > 0);

    // Stands for the user's choice. A combo box announces an index only when it changes, and this
    // change is what makes the pane merge the set.
    sets->setCurrentIndex(addOn);
    settle();
    QVERIFY(m_pane->getTemplateSuite()->findTemplateSet("Extra"));
    QCOMPARE(m_pane->getSelectedTemplateSetLabels(), QStringList({"Side", "Back"}));
    QCOMPARE(itemTexts(templates), QStringList({"Side", "Back"}));
}

// The base set file is looked for under the suite's extension, then under
// the other one, for a figure in its asset's folder and for a legacy figure
// under the data folder.
void tst_Pane::baseSetFile_data()
{
    QTest::addColumn<bool>("legacy");
    QTest::addColumn<QString>("present"); // the base set file on disk, empty for none
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("merged"); // a plain file stands in for the enciphered one
    const QString folder = "/Figures/Atlas/Tools/Korrin/";
    QTest::newRow("qpf") << false << "Templates.qpf" << folder + "Templates.qpf" << true << true;
    // The path is reported because the file exists, whereas the merge fails because its text is
    // not enciphered. Finding a set file and being able to read it are separate results.
    QTest::newRow("qpe only") << false << "Templates.qpe" << folder + "Templates.qpe" << true << false;
    // With no file under either extension the relative path still names the .qpf file, and only
    // the absolute path is empty. Code that needs to know whether a set file exists must ask for
    // the absolute one.
    QTest::newRow("neither") << false << "" << folder + "Templates.qpf" << false << false;
    const QString data = "/data/Korrin/Atlas/";
    QTest::newRow("legacy qpf") << true << "Templates.qpf" << data + "Templates.qpf" << true << true;
    QTest::newRow("legacy qpe only") << true << "Templates.qpe" << data + "Templates.qpe" << true << false;
    QTest::newRow("legacy neither") << true << "" << data + "Templates.qpf" << false << false;
}

void tst_Pane::baseSetFile()
{
    QFETCH(bool, legacy);
    QFETCH(QString, present);
    QFETCH(QString, relative);
    QFETCH(bool, found);
    QFETCH(bool, merged);
    // The fixture comes with this file. Left in place, it would be found first and the rows for
    // the other extension or for no file would test nothing.
    QFile::remove(m_fixture->atlasToolsFolder() + "/Templates.qpf");
    if (!present.isEmpty() && !legacy)
        m_fixture->writeAtlasBaseSet(present);
    if (!present.isEmpty() && legacy)
        QVERIFY(writeFile(m_fixture->contentFolder() + "/data/Korrin/Atlas/" + present,
                          "<template_suite><version>2</version><template_sets><template_set><name>Atlas</name>"
                          "<templates/></template_set></template_sets></template_suite>"));
    // The two figure classes meet only in their base, so one branch is cast for the conditional to
    // have a type.
    HxSkeleton *figure = legacy ? static_cast<HxSkeleton *>(makeFigure<HxLegacyFigure>("Atlas_1", "Atlas"))
                                : makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(figure);
    makePane(false);
    follow(m_pane, figure, figure);
    QCOMPARE(m_pane->getTemplateSetBaseRelativeFilePath(), relative);
    QCOMPARE(m_pane->getTemplateSetBaseRelativePath(),
             legacy ? QStringLiteral("/data/Korrin/Atlas") : QStringLiteral("/Figures/Atlas/Tools/Korrin"));
    // The relative path begins with a slash, so it is joined to the content folder without a
    // separator.
    const QString absolute = found ? m_fixture->contentFolder() + relative : QString();
    QCOMPARE(m_pane->getTemplateSetBaseAbsoluteFilePath(), absolute);
    QCOMPARE(bool(m_pane->getTemplateSuite()->findTemplateSet("Atlas")), merged);
}

void tst_Pane::encipheredBaseSet_data()
{
    QTest::addColumn<bool>("rightKey");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("the key it was written with") << true << "Atlas" << QStringList({"Front", "Body"});
    QTest::newRow("another key") << false << "Default" << QStringList({"Body", "Hands"});
}

// A figure's enciphered base set that the configured key does not open: one
// warning says so, and the figure falls back to the default set, whose
// template on show stands current in a template list of that set's templates.
void tst_Pane::encipheredBaseSet()
{
    QFETCH(bool, rightKey);
    QFETCH(QString, set);
    QFETCH(QStringList, labels);
    const QString plain = m_fixture->atlasToolsFolder() + "/Templates.qpf";
    const QString enciphered = m_fixture->atlasToolsFolder() + "/Templates.qpe";
    QFile plainFile(plain);
    QVERIFY(plainFile.open(QIODevice::ReadOnly));
    const QByteArray text = plainFile.readAll();
    plainFile.close();
    // The plain file has to go, because .qpf is looked for before .qpe and would be read in place
    // of the enciphered copy made from its text.
    QVERIFY(QFile::remove(plain));
    const QByteArray written = QByteArray::fromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
    QVERIFY(writeFile(enciphered, encryptData(text, written)));
    // Both keys are 32 bytes long, so the second row fails over the key's value and not over its
    // length.
    const QByteArray configured = rightKey ? written : QByteArray(32, '\x5a');
    // The key is passed as hex text, and it is set before the pane is made and the figure's set is
    // read. cleanup takes it out of the environment again.
    qputenv(DataFileKey::environmentVariable().toLatin1().constData(), configured.toHex());

    HxFigure *figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(figure);
    makePane();
    QStringList warnings;
    {
        // Lives in a block of its own so that it gathers only what the selection and its refresh
        // report, not warnings from making the pane or from the checks below.
        KorrinTest::WarningCollector collector;
        m_scene->selectNode(figure->findBoneByLabel("Head"), true);
        settle();
        warnings = collector.warnings();
    }
    // The path is the same for either key: a set that cannot be deciphered still counts as
    // present.
    QCOMPARE(m_pane->getTemplateSetBaseAbsoluteFilePath(), enciphered);
    if (rightKey) {
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    } else {
        QCOMPARE(warnings.size(), 1);
        // Only the end is compared, so whatever the logging code puts in front of the message does
        // not matter.
        QVERIFY2(warnings.first().endsWith(QStringLiteral("cannot read the template set %1: cannot be deciphered "
                                                          "with the configured data-file key, or is damaged")
                                               .arg(enciphered)),
                 qPrintable(warnings.first()));
    }
    QCOMPARE(m_pane->getSelectedTemplateSetName(), set);
    QCOMPARE(m_pane->getSelectedTemplateLabel(), QStringLiteral("Body"));
    HxKorrinEditorWidget *page = m_pane->getEditorWidget();
    // Body is shown in both rows, from the Atlas set with the right key and from the default set
    // otherwise, so the set name and the list of labels have to tell them apart.
    QCOMPARE(page->getSelectorWidget()->getTemplate()->label, QStringLiteral("Body"));
    auto *templates = page->findChild<QComboBox *>("KorrinTemplateCmb");
    QStringList listed;
    for (int i = 0; i < templates->count(); ++i)
        listed << templates->itemText(i);
    QCOMPARE(listed, labels);
    QCOMPARE(templates->currentText(), QStringLiteral("Body"));
    // With the wrong key this reads "Base (Default)", not the "Default (Default)" seen when the
    // default set stands in for a figure's set that was merged.
    QCOMPARE(page->findChild<QComboBox *>("KorrinTemplateSetCmb")->currentText(), QStringLiteral("Base (%1)").arg(set));
}

void tst_Pane::addOnSetFiles()
{
    const QString sets = m_fixture->atlasToolsFolder() + "/Sets";
    // The content is a mere "x", because the files are listed by name and not read. The lower-case
    // templates.qpe counts as a set file, while Other.qpf has the wrong name and Templates.txt the
    // wrong extension.
    QVERIFY(writeFile(sets + "/Extra/templates.qpe", "x"));
    QVERIFY(writeFile(sets + "/Two/Templates.qpf", "x"));
    QVERIFY(writeFile(sets + "/Two/Other.qpf", "x"));
    QVERIFY(writeFile(sets + "/Two/Templates.txt", "x"));
    // A second content folder lists one of them again.
    QTemporaryDir second;
    QVERIFY(writeFile(second.path() + "/Figures/Atlas/Tools/Korrin/Sets/Two/Templates.qpf", "x"));
    // Added after the fixture's folder and holding the same relative path. That path must come out
    // once, and its absolute form must point into the fixture's folder, the first that has it.
    m_app->getContentMgr()->addContentFolder(second.path(), HxContentMgr::BuiltInDirs);

    HxFigure *figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(figure);
    makePane(false);
    // Without a figure there is no folder to search, so the list is empty although the files are
    // on disk.
    QVERIFY(m_pane->getTemplateSetAddOnRelativeFilePaths().isEmpty());
    follow(m_pane, figure, figure);
    const QString folder = "/Figures/Atlas/Tools/Korrin/Sets/";
    QCOMPARE(m_pane->getTemplateSetAddOnRelativeFilePaths(),
             QStringList({folder + "Extra/templates.qpe", folder + "Two/Templates.qpf"}));
    QCOMPARE(m_pane->getTemplateSetAddOnAbsoluteFilePaths(),
             QStringList({m_fixture->contentFolder() + folder + "Extra/templates.qpe",
                          m_fixture->contentFolder() + folder + "Two/Templates.qpf"}));
    // The folders of the files above, in the same order, so that an index into one list fits the
    // other.
    QCOMPARE(m_pane->getTemplateSetAddOnRelativePaths(),
             QStringList({folder + "Extra", folder + "Two"}));
}

// Names from the scene build paths only as single components, and a figure
// whose asset no content folder holds has no set files at all.
void tst_Pane::unsafeSetPaths_data()
{
    QTest::addColumn<bool>("legacy");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("asset");
    QTest::addColumn<QString>("relative");
    // The plain case that the refused names below are measured against. No such file is on disk,
    // yet the relative path is reported, so an empty result in the other rows comes from refusing
    // the name.
    QTest::newRow("legacy") << true << "Atlas_1" << "" << "/data/Korrin/Atlas/Templates.qpf";
    QTest::newRow("legacy climbs") << true << "../../etc_1" << "" << "";
    // The base name "a..b" is a single component and climbs nowhere, but two dots in a row are
    // refused wherever they stand in a name.
    QTest::newRow("legacy dots") << true << "a..b_1" << "" << "";
    QTest::newRow("legacy slash") << true << "a/b_1" << "" << "";
    QTest::newRow("legacy backslash") << true << "a\\b_1" << "" << "";
    QTest::newRow("figure") << false << "Atlas_1" << "/Figures/Atlas/atlas.hxfig"
                            << "/Figures/Atlas/Tools/Korrin/Templates.qpf";
    QTest::newRow("asset missing") << false << "Atlas_1" << "/Figures/Gone/gone.hxfig" << "";
    QTest::newRow("asset empty") << false << "Atlas_1" << "" << "";
    // Resolved, this path would lead to the existing Atlas folder. It is refused for its ".." and
    // not because the asset is missing.
    QTest::newRow("asset climbs") << false << "Atlas_1" << "/Figures/../Figures/Atlas/atlas.hxfig" << "";
    QTest::newRow("asset backslash") << false << "Atlas_1" << "\\Figures\\Atlas\\atlas.hxfig" << "";
}

void tst_Pane::unsafeSetPaths()
{
    QFETCH(bool, legacy);
    QFETCH(QString, name);
    QFETCH(QString, asset);
    QFETCH(QString, relative);
    // Set files a search below a wrong folder would find.
    QVERIFY(writeFile(m_fixture->contentFolder() + "/Tools/Korrin/Sets/Stray/Templates.qpf", "x"));
    // If an empty or refused asset folder were joined on regardless, the path would become
    // /Tools/Korrin below the content folder, and these two files would be found there.
    QVERIFY(writeFile(m_fixture->contentFolder() + "/Tools/Korrin/Templates.qpf", "x"));
    makePane(false);
    HxSkeleton *figure = legacy ? static_cast<HxSkeleton *>(makeFigure<HxLegacyFigure>(name, "Figure"))
                                : makeFigure(name, "Figure", asset);
    m_scene->addNode(figure);
    follow(m_pane, figure, figure);
    QCOMPARE(m_pane->getTemplateSetBaseRelativeFilePath(), relative);
    // The absolute path is checked only for refused names, since the two accepted rows differ: the
    // fixture holds the figure's file but none for the legacy figure.
    if (relative.isEmpty())
        QVERIFY(m_pane->getTemplateSetBaseAbsoluteFilePath().isEmpty());
    // Empty in the accepted rows as well, because the fixture gives Atlas no Sets folder; what
    // could turn up here is the stray set written above.
    QVERIFY(m_pane->getTemplateSetAddOnRelativeFilePaths().isEmpty());
    QVERIFY(m_pane->getTemplateSetAddOnAbsoluteFilePaths().isEmpty());
}

void tst_Pane::editMode()
{
    makePane();
    QSignalSpy modes(m_pane, &HxKorrinPane::editModeChanged);
    // Edit mode is off to begin with, and setting the value it already has sends no signal.
    m_pane->setEditMode(false);
    QCOMPARE(modes.count(), 0);
    m_pane->toggleEditMode();
    QCOMPARE(modes.count(), 1);
    QCOMPARE(modes.last().at(0).toBool(), true);
    QVERIFY(m_pane->getEditMode());
    auto *sets = m_pane->findChild<QComboBox *>("KorrinTemplateSetCmb");
    auto *templates = m_pane->findChild<QComboBox *>("KorrinTemplateCmb");
    // These commands are in the lists only while edit mode is on; after it is switched off
    // findText gives -1 for both.
    QVERIFY(sets->findText("Save As...") >= 0);
    QVERIFY(templates->findText("Add a Template...") >= 0);
    m_pane->setEditMode(true);
    QCOMPARE(modes.count(), 1);
    m_pane->setEditMode(false);
    QCOMPARE(modes.count(), 2);
    QVERIFY(!m_pane->getEditMode());
    QCOMPARE(sets->findText("Save As..."), -1);
    QCOMPARE(templates->findText("Add a Template..."), -1);
}

void tst_Pane::settings()
{
    makePane();
    HxKorrinEditorWidget *page = m_pane->getEditorWidget();
    HxInfoDivider *divider = m_pane->getInfoDivider();
    // Moves each value off its default first. Restoring from empty settings must then write the
    // defaults, and a restore that skipped missing keys would leave 99 and 1 behind.
    page->setUseManipDrawStyle(false);
    divider->setPreferredWidgetExtent(HxInfoDivider::InfoWidget, 99);
    divider->setToggleState(1);
    m_pane->restoreSettings(HxPaneSettings());
    QVERIFY(page->getUseManipDrawStyle());
    QCOMPARE(divider->getPreferredWidgetExtent(), 250);
    QCOMPARE(divider->toggleState(), 0);
    QCOMPARE(divider->getInfoTabs()->currentTab(), 0);

    page->setUseManipDrawStyle(false);
    divider->setPreferredWidgetExtent(HxInfoDivider::InfoWidget, 120);
    divider->setToggleState(1);
    HxPaneSettings saved;
    // Stored as the opposite of the page's state, so saving has to overwrite the old value and not
    // just add missing keys.
    saved.setBoolValue("UseManipDrawStyle", true);
    m_pane->saveSettings(saved);
    QCOMPARE(saved.getBoolValue("UseManipDrawStyle", true), false);
    // The fallback passed here and below differs from the value expected, so a key that was never
    // written cannot pass.
    QCOMPARE(saved.getIntValue("InfoTabHeight", 0), 120);
    QCOMPARE(saved.getIntValue("InfoTabMinimized", 0), 1);
    QCOMPARE(saved.getIntValue("InfoTabIndex", -1), 0);
    QCOMPARE(m_pane->getOptionsMenuVersion(), 4);
}

// A height no screen can show and a tab index below the first tab, read
// from a settings file edited by hand, reach the divider and the tabs within
// their ranges, and so are written back in range; a height taller than the
// screens of this run is no such height and goes back as it was read. The
// toggle state and a tab not there yet are the host's to read and stay as
// they were.
void tst_Pane::settingsReadOutOfRange_data()
{
    // Kept as QVariant because a settings file may hold a number or text, and both have to be
    // turned into a number before the range is applied.
    QTest::addColumn<QVariant>("height");
    QTest::addColumn<QVariant>("tab");
    QTest::addColumn<int>("keptHeight");
    QTest::addColumn<int>("keptTab");

    int screenRoom = 0;
    // Takes the tallest screen, so that the row built from it is taller than all the screens of
    // this run.
    for (const QScreen *screen : QGuiApplication::screens())
        screenRoom = qMax(screenRoom, screen->availableGeometry().height());
    QVERIFY(screenRoom > 0);
    // The largest height that is kept: 32767 comes back unchanged, while 32768 and anything larger
    // come back as 32767.
    const int bound = 32767;

    QTest::newRow("in range") << QVariant(300) << QVariant(0) << 300 << 0;
    // The lower edge for the height, where 0 is kept as it is. The tab index has no upper limit
    // here: 3 stays 3 because the tab may be added later.
    QTest::newRow("tab not there yet") << QVariant(0) << QVariant(3) << 0 << 3;
    QTest::newRow("negative") << QVariant(-40) << QVariant(-3) << 0 << 0;
    // Shows that the limit does not come from the screens: with 1000 pixels of room, 1200 is
    // stored and 1200 comes back.
    QTest::newRow("taller than this run's screens")
        << QVariant(screenRoom + 200) << QVariant(0) << screenRoom + 200 << 0;
    QTest::newRow("at the bound") << QVariant(bound) << QVariant(0) << bound << 0;
    QTest::newRow("past the bound") << QVariant(bound + 1) << QVariant(0) << bound << 0;
    QTest::newRow("too large") << QVariant(100000000) << QVariant(1) << bound << 1;
    // Text is converted before it is limited: "99999999" ends at the bound and "-5" at 0, just as
    // the numbers would.
    QTest::newRow("as text") << QVariant(QStringLiteral("99999999")) << QVariant(QStringLiteral("-5")) << bound << 0;
    QTest::newRow("extreme ints") << QVariant(std::numeric_limits<int>::max())
                                  << QVariant(std::numeric_limits<int>::min()) << bound << 0;
}

void tst_Pane::settingsReadOutOfRange()
{
    QFETCH(QVariant, height);
    QFETCH(QVariant, tab);
    QFETCH(int, keptHeight);
    QFETCH(int, keptTab);
    makePane();

    HxPaneSettings stored;
    stored.setValue(QStringLiteral("InfoTabHeight"), height);
    // Neither of the two usual toggle values, and expected back unchanged, since the range applies
    // to the height and the tab only.
    stored.setValue(QStringLiteral("InfoTabMinimized"), 2);
    stored.setValue(QStringLiteral("InfoTabIndex"), tab);
    m_pane->restoreSettings(stored);
    HxInfoDivider *divider = m_pane->getInfoDivider();
    // The extent is the preferred one, so it keeps a height greater than the 800 pixels the pane
    // was given.
    QCOMPARE(divider->getPreferredWidgetExtent(), keptHeight);
    QCOMPARE(divider->toggleState(), 2);
    QCOMPARE(divider->getInfoTabs()->currentTab(), keptTab);

    HxPaneSettings written;
    m_pane->saveSettings(written);
    // Each kept value is 0 or more, so the fallback of -1 would show a key that was not written.
    QCOMPARE(written.getIntValue(QStringLiteral("InfoTabHeight"), -1), keptHeight);
    QCOMPARE(written.getIntValue(QStringLiteral("InfoTabMinimized"), -1), 2);
    QCOMPARE(written.getIntValue(QStringLiteral("InfoTabIndex"), -1), keptTab);
}

void tst_Pane::optionsMenu()
{
    makePane(false);
    HxActionMenu menu;
    m_pane->buildOptionsMenu(&menu);
    const int once = menu.count();
    // An exact count, which has to change along with the menu whenever an entry or a separator
    // that counts as one is added.
    QCOMPARE(once, 14);
    QCOMPARE(menu.entryText(0), QStringLiteral("Swayle"));
    QCOMPARE(menu.subMenu(0)->entryText(0), QStringLiteral("KorrinPinAction"));
    QCOMPARE(menu.subMenu(0)->entryText(1), QStringLiteral("KorrinUnPinAction"));
    QCOMPARE(menu.entryText(once - 1), QStringLiteral("HxMoveToFloorAction"));
    // Building appends to the menu it is given and clears nothing, so a second call doubles the 14
    // entries to 28. A caller that wants the options once has to pass an empty menu.
    m_pane->buildOptionsMenu(&menu);
    QCOMPARE(menu.count(), 2 * once);
}

// Deleting the pane while a drag is open closes the drag's undo step, and the
// scene's signals afterwards reach nothing of the pane.
void tst_Pane::destroyedMidDrag()
{
    HxFigure *figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(figure);
    makePane();
    m_scene->selectNode(figure->findBoneByLabel("Head"), true);
    settle();
    HxKorrinSelectorWidget *selector = m_pane->getEditorWidget()->getSelectorWidget();
    HxFloatProperty *yRot = figure->findBoneByLabel("Head")->getYRotControl();
    // The signals are emitted by hand, without mouse events, so the drag can be left open: there
    // is a start and a change, but no finish.
    Q_EMIT selector->nodeSelectionChanged(figure->findBoneByLabel("Head"), yRot, nullptr, nullptr, nullptr);
    Q_EMIT selector->mouseDragStarted();
    Q_EMIT selector->mouseDragChanged(30, 0, 0, 0);
    // Taken while the drag is still open. Its step is not on the stack yet, so the one added later
    // must come from the pane's destruction.
    const int steps = hxUndoStack()->count();
    delete m_pane;
    // Set to null at once, or cleanup would delete the same pane again.
    m_pane = nullptr;
    QVERIFY(!posePaneInstance);
    QVERIFY(!editorWidgetInstance);
    QCOMPARE(hxUndoStack()->count(), steps + 1);
    // The count before the deletion is also the index of the step added by it: with 2 steps
    // before, the new one is at index 2.
    QCOMPARE(hxUndoStack()->text(steps), QStringLiteral("Korrin : Node Point Drag"));
    // A hold left open would swallow the undo steps of whatever is done next, so closing the drag
    // has to end it as well.
    QCOMPARE(hxUndoStack()->getNumOpenHolds(), 0);
    // Nothing is compared after this point. A connection or posted event still leading to the
    // deleted pane would show as a crash while the scene signals and the event loop runs.
    m_scene->selectNode(figure->findBoneByLabel("Chest"), true);
    m_scene->clear();
    settle();
}

QTEST_MAIN(tst_Pane)
#include "tst_pane.moc"
