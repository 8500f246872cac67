// Saving the selected template set through the save dialog and by script:
// the dialog's validation, where the files land, cancelling and failures.

#include "filesizelimit.h"
#include "modalresponder.h"
#include "panefixture.h"
#include "testsupport.h"
#include "warningcollector.h"

#include "hxkorrintemplatesetsavedlg.h"
#include "korrinpane.h"
#include "stiffness/epdynamicsdata.h"
#include "templates/templatekeys.h"
#include "templates/templatesuitedata.h"

#include <hxapp.h>
#include <hxcontentmgr.h>
#include <hxfileio.h>
#include <hxfigurefile.h>
#include <hxmappeddirectorycomboedit.h>
#include <hxscene.h>
#include <hxskeleton.h>
#include <hxstyle.h>
#include <hxundostack.h>

#include <QtCore/QDirIterator>
#include <QtCore/QRandomGenerator>
#include <QtTest/QtTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <memory>

// Qt Test runs these slots in the order they are declared: initTestCase once, then init, a test
// and cleanup for each data row, and cleanupTestCase last. The application, scene, figure and pane
// are shared by all of them, while init gives each row a new content folder and selects the
// figure's head again. Some tests build the dialog by itself and look at its fields and buttons.
// The others call the pane's saveTemplateSet and compare three things: the returned path, the
// files on disk, and the dialogs or boxes that came up. A save with a dialog blocks until it is
// answered, so the answers are queued on a ModalResponder before the call.
class tst_SaveDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void dialogFields();
    void validation_data();
    void validation();
    void fixName_data();
    void fixName();

    void savesThroughDialog_data();
    void savesThroughDialog();
    void cancelWritesNothing();
    void scriptPathSkipsDialog();
    void scriptAddOnNameCannotClimb_data();
    void scriptAddOnNameCannotClimb();
    void scriptNameWithControlCharacter_data();
    void scriptNameWithControlCharacter();
    void refusalIsLogged_data();
    void refusalIsLogged();
    void failedSaveIsReported();
    void failedPictureCopyIsReported();
    void linkedFolderWritesNothing_data();
    void linkedFolderWritesNothing();
    void otherSkeletonKeepsOwnSuite_data();
    void otherSkeletonKeepsOwnSuite();

private:
    // A content folder of the user's holding a copy of the demo figure's
    // asset, searched before the shipped content.
    QString content() const { return m_content->path(); }
    // The paths are relative to the folder and keep their leading slash, so a result can be
    // compared directly with assetPath.
    QStringList filesBelow(const QString &folder) const;
    // Files and folders.
    QStringList entriesBelow(const QString &folder) const;

    // The raw pointers live from initTestCase to cleanupTestCase. The figure is added to the scene
    // and gets no delete of its own in the teardown.
    HxApp *m_app = nullptr;
    HxScene *m_scene = nullptr;
    HxSkeleton *m_figure = nullptr;
    HxKorrinPane *m_pane = nullptr;
    // Set only between init and cleanup; content() dereferences it, so it must not be called
    // outside a running test. Destroying the object removes the folder with everything a save left
    // in it.
    std::unique_ptr<QTemporaryDir> m_content;
};

using namespace PaneTest;

namespace {

// Starts with a slash because it is both appended to content folders and compared with what
// filesBelow returns.
const QString assetPath = QStringLiteral("/Figures/Mannequin/mannequin.hxfig");

// Null for a dialog of another class. The handlers then do nothing, so the values they were to
// capture stay empty and the later comparisons fail instead of crashing.
HxKorrinTemplateSetSaveDlg *saveDialog(QDialog *dialog)
{
    return qobject_cast<HxKorrinTemplateSetSaveDlg *>(dialog);
}

} // namespace

// An unreadable file gives a marker text, not an empty array, so it can't be mistaken for a file
// that exists and is empty.
static QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QStringList tst_SaveDialog::filesBelow(const QString &folder) const
{
    QStringList files;
    // Hidden entries are left out and links to folders are not followed, because neither flag is
    // given. Folders are not listed either, so an empty folder goes unseen here; entriesBelow is
    // the stricter check.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(folder.length());
    // The iterator promises no order, and the callers compare whole lists.
    files.sort();
    return files;
}

