// Point editing in edit mode: the point dialog with its options frames, the
// point kinds' edit operations, and creating, editing and deleting points
// through the template picture's context menu.

#include "../pane/panefixture.h"
#include "selectorfixture.h"

#include "korrin.h"
#include "korrinpane.h"
#include "modalresponder.h"
#include "selector/hxkorrinnodegrouppointoptionsframe.h"
#include "selector/hxkorrinnodepointoptionsframe.h"
#include "selector/hxkorrinpointdlg.h"
#include "selector/hxkorrinpropertypointoptionsframe.h"
#include "selector/hxkorrintemplatepointoptionsframe.h"
#include "stiffness/epdynamicsdata.h"
#include "templates/pointediting.h"
#include "testsupport.h"

#include <hxbasicdialog.h>
#include <hxnodeselectiondropdown.h>
#include <hxundostack.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include <memory>

namespace {

// A right-click here finds the Create entries, because the point that init() adds sits at nodeAt.
// Both spots lie inside the 200 x 300 picture, which the widget shows at full size, so widget
// pixels and template pixels are the same numbers until a test resizes the widget or shows another
// template.
const QPoint emptyAt(100, 200);
const QPoint nodeAt(50, 50);

// Builds a bare point without label, node or members; callers add what their test needs. Any
// number other than the three named kinds ends up as a property point, so the data tables that
// pass 1 to 4 get the property kind for 4 through the default branch.
RefPtr<BasePntData> makePoint(int type, const QPoint &pos)
{
    switch (type) {
    case BasePntData::TemplatePnt:
        return RefPtr<BasePntData>(new TemplatePntData(pos));
    case BasePntData::NodePnt:
        return RefPtr<BasePntData>(new NodePntData(pos));
    case BasePntData::NodeGroupPnt:
        return RefPtr<BasePntData>(new NodeGroupPntData(pos));
    default:
        return RefPtr<BasePntData>(new PropertyPntData(pos));
    }
}

// Searches the whole tree below the parent and needs both the name and the type to match, so
// controls of an options frame are found from the dialog as well. A miss gives null, and the
// callers use the result directly, which makes the object names a fixed part of what the dialogs
// must provide.
template<typename T>
T *child(QObject *parent, const QString &name)
{
    return parent->findChild<T *>(name);
}

// The responder hands over a plain QDialog, while the accept state is a property of HxBasicDialog.
// The cast is unchecked, so this is meant for point dialogs and not for an arbitrary dialog.
bool acceptEnabled(QDialog *dialog)
{
    return static_cast<HxBasicDialog *>(dialog)->isAcceptButtonEnabled();
}

} // namespace

// Drives the point dialogs and the selector widget against a real scene, figure and pane. Modal
// menus and dialogs block their caller, so each test first queues its answers with m_responder,
// then triggers the action, and finally compares what the answers recorded with the state of the
// point, the template and the widget.
class TestPointEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls these four by name: the first pair once around the whole run, the second pair
    // around each test function and each row of its data table. A row therefore starts with a new
    // scene, template and widget and cannot see what an earlier row changed.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void figureNodes();
    void dialogLayout_data();
    void dialogLayout();
    void position_data();
    void position();
    void labelColumnsLineUp();
    void templateFrame();
    void nodeGroupFrame();
    void nodeGroupValidation_data();
    void nodeGroupValidation();

    void cancelLeavesPoint_data();
    void cancelLeavesPoint();
    void editTemplatePoint();
    void editNodePoint_data();
    void editNodePoint();
    void editNodeGroupMembers();

    void createThroughMenu_data();
    void createThroughMenu();
    void createNeedsBoneOrSkeleton();
    void editAndDeleteThroughMenu();
    void deletingCurrentPointClearsIt_data();
    void deletingCurrentPointClearsIt();
    void positionRangeWithoutSize();
    void placementOnAFittedPicture_data();
    void placementOnAFittedPicture();
    void menuOutlivedByItsTarget_data();
    void menuOutlivedByItsTarget();
    void dialogOutlivedByItsTarget_data();
    void dialogOutlivedByItsTarget();

private:
    // Answers for the menu, and for a dialog that follows it, must be queued before this call: the
    // tests look at the results as soon as it returns.
    void rightClick(const QPoint &pos)
    {
        SelectorTest::press(m_widget, Qt::RightButton, pos);
        SelectorTest::release(m_widget, Qt::RightButton, pos);
    }
    // A failed QVERIFY2 returns from this helper alone, so the calling test is marked as failed
    // but runs on. cleanup() looks at the errors again; this earlier check reports them next to
    // the step that caused them.
    void checkResponder()
    {
        const QStringList errors = m_responder->errors();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    }

    // Created once and shared by all tests, unlike the members below it that init() builds anew.
    HxApp *m_app = nullptr;
    std::unique_ptr<PaneTest::Fixture> m_fixture;
    SelectorTest::TemplateFiles *m_files = nullptr;
    HxScene *m_scene = nullptr;
    // Handed to m_scene in init(), so it is not deleted here; cleanup() just clears the pointer
    // after the scene has gone.
    HxFigure *m_figure = nullptr;
    HxKorrinPane *m_pane = nullptr;
    // The test's own reference to the shown template. It keeps the template readable after the
    // widget has been deleted or has moved on to another template, and dialogOutlivedByItsTarget
    // gives it up on purpose.
    RefPtr<TemplateData> m_tpl;
    // Parent of m_widget. Deleting the window deletes the widget too, so wherever the window is
    // deleted both pointers have to be cleared together.
    QWidget *m_window = nullptr;
    HxKorrinSelectorWidget *m_widget = nullptr;
    KorrinTest::ModalResponder *m_responder = nullptr;
};

void TestPointEdit::initTestCase()
{
    // Comes first so that the application object is constructed with the settings already
    // isolated.
    KorrinTest::isolateSettings();
    TemplateKeys::ensureCreated();
    m_app = new HxApp;
    m_app->setShowPrompts(false);
    m_app->setStyle(new HxStyle);
    m_files = new SelectorTest::TemplateFiles;
    // The same size as the template and the widget in init(), which gives a picture scale of 1 and
    // lets most tests click at template coordinates.
    m_files->writePicture(QStringLiteral("pic.png"), 200, 300);
}

void TestPointEdit::cleanupTestCase()
{
    delete m_files;
    delete m_app;
}

