// The template dialogs: their layout, the edit dialog's checks of the label
// and of the two file names, and the delete dialog's choice.

#include "modalresponder.h"
#include "testsupport.h"

#include "poseeditor/hxkorrindeletetemplatedlg.h"
#include "poseeditor/hxkorrinedittemplatedlg.h"
#include "templates/templatekeys.h"

#include <hxapp.h>
#include <hxstyle.h>

#include <QtTest/QtTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

namespace {

// Looks the object up by type and object name at any depth below parent. A wrong name or a wrong
// type gives null, so the layout tests can tell a missing field from one that has the wrong text.
template <typename T>
T *child(QObject *parent, const QString &name)
{
    return parent->findChild<T *>(name);
}

// The suffix completes the object name: "LabelLEdit" finds "KorrinEditTemplateLabelLEdit". The
// same suffixes fill the focus column of editAccept_data().
QLineEdit *edit(QDialog *dialog, const char *suffix)
{
    return child<QLineEdit>(dialog, QStringLiteral("KorrinEditTemplate") + QLatin1String(suffix));
}

} // namespace

// Tests the two dialogs as bare widgets, with no pane or template set behind them. Qt Test runs
// init() and cleanup() around each data row, so a row starts with a fresh responder and its counts
// at zero, while the HxApp and its style last for the whole run. Message boxes and exec() block,
// so a test queues its answer with the responder before the call that opens one.
class TestTemplateDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void editLayout();
    void deleteLayout();
    void sizeBoxes_data();
    void sizeBoxes();
    void editAccept_data();
    void editAccept();
    void presetNamesAccepted();
    void deleteChoice_data();
    void deleteChoice();

private:
    // Lives from initTestCase() to cleanupTestCase().
    HxApp *m_app = nullptr;
    // Owned by the row that is running: made in init(), deleted in cleanup().
    KorrinTest::ModalResponder *m_responder = nullptr;
};

void TestTemplateDialogs::initTestCase()
{
    KorrinTest::isolateSettings();
    TemplateKeys::ensureCreated();
    m_app = new HxApp;
    // The layout tests compare against HxStyle's own metrics, so the style has to be set before a
    // dialog is made.
    m_app->setStyle(new HxStyle);
}

void TestTemplateDialogs::cleanupTestCase()
{
    delete m_app;
}

void TestTemplateDialogs::init()
{
    m_responder = new KorrinTest::ModalResponder;
}

void TestTemplateDialogs::cleanup()
{
    // Copied out before the responder goes: QVERIFY2 returns on failure, and a delete placed after
    // it would be skipped.
    const QStringList errors = m_responder->errors();
    delete m_responder;
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
}

// The grid's margin and spacing are the style's, its captions right-aligned
// in a column as wide as the widest of them, the fields' column stretching.
static void checkGrid(QDialog *dialog, int rows)
{
    // A failed check returns from this helper and not from its caller; the test is marked failed,
    // but the caller runs on.
    auto *grid = dialog->findChild<QGridLayout *>();
    QVERIFY(grid);
    const int spacing = dialog->style()->pixelMetric(HxStyle::PM_LayoutMarginSpacing, nullptr, dialog);
    // Without this, a metric of 0 would match a grid that has no spacing at all.
    QVERIFY(spacing > 0);
    QCOMPARE(grid->spacing(), spacing);
    QCOMPARE(grid->contentsMargins(), QMargins(spacing, spacing, spacing, spacing));
    QCOMPARE(grid->columnStretch(1), 1);
    int widest = 0;
    for (int row = 0; row < rows; ++row) {
        QLayoutItem *caption = grid->itemAtPosition(row, 0);
        // Guards the uses of caption below: an empty cell gives a null item and ends the check
        // here.
        QVERIFY(caption && qobject_cast<QLabel *>(caption->widget()));
        QVERIFY(caption->alignment() & Qt::AlignRight);
        // Captions 40, 62 and 55 wide would call for a column of 62.
        widest = qMax(widest, caption->widget()->minimumSizeHint().width());
    }
    QCOMPARE(grid->columnMinimumWidth(0), widest);
}