QStringList tst_SaveDialog::entriesBelow(const QString &folder) const
{
    QStringList entries;
    // Hidden and System bring in dot files and broken links too, so a temporary file or an empty
    // folder left by a refused save shows up as a difference.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next().mid(folder.length());
    entries.sort();
    return entries;
}

void tst_SaveDialog::initTestCase()
{
    KorrinTest::isolateSettings();
    // bounded(256) gives 0 to 255, so the loop makes 32 random bytes, written to the environment
    // as 64 hex digits before TemplateKeys is first used. The key differs on every run, so no test
    // may expect fixed bytes in an enciphered file; they check the extension and read the file
    // back in the same process.
    QByteArray key;
    for (int i = 0; i < 32; ++i)
        key += char(QRandomGenerator::global()->bounded(256));
    qputenv("KORRIN_DATA_KEY", key.toHex());
    TemplateKeys::ensureCreated();
    m_app = new HxApp;
    m_app->setShowPrompts(false);
    m_app->setStyle(new HxStyle);
    m_app->setPluginsPath(KorrinTest::dataDir());
    m_scene = new HxScene;
    QString error;
    m_figure = HxFigureFile::load(KorrinTest::dataDir() + "/content" + assetPath, &error);
    // If loading fails, the rest of this function and all tests are skipped, but cleanupTestCase
    // still runs. It copes because m_pane is still null and deleting null does nothing.
    QVERIFY2(m_figure, qPrintable(error));
    m_scene->addNode(m_figure);
    m_pane = new HxKorrinPane;
    m_pane->resize(420, 900);
    m_pane->show();
    settle();
}

void tst_SaveDialog::cleanupTestCase()
{
    // The pane goes before the scene it shows, and the application goes last, after the undo stack
    // and the shared data have been emptied.
    delete m_pane;
    delete m_scene;
    hxUndoStack()->clear();
    deleteSharedDynamicsData();
    delete m_app;
}

void tst_SaveDialog::init()
{
    m_content = std::make_unique<QTemporaryDir>();
    QVERIFY(m_content->isValid());
    // QFile::copy does not create missing folders, so the path must exist first.
    QVERIFY(QDir().mkpath(content() + "/Figures/Mannequin"));
    QVERIFY(QFile::copy(KorrinTest::dataDir() + "/content" + assetPath, content() + assetPath));
    HxContentMgr *mgr = m_app->getContentMgr();
    // Drops the folder of the previous row, which is already removed from disk, and refills the
    // list that a row of refusalIsLogged empties.
    mgr->clearContentFolders();
    mgr->addContentFolder(content(), HxContentMgr::MappedDirs);
    mgr->addContentFolder(KorrinTest::dataDir() + "/content", HxContentMgr::BuiltInDirs);
    // A failed check returns from a test at once, possibly before it switches the prompts off
    // again, so the state is reset here for the next row.
    m_app->setShowPrompts(false);
    // Some tests clear the selection or move it to another skeleton. The two comparisons below
    // make sure that each row really starts from the figure and its set.
    m_scene->selectNode(m_figure->findBoneByLabel("Head"), true);
    settle();
    QCOMPARE(m_pane->getSelectedSkeleton(), m_figure);
    QCOMPARE(m_pane->getSelectedTemplateSetName(), QStringLiteral("Mannequin"));
}

void tst_SaveDialog::cleanup()
{
    m_content.reset();
}

void tst_SaveDialog::dialogFields()
{
    HxKorrinTemplateSetSaveDlg dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("KorrinTemplateSetSaveDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Korrin Template Set Save"));
    QComboBox *type = dialog.typeCombo();
    QCOMPARE(type->count(), 2);
    QCOMPARE(type->itemText(0), QStringLiteral("Base"));
    QCOMPARE(type->itemData(0), QVariant(false));
    QCOMPARE(type->itemText(1), QStringLiteral("Add-On"));
    QCOMPARE(type->itemData(1), QVariant(true));
    QCOMPARE(dialog.basePathEdit()->objectName(), QStringLiteral("KorrinTemplateSetSaveBasePathCmb"));
    // Two combo boxes share this one object name, so a lookup by name must expect both.
    QCOMPARE(dialog.findChildren<QComboBox *>("KorrinTemplateSetSaveSelectedItemDirectionCmb").size(), 2);
    // Empty to start with: nothing can be accepted.
    QVERIFY(!dialog.isAcceptButtonEnabled());
    // The fix button works opposite to the accept button: it is enabled while the input can't be
    // accepted.
    QVERIFY(dialog.fixNameButton()->isEnabled());
    // Only the width can change.
    QCOMPARE(dialog.minimumHeight(), dialog.maximumHeight());
    QVERIFY(dialog.minimumWidth() >= 300);

    // A folder given while the list is empty is offered in it too.
    dialog.setBasePath("/some/folder");
    QCOMPARE(dialog.getBasePath(), QStringLiteral("/some/folder"));
    QCOMPARE(dialog.basePathEdit()->items(), QStringList("/some/folder"));
}

