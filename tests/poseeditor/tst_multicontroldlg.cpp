// The multi-control dialog and the control edit of node-group points that
// runs it.

#include "../pane/panefixture.h"

#include "poseeditor/hxkorrinmulticontroldlg.h"
#include "modalresponder.h"
#include "poseeditor/poseeditortexts.h"
#include "templates/nodegrouppntdata.h"
#include "templates/pointediting.h"
#include "templates/refptr.h"
#include "templates/templatekeys.h"
#include "testsupport.h"

#include <hxcomboedit.h>
#include <hxintslider.h>
#include <hxnodeselectiondropdown.h>
#include <hxpropertyselectiondropdown.h>
#include <hxstyle.h>

#include <QtCore/QRegularExpression>
#include <QtTest/QtTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeWidget>

namespace {

// Searches the whole tree below parent and returns null unless both name and type match. Callers
// use the result unchecked, so the dialog's object names and widget classes are part of what these
// tests rely on.
template<typename T>
T *child(QObject *parent, const char *name)
{
    return parent->findChild<T *>(QString::fromLatin1(name));
}

// Picks a key as a user would. The QVERIFY leaves only this helper on failure, so the calling test
// still runs on.
void chooseKey(QDialog *dialog, const QString &key)
{
    QComboBox *combo = child<HxComboEdit>(dialog, "KorrinMultiControlSelectedItemLabelLEdit")->comboBox();
    const int index = combo->findText(key);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    // QComboBox emits activated() only for a user's choice and not for setCurrentIndex(), so it is
    // emitted here by hand.
    emit combo->activated(index);
}

QTreeWidget *tree(QDialog *dialog)
{
    return child<QTreeWidget>(dialog, "KorrinMultiControlControlMembersTView");
}

// Selects a row as a click does: the view announces the selection before
// it moves the current item.
void selectRow(QDialog *dialog, int row)
{
    // While selectionChanged() is being handled, the tree's currentItem() is still the row being
    // left. A handler that writes to the current item at that moment changes the wrong row, which
    // is what leftRowStaysAsItWas() looks for.
    QTreeWidget *t = tree(dialog);
    t->selectionModel()->setCurrentIndex(t->model()->index(row, 0),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The four columns are node name, property key, direction and size, in that order.
QStringList rowTexts(QDialog *dialog, int row)
{
    QStringList texts;
    for (int c = 0; c < 4; ++c)
        texts << tree(dialog)->topLevelItem(row)->text(c);
    return texts;
}

bool acceptEnabled(QDialog *dialog)
{
    // Lets a callback that receives a plain QDialog ask for the accept button; the cast holds only
    // for dialogs derived from HxBasicDialog.
    return static_cast<HxBasicDialog *>(dialog)->isAcceptButtonEnabled();
}

} // namespace

// Tests the dialog in two ways: built directly around a point and questioned without being run, or
// opened modally by the point's editControl(), where the responder runs a callback on the open
// dialog and then accepts or rejects it. The second way also shows what is written back to the
// members.
class TestMultiControlDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void rows();
    void selectedItem();
    void leftRowStaysAsItWas_data();
    void leftRowStaysAsItWas();
    void getItemRange();
    void editControl();
    void cancelled();
    void opensReadable_data();
    void opensReadable();

private:
    RefPtr<NodeGroupPntData> makeGroup();

    HxApp *m_app = nullptr;
    HxScene *m_scene = nullptr;
    HxFigure *m_figure = nullptr;
    // Made anew for each test, so the errors that cleanup() reads belong to the test that has just
    // run.
    KorrinTest::ModalResponder *m_responder = nullptr;
};

void TestMultiControlDlg::initTestCase()
{
    KorrinTest::isolateSettings();
    TemplateKeys::ensureCreated();
    m_app = new HxApp;
    m_app->setShowPrompts(false);
    m_app->setStyle(new HxStyle);
}

void TestMultiControlDlg::cleanupTestCase()
{
    delete m_app;
}

void TestMultiControlDlg::init()
{
    m_scene = new HxScene;
    m_figure = PaneTest::makeFigure(QStringLiteral("Atlas_1"), QStringLiteral("Atlas"));
    m_scene->addNode(m_figure);
    m_responder = new KorrinTest::ModalResponder;
}

// The errors are copied out and everything is deleted before the check, because QVERIFY2 returns
// on failure and would skip any delete placed after it.
void TestMultiControlDlg::cleanup()
{
    const QStringList errors = m_responder->errors();
    delete m_responder;
    delete m_scene;
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
}

// Head: xRot negative, size 120; Chest: unset; head (small h): yRot.
RefPtr<NodeGroupPntData> TestMultiControlDlg::makeGroup()
{
    RefPtr<NodeGroupPntData> point(new NodeGroupPntData(QPoint(1, 1)));
    point->label = QStringLiteral("Spine");
    // Index 1 holds the group label of LmbVert, the control that all tests here edit.
    point->controlLabels[1] = QStringLiteral("Bend");
    // The third name differs from the first only in case, which makes two rows compete for one
    // member when names are matched without regard to case.
    const QStringList names{"Head", "Chest", "head"};
    for (const QString &name : names) {
        RefPtr<NodeBaseData> member(new NodeBaseData);
        member->nodeName = name;
        // A name without a matching bone leaves the node null; editControl() binds the third
        // member itself for that reason.
        member->node = m_figure->findBoneByLabel(name);
        point->members.append(member);
    }
    // control() returns a reference, so these lines change the member itself. Chest is left with
    // its defaults: no property, positive, size -1.
    NodeControl &head = point->members.at(0)->control(MouseControl::LmbVert);
    head.propertyName = QStringLiteral("xRot");
    head.positive = false;
    head.size = 120;
    point->members.at(2)->control(MouseControl::LmbVert).propertyName = QStringLiteral("yRot");
    return point;
}

void TestMultiControlDlg::rows()
{
    RefPtr<NodeGroupPntData> point = makeGroup();
    HxKorrinMultiControlDlg dialog(point.get(), MouseControl::LmbVert);
    QCOMPARE(dialog.objectName(), QStringLiteral("KorrinMultiControlDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Korrin Edit Control : LMB Vertical"));
    QCOMPARE(dialog.getItemCount(), 3);
    QCOMPARE(rowTexts(&dialog, 0), (QStringList{"Head", "xRot", "Negative", "120"}));
    // Chest's unset size of -1 is shown as 400, the travel that a group uses when none is set.
    QCOMPARE(rowTexts(&dialog, 1), (QStringList{"Chest", "", "Positive", "400"}));
    // Each row carries the index of its member as user data.
    QCOMPARE(tree(&dialog)->topLevelItem(2)->data(0, Qt::UserRole).toInt(), 2);
    // Accept waits for a group label.
    QVERIFY(!dialog.isAcceptButtonEnabled());
    // The dialog does not take the label from the point, although the point has one; it has to be
    // passed in.
    dialog.setGroupLabel(QStringLiteral("Bend"));
    QVERIFY(dialog.isAcceptButtonEnabled());

    QString nodeLabel, key;
    bool positive = true;
    int size = 0;
    // getItem() reports what the row shows, so the size comes back as 400 and not as the stored
    // -1.
    QVERIFY(dialog.getItem(1, nodeLabel, key, positive, size));
    QCOMPARE(nodeLabel, QStringLiteral("Chest"));
    QVERIFY(key.isEmpty());
    QVERIFY(positive);
    QCOMPARE(size, 400);
}

// The "Selected Item" group follows the selected row and edits it in place;
// moving to another row leaves the one before as it was.
void TestMultiControlDlg::selectedItem()
{
    RefPtr<NodeGroupPntData> point = makeGroup();
    HxKorrinMultiControlDlg dialog(point.get(), MouseControl::LmbVert);
    // Offers the figure's nodes for choice. Without them the node box would have nothing to show
    // for the selected row.
    dialog.setNodes(getFigureNodes(m_figure));
    auto *group = child<QGroupBox>(&dialog, "KorrinMultiControlSelectedItemGB");
    auto *nodes = child<HxNodeSelectionDropDown>(&dialog, "KorrinMultiControlSelectedItemNodeCmb");
    auto *properties = child<HxPropertySelectionDropDown>(&dialog, "KorrinMultiControlSelectedItemPropertyCmb");
    auto *slider = child<HxIntSlider>(&dialog, "KorrinMultiControlSelectedItemSizeSldr");
    auto *direction = child<QComboBox>(&dialog, "KorrinMultiControlSelectedItemDirectionCmb");
    // Nothing is selected when the dialog is new, so there is no row that the group could edit.
    QVERIFY(!group->isEnabled());
    QVERIFY(!nodes->isEnabled());

    selectRow(&dialog, 0);
    QVERIFY(group->isEnabled());
    QCOMPARE(nodes->getSelectedNode(), static_cast<HxNode *>(m_figure->findBoneByLabel("Head")));
    QCOMPARE(properties->getSelectedProperty(),
             static_cast<HxProperty *>(point->members.at(0)->findProperty(QStringLiteral("xRot"))));
    QCOMPARE(slider->getValue(), 120);
    // Each direction entry carries a bool as its data, true for positive; index 0, chosen below,
    // is the positive one.
    QCOMPARE(direction->currentData().toBool(), false);

    chooseKey(&dialog, QStringLiteral("zRot"));
    slider->setValue(90);
    direction->setCurrentIndex(0);
    // Each edit shows in the row at once, without accepting the dialog.
    QCOMPARE(rowTexts(&dialog, 0), (QStringList{"Head", "zRot", "Positive", "90"}));

    selectRow(&dialog, 1);
    QCOMPARE(rowTexts(&dialog, 0), (QStringList{"Head", "zRot", "Positive", "90"}));
    QCOMPARE(rowTexts(&dialog, 1), (QStringList{"Chest", "", "Positive", "400"}));
    QCOMPARE(slider->getValue(), 400);

    chooseKey(&dialog, QStringLiteral("yRot"));
    QCOMPARE(rowTexts(&dialog, 1).at(1), QStringLiteral("yRot"));
    // The no-property entry empties the row's key.
    chooseKey(&dialog, QCoreApplication::translate("HxKorrinMultiControlDlg", poseEditorTexts[NoPropertyText]));
    QCOMPARE(rowTexts(&dialog, 1).at(1), QString());
    QVERIFY(!properties->getSelectedProperty());

    // With no row selected the group is disabled again and its widgets return to their empty
    // state.
    tree(&dialog)->clearSelection();
    QVERIFY(!group->isEnabled());
    QVERIFY(!nodes->getSelectedNode());
    QCOMPARE(slider->getValue(), 400);
}

// Leaving a row loads other values into the "Selected Item" group (the next
// row's, or the reset ones when the selection is emptied); none of them may
// land in the row left, whose values differ from both. What the point gets
// on accepting is that row as it was.
void TestMultiControlDlg::leftRowStaysAsItWas_data()
{
    QTest::addColumn<bool>("edited"); // the row was changed before it was left
    QTest::addColumn<int>("next"); // the row selected next, -1 for none
    // The four rows combine a row as loaded or as edited with the two ways of leaving it.
    QTest::newRow("loaded row, selection emptied") << false << -1;
    QTest::newRow("loaded row, another selected") << false << 1;
    QTest::newRow("edited row, selection emptied") << true << -1;
    QTest::newRow("edited row, another selected") << true << 1;
}

void TestMultiControlDlg::leftRowStaysAsItWas()
{
    QFETCH(bool, edited);
    QFETCH(int, next);
    RefPtr<NodeGroupPntData> point = makeGroup();
    // Without the second "head", whose row would reach the first member too.
    point->members.removeLast();
    const QStringList chest{"Chest", "", "Positive", "400"};
    // The direction stays negative in both cases, so it differs from the positive one that Chest
    // and the reset group show.
    const QStringList head = edited ? QStringList{"Head", "zRot", "Negative", "90"}
                                    : QStringList{"Head", "xRot", "Negative", "120"};
    // Only registers the callback; it runs inside the modal dialog that editControl() opens below.
    // The captures by reference hold because that call returns before the locals go out of scope.
    m_responder->acceptDialog([&](QDialog *dialog) {
        // The accept button needs a group label, so one is set before the row is touched.
        child<QLineEdit>(dialog, "KorrinMultiControlGroupLabelLEdit")->setText(QStringLiteral("Bend"));
        selectRow(dialog, 0);
        if (edited) {
            chooseKey(dialog, QStringLiteral("zRot"));
            child<HxIntSlider>(dialog, "KorrinMultiControlSelectedItemSizeSldr")->setValue(90);
        }
        // Confirms the starting point, so that a difference found further down can only come from
        // leaving the row.
        QCOMPARE(rowTexts(dialog, 0), head);
        if (next < 0)
            tree(dialog)->clearSelection();
        else
            selectRow(dialog, next);
        // Decides something only when the selection was emptied; with another row selected it
        // passes whatever the state of the group.
        QVERIFY(!child<QGroupBox>(dialog, "KorrinMultiControlSelectedItemGB")->isEnabled() || next >= 0);
        QCOMPARE(rowTexts(dialog, 0), head);
        QCOMPARE(rowTexts(dialog, 1), chest);
    });
    QVERIFY(point->editControl(MouseControl::LmbVert, m_figure));
    // The checks in the callback count for something only if the dialog really opened, and it has
    // to have done so once.
    QCOMPARE(m_responder->answered(), 1);
    const NodeControl &c = point->members.at(0)->control(MouseControl::LmbVert);
    QCOMPARE(c.propertyName, head.at(1));
    QVERIFY(!c.positive);
    QCOMPARE(c.size, head.at(3).toInt());
    // Chest's size is left out here, since accepting stores the shown 400 in place of the unset
    // -1.
    const NodeControl &untouched = point->members.at(1)->control(MouseControl::LmbVert);
    QVERIFY(untouched.propertyName.isEmpty());
    QVERIFY(untouched.positive);
}

void TestMultiControlDlg::getItemRange()
{
    RefPtr<NodeGroupPntData> point = makeGroup();
    HxKorrinMultiControlDlg dialog(point.get(), MouseControl::LmbVert);
    // The valid rows are 0 to 2, so these are the nearest indexes outside on either side.
    for (int index : {-1, 3}) {
        QString nodeLabel = QStringLiteral("untouched");
        QString key;
        bool positive = false;
        int size = 7;
        // Has to be announced anew for each index, as it covers one message; the test fails if the
        // warning does not come.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("Index out of range in HxKorrinMultiControlDlg::getItem")));
        QVERIFY(!dialog.getItem(index, nodeLabel, key, positive, size));
        // On failure the output arguments keep what the caller put into them.
        QCOMPARE(nodeLabel, QStringLiteral("untouched"));
        QCOMPARE(size, 7);
    }
}

// Rows reach the first member of their name, ignoring case; the shown 400
// of an unset size is kept; a negative size is stored as its magnitude.
void TestMultiControlDlg::editControl()
{
    RefPtr<NodeGroupPntData> point = makeGroup();
    // The second "head" is bound too, so that its row resolves keys.
    point->members.at(2)->node = m_figure->findBoneByLabel(QStringLiteral("Head"));
    int listed = 0;
    m_responder->acceptDialog([&](QDialog *dialog) {
        listed = child<HxNodeSelectionDropDown>(dialog, "KorrinMultiControlSelectedItemNodeCmb")->getNodes().size();
        // Enabled from the start, because editControl() hands the point's label "Bend" to the
        // dialog.
        QVERIFY(acceptEnabled(dialog));
        selectRow(dialog, 2);
        chooseKey(dialog, QStringLiteral("zRot"));
        // The slider takes negative values; only the stored size drops the sign, so 250 is
        // expected below.
        child<HxIntSlider>(dialog, "KorrinMultiControlSelectedItemSizeSldr")->setValue(-250);
        child<QLineEdit>(dialog, "KorrinMultiControlGroupLabelLEdit")->setText(QStringLiteral("Twist"));
    });
    QVERIFY(point->editControl(MouseControl::LmbVert, m_figure));
    // The node box is filled from the figure that is passed to editControl().
    QCOMPARE(listed, 6);
    QCOMPARE(point->controlLabels[1], QStringLiteral("Twist"));
    // Row 2 ("head") lands on the first member named so: Head.
    const NodeControl &head = point->members.at(0)->control(MouseControl::LmbVert);
    // Rows 0 and 2 both end up in this member. Row 2 is written later, so its zRot and 250 replace
    // the xRot and 120 of row 0, while the third member keeps its yRot.
    QCOMPARE(head.propertyName, QStringLiteral("zRot"));
    QCOMPARE(head.size, 250);
    QCOMPARE(point->members.at(2)->control(MouseControl::LmbVert).propertyName, QStringLiteral("yRot"));
    const NodeControl &chest = point->members.at(1)->control(MouseControl::LmbVert);
    // The row was never touched, yet its size changes from -1 to 400 because accepting stores what
    // each row shows.
    QCOMPARE(chest.size, 400);
    QVERIFY(chest.propertyName.isEmpty());
}

// The edits stay in the dialog until it is accepted, so rejecting it leaves label, key and size as
// they were.
void TestMultiControlDlg::cancelled()
{
    RefPtr<NodeGroupPntData> point = makeGroup();
    m_responder->rejectDialog([](QDialog *dialog) {
        selectRow(dialog, 1);
        chooseKey(dialog, QStringLiteral("xRot"));
        child<QLineEdit>(dialog, "KorrinMultiControlGroupLabelLEdit")->setText(QStringLiteral("Other"));
    });
    QVERIFY(!point->editControl(MouseControl::LmbVert, m_figure));
    QCOMPARE(point->controlLabels[1], QStringLiteral("Bend"));
    QVERIFY(point->members.at(1)->control(MouseControl::LmbVert).propertyName.isEmpty());
    // Still -1: the 400 shown in the row is not written back either.
    QCOMPARE(point->members.at(1)->control(MouseControl::LmbVert).size, -1);
}

void TestMultiControlDlg::opensReadable_data()
{
    QTest::addColumn<int>("members");
    QTest::addColumn<int>("shown"); // rows wholly in view without scrolling
    QTest::newRow("one member") << 1 << 1;
    QTest::newRow("three members") << 3 << 3;
    QTest::newRow("eight members") << 8 << 8;
    // Of 30 rows only eight have to fit; the rest must be reachable by scrolling.
    QTest::newRow("many members") << 30 << 8;
}

// The dialog as exec() opens it shows its member rows, up to eight before
// the list scrolls, and every header and cell text whole, the widest ones
// included.
void TestMultiControlDlg::opensReadable()
{
    QFETCH(int, members);
    QFETCH(int, shown);
    RefPtr<NodeGroupPntData> point(new NodeGroupPntData(QPoint(1, 1)));
    point->label = QStringLiteral("Spine");
    point->controlLabels[1] = QStringLiteral("Bend");
    const QStringList bones{"Head", "Chest", "lHand", "rHand", "Hip"};
    // Row 0 gets the long name. Odd rows get the long key and a five-digit size, and every third
    // row from row 0 on is negative, so each column holds texts of different widths.
    for (int i = 0; i < members; ++i) {
        RefPtr<NodeBaseData> member(new NodeBaseData);
        member->nodeName = i == 0 ? QStringLiteral("A member with a rather long node name") : bones.at(i % 5);
        member->node = m_figure->findBoneByLabel(member->nodeName);
        NodeControl &c = member->control(MouseControl::LmbVert);
        c.propertyName = i % 2 ? QStringLiteral("secondScale") : QStringLiteral("xRot");
        c.positive = i % 3 != 0;
        c.size = i % 2 ? 12345 : -1;
        point->members.append(member);
    }
    // What the open dialog shows, gathered there and judged after it closed.
    QStringList faults;
    // Without this flag a dialog that never opened would pass, since the list of faults would stay
    // empty.
    bool opened = false;
    m_responder->rejectDialog([&](QDialog *dialog) {
        opened = true;
        QTreeWidget *t = tree(dialog);
        const QRect view = t->viewport()->rect();
        // Bounded by the real row count as well, because topLevelItem() returns null past the end.
        for (int row = 0; row < qMin(shown, t->topLevelItemCount()); ++row) {
            // The rectangle is in viewport coordinates, so it compares directly with the
            // viewport's own rect.
            const QRect r = t->visualItemRect(t->topLevelItem(row));
            // QRect::bottom() is the last pixel line inside, so a row that ends exactly on the
            // view's last line still counts as shown.
            if (r.top() < view.top() || r.bottom() > view.bottom())
                faults << QStringLiteral("row %1 at %2..%3 in a view %4 high").arg(row).arg(r.top()).arg(r.bottom())
                              .arg(view.height());
        }
        if (members > shown && t->verticalScrollBar()->maximum() <= 0)
            faults << QStringLiteral("%1 rows and no scrolling").arg(members);
        // Every column lies in view, none behind a horizontal scroll.
        QHeaderView *header = t->header();
        // length() is the sum of all column widths.
        if (header->length() > view.width())
            faults << QStringLiteral("columns %1 wide in a view %2 wide").arg(header->length()).arg(view.width());

        const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const QFontMetrics headerMetrics(header->font());
        for (int c = 0; c < t->columnCount(); ++c) {
            const QString text = t->headerItem()->text(c);
            // A header text has the style's margin on both sides, so the column must be at least
            // the text plus two margins wide.
            if (headerMetrics.horizontalAdvance(text) + 2 * headerMargin > header->sectionSize(c))
                faults << QStringLiteral("header \"%1\" in %2 pixels").arg(text).arg(header->sectionSize(c));
        }
        // The item views' own text margin on either side of a cell's text.
        const int textMargin = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
        const QFontMetrics cellMetrics(t->font());
        // Goes over all rows, those scrolled out of view included, since they share the same
        // column widths.
        for (int row = 0; row < t->topLevelItemCount(); ++row) {
            for (int c = 0; c < t->columnCount(); ++c) {
                const QString text = t->topLevelItem(row)->text(c);
                // A text wider than its column less the margins would be drawn shortened.
                if (cellMetrics.horizontalAdvance(text) + 2 * textMargin > t->columnWidth(c))
                    faults << QStringLiteral("\"%1\" in %2 pixels").arg(text).arg(t->columnWidth(c));
            }
        }
    });
    QVERIFY(!point->editControl(MouseControl::LmbVert, m_figure));
    QVERIFY(opened);
    // Reports all faults together, one to a line, instead of stopping at the first.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// Supplies main(); the moc output that follows is needed because the test class is declared in
// this .cpp file.
QTEST_MAIN(TestMultiControlDlg)
#include "tst_multicontroldlg.moc"
