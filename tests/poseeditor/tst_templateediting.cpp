// Edit mode in the posing page: the template list's actions that edit, add
// and delete the set's templates, and the control labels' context menu.

#include "../pane/panefixture.h"
#include "modalresponder.h"
#include "testsupport.h"

#include "korrin.h"
#include "korrinpane.h"
#include "poseeditor/poseeditor.h"
#include "selector/hxkorrinselectorwidget.h"
#include "stiffness/epdynamicsdata.h"
#include "templates/nodepntdata.h"
#include "templates/templatekeys.h"
#include "templates/templatepntdata.h"
#include "templates/templatesuitedata.h"

#include <hxelidedlabel.h>
#include <hxstyle.h>
#include <hxundostack.h>

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSpinBox>

#include <memory>

using namespace PaneTest;

namespace {

QLineEdit *field(QWidget *dialog, const char *suffix)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("KorrinEditTemplate") + QLatin1String(suffix));
}

QSpinBox *box(QWidget *dialog, const char *suffix)
{
    return dialog->findChild<QSpinBox *>(QStringLiteral("KorrinEditTemplate") + QLatin1String(suffix));
}

// The template file of the fixture with its template point leading to
// target.
QByteArray templateLeadingTo(const QString &target)
{
    return templateFile(QStringLiteral("atlas.png"))
        .replace("<tpl_label>Hands</tpl_label>", "<tpl_label>" + target.toUtf8() + "</tpl_label>");
}

QStringList menuTexts(QWidget *widget)
{
    QStringList texts;
    if (auto *menu = qobject_cast<QMenu *>(widget)) {
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                texts << action->text();
        }
    }
    return texts;
}

} // namespace

class tst_TemplateEditing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void actionsActOnShownTemplate();
    void editCancelled();
    void editUnchanged();
    void editRenames();
    void editRefusesNamesOutsideTheSet_data();
    void editRefusesNamesOutsideTheSet();
    void editKeepsUnsavedPoints();
    void editShowsTheListedSetsTemplate_data();
    void editShowsTheListedSetsTemplate();
    void addAppends();
    void deleteOffersOtherTemplates();
    void deleteWithNothingToChoose();
    void setReplacedWhileDialogOpen_data();
    void setReplacedWhileDialogOpen();
    void controlMenuOffers_data();
    void controlMenuOffers();
    void controlMenuNeedsEditModeAndPoint();
    void controlMenuClears();
    void controlMenuPointLeavesDuringDialog_data();
    void controlMenuPointLeavesDuringDialog();

private:
    HxApp *m_app = nullptr;
    HxScene *m_scene = nullptr;
    std::unique_ptr<Fixture> m_fixture;
    HxKorrinPane *m_pane = nullptr;
    HxFigure *m_figure = nullptr;
    std::unique_ptr<KorrinTest::ModalResponder> m_responder;

    HxKorrinEditorWidget *page() const { return m_pane->getEditorWidget(); }
    HxKorrinSelectorWidget *selector() const { return page()->getSelectorWidget(); }
    QComboBox *tplList() const { return m_pane->findChild<QComboBox *>("KorrinTemplateCmb"); }
    TemplateSetData *atlasSet() const { return m_pane->getTemplateSuite()->findTemplateSet("Atlas"); }
    HxElidedLabel *controlLabel(const char *name) const { return page()->findChild<HxElidedLabel *>(name); }

    // Chooses an item of the template list as the user does.
    void choose(const QString &text)
    {
        const int index = tplList()->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        tplList()->setCurrentIndex(index);
    }
    void checkResponder()
    {
        QVERIFY2(m_responder->errors().isEmpty(), qPrintable(m_responder->errors().join(QLatin1Char('\n'))));
        QCOMPARE(m_responder->pending(), 0);
    }
    // The node point "Head" of the shown template, current.
    BasePntData *selectHeadPoint()
    {
        BasePntData *point = page()->findPoint(BasePntData::NodePnt, QStringLiteral("Head"));
        page()->selectPoint(point);
        return point;
    }
};