void tst_SaveDialog::validation_data()
{
    QTest::addColumn<bool>("addOn");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("basePath");
    QTest::addColumn<bool>("accepted");

    // An add-on's name becomes a folder name, so characters that can't stand in one are refused
    // for it only: "a/b" fails as an add-on and passes as a base. Blanks at the ends, runs of
    // blanks, control characters and an empty name are refused for both types.
    const QString path = QStringLiteral("/content");
    QTest::newRow("add-on plain") << true << "My Set" << path << true;
    QTest::newRow("add-on slash") << true << "a/b" << path << false;
    QTest::newRow("base slash") << false << "a/b" << path << true;
    QTest::newRow("add-on colon") << true << "a:b" << path << false;
    QTest::newRow("add-on quote") << true << "a\"b" << path << false;
    QTest::newRow("add-on leading blank") << true << " a" << path << false;
    QTest::newRow("base leading blank") << false << " a" << path << false;
    QTest::newRow("base trailing blank") << false << "a " << path << false;
    QTest::newRow("base blank run") << false << "a  b" << path << false;
    // The name holds no forbidden character, but as a folder it would mean the parent of "Sets". A
    // base set's name is not part of its path, so the next row passes.
    QTest::newRow("add-on dot dot") << true << ".." << path << false;
    QTest::newRow("base dot dot") << false << ".." << path << true;
    QTest::newRow("add-on line feed") << true << "My\nSet" << path << false;
    QTest::newRow("base line feed") << false << "My\nSet" << path << false;
    QTest::newRow("base tab") << false << "My\tSet" << path << false;
    // A hex escape takes in every hex digit that follows it. The S ends it here; a set name
    // starting with a letter from A to F would change the character.
    QTest::newRow("add-on delete") << true << "My\x7fSet" << path << false;
    // Characters above 0x7f are added as QChar because a narrow literal would be decoded as UTF-8,
    // where a lone 0x85 byte is not valid.
    QTest::newRow("base C1 control") << false << QString("My") + QChar(0x85) + "Set" << path << false;
    QTest::newRow("add-on line separator") << true << QString("My") + QChar(0x2028) + "Set" << path << false;
    QTest::newRow("empty name") << false << "" << path << false;
    // The name is fine in this row and the next, so only the missing path can cause the refusal.
    QTest::newRow("empty path") << false << "Atlas" << "" << false;
    QTest::newRow("empty path add-on") << true << "My Set" << "" << false;
}

void tst_SaveDialog::validation()
{
    QFETCH(bool, addOn);
    QFETCH(QString, name);
    QFETCH(QString, basePath);
    QFETCH(bool, accepted);

    HxKorrinTemplateSetSaveDlg dialog;
    dialog.typeCombo()->setCurrentIndex(dialog.typeCombo()->findData(addOn));
    dialog.nameEdit()->setText(name);
    dialog.setBasePath(basePath);
    QCOMPARE(dialog.isAcceptButtonEnabled(), accepted);
    QCOMPARE(dialog.fixNameButton()->isEnabled(), !accepted);

    // Switching the type judges the same name again.
    dialog.typeCombo()->setCurrentIndex(dialog.typeCombo()->findData(!addOn));
    // isAcceptableName judges the name alone, so the path is tested beside it. For "a/b" with
    // "/content", switching from add-on to base turns the button on; with an empty path it stays
    // off for either type.
    QCOMPARE(dialog.isAcceptButtonEnabled(),
             !basePath.isEmpty() && HxKorrinTemplateSetSaveDlg::isAcceptableName(name, !addOn));
}

