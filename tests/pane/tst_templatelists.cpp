// The posing page's two lists and the template on show: whichever way the
// pane reached a template (a choice in either list, a script, the default
// template, another figure), the Template list holds that template's set with
// that template current, and the pane records the template the picture shows.

#include "panefixture.h"
#include "testsupport.h"

#include "korrin.h"
#include "korrinpane.h"
#include "poseeditor/poseeditor.h"
#include "selector/hxkorrinselectorwidget.h"
#include "stiffness/epdynamicsdata.h"
#include "templates/nodepntdata.h"
#include "templates/templatedata.h"
#include "templates/templatekeys.h"
#include "templates/templatesuitedata.h"

#include <hxstyle.h>
#include <hxundostack.h>

#include <QtGui/QMouseEvent>
#include <QtTest/QtTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>

#include <memory>

using namespace PaneTest;

namespace {

// Texts come back in row order, so comparing the result with a set's labels checks order and count
// as well as content.
QStringList itemTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Picks the entry as a user does: opens the list's popup, moves to the entry
// and presses Return.
void chooseEntry(QComboBox *combo, const QString &text)
{
    // findText() gives -1 for a text the list lacks. A failed check here returns from this helper
    // alone, not from the test, so callers must look at QTest::currentTestFailed() before they go
    // on.
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(index >= 0, qPrintable(QStringLiteral("no entry %1 in %2").arg(text, itemTexts(combo).join(", "))));
    // Going through the popup matters: Qt emits activated() for a user's choice, and a plain
    // setCurrentIndex() on the combo box would not emit it.
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    QVERIFY(view->isVisible());
    // The row found above becomes an index of the popup's model, under the column and root the
    // combo box displays. This only moves the highlight; the Return key below makes the choice and
    // closes the popup.
    view->setCurrentIndex(view->model()->index(index, combo->modelColumn(), combo->rootModelIndex()));
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(!view->isVisible());
}

// A set for the geometry Atlas in an add-on folder, with a template file and
// its picture for each label, then a template listed without a file when
// fileless names one.
void writeAddOnSet(const QString &folder, const QString &name, const QStringList &labels,
                   const QString &fileless = QString())
{
    QString templates;
    for (const QString &label : labels) {
        // The two-argument arg() puts the label in %1 and the set name in %2: for the set Extra,
        // the label Side is listed with the file ExtraSide.qpf, the very name written below.
        templates += QStringLiteral("<template><label>%1</label><file>%2%1.qpf</file></template>").arg(label, name);
        // Each template file is given the same picture name, so the single picture written after
        // the loop serves them all.
        QVERIFY(writeFile(folder + "/" + name + label + ".qpf", templateFile("addon.png")));
    }
    // This entry goes last and has no file element. With the labels {Side} and the fileless Blank,
    // the set lists Side, then Blank.
    if (!fileless.isEmpty())
        templates += QStringLiteral("<template><label>%1</label></template>").arg(fileless);
    QVERIFY(writePicture(folder + "/addon.png", 400, 600));
    // The name and the template entries go in through one arg() call, so the entries already built
    // are not searched for place markers again.
    QVERIFY(writeFile(folder + "/Templates.qpf",
                      QStringLiteral("<template_suite><version>2</version><template_sets><template_set>"
                                     "<name>%1</name><geometries><name>Atlas</name></geometries><templates>%2"
                                     "</templates></template_set></template_sets></template_suite>")
                          .arg(name, templates)
                          .toUtf8()));
}

} // namespace

// Qt Test calls init() and cleanup() around each data row, so a row starts with its own fixture
// and scene, while m_app serves the whole run. The test functions make the pane themselves, once
// set files and figures are in place.
class tst_TemplateLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void listsFollowTheTemplateOnShow_data();
    void listsFollowTheTemplateOnShow();
    void secondFigureEditsWhatASaveWrites();

private:
    HxApp *m_app = nullptr;
    HxScene *m_scene = nullptr;
    std::unique_ptr<Fixture> m_fixture;
    // Null until a test makes the pane. cleanup() deletes it and sets it back to null, so a row
    // that fails before making one does not delete the last row's pane twice.
    HxKorrinPane *m_pane = nullptr;

    // Both lists are looked up by object name on each call, so no pointer to a combo box outlives
    // its pane. A renamed widget would give null here.
    QComboBox *setList() const { return m_pane->findChild<QComboBox *>("KorrinTemplateSetCmb"); }
    QComboBox *templateList() const { return m_pane->findChild<QComboBox *>("KorrinTemplateCmb"); }
    void checkListsHoldTemplateOnShow(const QString &after);
};

