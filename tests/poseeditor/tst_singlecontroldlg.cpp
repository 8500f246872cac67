// The single-control dialog and the control edits of node and property
// points that run it.

#include "../pane/panefixture.h"

#include "poseeditor/hxkorrinsinglecontroldlg.h"
#include "modalresponder.h"
#include "templates/nodepntdata.h"
#include "templates/pointediting.h"
#include "templates/propertypntdata.h"
#include "templates/refptr.h"
#include "templates/templatekeys.h"
#include "testsupport.h"

#include <hxcomboedit.h>
#include <hxintslider.h>
#include <hxnodeselectiondropdown.h>
#include <hxpropertyhelper.h>
#include <hxpropertyselectiondropdown.h>
#include <hxstyle.h>

#include <QtTest/QtTest>
#include <QtWidgets/QComboBox>

namespace {

// Finds a descendant by type and object name. The result is null when either differs, and callers
// use it directly, so the names in the tests must stay in step with the dialog's.
template<typename T>
T *child(QObject *parent, const char *name)
{
    return parent->findChild<T *>(QString::fromLatin1(name));
}

// Picks an entry of the label combo as the user does.
void chooseKey(QDialog *dialog, const QString &key)
{
    QComboBox *combo = child<HxComboEdit>(dialog, "KorrinSingleControlLabelLEdit")->comboBox();
    const int index = combo->findText(key);
    // A failed check here returns from this helper alone, and the caller carries on in a test
    // already marked as failed.
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    // QComboBox emits activated for user choices but not for setCurrentIndex(), so it is emitted
    // by hand to reach whatever listens for the user.
    emit combo->activated(index);
}

// The unchecked cast requires an HxBasicDialog; pass nothing else.
bool acceptEnabled(QDialog *dialog)
{
    return static_cast<HxBasicDialog *>(dialog)->isAcceptButtonEnabled();
}

} // namespace

// The tests share one path: build a point, arm the responder with what to do in the dialog, then
// call editControl(), which runs the dialog and returns whether it was accepted. Values seen in
// the dialog are copied to locals and compared with the point afterwards.
class TestSingleControlDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void nodeSize_data();
    void nodeSize();
    void nodeKeys();
    void nodeCancelled();
    void propertyControl();
    void propertyNeedsNumericProperty();
    void outOfRangeControl();

private:
    HxApp *m_app = nullptr;
    HxScene *m_scene = nullptr;
    HxFigure *m_figure = nullptr;
    // Belongs to m_figure and is looked up again for each test.
    HxNode *m_head = nullptr;
    // Made anew for each test, so the errors cleanup() reads from it belong to that test.
    KorrinTest::ModalResponder *m_responder = nullptr;
};

void TestSingleControlDlg::initTestCase()
{
    KorrinTest::isolateSettings();
    TemplateKeys::ensureCreated();
    m_app = new HxApp;
    m_app->setShowPrompts(false);
    m_app->setStyle(new HxStyle);
}

void TestSingleControlDlg::cleanupTestCase()
{
    delete m_app;
}

void TestSingleControlDlg::init()
{
    m_scene = new HxScene;
    m_figure = PaneTest::makeFigure(QStringLiteral("Atlas_1"), QStringLiteral("Atlas"));
    m_scene->addNode(m_figure);
    m_head = m_figure->findBoneByLabel(QStringLiteral("Head"));
    m_responder = new KorrinTest::ModalResponder;
}

// The errors are copied out before the responder is deleted, and checked last: a failing QVERIFY2
// returns at once and would skip the deletes.
void TestSingleControlDlg::cleanup()
{
    const QStringList errors = m_responder->errors();
    delete m_responder;
    delete m_scene;
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
}

