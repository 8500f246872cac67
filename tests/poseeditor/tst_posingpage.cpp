// The posing page: following the primary selection through its deferred
// refresh, the template-set and template lists, and posing with the mouse
// on the template picture.

#include "../pane/panefixture.h"
#include "modalresponder.h"
#include "testsupport.h"

#include "korrin.h"
#include "korrinpane.h"
#include "poseeditor/poseeditor.h"
#include "selector/hxkorrinselectorwidget.h"
#include "stiffness/epdynamicsdata.h"
#include "templates/templatekeys.h"
#include "templates/templatesuitedata.h"

#include <hxmainwindow.h>
#include <hxstyle.h>
#include <hxundostack.h>
#include <hxviewportmgr.h>

#include <QtGui/QMouseEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>

#include <memory>

using namespace PaneTest;

namespace {

// Delivers the event with sendEvent, so the widget's handlers have run by the time this returns
// and no settling is needed. The button argument is the one that changed and buttons is the state
// after the change: a move passes NoButton with the held button in buttons, a release passes the
// button with an empty buttons state.
void sendMouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

// Each test starts with a fresh fixture, a scene and one figure labelled Atlas, but not with a
// pane. The test makes the pane itself, because several must first write set files, add nodes or
// install a main window. The usual order is makePane(), selectHead(), then spies and counters, so
// that what those first two steps emit is not counted. HxApp is shared by the whole run.
class tst_PosingPage : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase and cleanupTestCase once, and init and cleanup around each test
    // and each row of mouseDrag_data, so the two drag rows do not share a figure or its rotations.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void construction();
    void refreshCoalesces();
    void refreshWaitsWhileHidden();
    void nodeOutsideFigure();
    void nothingSelected();
    void figuresSharingALabel();
    void sceneLoadAnnouncesAgain();
    void setListWithoutBaseFile();
    void addOnSets();
    void saveAs();
    void templateList();
    void pinsWithoutPosingTool();
    void mouseDrag_data();
    void mouseDrag();
    void releaseLost();

private:
    HxApp *m_app = nullptr;
    HxScene *m_scene = nullptr;
    // Owns the folders the template lists are read from. cleanup() resets it last, so they outlive
    // the pane.
    std::unique_ptr<Fixture> m_fixture;
    // Null between tests. makePane() overwrites the pointer without deleting the old pane, so a
    // test that wants a second pane deletes the first one itself.
    HxKorrinPane *m_pane = nullptr;
    HxFigure *m_figure = nullptr;

    HxKorrinEditorWidget *page() const { return m_pane->getEditorWidget(); }
    QComboBox *setList() const { return m_pane->findChild<QComboBox *>("KorrinTemplateSetCmb"); }
    QComboBox *tplList() const { return m_pane->findChild<QComboBox *>("KorrinTemplateCmb"); }
    // Searches m_figure, never another figure in the scene, which figuresSharingALabel() relies on
    // to get back to the first figure.
    HxBone *bone(const char *label) const { return m_figure->findBoneByLabel(QLatin1String(label)); }

    void makePane()
    {
        m_pane = new HxKorrinPane;
        m_pane->resize(420, 900);
        m_pane->show();
        // Lets the work queued by creating and showing the pane finish before the test goes on.
        settle();
    }
    // Needs the pane from makePane(). The page follows the selection in a deferred refresh, so
    // without the settle() the page would not yet have the figure when the test goes on.
    void selectHead()
    {
        m_scene->selectNode(bone("Head"), true);
        settle();
    }
};

void tst_PosingPage::initTestCase()
{
    KorrinTest::isolateSettings();
    TemplateKeys::ensureCreated();
    m_app = new HxApp;
    m_app->setShowPrompts(false);
    m_app->setStyle(new HxStyle);
}

// The fixture is installed before the scene exists and long before a pane reads its template
// files. The figure is handed to the scene, and cleanup() deletes just the scene.
void tst_PosingPage::init()
{
    m_fixture = std::make_unique<Fixture>();
    m_fixture->install(m_app);
    m_scene = new HxScene;
    m_figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(m_figure);
}