void TestPointEdit::init()
{
    m_fixture = std::make_unique<PaneTest::Fixture>();
    m_fixture->install(m_app);
    m_scene = new HxScene;
    m_figure = PaneTest::makeFigure(QStringLiteral("Atlas_1"), QStringLiteral("Atlas"));
    m_scene->addNode(m_figure);
    m_pane = new HxKorrinPane;
    m_pane->resize(400, 800);
    m_pane->show();
    PaneTest::settle();
    // The pane follows the selected bone to its figure, and the check below confirms it before any
    // test starts. Later tests lean on this state: the template frame takes its labels from the
    // pane, and new group members are bound to bones of the pane's figure.
    m_scene->selectNode(m_figure->findBoneByLabel(QStringLiteral("Head")), true);
    PaneTest::settle();
    QCOMPARE(m_pane->getSelectedSkeleton(), static_cast<HxSkeleton *>(m_figure));

    // The template starts with exactly one point, a node point called N that turns Head by xRot.
    // The tests count from there: a refused creation leaves one node point, a successful one gives
    // two, and deleting N leaves an empty list.
    m_tpl = m_files->writeTemplate(QStringLiteral("T"), QStringLiteral("pic.png"), 200, 300, [](TemplateData *t) {
        auto n = SelectorTest::nodePoint(nodeAt, QStringLiteral("Head"), QStringLiteral("xRot"));
        n->label = QStringLiteral("N");
        t->addNodePoint(n.get());
    });
    // The window is never shown. placementOnAFittedPicture depends on that, since it needs a
    // resize that reaches the widget without a resize event.
    m_window = new QWidget;
    m_window->resize(200, 300);
    m_widget = new HxKorrinSelectorWidget(QString(), QString(), m_window);
    m_widget->resize(200, 300);
    QVERIFY(m_widget->showTemplate(m_tpl.get()));
    m_widget->setFigure(m_figure);
    m_widget->setEditMode(true);
    m_responder = new KorrinTest::ModalResponder;
}

void TestPointEdit::cleanup()
{
    // The errors are copied before the responder is deleted but checked on the last line, because
    // a failing QVERIFY2 returns at once and would skip the rest of the teardown. The null test
    // covers an init() that stopped at one of its checks, as the responder is created there last.
    const QStringList errors = m_responder ? m_responder->errors() : QStringList();
    delete m_responder;
    m_responder = nullptr;
    // May already be null when a test deleted the window itself, which delete accepts.
    delete m_window;
    m_window = nullptr;
    m_widget = nullptr;
    m_tpl.reset();
    delete m_pane;
    m_pane = nullptr;
    delete m_scene;
    m_scene = nullptr;
    m_figure = nullptr;
    // The undo stack and the shared dynamics data live outside the objects deleted above, so they
    // are emptied by hand; otherwise entries made by one test would still be there in the next.
    hxUndoStack()->clear();
    deleteSharedDynamicsData();
    m_fixture.reset();
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
}

void TestPointEdit::figureNodes()
{
    const HxNodeList nodes = getFigureNodes(m_figure);
    // The skeleton itself comes first and is followed by five further nodes, starting with Hip.
    // editNodePoint relies on the same total of 6 for the drop-down of a point bound to a bone.
    QCOMPARE(nodes.size(), 6);
    QCOMPARE(nodes.first(), static_cast<HxNode *>(m_figure));
    QCOMPARE(nodes.at(1)->getLabel(), QStringLiteral("Hip"));
    HxNode *head = m_figure->findBoneByLabel(QStringLiteral("Head"));
    // A bone is not widened to its figure: the result is the bone alone. Code that wants to offer
    // the whole figure for a bone has to pass the skeleton.
    QCOMPARE(getFigureNodes(head), HxNodeList{head});
    QVERIFY(getFigureNodes(nullptr).isEmpty());
    // A skeleton is labelled with this fixed word and not with either of the names given to
    // makeFigure(); it is also the text stored as nodeName when a point is bound to the skeleton.
    QCOMPARE(getNodeLabel(m_figure), QStringLiteral("Figure"));
    QCOMPARE(getNodeLabel(head), QStringLiteral("Head"));
}

void TestPointEdit::dialogLayout_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("frameName");
    // Holds name endings that dialogLayout appends to the frame's own name. For the node kind,
    // KorrinNodePointOptions and NodeCmb give KorrinNodePointOptionsNodeCmb, the name by which
    // editNodePoint finds the drop-down.
    QTest::addColumn<QStringList>("frameChildren");
    QTest::newRow("template") << 1 << "Template" << "KorrinTemplatePointOptions"
                              << QStringList{"TypeGB", "TemplateLbl", "TemplateCmb", "NotesGB", "NotesLbl"};
    QTest::newRow("node") << 2 << "Node" << "KorrinNodePointOptions"
                          << QStringList{"TypeGB", "NodeLbl", "NodeCmb", "NotesGB", "NotesLbl"};
    QTest::newRow("node group") << 3 << "Node Group" << "KorrinNodeGroupPointOptions"
                                << QStringList{"TypeGB", "NodesLbl", "NodesLView", "NodeCmb", "AddBtn",
                                               "RemoveBtn", "NotesGB", "NotesLbl"};
    QTest::newRow("property") << 4 << "Property" << "KorrinPropertyPointOptions"
                              << QStringList{"NotesGB", "NotesLbl"};
}

void TestPointEdit::dialogLayout()
{
    QFETCH(int, type);
    QFETCH(QString, typeName);
    QFETCH(QString, frameName);
    QFETCH(QStringList, frameChildren);

    RefPtr<BasePntData> point = makePoint(type, QPoint(3, 4));
    point->label = QStringLiteral("Lbl");
    // Allocated on the heap because the dialog becomes the frame's parent, as checked below, and
    // so deletes it. A frame on the stack would be destroyed twice if the dialog went first.
    HxKorrinPointOptionsFrame *frame = nullptr;
    switch (type) {
    case 1: frame = new HxKorrinTemplatePointOptionsFrame(point.get()); break;
    case 2: frame = new HxKorrinNodePointOptionsFrame(point.get()); break;
    case 3: frame = new HxKorrinNodeGroupPointOptionsFrame(point.get()); break;
    default: frame = new HxKorrinPropertyPointOptionsFrame(point.get()); break;
    }
    QCOMPARE(frame->objectName(), frameName);
    // The size sets the upper limits of the position boxes, and (-1, -1) asks for the point's own
    // position instead of a given one.
    HxKorrinPointDlg dialog(point.get(), frame, QSize(400, 600), QPoint(-1, -1));
    QCOMPARE(dialog.objectName(), QStringLiteral("KorrinPointDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Korrin Edit Point"));
    QCOMPARE(frame->parentWidget(), static_cast<QWidget *>(&dialog));

    // The prefix is joined to each ending, so the word Point appears twice in some names:
    // PointTypeLbl is looked up as KorrinPointPointTypeLbl.
    for (const char *name : {"TemplateGB", "PointGB", "TemplateWidthLbl", "TemplateHeightLbl", "PointTypeLbl",
                             "PointLabelLbl", "PointXPosLbl", "PointYPosLbl"})
        QVERIFY2(dialog.findChild<QWidget *>(QStringLiteral("KorrinPoint") + name), name);
    QCOMPARE(child<QLabel>(&dialog, "KorrinPointTemplateWidthValueLbl")->text(), QStringLiteral("400"));
    QCOMPARE(child<QLabel>(&dialog, "KorrinPointTemplateHeightValueLbl")->text(), QStringLiteral("600"));
    QCOMPARE(child<QLabel>(&dialog, "KorrinPointPointTypeValueLbl")->text(), typeName);
    QCOMPARE(child<QLineEdit>(&dialog, "KorrinPointPointLabelLEdit")->text(), QStringLiteral("Lbl"));
    // The limit is inclusive, so on a template 400 wide the value 400 can be entered. The boxes'
    // names carry an extra L before XPos and YPos that the matching labels lack, and a lookup must
    // spell it that way.
    QCOMPARE(child<QSpinBox>(&dialog, "KorrinPointPointLXPosSBox")->maximum(), 400);
    QCOMPARE(child<QSpinBox>(&dialog, "KorrinPointPointLYPosSBox")->maximum(), 600);
    for (const QString &suffix : qAsConst(frameChildren))
        QVERIFY2(frame->findChild<QWidget *>(frameName + suffix), qPrintable(suffix));
}

