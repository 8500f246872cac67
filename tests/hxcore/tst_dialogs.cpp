/*
 * Tests HxBasicDialog together with ModalResponder, which answers dialogs, message boxes, menus
 * and file dialogs while the program is blocked in them. A test queues its answers first and then
 * makes the blocking call, because exec() and the static Qt functions return only once their
 * window has closed. The return value is then held against what the responder recorded, such as
 * errors(), answered() and pending(). NameDialog supplies a dialog whose accept() can refuse,
 * which opens a message box inside the running dialog.
 */
#include "hxbasicdialog.h"

#include "modalresponder.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using KorrinTest::ModalResponder;

namespace {

// A dialog that validates in accept(), as the template dialogs do: an empty
// name is refused with a message box and the dialog stays open.
class NameDialog : public HxBasicDialog
{
    Q_OBJECT
public:
    // Both widgets are created without a parent; adding them to the dialog's layouts is what gives
    // them one, and with it an owner. layoutAndButtons() checks this through isAncestorOf().
    NameDialog()
        : HxBasicDialog(nullptr, QStringLiteral("NameDlg"))
    {
        edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("NameEdit"));
        addWidget(edit, 0, Qt::AlignTop);
        auto *extra = new QVBoxLayout;
        extraLabel = new QLineEdit;
        extra->addWidget(extraLabel);
        addLayout(extra, 1);
    }
    // Counts the call before validating, so a refused attempt counts as well: one refusal followed
    // by one success leaves accepts at 2.
    void accept() override
    {
        ++accepts;
        if (edit->text().isEmpty()) {
            // Blocks in an event loop of its own inside the dialog's exec(), so a test that leaves
            // the name empty has to queue an answer for this box too.
            QMessageBox::warning(this, QStringLiteral("Name"), QStringLiteral("The name is empty."));
            return;
        }
        HxBasicDialog::accept();
    }
    QLineEdit *edit = nullptr;
    // A line edit in spite of its name; it only has to prove that addLayout() takes over the
    // widgets of a nested layout.
    QLineEdit *extraLabel = nullptr;
    int accepts = 0;
};

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layoutAndButtons();
    void okReachesVirtualAccept();
    void disabledOkRefuses();
    void validationLoop();
    void cancel();
    void messageBox_data();
    void messageBox();
    void popupMenu();
    void missingMenuEntry();
    void fileDialog();
    void guardClosesUnexpected();
};

void TestDialogs::layoutAndButtons()
{
    NameDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("NameDlg"));
    QVERIFY(dialog.isAncestorOf(dialog.edit));
    QVERIFY(dialog.isAncestorOf(dialog.extraLabel));
    QVERIFY(dialog.getAcceptButton());
    QVERIFY(dialog.getCancelButton());
    QVERIFY(dialog.isAcceptButtonEnabled());
    // Goes through the dialog's setter and reads the state back from the button itself, so the two
    // cannot drift apart unnoticed.
    dialog.setAcceptButtonEnabled(false);
    QVERIFY(!dialog.getAcceptButton()->isEnabled());
    dialog.setAcceptButtonEnabled(true);
    QVERIFY(dialog.getAcceptButton()->isEnabled());
}