void tst_SaveDialog::fixName_data()
{
    QTest::addColumn<bool>("addOn");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fixed");

    QTest::newRow("base blanks") << false << " my   set" << "my set";
    QTest::newRow("add-on blanks") << true << " my   set" << "my set";
    QTest::newRow("add-on forbidden") << true << "a/b\\c:d?e\"f<g>h|i" << "a b c d e f g h i";
    // Shows the order of the repair: the slash becomes a blank, giving "a", three blanks and "b",
    // and the run is then cut to one. Collapsing first would leave three blanks.
    QTest::newRow("add-on forbidden beside blank") << true << "a / b" << "a b";
    QTest::newRow("add-on forbidden at ends") << true << "/a|" << "a";
    QTest::newRow("base keeps characters") << false << "a/b" << "a/b";
    // The tab becomes a leading blank and is trimmed, the line feed becomes the blank between the
    // words, and the delete character merges with the blank after it.
    QTest::newRow("add-on controls") << true << "\tMy\nSet\x7f 2" << "My Set 2";
    QTest::newRow("base controls") << false << QString("My") + QChar(0x2029) + QChar(0x1f) + "Set" << "My Set";
    QTest::newRow("empty") << true << "" << "";
}

void tst_SaveDialog::fixName()
{
    QFETCH(bool, addOn);
    QFETCH(QString, name);
    QFETCH(QString, fixed);

    HxKorrinTemplateSetSaveDlg dialog;
    dialog.typeCombo()->setCurrentIndex(dialog.typeCombo()->findData(addOn));
    dialog.setBasePath("/content");
    dialog.nameEdit()->setText(name);
    // The button is off when the name is already acceptable, as in the row "base keeps
    // characters", and a disabled button ignores the click. Enabling it lets that row prove that
    // fixing changes nothing.
    dialog.fixNameButton()->setEnabled(true);
    QTest::mouseClick(dialog.fixNameButton(), Qt::LeftButton);
    QCOMPARE(dialog.getName(), fixed);
    // The path is never empty here, so only a name that is still empty after the fix keeps the
    // dialog from being accepted.
    QCOMPARE(dialog.isAcceptButtonEnabled(), !fixed.isEmpty());
}

void tst_SaveDialog::savesThroughDialog_data()
{
    QTest::addColumn<bool>("addOn");
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<QString>("setFile");
    // Where the template files go below the set file's folder: an add-on
    // keeps their places below the geometry's folder.
    QTest::addColumn<QString>("templateFolder");

    // An add-on gets a folder of its own below "Sets", named after the set. A base set's file lies
    // directly in the figure's Korrin folder, with its templates in a subfolder.
    QTest::newRow("add-on") << true << false << "/Figures/Mannequin/Tools/Korrin/Sets/My Set/Templates.qpf" << "";
    QTest::newRow("add-on enciphered") << true << true
                                       << "/Figures/Mannequin/Tools/Korrin/Sets/My Set/Templates.qpe" << "";
    QTest::newRow("base") << false << false << "/Figures/Mannequin/Tools/Korrin/Templates.qpf" << "/Mannequin";
}