void tst_TemplateLists::initTestCase()
{
    KorrinTest::isolateSettings();
    TemplateKeys::ensureCreated();
    m_app = new HxApp;
    m_app->setShowPrompts(false);
    m_app->setStyle(new HxStyle);
}

// The fixture is installed before the scene is made, and cleanup() takes things down the other way
// round.
void tst_TemplateLists::init()
{
    m_fixture = std::make_unique<Fixture>();
    m_fixture->install(m_app);
    m_scene = new HxScene;
}

// Runs after a failed row as well. The pane goes before the scene it works on, and the fixture
// last, so its folders are there for as long as pane and scene exist.
void tst_TemplateLists::cleanup()
{
    delete m_pane;
    m_pane = nullptr;
    delete m_scene;
    m_scene = nullptr;
    // The undo stack is reached through a global function and belongs to neither scene nor
    // fixture, so what one row pushed would still be there for the next.
    hxUndoStack()->clear();
    deleteSharedDynamicsData();
    m_fixture.reset();
}

void tst_TemplateLists::cleanupTestCase()
{
    delete m_app;
}

// The picture's template belongs to a set of the suite; the Template list
// holds exactly that set's labels with the picture's template current, and
// the pane records that set, label and file.
void tst_TemplateLists::checkListsHoldTemplateOnShow(const QString &after)
{
    const QByteArray where = QStringLiteral("after %1").arg(after).toUtf8();
    // What the picture shows is the reference; the lists and the pane's record are measured
    // against it, not against each other.
    const TemplateData *shown = m_pane->getEditorWidget()->getSelectorWidget()->getTemplate();
    QVERIFY2(shown, where.constData());
    const TemplateSetData *holder = nullptr;
    for (const RefPtr<TemplateSetData> &set : m_pane->getTemplateSuite()->sets) {
        for (const RefPtr<TemplateData> &t : set->templates) {
            // Templates are told apart by object, not by label: Atlas, Alike and Default each have
            // a Body. If a set was read again and the picture still shows a template of the
            // earlier reading, no set holds it and the check below fails.
            if (t.get() == shown)
                holder = set.get();
        }
    }
    QVERIFY2(holder, where.constData());
    QStringList labels;
    for (const RefPtr<TemplateData> &t : holder->templates)
        labels << t->label;
    QVERIFY2(itemTexts(templateList()) == labels,
             qPrintable(QStringLiteral("%1: the list holds %2, the picture shows %3 of %4 (%5)")
                            .arg(after, itemTexts(templateList()).join(", "), shown->label, holder->name,
                                 labels.join(", "))));
    // Looking the current entry up in the holder and comparing objects ties the list to the
    // picture. The list check above alone would pass with the wrong entry current.
    QVERIFY2(holder->findTemplateByLabel(templateList()->currentText()) == shown,
             qPrintable(QStringLiteral("%1: %2 is current, the picture shows %3 of %4")
                            .arg(after, templateList()->currentText(), shown->label, holder->name)));
    // The pane's own record is checked apart from the widgets, since the lists can be right while
    // the recorded set, label or file is still that of an earlier template.
    QVERIFY2(m_pane->getSelectedTemplateSetName() == holder->name, where.constData());
    QVERIFY2(m_pane->getSelectedTemplateLabel() == shown->label, where.constData());
    QVERIFY2(m_pane->selectedTemplateFile() == shown->file, where.constData());
    QVERIFY2(m_pane->getSelectedTemplateSetLabels() == labels, where.constData());
}