void TestDialogs::okReachesVirtualAccept()
{
    NameDialog dialog;
    ModalResponder responder;
    // The callback fills in the name before OK is pressed. Without it the override would find an
    // empty name and open its message box.
    responder.acceptDialog([](QDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("NameEdit"))->setText(QStringLiteral("Walk"));
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    // Shows that OK ran the override in NameDialog and not just the base class accept(), which
    // counts nothing.
    QCOMPARE(dialog.accepts, 1);
    QCOMPARE(dialog.edit->text(), QStringLiteral("Walk"));
    QCOMPARE(responder.answered(), 1);
    QCOMPARE(responder.errors(), QStringList());
}

// A disabled OK keeps the dialog open against the button, Enter and a
// direct accept() alike.
void TestDialogs::disabledOkRefuses()
{
    NameDialog dialog;
    // With a name present the empty-name check cannot be the reason for a refusal, which leaves
    // the disabled button.
    dialog.edit->setText(QStringLiteral("x"));
    dialog.setAcceptButtonEnabled(false);
    dialog.show();
    QTest::keyClick(dialog.edit, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    // The qualified call skips the override, so it does not raise accepts, and the count of 0
    // below still speaks for Enter and the responder alone.
    dialog.HxBasicDialog::accept();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // exec() makes the dialog modal, and Qt applies a change of modality only when the window is
    // shown again.
    dialog.hide();

    ModalResponder responder;
    responder.acceptDialog();
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(dialog.accepts, 0);
    QCOMPARE(responder.errors().size(), 1);
    QVERIFY(responder.errors().first().contains(QStringLiteral("disabled")));
}

// OK with an empty name: the dialog's own message box is answered, the
// dialog stays open for the next answer, which fills the name and accepts.
void TestDialogs::validationLoop()
{
    NameDialog dialog;
    ModalResponder responder;
    // Answers are used in the order they are queued: OK on the empty name, Ok in the message box,
    // then OK with the name filled in. That makes three answers but two accept() calls.
    responder.acceptDialog();
    responder.answerMessageBox(QMessageBox::Ok);
    responder.acceptDialog([](QDialog *d) {
        // The cast holds because the message box is closed by now and the dialog being answered is
        // the NameDialog again.
        static_cast<NameDialog *>(d)->edit->setText(QStringLiteral("Run"));
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.accepts, 2);
    QCOMPARE(responder.answered(), 3);
    // Index 1 is the second answer, the message box; the dialog's own answer comes before it.
    QCOMPARE(responder.texts().at(1), QStringLiteral("The name is empty."));
    QCOMPARE(responder.errors(), QStringList());
    QCOMPARE(responder.pending(), 0);
}

void TestDialogs::cancel()
{
    NameDialog dialog;
    ModalResponder responder;
    // The text is valid, so OK would have succeeded; accepts at 0 shows that cancelling does not
    // pass through accept().
    responder.rejectDialog([](QDialog *d) { static_cast<NameDialog *>(d)->edit->setText(QStringLiteral("x")); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(dialog.accepts, 0);
}

void TestDialogs::messageBox_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(QMessageBox::Yes);
    QTest::newRow("no") << int(QMessageBox::No);
}

void TestDialogs::messageBox()
{
    QFETCH(int, answer);
    ModalResponder responder;
    responder.answerMessageBox(QMessageBox::StandardButton(answer));
    // The static function builds and runs the box itself, so the test never holds a pointer to it
    // and learns its title and text from the responder.
    const QMessageBox::StandardButton result =
        QMessageBox::question(nullptr, QStringLiteral("Overwrite"), QStringLiteral("Overwrite the file?"),
                              QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(int(result), answer);
    QCOMPARE(responder.titles(), QStringList{"Overwrite"});
    QCOMPARE(responder.texts(), QStringList{"Overwrite the file?"});
    QCOMPARE(responder.errors(), QStringList());
}

void TestDialogs::popupMenu()
{
    QMenu menu;
    menu.addAction(QStringLiteral("&Top"));
    QMenu *sub = menu.addMenu(QStringLiteral("&Memorize"));
    sub->addAction(QStringLiteral("Figure"));
    QMenu *deeper = sub->addMenu(QStringLiteral("More"));
    QAction *target = deeper->addAction(QStringLiteral("Pose"));
    int triggered = 0;
    connect(target, &QAction::triggered, this, [&triggered]() { ++triggered; });

    ModalResponder responder;
    // One entry per menu level, written without the ampersand: "Memorize" finds "&Memorize", then
    // "More", then "Pose".
    responder.chooseMenuEntry({QStringLiteral("Memorize"), QStringLiteral("More"), QStringLiteral("Pose")});
    // exec() on the top menu returns the triggered action even when it sits two submenus down.
    QAction *chosen = menu.exec(QPoint(10, 10));
    QCOMPARE(chosen, target);
    QCOMPARE(triggered, 1);
    QCOMPARE(responder.errors(), QStringList());

    responder.chooseMenuEntry({QStringLiteral("Top")});
    QCOMPARE(menu.exec(QPoint(10, 10))->text(), QStringLiteral("&Top"));
}

void TestDialogs::missingMenuEntry()
{
    QMenu menu;
    menu.addAction(QStringLiteral("One"));
    QAction *disabled = menu.addAction(QStringLiteral("Two"));
    disabled->setEnabled(false);
    ModalResponder responder;
    responder.chooseMenuEntry({QStringLiteral("Three")});
    // An entry that does not exist closes the menu with nothing chosen and records one error;
    // without the close, exec() would never return.
    QCOMPARE(menu.exec(QPoint(10, 10)), nullptr);
    responder.chooseMenuEntry({QStringLiteral("Two")});
    QCOMPARE(menu.exec(QPoint(10, 10)), nullptr);
    QCOMPARE(responder.errors().size(), 2);
    // Closing on request is a proper answer, so the error count stays at the 2 from the missing
    // and the disabled entry.
    responder.closeMenu();
    QCOMPARE(menu.exec(QPoint(10, 10)), nullptr);
    QCOMPARE(responder.errors().size(), 2);
}

void TestDialogs::fileDialog()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Stiffness.qpf"));
    QFile out(file);
    // Opening for writing creates the file; a dialog that picks a file to open accepts only one
    // that exists.
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.close();

    ModalResponder responder;
    responder.answerFileDialog(file);
    QCOMPARE(QFileDialog::getOpenFileName(nullptr, QStringLiteral("Open"), dir.path(), QStringLiteral("Data File (*.qpf)")),
             file);
    // A null path cancels the dialog, and getOpenFileName() reports that as a null string. This is
    // no error for the responder.
    responder.answerFileDialog(QString());
    QCOMPARE(QFileDialog::getOpenFileName(nullptr, QStringLiteral("Open"), dir.path()), QString());
    QCOMPARE(responder.errors(), QStringList());
}

// A dialog nobody expected fails the test instead of hanging it.
void TestDialogs::guardClosesUnexpected()
{
    ModalResponder responder;
    // Has to be on before exec(), since no answer is queued and nothing else would end the
    // dialog's event loop.
    QVERIFY(responder.guard());
    NameDialog dialog;
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(responder.errors().size(), 1);
    QVERIFY(responder.errors().first().contains(QStringLiteral("unexpected")));
}

// Creates the QApplication that widgets need before the first test runs. The .moc include is
// required because the Q_OBJECT classes are defined in this source file.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