// The pane goes first, while the scene and figure it follows still exist. The undo stack and the
// shared dynamics data are global, so they are emptied here to keep one test's steps and data out
// of the next. Deleting a null m_pane is harmless when a test stops before makePane().
void tst_PosingPage::cleanup()
{
    delete m_pane;
    m_pane = nullptr;
    delete m_scene;
    m_scene = nullptr;
    hxUndoStack()->clear();
    deleteSharedDynamicsData();
    m_fixture.reset();
}

void tst_PosingPage::cleanupTestCase()
{
    delete m_app;
}

void tst_PosingPage::construction()
{
    makePane();
    HxKorrinEditorWidget *p = page();
    // The page registers itself in a global pointer, which must name the page of the pane just
    // made.
    QCOMPARE(editorWidgetInstance, p);
    QCOMPARE(p->objectName(), QStringLiteral("KorrinEditorWgt"));
    QCOMPARE(p->getSelectorWidget()->objectName(), QStringLiteral("KorrinSelectorWgt"));
    for (const char *name : {"KorrinSourceGB", "KorrinControlsGB"})
        QVERIFY(p->findChild<QGroupBox *>(name));
    for (const char *name : {"KorrinLMBHorizLbl", "KorrinLMBVertLbl", "KorrinRMBHorizLbl", "KorrinRMBVertLbl",
                             "KorrinLMBHorizIconLbl", "KorrinRMBVertIconLbl"})
        QVERIFY(p->findChild<QLabel *>(name));
    auto *icon = p->findChild<QLabel *>("KorrinLMBHorizIconLbl");
    QVERIFY(!icon->pixmap(Qt::ReturnByValue).isNull());
    // The label is sized to its pixmap exactly, with no margin or stretching.
    QCOMPARE(icon->size(), icon->pixmap(Qt::ReturnByValue).size());
    QVERIFY(p->getUseManipDrawStyle());
    // Nothing has been selected yet, so the page must start without a figure.
    QVERIFY(!p->getFigure());
}

// Ten selection changes before the event loop runs cost one refresh.
void tst_PosingPage::refreshCoalesces()
{
    makePane();
    selectHead();
    // Installed after selectHead(), so the refresh for that first selection is not in the count.
    EventCounter refreshes(page(), editorRefreshEventType);
    const QList<HxBone *> bones = m_figure->getAllBones();
    // The modulo wraps round the bone list, so the loop makes ten changes even for a figure with
    // fewer bones. There is no settle() inside it: one per pass would give each change its own
    // refresh.
    for (int i = 0; i < 10; ++i)
        m_scene->selectNode(bones.at(i % bones.size()), true);
    settle();
    QCOMPARE(refreshes.count, 1);
}

void tst_PosingPage::refreshWaitsWhileHidden()
{
    makePane();
    selectHead();
    // Hidden before the selection changes, so the change arrives while the page cannot be seen.
    m_pane->hide();
    EventCounter refreshes(page(), editorRefreshEventType);
    QSignalSpy figures(page(), &HxKorrinEditorWidget::nodeSelectionChanged);
    m_scene->selectAllNodes(false);
    settle();
    // Settling while hidden must not refresh, so the page still holds the old figure although the
    // scene has nothing selected.
    QCOMPARE(refreshes.count, 0);
    QCOMPARE(page()->getFigure(), static_cast<HxSkeleton *>(m_figure));
    m_pane->show();
    settle();
    // Showing the pane delivers the postponed refresh once, and with it a single announcement that
    // the figure is gone.
    QCOMPARE(refreshes.count, 1);
    QCOMPARE(figures.count(), 1);
    QVERIFY(!page()->getFigure());
}