void tst_SaveDialog::savesThroughDialog()
{
    QFETCH(bool, addOn);
    QFETCH(bool, encrypt);
    QFETCH(QString, setFile);
    QFETCH(QString, templateFolder);

    KorrinTest::ModalResponder responder;
    QString shownName;
    bool shownAddOn = false;
    QString shownDefault;
    QStringList shownLabels;
    QString shownPath;
    // Runs while saveTemplateSet below is waiting for the dialog, so capturing the locals by
    // reference works. The offered values are read before the handler overwrites them.
    responder.acceptDialog([&](QDialog *widget) {
        HxKorrinTemplateSetSaveDlg *dialog = saveDialog(widget);
        if (!dialog)
            return;
        shownName = dialog->getName();
        shownAddOn = dialog->typeCombo()->currentData().toBool();
        shownDefault = dialog->getDefaultTemplateLabel();
        for (int i = 0; i < dialog->defaultCombo()->count(); ++i)
            shownLabels << dialog->defaultCombo()->itemText(i);
        shownPath = dialog->getBasePath();
        dialog->typeCombo()->setCurrentIndex(dialog->typeCombo()->findData(addOn));
        dialog->nameEdit()->setText("My Set");
        dialog->defaultCombo()->setCurrentIndex(dialog->defaultCombo()->findText("Hands"));
        dialog->encryptCheck()->setChecked(encrypt);
    });
    m_app->setShowPrompts(true);
    const QString path = m_pane->saveTemplateSet();
    m_app->setShowPrompts(false);
    QVERIFY2(responder.errors().isEmpty(), qPrintable(responder.errors().join('\n')));
    QCOMPARE(responder.answered(), 1);

    // What "Save As..." offers for the demo figure.
    QCOMPARE(shownName, QStringLiteral("New Set"));
    QVERIFY(shownAddOn);
    QCOMPARE(shownDefault, QStringLiteral("Body"));
    QCOMPARE(shownLabels, QStringList({"", "Body", "Hands", "Face"}));
    QCOMPARE(shownPath, content());

    // The returned path is the file the writer made, with the extension
    // that says whether it is enciphered.
    QCOMPARE(path, content() + setFile);
    QVERIFY(QFileInfo::exists(content() + setFile));
    const QString setFolder = HxFileIO::getFilePath(content() + setFile);
    const QStringList written = filesBelow(setFolder);
    const QString ext = encrypt ? ".qpe" : ".qpf";
    // For the base row this looks for "/Mannequin/Body.qpf" below the set file's folder, for the
    // enciphered add-on for "/Body.qpe".
    for (const char *tpl : {"Body", "Hands", "Face"})
        QVERIFY2(written.contains(templateFolder + "/" + QString::fromLatin1(tpl) + ext), qPrintable(written.join(' ')));

    // The pane finds the files where they landed.
    if (addOn)
        QVERIFY(m_pane->getTemplateSetAddOnAbsoluteFilePaths().contains(content() + setFile));
    else
        QCOMPARE(m_pane->getTemplateSetBaseAbsoluteFilePath(), content() + setFile);

    // Read back: the set's name and default template are the dialog's.
    TemplateSuiteData readBack(QStringLiteral("Templates.qpf"));
    QVERIFY(readBack.load(content() + setFile, false));
    // In an add-on file the set keeps the name of the figure's set, and "My Set" appears only as
    // the folder. In a base file the dialog's name is stored as the set's name.
    const QString expectedName = addOn ? QStringLiteral("Mannequin") : QStringLiteral("My Set");
    const TemplateSetData *set = readBack.findTemplateSet(expectedName);
    QVERIFY(set);
    QCOMPARE(set->defaultLabel, QStringLiteral("Hands"));
}

void tst_SaveDialog::cancelWritesNothing()
{
    KorrinTest::ModalResponder responder;
    responder.rejectDialog([](QDialog *widget) {
        if (HxKorrinTemplateSetSaveDlg *dialog = saveDialog(widget))
            dialog->nameEdit()->setText("Never");
    });
    m_app->setShowPrompts(true);
    QCOMPARE(m_pane->saveTemplateSet(QString(), QString(), false, false), QString());
    m_app->setShowPrompts(false);
    QVERIFY(responder.errors().isEmpty());
    QCOMPARE(responder.answered(), 1);
    QCOMPARE(filesBelow(content()), QStringList(assetPath));
}

void tst_SaveDialog::scriptPathSkipsDialog()
{
    // With the guard on, a dialog would be an error.
    KorrinTest::ModalResponder responder;
    const QString path = m_pane->saveTemplateSet(QString(), content(), false, false);
    QVERIFY(responder.errors().isEmpty());
    // The base set takes the figure's label without its instance number.
    QCOMPARE(path, content() + "/Figures/Mannequin/Tools/Korrin/Templates.qpf");
    TemplateSuiteData readBack(QStringLiteral("Templates.qpf"));
    QVERIFY(readBack.load(path, false));
    QVERIFY(readBack.findTemplateSet(HxScene::stripLabelNumber(m_figure->getLabel())));
}

void tst_SaveDialog::scriptAddOnNameCannotClimb_data()
{
    QTest::addColumn<QString>("name");
    // Below "Sets", ".." would lead to the figure's Korrin folder, where the base set's own
    // Templates.qpf belongs, and "../../Other" to a folder beside Korrin. A backslash separates
    // folders on Windows only but is refused on every platform.
    QTest::newRow("parent") << "..";
    QTest::newRow("climbing") << "../../Other";
    QTest::newRow("backslash") << "a\\b";
}