void tst_TemplateEditing::initTestCase()
{
    KorrinTest::isolateSettings();
    TemplateKeys::ensureCreated();
    m_app = new HxApp;
    m_app->setShowPrompts(false);
    m_app->setStyle(new HxStyle);
}

// The Atlas set shows "Body" (AtlasBody.qpf), the second of Front and Body;
// Front's template point leads to Body and Body's to Front.
void tst_TemplateEditing::init()
{
    m_fixture = std::make_unique<Fixture>();
    writeFile(m_fixture->atlasToolsFolder() + "/Front.qpf", templateLeadingTo("Body"));
    writeFile(m_fixture->atlasToolsFolder() + "/AtlasBody.qpf", templateLeadingTo("Front"));
    m_fixture->install(m_app);
    m_scene = new HxScene;
    m_figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(m_figure);
    m_pane = new HxKorrinPane;
    m_pane->resize(420, 900);
    m_pane->show();
    settle();
    m_scene->selectNode(m_figure->findBoneByLabel("Head"), true);
    settle();
    m_pane->setEditMode(true);
    m_responder = std::make_unique<KorrinTest::ModalResponder>();
    QCOMPARE(m_pane->getSelectedTemplateLabel(), QStringLiteral("Body"));
    QVERIFY(atlasSet());
}

void tst_TemplateEditing::cleanup()
{
    checkResponder();
    m_responder.reset();
    delete m_pane;
    m_pane = nullptr;
    delete m_scene;
    m_scene = nullptr;
    hxUndoStack()->clear();
    deleteSharedDynamicsData();
    m_fixture.reset();
}

void tst_TemplateEditing::cleanupTestCase()
{
    delete m_app;
}

// The action items carry the label of the template on show, not the first
// one, and the edit dialog opens with that template's values.
void tst_TemplateEditing::actionsActOnShownTemplate()
{
    for (const char *action : {"Edit Template...", "Add a Template...", "Delete a Template..."}) {
        const int index = tplList()->findText(QLatin1String(action));
        QVERIFY2(index > 1, action);
        QCOMPARE(tplList()->itemData(index).toString(), QStringLiteral("Body"));
    }
    QStringList shown;
    m_responder->rejectDialog([&shown](QDialog *d) {
        shown << field(d, "LabelLEdit")->text() << field(d, "FilenameLEdit")->text()
              << field(d, "BackgroundLEdit")->text() << QString::number(box(d, "WidthSBox")->value())
              << QString::number(box(d, "HeightSBox")->value());
    });
    choose("Edit Template...");
    QCOMPARE(shown, (QStringList{"Body", "AtlasBody.qpf", "atlas.png", "400", "600"}));
}

void tst_TemplateEditing::editCancelled()
{
    QSignalSpy requests(m_pane, &HxKorrinPane::changeTemplateRequested);
    QSignalSpy listChanges(tplList(), QOverload<int>::of(&QComboBox::currentIndexChanged));
    m_responder->rejectDialog([](QDialog *d) { field(d, "LabelLEdit")->setText("Torso"); });
    choose("Edit Template...");
    QCOMPARE(requests.count(), 0);
    QCOMPARE(listChanges.count(), 1); // the user's choice only
    QCOMPARE(tplList()->currentText(), QStringLiteral("Body"));
    QVERIFY(atlasSet()->findTemplateByLabel("Body"));
    QVERIFY(!atlasSet()->findTemplateByLabel("Torso"));
}

// OK without changes is accepted: the template's own label is not one the
// dialog refuses.
void tst_TemplateEditing::editUnchanged()
{
    TemplateData *body = atlasSet()->findTemplateByLabel("Body");
    const QString file = body->file;
    QSignalSpy requests(m_pane, &HxKorrinPane::changeTemplateRequested);
    m_responder->acceptDialog();
    choose("Edit Template...");
    checkResponder();
    QCOMPARE(m_responder->answered(), 1);
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.first().at(1).toString(), QStringLiteral("Body"));
    QCOMPARE(selector()->getTemplate(), body);
    QCOMPARE(body->file, file);
    QCOMPARE(body->bgFile, m_fixture->atlasToolsFolder() + "/atlas.png");
}