// A node that belongs to no figure leaves nothing to pose: the picture and the controls group are
// disabled, while the source group and set list stay usable.
void tst_PosingPage::nodeOutsideFigure()
{
    auto *loose = new HxNode("prop", "Prop");
    m_scene->addNode(loose);
    makePane();
    selectHead();
    QSignalSpy templates(page(), &HxKorrinEditorWidget::changeTemplateRequested);
    QSignalSpy figures(page(), &HxKorrinEditorWidget::nodeSelectionChanged);
    m_scene->selectNode(loose, true);
    // The pane switches to its guide page; the page's request is handled
    // when it is next shown, so ask for it directly.
    QVERIFY(QMetaObject::invokeMethod(page(), "updateFromNodeSelection", Qt::DirectConnection,
                                      Q_ARG(HxNode *, loose)));
    // The page asks for an empty template name and announces a null figure, each once for the one
    // call.
    QCOMPARE(templates.count(), 1);
    QVERIFY(templates.first().at(0).toString().isEmpty());
    QCOMPARE(figures.count(), 1);
    QVERIFY(!figures.first().at(0).value<HxSkeleton *>());
    QVERIFY(!page()->getSelectorWidget()->isEnabled());
    QVERIFY(!page()->findChild<QGroupBox *>("KorrinControlsGB")->isEnabled());
    QVERIFY(page()->findChild<QGroupBox *>("KorrinSourceGB")->isEnabled());
    QVERIFY(setList()->isEnabled());
    // A bone enables them again.
    QVERIFY(QMetaObject::invokeMethod(page(), "updateFromNodeSelection", Qt::DirectConnection,
                                      Q_ARG(HxNode *, bone("Head"))));
    QVERIFY(page()->getSelectorWidget()->isEnabled());
    QCOMPARE(page()->getFigure(), static_cast<HxSkeleton *>(m_figure));
}

// Differs from a node outside a figure in one visible way: the figure is dropped here too, but the
// picture stays enabled.
void tst_PosingPage::nothingSelected()
{
    makePane();
    selectHead();
    QSignalSpy figures(page(), &HxKorrinEditorWidget::nodeSelectionChanged);
    // invokeMethod finds the slot by name and returns false if no slot matches, so the QVERIFY
    // also guards its name and argument type. The direct connection runs it before the next line.
    QVERIFY(QMetaObject::invokeMethod(page(), "updateFromNodeSelection", Qt::DirectConnection,
                                      Q_ARG(HxNode *, nullptr)));
    QCOMPARE(figures.count(), 1);
    QVERIFY(!figures.first().at(0).value<HxSkeleton *>());
    QVERIFY(!figures.first().at(1).value<HxNode *>());
    QVERIFY(!page()->getFigure());
    QVERIFY(!m_pane->getSelectedSkeleton());
    QVERIFY(page()->getSelectorWidget()->isEnabled());
}

// Two figures can share a label: the page poses the skeleton of the selected
// node, not the first one the scene finds under that label.
void tst_PosingPage::figuresSharingALabel()
{
    // Added after m_figure, so a lookup by the label Atlas that takes the first match would land
    // on the wrong figure.
    HxFigure *twin = makeFigure("Atlas_2", "Atlas");
    m_scene->addNode(twin);
    makePane();
    m_scene->selectNode(twin->findBoneByLabel("Head"), true);
    settle();
    QCOMPARE(page()->getFigure(), static_cast<HxSkeleton *>(twin));
    QCOMPARE(m_pane->getSelectedSkeleton(), static_cast<HxSkeleton *>(twin));
    // The page, the pane and the picture each report a figure, and all three must agree on the
    // twin.
    QCOMPARE(page()->getSelectorWidget()->getFigure(), static_cast<HxSkeleton *>(twin));
    // bone() looks in m_figure, so this moves from the twin back to the first figure, although
    // both carry the same label.
    m_scene->selectNode(bone("Chest"), true);
    settle();
    QCOMPARE(page()->getFigure(), static_cast<HxSkeleton *>(m_figure));
}