void TestPointEdit::position_data()
{
    QTest::addColumn<QPoint>("given");
    QTest::addColumn<QPoint>("shown");
    // Only the pair (-1, -1) means no position given. With (-1, 5) the given position is used and
    // its x is raised to the box's minimum, 0. (500, 900) is cut to the template size of 100 x 200
    // in the same way, where the point's own (30, 40) plays no part.
    QTest::newRow("own position") << QPoint(-1, -1) << QPoint(30, 40);
    QTest::newRow("one coordinate -1 is used as given") << QPoint(-1, 5) << QPoint(0, 5);
    QTest::newRow("given position") << QPoint(7, 8) << QPoint(7, 8);
    QTest::newRow("beyond the template") << QPoint(500, 900) << QPoint(100, 200);
}

void TestPointEdit::position()
{
    QFETCH(QPoint, given);
    QFETCH(QPoint, shown);
    RefPtr<BasePntData> point = makePoint(BasePntData::PropertyPnt, QPoint(30, 40));
    // A null frame is allowed; the dialog then shows just the general point fields.
    HxKorrinPointDlg dialog(point.get(), nullptr, QSize(100, 200), given);
    // The getters and the boxes are compared with the same value, so a caller of the getters
    // receives the limited position and not the one passed in.
    QCOMPARE(QPoint(dialog.getXPosition(), dialog.getYPosition()), shown);
    QCOMPARE(QPoint(child<QSpinBox>(&dialog, "KorrinPointPointLXPosSBox")->value(),
                    child<QSpinBox>(&dialog, "KorrinPointPointLYPosSBox")->value()),
             shown);
    // Without a frame and for any kind but a node group, accept does not
    // depend on the label.
    QVERIFY(dialog.isAcceptButtonEnabled());
}

void TestPointEdit::labelColumnsLineUp()
{
    RefPtr<BasePntData> point = makePoint(BasePntData::NodeGroupPnt, QPoint(3, 4));
    auto *frame = new HxKorrinNodeGroupPointOptionsFrame(point.get());
    HxKorrinPointDlg dialog(point.get(), frame, QSize(400, 600), QPoint(-1, -1));
    // Widget positions are settled by the layouts once the dialog is shown, so the columns are
    // compared after it is exposed.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget *dialogField = child<QWidget>(&dialog, "KorrinPointPointLabelLEdit");
    QWidget *frameField = child<QWidget>(frame, "KorrinNodeGroupPointOptionsNodesLView");
    // The two fields have different parents, so both left edges are converted to dialog
    // coordinates before they are compared.
    QCOMPARE(frameField->mapTo(&dialog, QPoint()).x(), dialogField->mapTo(&dialog, QPoint()).x());
}

// The template frame offers "--None--" and then the selected set's
// templates; a target that is not among them leaves the current entry.
void TestPointEdit::templateFrame()
{
    const QStringList labels = m_pane->getSelectedTemplateSetLabels();
    // The test uses the second label as one that is neither the "--None--" entry nor the first
    // template.
    QVERIFY(labels.size() >= 2);
    HxKorrinTemplatePointOptionsFrame frame;
    auto *combo = child<QComboBox>(&frame, "KorrinTemplatePointOptionsTemplateCmb");
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        offered << combo->itemText(i);
    QCOMPARE(offered, QStringList{"--None--"} + labels);
    QCOMPARE(frame.getTemplateLabel(), QStringLiteral("--None--"));
    frame.setTemplateLabel(labels.at(1));
    QCOMPARE(frame.getTemplateLabel(), labels.at(1));
    // The lookup ignores case, and the getter returns the spelling of the set and not the one
    // passed in.
    frame.setTemplateLabel(labels.at(1).toUpper());
    QCOMPARE(frame.getTemplateLabel(), labels.at(1));
    frame.setTemplateLabel(QStringLiteral("Nowhere"));
    QCOMPARE(frame.getTemplateLabel(), labels.at(1));
    frame.setTemplateLabel(QStringLiteral("--None--"));
    QCOMPARE(frame.getTemplateLabel(), QStringLiteral("--None--"));
}

// "+" follows the drop-down and refuses a node already listed, the
// skeleton being listed as "Figure"; "-" follows the list's selection.
void TestPointEdit::nodeGroupFrame()
{
    RefPtr<NodeGroupPntData> point = SelectorTest::groupPoint(QPoint(), QStringLiteral("G"), {"Head"});
    HxKorrinNodeGroupPointOptionsFrame frame(point.get());
    QSignalSpy changed(&frame, &HxKorrinPointOptionsFrame::optionsChanged);
    // Supplies the nodes the drop-down can select. The member labels come from the point, so they
    // are listed independently of this call.
    frame.setNodes(getFigureNodes(m_figure));
    auto *dropDown = child<HxNodeSelectionDropDown>(&frame, "KorrinNodeGroupPointOptionsNodeCmb");
    auto *add = child<QPushButton>(&frame, "KorrinNodeGroupPointOptionsAddBtn");
    auto *remove = child<QPushButton>(&frame, "KorrinNodeGroupPointOptionsRemoveBtn");
    auto *list = child<QListWidget>(&frame, "KorrinNodeGroupPointOptionsNodesLView");
    QCOMPARE(frame.getNodeLabels(), QStringList{"Head"});
    QVERIFY(!add->isEnabled());
    QVERIFY(!remove->isEnabled());

    // Head is already a member, so choosing it leaves "+" disabled; the figure is not yet listed
    // and enables it.
    dropDown->setSelectedNode(m_figure->findBoneByLabel(QStringLiteral("Head")));
    QVERIFY(!add->isEnabled());
    dropDown->setSelectedNode(m_figure);
    QVERIFY(add->isEnabled());
    add->click();
    QCOMPARE(frame.getNodeLabels(), (QStringList{"Head", "Figure"}));
    // The figure has just been added and is still the drop-down's choice, so "+" switches itself
    // off after the click. One addition sends one optionsChanged, which is what lets a dialog
    // judge its accept button again.
    QVERIFY(!add->isEnabled());
    QCOMPARE(changed.count(), 1);

    // Row 1 is the figure just added. The click goes to the viewport because that is the widget
    // which receives an item view's mouse events, at the centre of the row's rectangle.
    list->setCurrentRow(1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(1)).center());
    QVERIFY(remove->isEnabled());
    remove->click();
    QCOMPARE(frame.getNodeLabels(), QStringList{"Head"});
    QCOMPARE(changed.count(), 2);
    // Both buttons wait for the next drop-down change or list click.
    QVERIFY(!add->isEnabled());
    QVERIFY(remove->isEnabled());
    // The figure is still selected in the drop-down, so selecting it again would be no change.
    // Going to Hip first makes the second call a real change, and "+" then sees that the figure is
    // no longer listed.
    dropDown->setSelectedNode(m_figure->findBoneByLabel(QStringLiteral("Hip")));
    dropDown->setSelectedNode(m_figure);
    QVERIFY(add->isEnabled());
}