// Not set shows as 300 and 300 goes back as not set; a negative size is
// stored as its magnitude.
void TestSingleControlDlg::nodeSize_data()
{
    // before is the size in the point, shown is what the slider reads on opening, entered is what
    // the test sets, and stored is the size after accepting.
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("entered");
    QTest::addColumn<int>("stored");
    QTest::newRow("unset, left") << -1 << 300 << 300 << -1;
    QTest::newRow("unset, changed") << -1 << 300 << 250 << 250;
    QTest::newRow("negative") << 100 << 100 << -250 << 250;
    // The exception to storing magnitudes: -1 is the mark for not set and stays -1 instead of
    // becoming 1, while -250 becomes 250.
    QTest::newRow("-1 entered") << 100 << 100 << -1 << -1;
    // Zero is a size of its own and is not turned into not set.
    QTest::newRow("zero") << 100 << 100 << 0 << 0;
}

void TestSingleControlDlg::nodeSize()
{
    QFETCH(int, before);
    QFETCH(int, shown);
    QFETCH(int, entered);
    QFETCH(int, stored);
    RefPtr<NodePntData> point(new NodePntData(QPoint(1, 1)));
    point->node = m_head;
    point->nodeName = QStringLiteral("Head");
    // A reference into the point, so the checks after the edit read what the dialog wrote back.
    NodeControl &c = point->control(MouseControl::RmbVert);
    c.propertyName = QStringLiteral("xRot");
    c.size = before;
    c.positive = false;
    int shownSize = 0;
    // Starts as the opposite of the expected value, so the later check fails if the dialog never
    // ran.
    bool shownPositive = true;
    QString title;
    // Must be armed before editControl(), since the callback runs while that call is waiting in
    // the dialog.
    m_responder->acceptDialog([&](QDialog *dialog) {
        title = dialog->windowTitle();
        auto *slider = child<HxIntSlider>(dialog, "KorrinSingleControlSizeSldr");
        shownSize = slider->getValue();
        shownPositive = child<QComboBox>(dialog, "KorrinSingleControlDirectionCmb")->currentData().toBool();
        slider->setValue(entered);
    });
    QVERIFY(point->editControl(MouseControl::RmbVert, m_figure));
    QCOMPARE(title, QStringLiteral("Korrin Edit Control : RMB Vertical"));
    QCOMPARE(shownSize, shown);
    QVERIFY(!shownPositive);
    QCOMPARE(c.size, stored);
    // Accepting writes the whole control back, so the property and the direction, untouched in the
    // dialog, must come through unchanged.
    QCOMPARE(c.propertyName, QStringLiteral("xRot"));
    QVERIFY(!c.positive);
}