void TestTemplateDialogs::editLayout()
{
    // The argument lists the labels already in use; none matter here, as nothing is accepted.
    HxKorrinEditTemplateDlg dialog({});
    checkGrid(&dialog, 5);
    QCOMPARE(dialog.objectName(), QStringLiteral("KorrinEditTemplateDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Korrin Edit Template"));
    const int height = dialog.style()->pixelMetric(HxStyle::PM_ControlHeight, nullptr, &dialog);
    QVERIFY(height > 0);
    // Pairs of object name suffix and text. Object names are matched by case, so "WIdthLbl" has to
    // be spelled as the dialog spells it.
    const char *const captions[5][2] = {{"LabelLbl", "Label :"},
                                        {"FilenameLbl", "Filename :"},
                                        {"BackgroundLbl", "Background :"},
                                        {"WIdthLbl", "Width :"},
                                        {"HeightLbl", "Height :"}};
    for (const auto &caption : captions) {
        auto *label = child<QLabel>(&dialog, QStringLiteral("KorrinEditTemplate") + QLatin1String(caption[0]));
        QVERIFY2(label, caption[0]);
        QCOMPARE(label->text(), QLatin1String(caption[1]));
    }
    for (const char *name : {"LabelLEdit", "FilenameLEdit", "BackgroundLEdit"}) {
        QLineEdit *field = edit(&dialog, name);
        QVERIFY2(field, name);
        // Minimum and maximum both equal to the style's control height mean a fixed height.
        QCOMPARE(field->minimumHeight(), height);
        QCOMPARE(field->maximumHeight(), height);
    }
    for (const char *name : {"WidthSBox", "HeightSBox"}) {
        auto *box = child<QSpinBox>(&dialog, QStringLiteral("KorrinEditTemplate") + QLatin1String(name));
        QVERIFY2(box, name);
        QCOMPARE(box->minimumHeight(), height);
        QCOMPARE(box->maximumHeight(), height);
    }
    QVERIFY(dialog.minimumWidth() >= 300);
    QVERIFY(dialog.minimumHeight() >= 50);
    // Equal limits fix the dialog's height, while its width may still grow.
    QCOMPARE(dialog.maximumHeight(), dialog.minimumHeight());
    // The fixed height must leave room for the contents, since the user cannot enlarge it.
    QVERIFY(dialog.minimumHeight() >= dialog.minimumSizeHint().height());
}

void TestTemplateDialogs::deleteLayout()
{
    HxKorrinDeleteTemplateDlg dialog({QStringLiteral("Front"), QStringLiteral("Back")});
    checkGrid(&dialog, 1);
    QCOMPARE(dialog.objectName(), QStringLiteral("KorrinDeleteTemplateDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Korrin Delete Template"));
    QCOMPARE(child<QLabel>(&dialog, QStringLiteral("KorrinDeleteTemplateTemplateLbl"))->text(),
             QStringLiteral("Template :"));
    auto *combo = child<QComboBox>(&dialog, QStringLiteral("KorrinDeleteTemplateTemplateCmb"));
    QVERIFY(combo);
    QCOMPARE(combo->count(), 2);
    // The combo keeps the order of the labels passed in.
    QCOMPARE(combo->itemText(1), QStringLiteral("Back"));
    QCOMPARE(combo->maximumHeight(), dialog.style()->pixelMetric(HxStyle::PM_ControlHeight, nullptr, &dialog));
    QCOMPARE(combo->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    QVERIFY(dialog.minimumWidth() >= 300);
    QCOMPARE(dialog.maximumHeight(), dialog.minimumHeight());
}

// A size the template does not know yet (-1) shows as the minimum, and the
// minimum is what the dialog hands back.
void TestTemplateDialogs::sizeBoxes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("shownWidth");
    QTest::addColumn<int>("shownHeight");
    QTest::newRow("unknown") << -1 << -1 << 200 << 300;
    // Both sides are raised on their own: 120 becomes 200, and 299, just one short, becomes 300.
    QTest::newRow("below minimum") << 120 << 299 << 200 << 300;
    QTest::newRow("picture size") << 400 << 600 << 400 << 600;
    // A QSpinBox stops at 99 by default, so these values come back whole only if the dialog raises
    // the maximum.
    QTest::newRow("large") << 8000 << 12000 << 8000 << 12000;
}