void tst_SaveDialog::scriptAddOnNameCannotClimb()
{
    QFETCH(QString, name);
    QCOMPARE(m_pane->saveTemplateSet(name, content(), false, true), QString());
    QCOMPARE(filesBelow(content()), QStringList(assetPath));
}

// A script's set name with a control character in it is refused like the
// dialog refuses it, for either type, before any file or folder is made.
void tst_SaveDialog::scriptNameWithControlCharacter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("addOn");
    QTest::newRow("line feed, add-on") << "My\nSet" << true;
    QTest::newRow("line feed, base") << "My\nSet" << false;
    QTest::newRow("tab, add-on") << "My\tSet" << true;
    QTest::newRow("tab, base") << "My\tSet" << false;
    QTest::newRow("delete, add-on") << "My\x7fSet" << true;
    QTest::newRow("delete, base") << "My\x7fSet" << false;
    QTest::newRow("escape, add-on") << "My\x1bSet" << true;
    QTest::newRow("C1 control, add-on") << QString("My") + QChar(0x9b) + "Set" << true;
    // Unicode does not class this separator as a control character, yet it breaks a line, so it is
    // refused along with them.
    QTest::newRow("paragraph separator, base") << QString("My") + QChar(0x2029) + "Set" << false;
}

void tst_SaveDialog::scriptNameWithControlCharacter()
{
    QFETCH(QString, name);
    QFETCH(bool, addOn);
    const QStringList before = entriesBelow(content());
    m_app->setShowPrompts(true);
    KorrinTest::ModalResponder responder;
    QCOMPARE(m_pane->saveTemplateSet(name, content(), false, addOn), QString());
    m_app->setShowPrompts(false);
    QVERIFY2(responder.errors().isEmpty(), qPrintable(responder.errors().join('\n')));
    // Prompts are on, yet neither a dialog nor a box may appear, since both a name and a path were
    // given.
    QCOMPARE(responder.answered(), 0);
    QCOMPARE(entriesBelow(content()), before);
}

// A script's save that is refused before it begins says why in one warning
// line, the one report it gets without prompts.
void tst_SaveDialog::refusalIsLogged_data()
{
    // Chooses how the test spoils the save: by clearing the selection, by emptying the list of
    // content folders, or, when empty, by the name alone.
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason"); // the end of the warning

    QTest::newRow("no figure selected") << "no figure" << "My Set"
                                        << "cannot save the template set: A figure in the scene must be selected to "
                                           "continue.";
    QTest::newRow("control character in the name") << "" << "My\nSet"
                                                    << "cannot save the template set: its name holds a control "
                                                       "character";
    QTest::newRow("add-on name that climbs") << "" << "../../Other"
                                             << "cannot save the template set: the add-on name \"../../Other\" "
                                                "cannot name its folder below \"Sets\"";
    // The text stops before the folder because the temporary path differs on every run.
    QTest::newRow("figure in no content folder") << "no content" << "My Set"
                                                    << "cannot save the template set: the figure's set file has no "
                                                       "place below the base folder ";
}

void tst_SaveDialog::refusalIsLogged()
{
    QFETCH(QString, refusal);
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QStringList before = entriesBelow(content());
    if (refusal == "no figure") {
        m_scene->selectAllNodes(false);
        settle();
        QVERIFY(!m_pane->getSelectedSkeleton());
    } else if (refusal == "no content") {
        m_app->getContentMgr()->clearContentFolders();
    }
    // The save must replace this with an empty string; a path that started out empty would pass
    // even if it were never assigned.
    QString path = QStringLiteral("<none>");
    QStringList warnings;
    {
        // Collects only around the save, so that warnings from the set-up above are not counted.
        KorrinTest::WarningCollector collector;
        path = m_pane->saveTemplateSet(name, content(), false, true);
        warnings = collector.warnings();
    }
    QCOMPARE(path, QString());
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(reason), qPrintable(warnings.first()));
    QCOMPARE(entriesBelow(content()), before);
}