void TestPointEdit::nodeGroupValidation_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<bool>("enabled");
    // A node group needs both a label and at least one member; each of the other rows leaves out
    // one of them.
    QTest::newRow("label and member") << "G" << QStringList{"Head"} << true;
    QTest::newRow("no label") << "" << QStringList{"Head"} << false;
    QTest::newRow("no member") << "G" << QStringList{} << false;
}

void TestPointEdit::nodeGroupValidation()
{
    QFETCH(QString, label);
    QFETCH(QStringList, members);
    QFETCH(bool, enabled);
    RefPtr<NodeGroupPntData> point = SelectorTest::groupPoint(QPoint(), label, members);
    auto *frame = new HxKorrinNodeGroupPointOptionsFrame(point.get());
    // Without these nodes the drop-down would have no lHand to select further down.
    frame->setNodes(getFigureNodes(m_figure));
    HxKorrinPointDlg dialog(point.get(), frame, QSize(400, 600), QPoint(-1, -1));
    // The state is judged during construction, before any field has been edited, so an incomplete
    // point opens with accept disabled.
    QCOMPARE(dialog.isAcceptButtonEnabled(), enabled);

    // Completing both enables it, emptying either disables it again.
    child<QLineEdit>(&dialog, "KorrinPointPointLabelLEdit")->setText(QStringLiteral("Arms"));
    // Adds a member through the frame, so the dialog must react to a change made there as well as
    // to its own label field. In the row without members this step is the one that completes the
    // point.
    child<HxNodeSelectionDropDown>(frame, "KorrinNodeGroupPointOptionsNodeCmb")
        ->setSelectedNode(m_figure->findBoneByLabel(QStringLiteral("lHand")));
    child<QPushButton>(frame, "KorrinNodeGroupPointOptionsAddBtn")->click();
    QVERIFY(dialog.isAcceptButtonEnabled());
    child<QLineEdit>(&dialog, "KorrinPointPointLabelLEdit")->clear();
    QVERIFY(!dialog.isAcceptButtonEnabled());
}

// Cancel changes nothing in any kind of point.
void TestPointEdit::cancelLeavesPoint_data()
{
    QTest::addColumn<int>("type");
    // The numbers are the kinds that makePoint() understands, 1 for template up to 4 for property.
    for (int type = 1; type <= 4; ++type)
        QTest::newRow(qPrintable(QString::number(type))) << type;
}

void TestPointEdit::cancelLeavesPoint()
{
    QFETCH(int, type);
    RefPtr<BasePntData> point = makePoint(type, QPoint(10, 20));
    point->label = QStringLiteral("Before");
    // Each kind is given the contents its frame edits, so the map taken below has something that
    // an unwanted write on cancel would change.
    if (type == BasePntData::NodePnt) {
        auto *node = static_cast<NodePntData *>(point.get());
        node->node = m_figure->findBoneByLabel(QStringLiteral("Head"));
        node->nodeName = QStringLiteral("Head");
    } else if (type == BasePntData::NodeGroupPnt) {
        RefPtr<NodeBaseData> member(new NodeBaseData);
        member->nodeName = QStringLiteral("Head");
        static_cast<NodeGroupPntData *>(point.get())->members.append(member);
    } else if (type == BasePntData::TemplatePnt) {
        static_cast<TemplatePntData *>(point.get())->targetLabel = QStringLiteral("--None--");
    }
    const QVariantMap before = point->toMap();
    // Queued first because edit() does not return until its dialog has been answered. The answer
    // really alters two fields, so the test shows that the values are dropped and not merely that
    // they were left untouched.
    m_responder->rejectDialog([](QDialog *dialog) {
        child<QLineEdit>(dialog, "KorrinPointPointLabelLEdit")->setText(QStringLiteral("After"));
        child<QSpinBox>(dialog, "KorrinPointPointLXPosSBox")->setValue(99);
    });
    QVERIFY(!point->edit(QSize(200, 300), QPoint(-1, -1)));
    QCOMPARE(m_responder->answered(), 1);
    QCOMPARE(point->toMap(), before);
    QCOMPARE(point->label, QStringLiteral("Before"));
    QCOMPARE(point->position, QPoint(10, 20));
}

void TestPointEdit::editTemplatePoint()
{
    RefPtr<TemplatePntData> point(new TemplatePntData(QPoint(1, 2)));
    point->targetLabel = QStringLiteral("--None--");
    const QStringList labels = m_pane->getSelectedTemplateSetLabels();
    QString objectName;
    // The lambda captures locals by reference, which holds because it runs inside the edit() call
    // below, while they are still in scope.
    m_responder->acceptDialog([&](QDialog *dialog) {
        objectName = dialog->objectName();
        child<QLineEdit>(dialog, "KorrinPointPointLabelLEdit")->setText(QStringLiteral("To body"));
        child<QSpinBox>(dialog, "KorrinPointPointLYPosSBox")->setValue(150);
        child<QComboBox>(dialog, "KorrinTemplatePointOptionsTemplateCmb")->setCurrentText(labels.at(1));
    });
    QVERIFY(point->edit(QSize(200, 300), QPoint(-1, -1)));
    QCOMPARE(objectName, QStringLiteral("KorrinTemplatePointDlg"));
    QCOMPARE(point->label, QStringLiteral("To body"));
    // Only y was changed in the dialog; x stays at the point's own 1, since (-1, -1) was passed as
    // the position.
    QCOMPARE(point->position, QPoint(1, 150));
    QCOMPARE(point->targetLabel, labels.at(1));

    // Leading nowhere again, and kept so when accepted untouched.
    m_responder->acceptDialog([](QDialog *dialog) {
        // Entry 0 is "--None--", the order that templateFrame checks.
        child<QComboBox>(dialog, "KorrinTemplatePointOptionsTemplateCmb")->setCurrentIndex(0);
    });
    QVERIFY(point->edit(QSize(200, 300), QPoint(-1, -1)));
    QCOMPARE(point->targetLabel, QStringLiteral("--None--"));
    m_responder->acceptDialog();
    QVERIFY(point->edit(QSize(200, 300), QPoint(-1, -1)));
    QCOMPARE(point->targetLabel, QStringLiteral("--None--"));
}

// The node list is the bound node's figure for a bone, the bound node alone
// otherwise; the skeleton is named "Figure". The controls keep their names.
void TestPointEdit::editNodePoint_data()
{
    QTest::addColumn<QString>("bound");
    QTest::addColumn<int>("offered");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("nodeName");
    // The 6 is the figure with its bones as counted in figureNodes, while a point bound to the
    // skeleton is offered that one node.
    QTest::newRow("bone: figure offered, skeleton chosen") << "Head" << 6 << "" << "Figure";
    QTest::newRow("bone: another bone chosen") << "Head" << 6 << "lHand" << "lHand";
    QTest::newRow("skeleton: only itself") << "" << 1 << "" << "Figure";
}