// A new label refills the list, asks for the template under it, and takes
// the set along: the points that led to the template and the set's default.
void tst_TemplateEditing::editRenames()
{
    TemplateData *body = atlasSet()->findTemplateByLabel("Body");
    TemplateData *front = atlasSet()->findTemplateByLabel("Front");
    atlasSet()->defaultLabel = QStringLiteral("Body");
    QSignalSpy requests(m_pane, &HxKorrinPane::changeTemplateRequested);
    m_responder->acceptDialog([](QDialog *d) {
        field(d, "LabelLEdit")->setText("Torso");
        field(d, "FilenameLEdit")->setText("views/Torso.qpf");
        box(d, "WidthSBox")->setValue(500);
    });
    choose("Edit Template...");
    checkResponder();
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.first().at(1).toString(), QStringLiteral("Torso"));
    QCOMPARE(selector()->getTemplate(), body);
    QCOMPARE(m_pane->getSelectedTemplateLabel(), QStringLiteral("Torso"));
    QCOMPARE(atlasSet()->findTemplateByLabel("Torso"), body);
    QCOMPARE(body->file, m_fixture->atlasToolsFolder() + "/views/Torso.qpf");
    QCOMPARE(body->bgFile, m_fixture->atlasToolsFolder() + "/atlas.png");
    QCOMPARE(body->width, 500);
    QCOMPARE(body->height, 600);
    QCOMPARE(atlasSet()->defaultLabel, QStringLiteral("Torso"));
    QVERIFY(tplList()->findText("Torso") >= 0);
    QCOMPARE(tplList()->findText("Body"), -1);
    QCOMPARE(tplList()->currentText(), QStringLiteral("Torso"));
    // Front was never shown: its point is read from its file and follows.
    QCOMPARE(front->templatePoints.size(), 1);
    QCOMPARE(front->templatePoints.first()->targetLabel, QStringLiteral("Torso"));
}

// File names come from the user: one that leaves the set's folder is refused
// and nothing changes.
void tst_TemplateEditing::editRefusesNamesOutsideTheSet_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("text");
    QTest::newRow("file up a level") << "FilenameLEdit" << "../Body.qpf";
    QTest::newRow("file absolute") << "FilenameLEdit" << "/tmp/Body.qpf";
    QTest::newRow("file empty") << "FilenameLEdit" << QString();
    QTest::newRow("background on a drive") << "BackgroundLEdit" << "C:/body.png";
}

void tst_TemplateEditing::editRefusesNamesOutsideTheSet()
{
    QFETCH(QString, suffix);
    QFETCH(QString, text);
    TemplateData *body = atlasSet()->findTemplateByLabel("Body");
    const QString file = body->file;
    const QString background = body->bgFile;
    QSignalSpy requests(m_pane, &HxKorrinPane::changeTemplateRequested);
    m_responder->acceptDialog([&](QDialog *d) {
        field(d, "LabelLEdit")->setText("Torso");
        d->findChild<QLineEdit *>(QStringLiteral("KorrinEditTemplate") + suffix)->setText(text);
    });
    m_responder->answerMessageBox(QMessageBox::Ok);
    m_responder->rejectDialog();
    choose("Edit Template...");
    checkResponder();
    QCOMPARE(m_responder->titles().value(1), QStringLiteral("Value Error"));
    QCOMPARE(requests.count(), 0);
    QCOMPARE(body->label, QStringLiteral("Body"));
    QCOMPARE(body->file, file);
    QCOMPARE(body->bgFile, background);
}

// Showing the renamed template again does not read its file over points
// changed in the page and not saved yet.
void tst_TemplateEditing::editKeepsUnsavedPoints()
{
    TemplateData *body = atlasSet()->findTemplateByLabel("Body");
    BasePntData *head = page()->findPoint(BasePntData::NodePnt, QStringLiteral("Head"));
    QVERIFY(head);
    QVERIFY(body->removePoint(head));
    const int nodePoints = body->nodePoints.size();
    m_responder->acceptDialog([](QDialog *d) { field(d, "LabelLEdit")->setText("Torso"); });
    choose("Edit Template...");
    checkResponder();
    QCOMPARE(selector()->getTemplate(), body);
    QCOMPARE(body->nodePoints.size(), nodePoints);
    QVERIFY(!page()->findPoint(BasePntData::NodePnt, QStringLiteral("Head")));
}