void tst_TemplateLists::listsFollowTheTemplateOnShow_data()
{
    QTest::addColumn<bool>("setWithoutDefault"); // Atlas's set names no default template
    QTest::addColumn<QString>("firstFigure");
    // "list:L" and "set:S" choose in the Template and the Template Set list,
    // "base" chooses the Base entry there (named after the set on show),
    // "script:L" is selectTemplate(L), "default" selectDefaultTemplate(),
    // "figure:F" selects a bone of the figure F (Atlas, Atlas2 of the same
    // geometry, or Other).
    QTest::addColumn<QStringList>("steps");
    // The last three columns hold what is expected after the final step. In between, only the
    // agreement of picture, lists and record is checked.
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("label");
    // The expected text of the Template Set list. The base and default entries carry the name of
    // the set on show in brackets; an add-on appears under its plain name.
    QTest::addColumn<QString>("setEntry");

    QTest::newRow("template list, the figure's set")
        << false << "Atlas" << QStringList{"list:Front"} << "Atlas" << "Front" << "Base (Atlas)";
    // Extra holds Side and Back but no Front, and names no default, so its first template, Side,
    // is expected.
    QTest::newRow("add-on, its first template where the one on show stood")
        << false << "Atlas" << QStringList{"list:Front", "set:Extra"} << "Extra" << "Side" << "Extra";
    QTest::newRow("add-on, the default set standing in")
        << false << "Atlas" << QStringList{"default", "set:Extra"} << "Extra" << "Side" << "Extra";
    // Body is expected although Alike lists Side first: a label the new set shares with the
    // template on show goes before the set's order.
    QTest::newRow("add-on holding the label on show")
        << false << "Atlas" << QStringList{"set:Alike"} << "Alike" << "Body" << "Alike";
    QTest::newRow("add-on holding the label on show, the default set standing in")
        << false << "Atlas" << QStringList{"default", "set:Alike"} << "Alike" << "Body" << "Alike";
    QTest::newRow("default list, a label the figure's set lacks")
        << false << "Atlas" << QStringList{"default", "list:Hands"} << "Default" << "Hands" << "Default (Default)";
    // Atlas's set has a Body too, but the entry was picked while the list held the Default set, so
    // the choice has to stay in that set.
    QTest::newRow("default list, a label the figure's set has too")
        << false << "Atlas" << QStringList{"default", "list:Hands", "list:Body"} << "Default" << "Body"
        << "Default (Default)";
    QTest::newRow("default list, the figure's set without a default")
        << true << "Atlas" << QStringList{"script:Hands", "list:Body"} << "Default" << "Body"
        << "Default (Default)";
    // This row and the next differ in the first column. Where Atlas's set names a default, asking
    // for Hands, which it lacks, ends on its Front; where it names none, the search goes on to the
    // Default set and finds Hands there.
    QTest::newRow("script, a label its set falls back from")
        << false << "Atlas" << QStringList{"default", "script:Hands"} << "Atlas" << "Front" << "Base (Atlas)";
    QTest::newRow("script, a label found in the default set only")
        << true << "Atlas" << QStringList{"script:Hands"} << "Default" << "Hands" << "Default (Default)";
    // Extra is on show and has no Front, so the script's label has to be found outside the set on
    // show.
    QTest::newRow("script, a label an earlier set holds")
        << false << "Atlas" << QStringList{"set:Extra", "script:Front"} << "Atlas" << "Front" << "Base (Atlas)";
    // Merging a set file again puts its set back where it stood, before the
    // add-ons merged since: the set chosen is shown all the same.
    QTest::newRow("Base after an add-on")
        << false << "Atlas" << QStringList{"set:Extra", "base"} << "Atlas" << "Front" << "Base (Atlas)";
    // Body is in both sets and stays. In the row before, Side is unknown to Atlas's set, so Front
    // is expected instead.
    QTest::newRow("Base after an add-on holding the label on show")
        << false << "Atlas" << QStringList{"set:Alike", "base"} << "Atlas" << "Body" << "Base (Atlas)";
    QTest::newRow("Base, an add-on, Base again")
        << false << "Atlas" << QStringList{"base", "set:Extra", "base"} << "Atlas" << "Front" << "Base (Atlas)";
    QTest::newRow("two add-ons in turn, the first again")
        << false << "Atlas" << QStringList{"set:Extra", "set:Alike", "set:Extra"} << "Extra" << "Side" << "Extra";
    // The labels run Side or Body by what each set shares with the last: Alike keeps Body, Extra
    // lacks it and gives Side, Alike has Side too and keeps it, and Atlas lacks Side and gives
    // Front. Going straight from Alike to Base would have kept Body.
    QTest::newRow("two add-ons in turn, then Base")
        << false << "Atlas" << QStringList{"set:Alike", "set:Extra", "set:Alike", "base"} << "Atlas" << "Front"
        << "Base (Atlas)";
    // The selected figure changes but the template does not: Atlas's set has neither Hands nor a
    // default, so the Default set's Hands stays on show and the lists must still agree with it.
    QTest::newRow("another figure whose set resolves to the template on show")
        << true << "Other" << QStringList{"list:Hands", "figure:Atlas"} << "Default" << "Hands"
        << "Default (Default)";
    // The second figure's set file, merged again, reads the set anew.
    QTest::newRow("a second figure of the same geometry")
        << false << "Atlas" << QStringList{"figure:Atlas2"} << "Atlas" << "Body" << "Base (Atlas)";
    // Front, reached through Base, is kept when the second figure is selected; without those steps
    // the row above expects Body.
    QTest::newRow("a second figure of the same geometry, Base chosen after an add-on")
        << false << "Atlas" << QStringList{"set:Extra", "base", "figure:Atlas2"} << "Atlas" << "Front"
        << "Base (Atlas)";
    // Blank is a label with no file to load. The expected end is the Default set's Body, not
    // Sparse's Side, which was on show before.
    QTest::newRow("template list, a template listed without a file")
        << false << "Atlas" << QStringList{"set:Sparse", "list:Blank"} << "Default" << "Body"
        << "Default (Default)";
}