void TestPointEdit::editNodePoint()
{
    QFETCH(QString, bound);
    QFETCH(int, offered);
    QFETCH(QString, chosen);
    QFETCH(QString, nodeName);
    // Turns a table label into a node. An empty label is mapped to the figure here, because the
    // figure is not looked up among its own bones.
    auto nodeFor = [this](const QString &label) -> HxNode * {
        return label.isEmpty() ? static_cast<HxNode *>(m_figure) : m_figure->findBoneByLabel(label);
    };
    RefPtr<NodePntData> point = SelectorTest::nodePoint(QPoint(5, 5), bound.isEmpty() ? "Figure" : bound,
                                                        QStringLiteral("xRot"));
    // The name alone does not bind the point. The node set here decides which nodes the dialog
    // offers and which one is preselected.
    point->node = nodeFor(bound);
    int listed = -1;
    HxNode *preselected = nullptr;
    QString objectName;
    m_responder->acceptDialog([&](QDialog *dialog) {
        // The findings are stored and compared after edit() has returned, since a failed QCOMPARE
        // inside the lambda would leave the lambda and not the test.
        objectName = dialog->objectName();
        auto *dropDown = child<HxNodeSelectionDropDown>(dialog, "KorrinNodePointOptionsNodeCmb");
        listed = dropDown->getNodes().size();
        preselected = dropDown->getSelectedNode();
        dropDown->setSelectedNode(nodeFor(chosen));
    });
    QVERIFY(point->edit(QSize(200, 300), QPoint(-1, -1)));
    QCOMPARE(objectName, QStringLiteral("KorrinNodePointDlg"));
    QCOMPARE(listed, offered);
    QCOMPARE(preselected, nodeFor(bound));
    QCOMPARE(point->node.data(), nodeFor(chosen));
    QCOMPARE(point->nodeName, nodeName);
    // Binding the point to another node replaces the node and its name but keeps the property it
    // controls.
    QCOMPARE(point->control(MouseControl::LmbHoriz).propertyName, QStringLiteral("xRot"));
}

// Members still listed keep their controls and order, dropped ones go, new
// ones follow unset and bound to the pane's figure; "figure" in small
// letters binds the skeleton; a repeated name collapses to its first member.
void TestPointEdit::editNodeGroupMembers()
{
    // Head is listed twice on purpose, and all members start with xRot as their control, which
    // makes kept members distinguishable from new ones.
    RefPtr<NodeGroupPntData> point = SelectorTest::groupPoint(
        QPoint(5, 5), QStringLiteral("G"), {"Head", "Chest", "Head", "Hip"}, QStringLiteral("xRot"));
    // Kept as a plain pointer so that the test can tell a reused member object from a copy with
    // equal values. The size of 250 marks this first Head against the second one.
    NodeBaseData *head = point->members.at(0).get();
    head->control(MouseControl::RmbVert).size = 250;
    m_responder->acceptDialog([&](QDialog *dialog) {
        auto *list = child<QListWidget>(dialog, "KorrinNodeGroupPointOptionsNodesLView");
        QCOMPARE(list->count(), 4);
        // Deleting an item removes its row. The list becomes Head, Head, Hip, and with the three
        // additions six rows are accepted; the repeated Head collapses, which gives the five names
        // compared below.
        delete list->item(1); // Chest
        list->addItem(QStringLiteral("figure"));
        list->addItem(QStringLiteral("lHand"));
        list->addItem(QStringLiteral("Tail"));
        QVERIFY(acceptEnabled(dialog));
    });
    QVERIFY(point->edit(QSize(200, 300), QPoint(-1, -1)));
    QStringList names;
    for (const RefPtr<NodeBaseData> &m : qAsConst(point->members))
        names << m->nodeName;
    QCOMPARE(names, (QStringList{"Head", "Hip", "figure", "lHand", "Tail"}));
    QCOMPARE(point->members.at(0).get(), head);
    QCOMPARE(head->control(MouseControl::RmbVert).size, 250);
    QCOMPARE(point->members.at(1)->control(MouseControl::LmbHoriz).propertyName, QStringLiteral("xRot"));
    // The node is bound although the name is kept in the small letters in which it was entered.
    QCOMPARE(point->members.at(2)->node.data(), static_cast<HxNode *>(m_figure));
    QCOMPARE(point->members.at(3)->node.data(), static_cast<HxNode *>(m_figure->findBoneByLabel("lHand")));
    QVERIFY(point->members.at(3)->control(MouseControl::LmbHoriz).propertyName.isEmpty());
    // The figure has no bone called Tail, so the member keeps its name without a node and is not
    // dropped.
    QVERIFY(!point->members.at(4)->node);

    // Taken out and listed again: back without its controls.
    m_responder->acceptDialog([](QDialog *dialog) {
        auto *list = child<QListWidget>(dialog, "KorrinNodeGroupPointOptionsNodesLView");
        delete list->item(0);
    });
    QVERIFY(point->edit(QSize(200, 300), QPoint(-1, -1)));
    QCOMPARE(point->members.first()->nodeName, QStringLiteral("Hip"));
    m_responder->acceptDialog([](QDialog *dialog) {
        child<QListWidget>(dialog, "KorrinNodeGroupPointOptionsNodesLView")->addItem(QStringLiteral("Head"));
    });
    QVERIFY(point->edit(QSize(200, 300), QPoint(-1, -1)));
    QCOMPARE(point->members.last()->nodeName, QStringLiteral("Head"));
    // A size of -1 shows that this is a new member: the earlier 250 went away with the removed
    // Head and is not brought back by the name.
    QCOMPARE(point->members.last()->control(MouseControl::RmbVert).size, -1);
}

void TestPointEdit::createThroughMenu_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("dialogName");
    // The label the dialog proposes before the user types. Template points are named after the
    // selected node with "Controls" added, node points after the node itself, and the other two
    // kinds start without a label.
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("accept");
    const QString c = QStringLiteral("Create %1 Point...");
    QTest::newRow("template") << c.arg("Template") << "KorrinTemplatePointDlg" << "Head Controls" << true;
    QTest::newRow("node") << c.arg("Node") << "KorrinNodePointDlg" << "Head" << true;
    QTest::newRow("node group") << c.arg("Node Group") << "KorrinNodeGroupPointDlg" << "" << true;
    QTest::newRow("property") << c.arg("Property") << "KorrinPropertyPointDlg" << "" << true;
    QTest::newRow("node, cancelled") << c.arg("Node") << "KorrinNodePointDlg" << "Head" << false;
    QTest::newRow("property, cancelled") << c.arg("Property") << "KorrinPropertyPointDlg" << "" << false;
}