void tst_SaveDialog::failedSaveIsReported()
{
    // A file where the set's folder would have to be created.
    QVERIFY(writeFile(content() + "/blocked", "x"));
    m_app->setShowPrompts(true);
    KorrinTest::ModalResponder responder;
    responder.answerMessageBox(QMessageBox::Ok);
    QCOMPARE(m_pane->saveTemplateSet("My Set", content() + "/blocked", false, true), QString());
    m_app->setShowPrompts(false);
    QVERIFY2(responder.errors().isEmpty(), qPrintable(responder.errors().join('\n')));
    QCOMPARE(responder.titles(), QStringList("Save Error"));

    // Without prompts the failure is only the empty answer.
    QCOMPARE(m_pane->saveTemplateSet("My Set", content() + "/blocked", false, true), QString());
}

// A picture that cannot be copied (the disk is full) ends the save: the box
// names the picture and the reason, and no file or folder of the save stays.
void tst_SaveDialog::failedPictureCopyIsReported()
{
    const QStringList before = entriesBelow(content());
    const QString setFile = content() + "/Figures/Mannequin/Tools/Korrin/Sets/My Set/Templates.qpf";
    const QString source = KorrinTest::dataDir() + "/content/Figures/Mannequin/Tools/Korrin/Mannequin/Body.png";
    const QString copy = content() + "/Figures/Mannequin/Tools/Korrin/Sets/My Set/Body.png";
    // The picture must be larger than the limit set below, or its copy would succeed and the test
    // would prove nothing.
    QVERIFY(QFileInfo(source).size() > 10000);
    m_app->setShowPrompts(true);
    KorrinTest::ModalResponder responder;
    responder.answerMessageBox(QMessageBox::Ok);
    QString path;
    {
        // The limit ends with this block, before the results are reported. The expected text names
        // the picture, so the other files written before it must stay within 10000 bytes.
        KorrinTest::FileSizeLimit full(10000);
        QVERIFY(full.isActive());
        path = m_pane->saveTemplateSet("My Set", content(), false, true);
    }
    m_app->setShowPrompts(false);
    QCOMPARE(path, QString());
    QVERIFY2(responder.errors().isEmpty(), qPrintable(responder.errors().join('\n')));
    QCOMPARE(responder.titles(), QStringList("Save Error"));
    // value(0) gives an empty string if no box came up, where first() would be invalid on an empty
    // list.
    const QString text = responder.texts().value(0);
    const QString expected = "The template set could not be written to \"" + setFile + "\":\ncannot copy "
                             + QDir::cleanPath(source) + ": cannot write " + copy + ": ";
    // The reason after the last colon comes from the system and varies, so the test asks only that
    // there is one.
    QVERIFY2(text.startsWith(expected) && text.size() > expected.size(), qPrintable(text));
    QCOMPARE(entriesBelow(content()), before);
}

// A folder of the figure that is a link out of the chosen content folder
// takes nothing of the save there, and nothing is written at all.
void tst_SaveDialog::linkedFolderWritesNothing_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("addOn");

    // A link at "Sets" lies only in an add-on's path; a base set is caught by a link at the Korrin
    // folder above it.
    QTest::newRow("add-on's Sets") << "/Figures/Mannequin/Tools/Korrin/Sets" << true;
    QTest::newRow("figure's Korrin folder, add-on") << "/Figures/Mannequin/Tools/Korrin" << true;
    QTest::newRow("figure's Korrin folder, base") << "/Figures/Mannequin/Tools/Korrin" << false;
}

void tst_SaveDialog::linkedFolderWritesNothing()
{
    QFETCH(QString, link);
    QFETCH(bool, addOn);
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    // Creates only the parent, because the link itself must take the last name in the path. For
    // the first row that makes the Korrin folder and leaves "Sets" free.
    QVERIFY(QDir().mkpath(QFileInfo(content() + link).absolutePath()));
    QVERIFY(QFile::link(outside.path(), content() + link));

    m_app->setShowPrompts(true);
    KorrinTest::ModalResponder responder;
    responder.answerMessageBox(QMessageBox::Ok);
    QCOMPARE(m_pane->saveTemplateSet("My Set", content(), false, addOn), QString());
    m_app->setShowPrompts(false);
    QVERIFY2(responder.errors().isEmpty(), qPrintable(responder.errors().join('\n')));
    QCOMPARE(responder.titles(), QStringList("Save Error"));
    QCOMPARE(filesBelow(outside.path()), QStringList());
    // Files are compared here and not all entries, since the test itself made folders and a link.
    // The search doesn't follow the link, so the folder outside needs its own check above.
    QCOMPARE(filesBelow(content()), QStringList(assetPath));
}