// A node point offers its own node only and the 21 channel keys; a key
// that resolves selects its property, a chosen property names the key.
void TestSingleControlDlg::nodeKeys()
{
    RefPtr<NodePntData> point(new NodePntData(QPoint(1, 1)));
    point->node = m_head;
    point->control(MouseControl::LmbHoriz).propertyName = QStringLiteral("xRot");
    // A failing QCOMPARE in here leaves the callback, not the test function, though the test still
    // counts as failed.
    m_responder->acceptDialog([&](QDialog *dialog) {
        auto *label = child<HxComboEdit>(dialog, "KorrinSingleControlLabelLEdit");
        auto *nodes = child<HxNodeSelectionDropDown>(dialog, "KorrinSingleControlNodeCmb");
        auto *properties = child<HxPropertySelectionDropDown>(dialog, "KorrinSingleControlPropertyCmb");
        QCOMPARE(nodes->getNodes(), HxNodeList{m_head});
        QVERIFY(!nodes->isEnabled());
        QVERIFY(label->isReadOnly());
        QCOMPARE(label->items().size(), 21);
        QCOMPARE(label->getText(), QStringLiteral("xRot"));
        QCOMPARE(properties->getSelectedProperty(), static_cast<HxProperty *>(point->findProperty("xRot")));
        QVERIFY(acceptEnabled(dialog));

        // From key to property: choosing zRot must select the node's zRot property and leave the
        // key as the text.
        chooseKey(dialog, QStringLiteral("zRot"));
        QCOMPARE(properties->getSelectedProperty(), static_cast<HxProperty *>(point->findProperty("zRot")));
        QCOMPARE(label->getText(), QStringLiteral("zRot"));

        // A key the node lacks clears the property and still is the key.
        chooseKey(dialog, QStringLiteral("firstScale"));
        QCOMPARE(label->getText(), QStringLiteral("firstScale"));
        // Whether the node has this property depends on the figure, so the empty selection is
        // required just when the lookup finds nothing.
        if (!point->findProperty(QStringLiteral("firstScale")))
            QVERIFY(!properties->getSelectedProperty());

        // The other direction: selecting a property writes its label into the key field.
        HxProperty *yRot = point->findProperty(QStringLiteral("yRot"));
        properties->setSelectedProperty(yRot);
        QCOMPARE(label->getText(), yRot->getLabel());
        // A node point cannot be accepted without a key. Choosing yRot afterwards enables the
        // button again, so the dialog can be accepted, and yRot is what the point holds in the
        // end.
        label->setText(QString());
        QVERIFY(!acceptEnabled(dialog));
        chooseKey(dialog, QStringLiteral("yRot"));
        QVERIFY(acceptEnabled(dialog));
    });
    QVERIFY(point->editControl(MouseControl::LmbHoriz, m_figure));
    QCOMPARE(point->control(MouseControl::LmbHoriz).propertyName, QStringLiteral("yRot"));
}

void TestSingleControlDlg::nodeCancelled()
{
    RefPtr<NodePntData> point(new NodePntData(QPoint(1, 1)));
    point->node = m_head;
    point->control(MouseControl::LmbVert).propertyName = QStringLiteral("xRot");
    point->control(MouseControl::LmbVert).size = 120;
    // Both the key and the size are changed before cancelling, so the old xRot and 120 show that
    // neither reached the point.
    m_responder->rejectDialog([](QDialog *dialog) {
        chooseKey(dialog, QStringLiteral("zRot"));
        child<HxIntSlider>(dialog, "KorrinSingleControlSizeSldr")->setValue(50);
    });
    QVERIFY(!point->editControl(MouseControl::LmbVert, m_figure));
    QCOMPARE(point->control(MouseControl::LmbVert).propertyName, QStringLiteral("xRot"));
    QCOMPARE(point->control(MouseControl::LmbVert).size, 120);
}