void TestPointEdit::createThroughMenu()
{
    QFETCH(QString, entry);
    QFETCH(QString, dialogName);
    QFETCH(QString, label);
    QFETCH(bool, accept);
    // Head is the primary selection; a second selected bone joins a group.
    m_scene->selectNode(m_figure->findBoneByLabel(QStringLiteral("lHand")), true);
    // Selected last to become the primary selection that the proposed labels refer to. Group
    // members do not start with it: the checks below expect lHand and then Head.
    m_scene->selectNode(m_figure->findBoneByLabel(QStringLiteral("Head")), true);
    // Summed over the four lists so that one comparison serves every kind, and a point filed in
    // addition under a wrong kind would show up too.
    const int before = m_tpl->templatePoints.size() + m_tpl->nodePoints.size() + m_tpl->nodeGroupPoints.size()
                       + m_tpl->propertyPoints.size();

    QString name;
    QString shownLabel;
    QPoint shownPos;
    // Used for accepting and for cancelling. The proposed label is recorded before an empty one is
    // replaced, and the replacement is needed because a node group cannot be accepted without a
    // label.
    auto fill = [&](QDialog *dialog) {
        name = dialog->objectName();
        auto *edit = child<QLineEdit>(dialog, "KorrinPointPointLabelLEdit");
        shownLabel = edit->text();
        if (edit->text().isEmpty())
            edit->setText(QStringLiteral("New"));
        shownPos = QPoint(child<QSpinBox>(dialog, "KorrinPointPointLXPosSBox")->value(),
                          child<QSpinBox>(dialog, "KorrinPointPointLYPosSBox")->value());
    };
    m_responder->chooseMenuEntry({entry});
    if (accept)
        m_responder->acceptDialog(fill);
    else
        m_responder->rejectDialog(fill);
    rightClick(emptyAt);
    // One answer for the menu and one for the dialog, so a dialog that failed to open or a second
    // unexpected one is noticed.
    QCOMPARE(m_responder->answered(), 2);
    QCOMPARE(name, dialogName);
    QCOMPARE(shownLabel, label);
    QCOMPARE(shownPos, emptyAt);

    const int after = m_tpl->templatePoints.size() + m_tpl->nodePoints.size() + m_tpl->nodeGroupPoints.size()
                      + m_tpl->propertyPoints.size();
    QCOMPARE(after, before + (accept ? 1 : 0));
    if (!accept)
        return;
    BasePntData *created = m_widget->findDataPntAt(emptyAt);
    QVERIFY(created);
    QCOMPARE(created->position, emptyAt);
    if (created->getType() == BasePntData::NodeGroupPnt) {
        auto *group = static_cast<NodeGroupPntData *>(created);
        QCOMPARE(group->members.size(), 2);
        QCOMPARE(group->members.at(0)->nodeName, QStringLiteral("lHand"));
        QCOMPARE(group->members.at(1)->nodeName, QStringLiteral("Head"));
    }
    // A new template point is not made current and leads nowhere until a
    // template is picked; the others are made current.
    const bool current = m_widget->getSelectedDataPnt() == created;
    QCOMPARE(current, created->getType() != BasePntData::TemplatePnt);
    if (created->getType() == BasePntData::TemplatePnt)
        QCOMPARE(static_cast<TemplatePntData *>(created)->targetLabel, QStringLiteral("--None--"));
}

void TestPointEdit::createNeedsBoneOrSkeleton()
{
    // Clears the bone that init() selected, so that the lamp, which is neither bone nor skeleton,
    // is the whole selection.
    m_scene->selectAllNodes(false);
    auto *prop = new HxNode(QStringLiteral("lamp"), QStringLiteral("Lamp"));
    m_scene->addNode(prop);
    m_scene->selectNode(prop, true);
    m_responder->chooseMenuEntry({QStringLiteral("Create Node Point...")});
    rightClick(emptyAt);
    // The menu was answered and no dialog followed, so the request ended without asking for
    // anything. The single node point is the one from init().
    QCOMPARE(m_responder->answered(), 1);
    QCOMPARE(m_tpl->nodePoints.size(), 1);

    // A template point is labelled after the selected node.
    QString shownLabel;
    m_responder->chooseMenuEntry({QStringLiteral("Create Template Point...")});
    m_responder->rejectDialog([&](QDialog *dialog) {
        shownLabel = child<QLineEdit>(dialog, "KorrinPointPointLabelLEdit")->text();
    });
    rightClick(emptyAt);
    // The text comes from the node's label, Lamp, and not from its name, lamp.
    QCOMPARE(shownLabel, QStringLiteral("Lamp Controls"));
}

void TestPointEdit::editAndDeleteThroughMenu()
{
    NodePntData *point = m_tpl->nodePoints.at(0).get();
    // The entry contains the point's current label, so the text to choose changes when the point
    // is renamed; the deletion below has to ask for "Neck".
    m_responder->chooseMenuEntry({QStringLiteral("Edit Point : \"N\"")});
    m_responder->rejectDialog([](QDialog *dialog) {
        child<QLineEdit>(dialog, "KorrinPointPointLabelLEdit")->setText(QStringLiteral("Changed"));
    });
    rightClick(nodeAt);
    QCOMPARE(point->label, QStringLiteral("N"));

    QPoint shownPos;
    m_responder->chooseMenuEntry({QStringLiteral("Edit Point : \"N\"")});
    m_responder->acceptDialog([&](QDialog *dialog) {
        shownPos = QPoint(child<QSpinBox>(dialog, "KorrinPointPointLXPosSBox")->value(),
                          child<QSpinBox>(dialog, "KorrinPointPointLYPosSBox")->value());
        child<QLineEdit>(dialog, "KorrinPointPointLabelLEdit")->setText(QStringLiteral("Neck"));
        child<QSpinBox>(dialog, "KorrinPointPointLXPosSBox")->setValue(60);
    });
    rightClick(nodeAt);
    QCOMPARE(shownPos, nodeAt);
    QCOMPARE(point->label, QStringLiteral("Neck"));
    // The dialog changed x from 50 to 60 and left y alone. The next right-click must therefore aim
    // at (60, 50).
    QCOMPARE(point->position, QPoint(60, 50));
    QCOMPARE(m_widget->getSelectedDataPnt(), static_cast<BasePntData *>(point));

    m_responder->chooseMenuEntry({QStringLiteral("Delete Point : \"Neck\"")});
    rightClick(QPoint(60, 50));
    QVERIFY(m_tpl->nodePoints.isEmpty());
    // Two answers for each of the two edits and one for the deletion, 2 + 2 + 1, which also shows
    // that deleting opens no dialog.
    QCOMPARE(m_responder->answered(), 5);
}

// Deleting the current point leaves no point current: the posing page is
// told, and a drag on the spot moves nothing. Deleting another point leaves
// the current one.
void TestPointEdit::deletingCurrentPointClearsIt_data()
{
    QTest::addColumn<bool>("deleteCurrent");
    QTest::newRow("current point deleted") << true;
    QTest::newRow("another point deleted") << false;
}