void tst_TemplateEditing::editShowsTheListedSetsTemplate_data()
{
    QTest::addColumn<QString>("label"); // chosen in the default set's list first
    QTest::addColumn<QString>("newLabel"); // empty: accepted unchanged
    QTest::newRow("unchanged, a label the figure's set has too") << "Body" << "";
    QTest::newRow("renamed to a label of the figure's set") << "Hands" << "Front";
}

// With the default set standing in for the figure's, the edited template is
// the one shown afterwards, in the default set the lists go on holding, even
// where the figure's set has a template of that label.
void tst_TemplateEditing::editShowsTheListedSetsTemplate()
{
    QFETCH(QString, label);
    QFETCH(QString, newLabel);
    m_pane->selectDefaultTemplate();
    choose(label);
    TemplateSetData *defaultSet = m_pane->getTemplateSuite()->findTemplateSet("Default");
    TemplateData *edited = defaultSet->findTemplateByLabel(label);
    QCOMPARE(selector()->getTemplate(), edited);
    m_responder->acceptDialog([&newLabel](QDialog *d) {
        if (!newLabel.isEmpty())
            field(d, "LabelLEdit")->setText(newLabel);
    });
    choose("Edit Template...");
    checkResponder();
    const QString shownLabel = newLabel.isEmpty() ? label : newLabel;
    QCOMPARE(edited->label, shownLabel);
    QCOMPARE(selector()->getTemplate(), edited);
    QCOMPARE(m_pane->getSelectedTemplateSetName(), QStringLiteral("Default"));
    QCOMPARE(m_pane->getSelectedTemplateLabel(), shownLabel);
    QCOMPARE(m_pane->selectedTemplateFile(), edited->file);
    QStringList labels{"Body", "Hands"};
    labels.replace(labels.indexOf(label), shownLabel);
    QCOMPARE(m_pane->getSelectedTemplateSetLabels(), labels);
    QCOMPARE(tplList()->currentText(), shownLabel);
    QCOMPARE(m_pane->findChild<QComboBox *>("KorrinTemplateSetCmb")->currentText(),
             QStringLiteral("Default (Default)"));
}

// Add appends a template to the set, refills the list and shows nothing new.
void tst_TemplateEditing::addAppends()
{
    QSignalSpy requests(page(), &HxKorrinEditorWidget::changeTemplateRequested);
    QStringList shown;
    m_responder->acceptDialog([&shown](QDialog *d) {
        shown << field(d, "LabelLEdit")->text() << field(d, "FilenameLEdit")->text();
        field(d, "LabelLEdit")->setText("Side");
        field(d, "FilenameLEdit")->setText("Side.qpf");
        field(d, "BackgroundLEdit")->setText("atlas.png");
        box(d, "WidthSBox")->setValue(400);
        box(d, "HeightSBox")->setValue(600);
    });
    choose("Add a Template...");
    checkResponder();
    QCOMPARE(shown, (QStringList{QString(), QString()}));
    QCOMPARE(requests.count(), 0);
    QCOMPARE(atlasSet()->templates.size(), 3);
    TemplateData *side = atlasSet()->templates.last().get();
    QCOMPARE(side->label, QStringLiteral("Side"));
    QCOMPARE(side->file, m_fixture->atlasToolsFolder() + "/Side.qpf");
    QCOMPARE(side->bgFile, m_fixture->atlasToolsFolder() + "/atlas.png");
    QCOMPARE(side->width, 400);
    QCOMPARE(side->getRefCount(), 1);
    QCOMPARE(tplList()->itemText(2), QStringLiteral("Side"));
    QCOMPARE(tplList()->currentText(), QStringLiteral("Body"));

    // The new template shows with its picture, its file not written yet.
    choose("Side");
    QCOMPARE(selector()->getTemplate(), side);
    const QImage picture = selector()->grab().toImage();
    QCOMPARE(QColor(picture.pixel(picture.rect().center())), QColor(90, 110, 130));
    QCOMPARE(m_pane->getSelectedTemplateLabel(), QStringLiteral("Side"));

    // A label of the set, in any case, is refused.
    m_responder->acceptDialog([](QDialog *d) {
        field(d, "LabelLEdit")->setText("fRONT");
        field(d, "FilenameLEdit")->setText("Other.qpf");
    });
    m_responder->answerMessageBox(QMessageBox::Ok);
    m_responder->rejectDialog();
    choose("Add a Template...");
    checkResponder();
    QCOMPARE(atlasSet()->templates.size(), 3);
}