void tst_PosingPage::sceneLoadAnnouncesAgain()
{
    makePane();
    selectHead();
    QSignalSpy figures(page(), &HxKorrinEditorWidget::nodeSelectionChanged);
    m_scene->beginLoad();
    // Selected between beginLoad() and endLoad(): even after settling, nothing may be announced
    // until the load ends.
    m_scene->selectNode(bone("Chest"), true);
    settle();
    QCOMPARE(figures.count(), 0);
    m_scene->endLoad();
    settle();
    // One announcement makes up for the load. It carries the node chosen during it, Chest rather
    // than Head, although the figure is the same as before.
    QCOMPARE(figures.count(), 1);
    QCOMPARE(figures.first().at(0).value<HxSkeleton *>(), static_cast<HxSkeleton *>(m_figure));
    QCOMPARE(figures.first().at(1).value<HxNode *>(), static_cast<HxNode *>(bone("Chest")));
}

void tst_PosingPage::setListWithoutBaseFile()
{
    makePane();
    selectHead();
    QCOMPARE(setList()->itemText(0), QStringLiteral("Base (Atlas)"));
    QCOMPARE(setList()->itemData(0).toString(), m_pane->getTemplateSetBaseAbsoluteFilePath());
    // A new pane is made after the file is removed, so its list is built from the folder as it now
    // stands. The pointer is cleared so that cleanup() cannot delete the old pane twice.
    delete m_pane;
    m_pane = nullptr;
    QFile::remove(m_fixture->atlasToolsFolder() + "/Templates.qpf");
    makePane();
    selectHead();
    // With no base file for the figure, the list falls back to the data folder's own Templates.qpf
    // as its single entry.
    QCOMPARE(setList()->count(), 1);
    QCOMPARE(setList()->itemText(0), QStringLiteral("Default (Default)"));
    QCOMPARE(setList()->itemData(0).toString(), m_fixture->dataFolder() + "/Templates.qpf");
}

// Add-on sets follow a separator, named by their folders; choosing one
// merges it and refills the template list.
void tst_PosingPage::addOnSets()
{
    // Written before makePane(), so the set is on disk when the list is filled. Its geometry name
    // is the figure's label, Atlas.
    QVERIFY(writeFile(m_fixture->atlasToolsFolder() + "/Sets/Extra/Templates.qpf",
                      "<template_suite><version>2</version><template_sets><template_set><name>Extra</name>"
                      "<geometries><name>Atlas</name></geometries><templates>"
                      "<template><label>Side</label><file>Side.qpf</file></template>"
                      "</templates></template_set></template_sets></template_suite>"));
    makePane();
    selectHead();
    // A separator counts as a combo box item: Base is 0, the separator 1 and Extra 2.
    QCOMPARE(setList()->count(), 3);
    QCOMPARE(setList()->itemText(2), QStringLiteral("Extra"));
    QCOMPARE(setList()->currentIndex(), 0);
    QSignalSpy templates(tplList(), QOverload<int>::of(&QComboBox::currentIndexChanged));
    setList()->setCurrentIndex(2);
    QVERIFY(m_pane->getTemplateSuite()->findTemplateSet("Extra"));
    QCOMPARE(tplList()->itemText(0), QStringLiteral("Side"));
}

void tst_PosingPage::saveAs()
{
    makePane();
    selectHead();
    // Edit mode brings the "Save As..." and "Edit Template..." entries. It is set before the spies
    // are made, so refilling the lists for it is not counted.
    m_pane->setEditMode(true);
    const int saveAs = setList()->findText("Save As...");
    // Greater than zero rules out both a missing entry, which findText gives as -1, and one
    // standing first in the list.
    QVERIFY(saveAs > 0);
    QCOMPARE(setList()->itemData(saveAs).toString(), setList()->itemText(0));
    QSignalSpy requests(page(), &HxKorrinEditorWidget::saveTemplateSetRequested);
    QSignalSpy setChanges(setList(), QOverload<int>::of(&QComboBox::currentIndexChanged));
    // The template list is filled again with its choice signalled: the
    // template on show, Body, is not the first item.
    QCOMPARE(tplList()->currentText(), QStringLiteral("Body"));
    QSignalSpy templateChanges(tplList(), QOverload<int>::of(&QComboBox::currentIndexChanged));
    // "Save As..." asks with the save dialog; the user cancels it.
    KorrinTest::ModalResponder responder;
    // Armed before the index changes, because the dialog runs inside setCurrentIndex() and the
    // call would otherwise wait for an answer.
    responder.rejectDialog();
    setList()->setCurrentIndex(saveAs);
    QVERIFY2(responder.errors().isEmpty(), qPrintable(responder.errors().join(QLatin1Char('\n'))));
    QCOMPARE(requests.count(), 1);
    // After the cancel the list returns to the base set without a signal, so the spy holds one
    // change and not two.
    QCOMPARE(setList()->currentIndex(), 0);
    QCOMPARE(setChanges.count(), 1); // the user's choice only
    QVERIFY(tplList()->findText("Edit Template...") > 0);
    QCOMPARE(templateChanges.count(), 1);
    QCOMPARE(templateChanges.first().at(0).toInt(), tplList()->findText("Body"));
    QCOMPARE(tplList()->currentText(), QStringLiteral("Body"));
}