void TestPointEdit::deletingCurrentPointClearsIt()
{
    QFETCH(bool, deleteCurrent);
    const QPoint otherAt(150, 150);
    auto other = SelectorTest::propertyPoint(otherAt, QStringLiteral("Bend"));
    other->label = QStringLiteral("P");
    m_tpl->addPropertyPoint(other.get());
    BasePntData *node = m_tpl->nodePoints.at(0).get();
    // Made current before the spies are set up, so the signals of this step are not counted.
    m_widget->selectDataPnt(node);
    QCOMPARE(m_widget->getSelectedDataPnt(), node);

    QSignalSpy nodeSelection(m_widget, &HxKorrinSelectorWidget::nodeSelectionChanged);
    QSignalSpy dragStarted(m_widget, &HxKorrinSelectorWidget::mouseDragStarted);
    if (deleteCurrent) {
        m_responder->chooseMenuEntry({QStringLiteral("Delete Point : \"N\"")});
        rightClick(nodeAt);
        QCOMPARE(m_responder->answered(), 1);
    } else {
        // Through the slot: a right-click would make the point current first.
        QVERIFY(QMetaObject::invokeMethod(m_widget, "deleteDataPnt",
                                          Q_ARG(BasePntData *, static_cast<BasePntData *>(other.get()))));
    }
    // Exactly one of the two points is gone, whichever row runs: N in the first, P in the second.
    QCOMPARE(m_tpl->nodePoints.isEmpty(), deleteCurrent);
    QCOMPARE(m_tpl->propertyPoints.isEmpty(), !deleteCurrent);

    if (!deleteCurrent) {
        QCOMPARE(m_widget->getSelectedDataPnt(), node);
        QVERIFY(nodeSelection.isEmpty());
        return;
    }
    QVERIFY(!m_widget->getSelectedDataPnt());
    QVERIFY(!nodeSelection.isEmpty());
    // The last signal carries a null node, which is how listeners learn that nothing is selected
    // any longer. Earlier signals may carry something else, so just the final one is compared.
    QCOMPARE(nodeSelection.last().at(0).value<HxNode *>(), static_cast<HxNode *>(nullptr));
    // The scene's selection is what it was.
    QCOMPARE(m_scene->getPrimarySelection(), m_figure->findBoneByLabel(QStringLiteral("Head")));

    // Repeats at the freed spot the gesture that would drag a current point 30 pixels to the
    // right.
    SelectorTest::press(m_widget, Qt::LeftButton, nodeAt);
    SelectorTest::move(m_widget, nodeAt + QPoint(30, 0), Qt::LeftButton);
    SelectorTest::release(m_widget, Qt::LeftButton, nodeAt + QPoint(30, 0));
    QVERIFY(dragStarted.isEmpty());
}

// A template without a known size (an older file) and without a picture is
// measured in the picture area's default size: the position boxes take the
// clicked spot instead of collapsing to 0..0.
void TestPointEdit::positionRangeWithoutSize()
{
    const QString file = m_files->path(QStringLiteral("Old.qpf"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Written by hand because writeTemplate() takes a size, and the point of this file is to
        // have none.
        out.write("<template_file><version>2</version></template_file>");
    }
    RefPtr<TemplateData> old(new TemplateData);
    old->label = QStringLiteral("Old");
    old->file = file;
    m_widget->showTemplate(old.get());
    QCOMPARE(m_widget->getTemplate(), old.get());
    // -1 is the mark for an unknown size, so it must not reach the position boxes as their upper
    // limit.
    QCOMPARE(old->width, -1);
    QCOMPARE(m_widget->pictureScale(), QPointF(1, 1));

    // Inside the 200 x 300 area, so the boxes show it unchanged; with a range of 0..0 both values
    // would have become 0.
    const QPoint at(150, 250);
    QPoint maxima;
    QPoint shown;
    m_responder->chooseMenuEntry({QStringLiteral("Create Property Point...")});
    m_responder->acceptDialog([&](QDialog *dialog) {
        auto *x = child<QSpinBox>(dialog, "KorrinPointPointLXPosSBox");
        auto *y = child<QSpinBox>(dialog, "KorrinPointPointLYPosSBox");
        maxima = QPoint(x->maximum(), y->maximum());
        shown = QPoint(x->value(), y->value());
    });
    rightClick(at);
    QCOMPARE(m_responder->answered(), 2);
    QCOMPARE(maxima, QPoint(200, 300));
    QCOMPARE(shown, at);
    QCOMPARE(old->propertyPoints.size(), 1);
    QCOMPARE(old->propertyPoints.at(0)->position, at);
}

// On a picture shrunk to fit and centred, a click is turned into template
// pixels through the fit's offset and scale; the new point is drawn where
// the click was.
void TestPointEdit::placementOnAFittedPicture_data()
{
    QTest::addColumn<QSize>("widgetSize");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<bool>("throughMenu"); // else the slot is called as a script would
    // The 400 x 600 picture shown at half size.
    QTest::newRow("centred across") << QSize(240, 300) << QPoint(20, 0) << QPoint(120, 60) << QPoint(200, 120)
                                    << true;
    // Here the spare room is vertical, (320 - 300) / 2 = 10 above the picture, and the same click
    // becomes (120 / 0.5, (60 - 10) / 0.5) = (240, 100).
    QTest::newRow("centred down") << QSize(200, 320) << QPoint(0, 10) << QPoint(120, 60) << QPoint(240, 100)
                                  << true;
    QTest::newRow("slot, centred across") << QSize(240, 300) << QPoint(20, 0) << QPoint(120, 60)
                                          << QPoint(200, 120) << false;
}

void TestPointEdit::placementOnAFittedPicture()
{
    QFETCH(QSize, widgetSize);
    QFETCH(QPoint, offset);
    QFETCH(QPoint, click);
    QFETCH(QPoint, position);
    QFETCH(bool, throughMenu);
    m_files->writePicture(QStringLiteral("big.png"), 400, 600);
    RefPtr<TemplateData> big = m_files->writeTemplate(QStringLiteral("Big"), QStringLiteral("big.png"), 400, 600);
    QVERIFY(m_widget->showTemplate(big.get()));
    m_widget->setFigure(m_figure);
    // Resized while hidden: no resize event refits; placing a point must.
    m_window->resize(widgetSize);
    m_widget->resize(widgetSize);

    // The new node point takes its node and label from the scene's selection, so a bone other than
    // Head shows that the current selection is used.
    m_scene->selectNode(m_figure->findBoneByLabel(QStringLiteral("lHand")), true);
    QPoint shown;
    QPoint maxima;
    QString label;
    if (throughMenu)
        m_responder->chooseMenuEntry({QStringLiteral("Create Node Point...")});
    m_responder->acceptDialog([&](QDialog *dialog) {
        auto *x = child<QSpinBox>(dialog, "KorrinPointPointLXPosSBox");
        auto *y = child<QSpinBox>(dialog, "KorrinPointPointLYPosSBox");
        shown = QPoint(x->value(), y->value());
        maxima = QPoint(x->maximum(), y->maximum());
        label = child<QLineEdit>(dialog, "KorrinPointPointLabelLEdit")->text();
    });
    if (throughMenu) {
        rightClick(click);
    } else {
        // The slot takes widget pixels just as a right-click does, and converts them itself; the
        // expected position is therefore the same as in the menu row.
        QVERIFY(QMetaObject::invokeMethod(m_widget, "createDataPnt", Q_ARG(QPoint, click),
                                          Q_ARG(BasePntData::PointType, BasePntData::NodePnt)));
    }
    QCOMPARE(m_responder->answered(), throughMenu ? 2 : 1);
    QCOMPARE(m_widget->pictureScale(), QPointF(0.5, 0.5));
    QCOMPARE(m_widget->pictureOffset(), offset);
    QCOMPARE(shown, position);
    // The limits are the template's own size and not the 200 x 300 it covers on screen.
    QCOMPARE(maxima, QPoint(400, 600));
    QCOMPARE(label, QStringLiteral("lHand"));
    QCOMPARE(big->nodePoints.size(), 1);
    NodePntData *created = big->nodePoints.at(0).get();
    QCOMPARE(created->position, position);
    QCOMPARE(m_widget->getSelectedDataPnt(), static_cast<BasePntData *>(created));
    // Searches by widget pixels, so finding the point at the click proves that the conversion back
    // to the screen matches the one used to place it.
    QCOMPARE(m_widget->findDataPntAt(click), static_cast<BasePntData *>(created));
}

// While the menu is open the widget may be given another template or be
// deleted; the items chosen then belong to what is gone and do nothing: no
// dialog opens and the first template keeps its points.
void TestPointEdit::menuOutlivedByItsTarget_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("deleteWidget");
    const QString edit = QStringLiteral("Edit Point : \"N\"");
    const QString remove = QStringLiteral("Delete Point : \"N\"");
    const QString create = QStringLiteral("Create Node Point...");
    QTest::newRow("other template, edit") << edit << nodeAt << false;
    QTest::newRow("other template, delete") << remove << nodeAt << false;
    QTest::newRow("other template, create") << create << emptyAt << false;
    QTest::newRow("widget deleted, edit") << edit << nodeAt << true;
    QTest::newRow("widget deleted, delete") << remove << nodeAt << true;
    QTest::newRow("widget deleted, create") << create << emptyAt << true;
}