// Delete never offers the template on show; the points that led to the one
// deleted lead nowhere.
void tst_TemplateEditing::deleteOffersOtherTemplates()
{
    TemplateData *body = atlasSet()->findTemplateByLabel("Body");
    atlasSet()->defaultLabel = QStringLiteral("Front");
    QSignalSpy requests(page(), &HxKorrinEditorWidget::changeTemplateRequested);
    QStringList offered;
    m_responder->acceptDialog([&offered](QDialog *d) {
        auto *combo = d->findChild<QComboBox *>("KorrinDeleteTemplateTemplateCmb");
        for (int i = 0; i < combo->count(); ++i)
            offered << combo->itemText(i);
    });
    choose("Delete a Template...");
    checkResponder();
    QCOMPARE(offered, QStringList{"Front"});
    QCOMPARE(requests.count(), 0);
    QCOMPARE(atlasSet()->templates.size(), 1);
    QCOMPARE(atlasSet()->templates.first().get(), body);
    QCOMPARE(tplList()->findText("Front"), -1);
    QCOMPARE(tplList()->currentText(), QStringLiteral("Body"));
    QCOMPARE(body->templatePoints.size(), 1);
    QCOMPARE(body->templatePoints.first()->targetLabel, tkey(TemplateKeys::NoneTarget));
    QVERIFY(atlasSet()->defaultLabel.isEmpty());
}

void tst_TemplateEditing::deleteWithNothingToChoose()
{
    atlasSet()->removeTemplate(atlasSet()->findTemplateByLabel("Front"));
    m_responder->acceptDialog();
    choose("Delete a Template...");
    checkResponder();
    QCOMPARE(atlasSet()->templates.size(), 1);
}

// The dialogs run their own event loop, in which the pane may read the set
// file again (a new set takes the old one's place) or the template may go;
// an accepted dialog then changes neither the old objects nor the new ones.
void tst_TemplateEditing::setReplacedWhileDialogOpen_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("removeTemplate");
    QTest::newRow("edit, set replaced") << "Edit Template..." << false;
    QTest::newRow("edit, template removed") << "Edit Template..." << true;
    QTest::newRow("add, set replaced") << "Add a Template..." << false;
    QTest::newRow("delete, set replaced") << "Delete a Template..." << false;
}

void tst_TemplateEditing::setReplacedWhileDialogOpen()
{
    QFETCH(QString, action);
    QFETCH(bool, removeTemplate);
    RefPtr<TemplateSetData> old(atlasSet());
    QSignalSpy requests(m_pane, &HxKorrinPane::changeTemplateRequested);
    m_responder->acceptDialog([&](QDialog *d) {
        if (removeTemplate)
            old->removeTemplate(old->findTemplateByLabel("Body"));
        else
            QVERIFY(m_pane->getTemplateSuite()->mergeSetFile(m_pane->getTemplateSetBaseAbsoluteFilePath()));
        if (QLineEdit *label = field(d, "LabelLEdit")) {
            label->setText("Side");
            field(d, "FilenameLEdit")->setText("Side.qpf");
        }
    });
    choose(action);
    checkResponder();
    QCOMPARE(requests.count(), 0);
    for (TemplateSetData *set : {old.get(), atlasSet()}) {
        QVERIFY(!set->findTemplateByLabel("Side"));
        QCOMPARE(set->findTemplateByLabel("Front") != nullptr, true);
    }
    if (!removeTemplate)
        QVERIFY(old.get() != atlasSet());
}