void tst_PosingPage::templateList()
{
    makePane();
    selectHead();
    QCOMPARE(tplList()->count(), 2);
    QCOMPARE(tplList()->currentText(), QStringLiteral("Body"));
    // The choice is asked of the pane in the set the list holds.
    QSignalSpy requests(m_pane, &HxKorrinPane::changeTemplateRequested);
    // Front is item 0 and Body item 1, so this picks the template that is not on show.
    tplList()->setCurrentIndex(0);
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.first().at(0).toString(), QStringLiteral("Atlas"));
    QCOMPARE(requests.first().at(1).toString(), QStringLiteral("Front"));
    QCOMPARE(m_pane->getSelectedTemplateLabel(), QStringLiteral("Front"));
    QCOMPARE(tplList()->currentText(), QStringLiteral("Front"));
    // The current template's label again, in any case, does nothing.
    tplList()->setItemText(1, "FRONT");
    // Item 1 was Body and now reads FRONT. The index really changes from 0 to 1, so the handler
    // runs, but the text matches the current label Front apart from case and the request count
    // stays at one.
    tplList()->setCurrentIndex(1);
    QCOMPARE(requests.count(), 1);
}

void tst_PosingPage::pinsWithoutPosingTool()
{
    makePane();
    selectHead();
    // The precondition of the test: no posing tool exists to carry out the pin request.
    QVERIFY(!posingToolInstance);
    QVERIFY(!isNodePinned(bone("Head")));
    // Emits the picture's own signal, as if the user had asked for the pin there. Without the
    // tool, Head must stay unpinned.
    Q_EMIT page()->getSelectorWidget()->changePinState(bone("Head"), true);
    QVERIFY(!isNodePinned(bone("Head")));
}

// Posing with the mouse: a drag on the Head point moves its controls from
// their values at the press, one undo step per drag.
void tst_PosingPage::mouseDrag_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("travel");
    // Expected rotations are the travel times 180/300, or 0.6 degrees per pixel. In the left row
    // 60 pixels across give 36 on yRot, and 10 pixels down give -6 on xRot because that control is
    // negative.
    QTest::addColumn<float>("yRot");
    QTest::addColumn<float>("xRot");
    QTest::addColumn<float>("zRot");
    // Control 1 (yRot) spans its 180 degrees over 300 pixels; control 2
    // (xRot) is negative; control 3 (zRot) is the right button's.
    QTest::newRow("left") << int(Qt::LeftButton) << QPoint(60, 10) << 36.0f << -6.0f << 0.0f;
    // Fifty pixels across give 50 * 0.6 = 30 on zRot. The 10 pixels down move nothing, and the
    // left button's two rotations stay at zero.
    QTest::newRow("right") << int(Qt::RightButton) << QPoint(50, 10) << 0.0f << 0.0f << 30.0f;
}