void TestPointEdit::menuOutlivedByItsTarget()
{
    QFETCH(QString, entry);
    QFETCH(QPoint, at);
    QFETCH(bool, deleteWidget);
    // Has the size of the first template but no points, so anything that lands in it by mistake
    // shows in its node list.
    RefPtr<TemplateData> other = m_files->writeTemplate(QStringLiteral("U"), QStringLiteral("pic.png"), 200, 300);
    // Runs while the menu is open. The target is taken away first and the entry activated
    // afterwards, so the chosen action finds its target already changed.
    m_responder->answerNext([&](QWidget *menu) {
        if (deleteWidget) {
            delete m_window;
            m_window = nullptr;
            m_widget = nullptr;
        } else {
            QVERIFY(m_widget->showTemplate(other.get()));
        }
        m_responder->activateMenuPath(menu, {entry});
    });
    rightClick(at);
    // The menu is the one thing that was answered, and with the next line nothing is left waiting.
    // A dialog opened by the stale entry would need an answer that was not queued.
    QCOMPARE(m_responder->answered(), 1);
    QCOMPARE(m_responder->pending(), 0);
    checkResponder();
    QCOMPARE(m_tpl->nodePoints.size(), 1);
    QCOMPARE(m_tpl->nodePoints.at(0)->label, QStringLiteral("N"));
    QVERIFY(other->nodePoints.isEmpty());
}

// While a point's dialog is open the widget may be given another template or
// be deleted. What the user accepts still goes into the point and its own
// template, which stays alive for it; the point is made current only on
// the widget that still shows that template.
void TestPointEdit::dialogOutlivedByItsTarget_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("deleteWidget");
    QTest::addColumn<bool>("dropTemplate");
    QTest::addColumn<bool>("throughMenu"); // else the slot is called as a script would
    const QString edit = QStringLiteral("Edit Point : \"N\"");
    const QString create = QStringLiteral("Create Node Point...");
    QTest::newRow("other template, edit") << edit << nodeAt << false << false << true;
    QTest::newRow("other template, create") << create << emptyAt << false << false << true;
    QTest::newRow("other template, create, first one let go") << create << emptyAt << false << true << true;
    QTest::newRow("slot, other template, create, first one let go") << create << emptyAt << false << true << false;
    QTest::newRow("widget deleted, edit") << edit << nodeAt << true << false << true;
    QTest::newRow("widget deleted, create") << create << emptyAt << true << false << true;
    QTest::newRow("slot, widget deleted, create") << create << emptyAt << true << false << false;
}

void TestPointEdit::dialogOutlivedByItsTarget()
{
    QFETCH(QString, entry);
    QFETCH(QPoint, at);
    QFETCH(bool, deleteWidget);
    QFETCH(bool, dropTemplate);
    QFETCH(bool, throughMenu);
    RefPtr<TemplateData> other = m_files->writeTemplate(QStringLiteral("U"), QStringLiteral("pic.png"), 200, 300);
    // With dropTemplate this stays empty and no second reference exists. Once the widget shows the
    // other template and m_tpl is reset, the code running the dialog is left to keep the first
    // template alive.
    RefPtr<TemplateData> first = dropTemplate ? RefPtr<TemplateData>() : m_tpl;
    std::unique_ptr<QSignalSpy> selections;
    // In the slot rows no menu opens, so an answer queued for one would remain and be offered to
    // the dialog instead.
    if (throughMenu)
        m_responder->chooseMenuEntry({entry});
    m_responder->acceptDialog([&](QDialog *dialog) {
        if (deleteWidget) {
            delete m_window;
            m_window = nullptr;
            m_widget = nullptr;
        } else {
            QVERIFY(m_widget->showTemplate(other.get()));
            // Created after the switch so that signals sent by showTemplate() itself are not
            // counted, but those sent after the dialog is accepted are.
            selections = std::make_unique<QSignalSpy>(m_widget, &HxKorrinSelectorWidget::nodeSelectionChanged);
        }
        m_tpl.reset();
        // The dialog is still used after the window has been deleted, so it must not be a child of
        // the widget or the window, which would take it along.
        child<QLineEdit>(dialog, "KorrinPointPointLabelLEdit")->setText(QStringLiteral("Accepted"));
    });
    if (throughMenu) {
        rightClick(at);
    } else {
        QVERIFY(QMetaObject::invokeMethod(m_widget, "createDataPnt", Q_ARG(QPoint, at),
                                          Q_ARG(BasePntData::PointType, BasePntData::NodePnt)));
    }
    QCOMPARE(m_responder->answered(), throughMenu ? 2 : 1);
    checkResponder();
    if (m_widget) {
        // Nothing of the first template is made current on this one.
        QCOMPARE(m_widget->getTemplate(), other.get());
        // An unset spy would mean that the dialog's answer did not run as far as the switch, so
        // its emptiness would prove nothing.
        QVERIFY(selections);
        QVERIFY(selections->isEmpty());
    }
    QVERIFY(other->nodePoints.isEmpty());
    // When the first template was let go there is nothing left to inspect. Those rows check that
    // accepting completes and leaves the other template and the widget's selection alone.
    if (!first)
        return;
    // Creating adds to N and gives two points, editing leaves N as the single one. The last entry
    // is the accepted point in both cases, so one label check covers them.
    const int expected = entry.startsWith(QLatin1String("Create")) ? 2 : 1;
    QCOMPARE(first->nodePoints.size(), expected);
    QCOMPARE(first->nodePoints.last()->label, QStringLiteral("Accepted"));
}

QTEST_MAIN(TestPointEdit)
#include "tst_pointedit.moc"