void TestTemplateDialogs::sizeBoxes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    HxKorrinEditTemplateDlg dialog({});
    dialog.setWidth(width);
    dialog.setHeight(height);
    // QTEST compares with the named column of the current row, so the expected values need no
    // QFETCH.
    QTEST(dialog.getWidth(), "shownWidth");
    QTEST(dialog.getHeight(), "shownHeight");
}

// What OK does with what was typed: closes the dialog, or names the fault
// in a "Value Error" and puts the focus where it is.
void TestTemplateDialogs::editAccept_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("filename");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("focus");

    // The messages are compared whole, so rewording one in the dialog means changing it here too.
    const QString required = QStringLiteral("A label for the template is required.");
    const QString inUse =
        QStringLiteral("The label entered is already in use by another template. Enter a unique label.");
    const QString fileRequired = QStringLiteral("A file name for the template is required.");
    const QString fileOutside = QStringLiteral("The file name must name a file inside the template set's folder.");
    const QString backgroundOutside =
        QStringLiteral("The background must name a file inside the template set's folder.");

    QTest::newRow("new label") << "Side" << "Side.qpf" << "side.png" << QString() << QString();
    QTest::newRow("in a subfolder") << "Side" << "views/Side.qpe" << "views/pics/side.png" << QString()
                                    << QString();
    // An empty background is allowed, unlike an empty file name.
    QTest::newRow("no background") << "Side" << "Side.qpf" << QString() << QString() << QString();
    QTest::newRow("empty label") << QString() << "Side.qpf" << QString() << required << "LabelLEdit";
    QTest::newRow("label in use") << "Front" << "Side.qpf" << QString() << inUse << "LabelLEdit";
    // Labels are compared without regard to case, so "bACK" collides with "Back".
    QTest::newRow("label in use, other case") << "bACK" << "Side.qpf" << QString() << inUse << "LabelLEdit";
    QTest::newRow("empty file name") << "Side" << QString() << QString() << fileRequired << "FilenameLEdit";
    QTest::newRow("file up a level") << "Side" << "../Side.qpf" << QString() << fileOutside << "FilenameLEdit";
    // One step down and two up end a level above the folder. Looking just at the start of the name
    // would let this through.
    QTest::newRow("file up inside") << "Side" << "views/../../Side.qpf" << QString() << fileOutside
                                    << "FilenameLEdit";
    // The same path with backslashes, which must count as separators on every platform.
    QTest::newRow("file up, backslashes") << "Side" << "views\\..\\..\\Side.qpf" << QString() << fileOutside
                                          << "FilenameLEdit";
    QTest::newRow("file absolute") << "Side" << "/etc/Side.qpf" << QString() << fileOutside << "FilenameLEdit";
    QTest::newRow("file absolute, backslash") << "Side" << "\\Side.qpf" << QString() << fileOutside
                                              << "FilenameLEdit";
    QTest::newRow("file on a drive") << "Side" << "C:/Side.qpf" << QString() << fileOutside << "FilenameLEdit";
    // No slash follows the colon, so a test for absolute paths alone could miss it; the drive
    // prefix itself is refused.
    QTest::newRow("file drive-relative") << "Side" << "c:Side.qpf" << QString() << fileOutside
                                         << "FilenameLEdit";
    QTest::newRow("file in home") << "Side" << "~/Side.qpf" << QString() << fileOutside << "FilenameLEdit";
    // The path does not leave the folder, but it names the folder and not a file in it.
    QTest::newRow("file is the folder") << "Side" << "." << QString() << fileOutside << "FilenameLEdit";
    QTest::newRow("background up a level") << "Side" << "Side.qpf" << "../side.png" << backgroundOutside
                                           << "BackgroundLEdit";
    QTest::newRow("background absolute") << "Side" << "Side.qpf" << "/tmp/side.png" << backgroundOutside
                                         << "BackgroundLEdit";
    QTest::newRow("background on a drive") << "Side" << "Side.qpf" << "D:\\side.png" << backgroundOutside
                                           << "BackgroundLEdit";
    // The label is checked first.
    QTest::newRow("empty label and file") << QString() << QString() << QString() << required << "LabelLEdit";
}