// A skeleton that is no figure saves into the chosen folder under the
// suite's name; when that folder is the plug-in's own data folder the save
// is refused, whichever way the folder is reached.
void tst_SaveDialog::otherSkeletonKeepsOwnSuite_data()
{
    QTest::addColumn<bool>("throughDialog");
    QTest::addColumn<QString>("basePath"); // below the plug-ins folder; empty: the dialog's offer
    QTest::addColumn<bool>("encrypt");

    QTest::newRow("dialog's offer") << true << "" << false;
    QTest::newRow("dialog's offer, enciphered") << true << "" << true;
    QTest::newRow("script") << false << "/Korrin" << false;
    // Names the same folder as the row before, but a plain comparison of the two strings would not
    // match.
    QTest::newRow("script, other spelling") << false << "/./Korrin/" << true;
}

void tst_SaveDialog::otherSkeletonKeepsOwnSuite()
{
    QFETCH(bool, throughDialog);
    QFETCH(QString, basePath);
    QFETCH(bool, encrypt);

    // A plug-ins folder of the test's own, so a failure cannot touch the
    // project's data.
    QTemporaryDir plugins;
    QVERIFY(plugins.isValid());
    QVERIFY(QDir().mkpath(plugins.path() + "/Korrin"));
    const QString own = plugins.path() + "/Korrin/Templates.qpf";
    QVERIFY(QFile::copy(KorrinTest::dataDir() + "/Korrin/Templates.qpf", own));
    const QByteArray before = readBytes(own);
    m_app->setPluginsPath(plugins.path());

    auto *plain = new HxSkeleton(QStringLiteral("Plain_1"), QStringLiteral("Plain"));
    m_scene->addNode(plain);
    m_scene->selectNode(plain, true);
    settle();
    // Kept for later instead of being checked here. A failing check returns at once and would
    // leave the extra skeleton in the shared scene and the plug-ins path on a deleted folder, so
    // all checks wait until both are put back.
    const bool selected = m_pane->getSelectedSkeleton() == plain;

    KorrinTest::ModalResponder responder;
    QString offered;
    responder.acceptDialog([&](QDialog *widget) {
        if (HxKorrinTemplateSetSaveDlg *dialog = saveDialog(widget)) {
            offered = dialog->getBasePath();
            dialog->encryptCheck()->setChecked(encrypt);
        }
    });
    responder.answerMessageBox(QMessageBox::Ok);
    m_app->setShowPrompts(true);
    const QString refused = throughDialog ? m_pane->saveTemplateSet()
                                          : m_pane->saveTemplateSet("Plain", plugins.path() + basePath, encrypt, false);
    // Another folder takes the set.
    const QString elsewhere = m_pane->saveTemplateSet("Plain", content(), encrypt, false);
    m_app->setShowPrompts(false);

    // The selection moves back to the figure before the skeleton is deleted, so that the deleted
    // one is no longer the selected one when settle runs.
    m_scene->selectNode(m_figure->findBoneByLabel("Head"), true);
    delete plain;
    settle();
    m_app->setPluginsPath(KorrinTest::dataDir());

    QVERIFY(selected);
    QVERIFY2(responder.errors().isEmpty(), qPrintable(responder.errors().join('\n')));
    if (throughDialog)
        QCOMPARE(QDir::cleanPath(offered), QDir::cleanPath(plugins.path() + "/Korrin"));
    QCOMPARE(refused, QString());
    // The titles are filtered because a dialog row also answers the save dialog. Two saves but a
    // single error mean that the second one, into the other folder, went through.
    QCOMPARE(responder.titles().filter(QStringLiteral("Error")), QStringList("Save Error"));
    QCOMPARE(readBytes(own), before);
    // Catches an enciphered save that leaves the old file alone but puts a Templates.qpe beside
    // it.
    QCOMPARE(QDir(plugins.path() + "/Korrin").entryList(QDir::Files), QStringList("Templates.qpf"));
    QCOMPARE(elsewhere, content() + (encrypt ? "/Templates.qpe" : "/Templates.qpf"));
    QVERIFY(QFileInfo::exists(elsewhere));
}

QTEST_MAIN(tst_SaveDialog)
#include "tst_savedialog.moc"