// A property point picks any node of the figure and a numeric property of
// it, under a free label; the skeleton is stored as "Figure".
void TestSingleControlDlg::propertyControl()
{
    RefPtr<PropertyPntData> point(new PropertyPntData(QPoint(1, 1)));
    HxFloatProperty *headX = m_head->getRotControl(0);
    point->control(MouseControl::LmbVert).property = headX;
    // Labels are indexed from 0 and controls numbered from 1, so the label of LmbVert sits at
    // index 1.
    point->controlLabels[1] = QStringLiteral("Nod");
    HxProperty *figureY = m_figure->getRotControl(1);
    HxNode *shownNode = nullptr;
    QString shownLabel;
    int listed = 0;
    m_responder->acceptDialog([&](QDialog *dialog) {
        auto *nodes = child<HxNodeSelectionDropDown>(dialog, "KorrinSingleControlNodeCmb");
        auto *properties = child<HxPropertySelectionDropDown>(dialog, "KorrinSingleControlPropertyCmb");
        auto *label = child<HxComboEdit>(dialog, "KorrinSingleControlLabelLEdit");
        listed = nodes->getNodes().size();
        shownNode = nodes->getSelectedNode();
        shownLabel = label->getText();
        QCOMPARE(properties->getSelectedProperty(), static_cast<HxProperty *>(headX));
        // Moves from the Head to the figure itself, to see the dialog look for the same channel on
        // the new node.
        nodes->setSelectedNode(m_figure);
        // The same channel on the new node stays chosen.
        QCOMPARE(HxPropertyHelper::getInternalName(properties->getSelectedProperty()),
                 HxPropertyHelper::getInternalName(headX));
        properties->setSelectedProperty(figureY);
        // The label is free text, empty included.
        QCOMPARE(label->getText(), QStringLiteral("Nod"));
        label->setText(QString());
        QVERIFY(acceptEnabled(dialog));
        // The magnitude rule holds for property points too: -80 is stored as 80.
        child<HxIntSlider>(dialog, "KorrinSingleControlSizeSldr")->setValue(-80);
    });
    QVERIFY(point->editControl(MouseControl::LmbVert, m_figure));
    // The dialog lists every node of the figure, where a node point lists just its own.
    QCOMPARE(listed, 6);
    QCOMPARE(shownNode, m_head);
    QCOMPARE(shownLabel, QStringLiteral("Nod"));
    const PropertyControl &c = point->control(MouseControl::LmbVert);
    // The figure's own label is Atlas, but the stored name does not depend on it.
    QCOMPARE(c.nodeLabel, QStringLiteral("Figure"));
    QCOMPARE(c.propertyName, HxPropertyHelper::getInternalName(figureY));
    // The control holds the resolved property as well as its name, and both must point to the new
    // choice.
    QCOMPARE(c.property.data(), static_cast<HxProperty *>(figureY));
    QCOMPARE(c.size, 80);
    QVERIFY(point->controlLabels[1].isEmpty());
}

void TestSingleControlDlg::propertyNeedsNumericProperty()
{
    RefPtr<PropertyPntData> point(new PropertyPntData(QPoint(1, 1)));
    // Selected before the dialog opens, because the point has no property from which a node could
    // be taken.
    m_scene->selectNode(m_head, true);
    HxNode *shownNode = nullptr;
    bool enabledAtStart = true;
    m_responder->rejectDialog([&](QDialog *dialog) {
        shownNode = child<HxNodeSelectionDropDown>(dialog, "KorrinSingleControlNodeCmb")->getSelectedNode();
        // Clears whatever property the dialog may have picked for the node, so the button is read
        // with none selected.
        child<HxPropertySelectionDropDown>(dialog, "KorrinSingleControlPropertyCmb")->clearPropertySelection();
        enabledAtStart = acceptEnabled(dialog);
    });
    QVERIFY(!point->editControl(MouseControl::LmbHoriz, m_figure));
    // Without a property the scene's primary selection is offered.
    QCOMPARE(shownNode, m_head);
    QVERIFY(!enabledAtStart);
    // The cancelled edit must leave the control without a property.
    QVERIFY(point->control(MouseControl::LmbHoriz).propertyName.isEmpty());
}

// A control number outside 1 to 4 still runs the dialog but changes nothing.
void TestSingleControlDlg::outOfRangeControl()
{
    RefPtr<NodePntData> point(new NodePntData(QPoint(1, 1)));
    point->node = m_head;
    QString title;
    m_responder->acceptDialog([&](QDialog *dialog) {
        title = dialog->windowTitle();
        // A key is needed before the dialog can be accepted; it also gives the edit something that
        // could be stored by mistake.
        chooseKey(dialog, QStringLiteral("xRot"));
    });
    // Returns true because the dialog was accepted, although 7 names no control and nothing is
    // written. The title falls back to "Single" for the same reason.
    QVERIFY(point->editControl(7, m_figure));
    QCOMPARE(title, QStringLiteral("Korrin Edit Control : Single"));
    // Goes through all four controls, since a wrongly mapped number could have written to any of
    // them.
    for (int m = 1; m <= 4; ++m)
        QVERIFY(point->control(m).propertyName.isEmpty());
}

QTEST_MAIN(TestSingleControlDlg)
#include "tst_singlecontroldlg.moc"