void tst_TemplateLists::listsFollowTheTemplateOnShow()
{
    QFETCH(bool, setWithoutDefault);
    QFETCH(QString, firstFigure);
    QFETCH(QStringList, steps);
    QFETCH(QString, set);
    QFETCH(QString, label);
    QFETCH(QString, setEntry);
    // Set files are written before the pane exists, so its first reading already finds them.
    if (setWithoutDefault) {
        // This version of Atlas's set names no default template and has no Hands, which the rows
        // with true in the first column depend on.
        QVERIFY(writeFile(m_fixture->atlasToolsFolder() + "/Templates.qpf",
                          "<template_suite><version>2</version><template_sets><template_set><name>Atlas</name>"
                          "<geometries><name>Atlas</name></geometries><templates>"
                          "<template><label>Front</label><file>Front.qpf</file></template>"
                          "<template><label>Body</label><file>AtlasBody.qpf</file></template>"
                          "</templates></template_set></template_sets></template_suite>"));
    }
    // Neither add-on names a default template.
    writeAddOnSet(m_fixture->atlasToolsFolder() + "/Sets/Extra", "Extra", {"Side", "Back"});
    // Alike shares Body with Atlas's set and Side with Extra. The rows that expect a label to be
    // kept across sets rest on these overlaps.
    writeAddOnSet(m_fixture->atlasToolsFolder() + "/Sets/Alike", "Alike", {"Side", "Body"});
    writeAddOnSet(m_fixture->atlasToolsFolder() + "/Sets/Sparse", "Sparse", {"Side"}, "Blank");
    // The checks inside writeAddOnSet() leave only that function, so the test has to stop itself
    // here.
    if (QTest::currentTestFailed())
        return;
    HxFigure *atlas = makeFigure("Atlas_1", "Atlas");
    HxFigure *atlas2 = makeFigure("Atlas_2", "Atlas 2");
    // No content folder holds this asset: the figure has no set of its own.
    HxFigure *other = makeFigure("Other_1", "Other", "/Figures/Other/other.hxfig");
    m_scene->addNode(atlas);
    m_scene->addNode(atlas2);
    m_scene->addNode(other);
    m_pane = new HxKorrinPane;
    m_pane->resize(420, 900);
    m_pane->show();
    settle();
    // A name other than Atlas and Atlas2 gives the figure Other.
    auto figure = [&](const QString &name) { return name == "Atlas" ? atlas : name == "Atlas2" ? atlas2 : other; };
    m_scene->selectNode(figure(firstFigure)->findBoneByLabel("Head"), true);
    settle();
    // A bone was selected, yet the pane has to report the figure that bone belongs to.
    QCOMPARE(m_pane->getSelectedSkeleton(), static_cast<HxSkeleton *>(figure(firstFigure)));
    // Checked before any step, so that a wrong starting state is not put down to the first step.
    checkListsHoldTemplateOnShow("the first figure");
    if (QTest::currentTestFailed())
        return;

    for (const QString &step : steps) {
        // "list:Front" splits into "list" and "Front"; "base" has no colon and leaves the argument
        // empty. The argument runs to the end of the step, so a label could itself contain a
        // colon.
        const QString what = step.section(':', 0, 0);
        const QString arg = step.section(':', 1);
        if (what == "list") {
            chooseEntry(templateList(), arg);
        } else if (what == "set") {
            chooseEntry(setList(), arg);
        } else if (what == "base") {
            // The text of the Base entry changes with the set, so it is read from the first row
            // and only its start is checked.
            const QString entry = setList()->itemText(0);
            QVERIFY2(entry.startsWith("Base ("), qPrintable(entry));
            chooseEntry(setList(), entry);
        } else if (what == "script") {
            m_pane->selectTemplate(arg);
        } else if (what == "default") {
            m_pane->selectDefaultTemplate();
        } else {
            // Any kind not named above is taken as a figure step, so a new kind of step needs its
            // own branch before this one.
            m_scene->selectNode(figure(arg)->findBoneByLabel("Head"), true);
        }
        // chooseEntry() may have failed without leaving this function. Stopping here keeps its
        // message from being followed by failures that merely result from it.
        if (QTest::currentTestFailed())
            return;
        settle();
        checkListsHoldTemplateOnShow(step);
        if (QTest::currentTestFailed())
            return;
    }
    // Only now is the outcome compared with the row. The label is read both from the picture and
    // from the pane's record.
    QCOMPARE(m_pane->getSelectedTemplateSetName(), set);
    QCOMPARE(m_pane->getEditorWidget()->getSelectorWidget()->getTemplate()->label, label);
    QCOMPARE(m_pane->getSelectedTemplateLabel(), label);
    QCOMPARE(setList()->currentText(), setEntry);
}