void TestTemplateDialogs::editAccept()
{
    QFETCH(QString, label);
    QFETCH(QString, filename);
    QFETCH(QString, background);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    HxKorrinEditTemplateDlg dialog({QStringLiteral("Front"), QStringLiteral("Back")});
    dialog.show();
    // The focus checks below need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    edit(&dialog, "LabelLEdit")->setText(label);
    edit(&dialog, "FilenameLEdit")->setText(filename);
    edit(&dialog, "BackgroundLEdit")->setText(background);
    // Somewhere else than where a fault would send it.
    QWidget *elsewhere = child<QSpinBox>(&dialog, QStringLiteral("KorrinEditTemplateWidthSBox"));
    elsewhere->setFocus();

    // Queued first because the box runs its own event loop inside accept(). The accepted rows
    // queue nothing and expect no box.
    if (!message.isEmpty())
        m_responder->answerMessageBox(QMessageBox::Ok);
    // Called without exec(), so control comes back here whether the dialog has closed or stayed
    // open.
    dialog.accept();

    if (message.isEmpty()) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(m_responder->answered(), 0);
        QCOMPARE(dialog.getFilename(), filename);
        QCOMPARE(dialog.getBackground(), background);
        return;
    }
    QCOMPARE(m_responder->answered(), 1);
    QCOMPARE(m_responder->titles(), QStringList{QStringLiteral("Value Error")});
    QCOMPARE(m_responder->texts(), QStringList{message});
    QVERIFY(dialog.isVisible());
    // Rejected is 0, also the result of a dialog that has not finished. Together with isVisible()
    // it shows that accept() stopped early and did not close the dialog.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.focusWidget(), edit(&dialog, qPrintable(focus)));
    // What was typed stays.
    QCOMPARE(dialog.getLabel(), label);
    QCOMPARE(dialog.getFilename(), filename);
}

// The page fills in the template's own names, which may be written as the
// set has them; left as they are they pass, changed they are checked.
void TestTemplateDialogs::presetNamesAccepted()
{
    // The template's own label is left out of the list of labels in use, so keeping "Front" is no
    // clash.
    HxKorrinEditTemplateDlg dialog({QStringLiteral("Back")});
    dialog.setLabel(QStringLiteral("Front"));
    // An absolute path, which editAccept() shows refused when typed.
    dialog.setFilename(QStringLiteral("/elsewhere/Front.qpf"));
    dialog.setBackground(QStringLiteral("/elsewhere/front.png"));
    dialog.show();
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    HxKorrinEditTemplateDlg changed({QStringLiteral("Back")});
    changed.setLabel(QStringLiteral("Front"));
    changed.setFilename(QStringLiteral("/elsewhere/Front.qpf"));
    changed.show();
    // Set on the line edit and not through setFilename(), so it counts as typed: it differs from
    // the preset and gets the full check.
    edit(&changed, "FilenameLEdit")->setText(QStringLiteral("/elsewhere/Other.qpf"));
    m_responder->answerMessageBox(QMessageBox::Ok);
    changed.accept();
    QCOMPARE(m_responder->titles(), QStringList{QStringLiteral("Value Error")});
    QVERIFY(changed.isVisible());
}

void TestTemplateDialogs::deleteChoice_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("first") << QStringList{"Front", "Back"} << 0 << "Front";
    QTest::newRow("second") << QStringList{"Front", "Back"} << 1 << "Back";
    // An empty combo has the current index -1, and the label handed back is an empty string.
    QTest::newRow("nothing to choose") << QStringList() << -1 << QString();
}

// The delete dialog accepts whatever is chosen, nothing included.
void TestTemplateDialogs::deleteChoice()
{
    QFETCH(QStringList, labels);
    QFETCH(int, choice);
    HxKorrinDeleteTemplateDlg dialog(labels);
    // Queued before exec(), which blocks until the dialog closes; the lambda runs inside that
    // call.
    m_responder->acceptDialog([choice](QDialog *d) {
        child<QComboBox>(d, QStringLiteral("KorrinDeleteTemplateTemplateCmb"))->setCurrentIndex(choice);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QTEST(dialog.getTemplateLabel(), "chosen");
}

// Creates the QApplication before initTestCase() runs. The moc include below is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestTemplateDialogs)
#include "tst_templatedialogs.moc"