// The menu of a control label: set an empty control, edit or clear one
// that drives something.
void tst_TemplateEditing::controlMenuOffers_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("mapped") << "KorrinLMBHorizLbl" << QStringList{"Edit Control...", "Clear Control"};
    QTest::newRow("mapped, right button") << "KorrinRMBHorizLbl" << QStringList{"Edit Control...", "Clear Control"};
    QTest::newRow("empty") << "KorrinRMBVertLbl" << QStringList{"Set Control..."};
}

void tst_TemplateEditing::controlMenuOffers()
{
    QFETCH(QString, label);
    QFETCH(QStringList, entries);
    selectHeadPoint();
    QStringList offered;
    m_responder->answerNext([&](QWidget *w) {
        offered = menuTexts(w);
        w->close();
    });
    emit controlLabel(qPrintable(label))->customContextMenuRequested(QPoint(2, 2));
    QCOMPARE(offered, entries);
}

void tst_TemplateEditing::controlMenuNeedsEditModeAndPoint()
{
    // A template point leads to its template and leaves no current point:
    // no menu then (the responder reports any that opens).
    page()->selectPoint(page()->findPoint(BasePntData::TemplatePnt, QStringLiteral("ToHands")));
    QCOMPARE(m_pane->getSelectedTemplateLabel(), QStringLiteral("Front"));
    QVERIFY(!selector()->getSelectedDataPnt());
    emit controlLabel("KorrinLMBHorizLbl")->customContextMenuRequested(QPoint(2, 2));
    selectHeadPoint();
    m_pane->setEditMode(false);
    emit controlLabel("KorrinLMBHorizLbl")->customContextMenuRequested(QPoint(2, 2));
    QCOMPARE(m_responder->answered(), 0);
}

// A cleared control is announced again: the label goes empty.
void tst_TemplateEditing::controlMenuClears()
{
    auto *point = static_cast<NodePntData *>(selectHeadPoint());
    QVERIFY(!controlLabel("KorrinLMBHorizLbl")->text().isEmpty());
    QSignalSpy labels(selector(), &HxKorrinSelectorWidget::propertyLabelsChanged);
    m_responder->chooseMenuEntry({"Clear Control"});
    emit controlLabel("KorrinLMBHorizLbl")->customContextMenuRequested(QPoint(2, 2));
    checkResponder();
    QVERIFY(point->control(1).propertyName.isEmpty());
    QVERIFY(labels.count() >= 1);
    QVERIFY(controlLabel("KorrinLMBHorizLbl")->text().isEmpty());
    QCOMPARE(selector()->getSelectedDataPnt(), point);
}

// The control dialog runs its own loop, in which the point may stop being
// the current point of the template on show or go altogether; the page then
// does not announce it again.
void tst_TemplateEditing::controlMenuPointLeavesDuringDialog_data()
{
    QTest::addColumn<bool>("deletePoint");
    QTest::newRow("other template shown") << false;
    QTest::newRow("point deleted") << true;
}

void tst_TemplateEditing::controlMenuPointLeavesDuringDialog()
{
    QFETCH(bool, deletePoint);
    BasePntData *point = selectHeadPoint();
    BasePntData *figurePoint = page()->findPoint(BasePntData::NodePnt, QStringLiteral("Figure"));
    m_responder->chooseMenuEntry({"Edit Control..."});
    m_responder->acceptDialog([&](QDialog *) {
        if (deletePoint) {
            // The template's and the picture's references go.
            QVERIFY(selector()->getTemplate()->removePoint(point));
            page()->selectPoint(figurePoint);
        } else {
            m_pane->selectTemplate(QStringLiteral("Front"));
        }
    });
    emit controlLabel("KorrinLMBHorizLbl")->customContextMenuRequested(QPoint(2, 2));
    checkResponder();
    if (deletePoint) {
        QCOMPARE(selector()->getSelectedDataPnt(), figurePoint);
        return;
    }
    QCOMPARE(selector()->getTemplate(), atlasSet()->findTemplateByLabel("Front"));
    // The new template's selection was cleared; the old point is not
    // announced over it.
    QVERIFY(controlLabel("KorrinLMBHorizLbl")->text().isEmpty());
}

QTEST_MAIN(tst_TemplateEditing)
#include "tst_templateediting.moc"