// After a second figure of the same geometry has merged the set file again,
// a point moved on the picture is moved in the set that a save writes.
void tst_TemplateLists::secondFigureEditsWhatASaveWrites()
{
    HxFigure *first = makeFigure("Atlas_1", "Atlas");
    HxFigure *second = makeFigure("Atlas_2", "Atlas 2");
    m_scene->addNode(first);
    m_scene->addNode(second);
    m_pane = new HxKorrinPane;
    m_pane->resize(420, 900);
    m_pane->show();
    settle();
    // Selecting the figures in turn is the point of the setup: the second selection merges the
    // same set file while the first reading is already in use.
    for (HxFigure *figure : {first, second}) {
        m_scene->selectNode(figure->findBoneByLabel("Head"), true);
        settle();
    }
    QCOMPARE(m_pane->getSelectedSkeleton(), static_cast<HxSkeleton *>(second));
    QCOMPARE(m_pane->getSelectedTemplateLabel(), QStringLiteral("Body"));
    m_pane->setEditMode(true);

    HxKorrinSelectorWidget *picture = m_pane->getEditorWidget()->getSelectorWidget();
    // head is the picture's own point, not a copy, so its position can be read again after the
    // drag.
    BasePntData *head = picture->findDataPnt(BasePntData::NodePnt, "Head");
    QVERIFY(head);
    const QPoint before = head->position;
    // A middle drag in edit mode moves the point.
    const QPoint press = picture->pointRect(head).center();
    // The drag is 40 right and 30 down in widget coordinates. The test does not assume that the
    // point's position changes by the same amounts; it takes whatever position results as the
    // value to find in the saved file.
    const QPoint release = press + QPoint(40, 30);
    // In these events the first button is the one that caused the event and the second the buttons
    // held after it: the move has none and middle, the release middle and none.
    QMouseEvent down(QEvent::MouseButtonPress, press, picture->mapToGlobal(press), Qt::MiddleButton,
                     Qt::MiddleButton, Qt::NoModifier);
    // sendEvent() delivers at once and does not take ownership, so the events can live on the
    // stack and the position is up to date when the last call returns.
    QCoreApplication::sendEvent(picture, &down);
    QMouseEvent move(QEvent::MouseMove, release, picture->mapToGlobal(release), Qt::NoButton, Qt::MiddleButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(picture, &move);
    QMouseEvent up(QEvent::MouseButtonRelease, release, picture->mapToGlobal(release), Qt::MiddleButton,
                   Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(picture, &up);
    const QPoint moved = head->position;
    // Without a real move, the final comparison would also pass for a save that wrote the old
    // position.
    QVERIFY(moved != before);

    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString saved = m_pane->saveTemplateSet("Atlas", out.path(), false, false);
    QVERIFY(!saved.isEmpty());
    // A new suite reads the saved file from disk, so none of the pane's objects can supply the
    // answer.
    RefPtr<TemplateSuiteData> read = makeRef<TemplateSuiteData>();
    QVERIFY(read->mergeSetFile(saved));
    const TemplateSetData *set = read->findTemplateSet("Atlas");
    QVERIFY(set);
    TemplateData *body = set->findTemplateByLabel("Body");
    QVERIFY(body);
    QVERIFY(body->load(true));
    // A starting value that makes a missing Head show up as a mismatch, where a default QPoint
    // would read as the valid position (0, 0).
    QPoint savedHead(-1, -1);
    for (const RefPtr<NodePntData> &point : body->nodePoints) {
        if (point->label == "Head")
            savedHead = point->position;
    }
    QCOMPARE(savedHead, moved);
}

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(tst_TemplateLists)
#include "tst_templatelists.moc"