void tst_PosingPage::mouseDrag()
{
    QFETCH(int, button);
    QFETCH(QPoint, travel);
    QFETCH(float, yRot);
    QFETCH(float, xRot);
    QFETCH(float, zRot);
    makePane();
    selectHead();
    // Empties the stack so that the later count of one is the drag's step alone.
    hxUndoStack()->clear();
    HxKorrinSelectorWidget *picture = page()->getSelectorWidget();
    BasePntData *head = page()->findPoint(BasePntData::NodePnt, "Head");
    QVERIFY(head);
    // The centre of the point's rectangle, so the press hits Head and the picture selects it.
    const QPoint press = picture->pointRect(head).center();
    const auto b = Qt::MouseButton(button);
    sendMouse(picture, QEvent::MouseButtonPress, press, b, b);
    QCOMPARE(picture->getSelectedDataPnt(), head);
    // Two moves show that values are measured from the press. Halfway, 30 pixels give 18 degrees
    // and the full 60 give 36; adding the second result to the first would give 54.
    sendMouse(picture, QEvent::MouseMove, press + travel / 2, Qt::NoButton, b);
    sendMouse(picture, QEvent::MouseMove, press + travel, Qt::NoButton, b);
    QVERIFY(page()->isDragging());
    sendMouse(picture, QEvent::MouseButtonRelease, press + travel, b, Qt::NoButton);
    QVERIFY(!page()->isDragging());

    HxBone *headBone = bone("Head");
    QCOMPARE(headBone->getYRotControl()->getValue(), yRot);
    QCOMPARE(headBone->getXRotControl()->getValue(), xRot);
    QCOMPARE(headBone->getZRotControl()->getValue(), zRot);
    // The left row changes two rotations over two moves, yet the whole drag is one step.
    QCOMPARE(hxUndoStack()->count(), 1);
    QCOMPARE(hxUndoStack()->text(0), QStringLiteral("Korrin : Node Point Drag"));
    // A single undo must bring all three rotations back to their values at the press.
    hxUndoStack()->undo();
    QCOMPARE(headBone->getYRotControl()->getValue(), 0.0f);
    QCOMPARE(headBone->getXRotControl()->getValue(), 0.0f);
    QCOMPARE(headBone->getZRotControl()->getValue(), 0.0f);
    hxUndoStack()->redo();
    QCOMPARE(headBone->getYRotControl()->getValue(), yRot);
    QCOMPARE(headBone->getZRotControl()->getValue(), zRot);
}

// The picture finishes a drag whose release it will never see (it is
// hidden mid-drag): the page keeps the drag's undo step and ends its
// manipulation bracket.
void tst_PosingPage::releaseLost()
{
    // The viewport manager counts open manipulations, so it is installed with its window before
    // the drag starts.
    auto *window = new HxMainWindow;
    auto *viewports = new HxViewportMgr(window);
    m_app->setInterface(window);
    makePane();
    selectHead();
    hxUndoStack()->clear();
    HxKorrinSelectorWidget *picture = page()->getSelectorWidget();
    const QPoint press = picture->pointRect(page()->findPoint(BasePntData::NodePnt, "Head")).center();
    sendMouse(picture, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    sendMouse(picture, QEvent::MouseMove, press + QPoint(50, 0), Qt::NoButton, Qt::LeftButton);
    QVERIFY(page()->isDragging());
    // The drag has opened its bracket, which must be closed again even though no release follows.
    QCOMPARE(viewports->getManipulationDepth(), 1);
    // Stands in for the release. The checks follow without settle(), so the drag must end while
    // the pane is being hidden.
    m_pane->hide();
    QVERIFY(!page()->isDragging());
    QCOMPARE(viewports->getManipulationDepth(), 0);
    QCOMPARE(hxUndoStack()->count(), 1);
    // No hold may stay open, or later steps would be gathered into this drag's.
    QCOMPARE(hxUndoStack()->getNumOpenHolds(), 0);
    // The rotation reached so far is kept: 50 pixels at 0.6 degrees each.
    QCOMPARE(bone("Head")->getYRotControl()->getValue(), 30.0f);
    // The application must let go of the window before it is deleted. The viewport manager, built
    // on the window, goes before it.
    m_app->setInterface(nullptr);
    delete viewports;
    delete window;
}

QTEST_MAIN(tst_PosingPage)
#include "tst_posingpage.moc"
