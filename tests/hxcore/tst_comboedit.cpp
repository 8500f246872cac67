/*
 * Checks when HxComboEdit announces a changed text (textChanged) and when a pick by the user
 * (itemChanged), and how HxMappedDirectoryComboEdit fills its list from the content folders.
 * signalTable is driven by data rows: each holds a small script that runStep plays against a fresh
 * edit, first the set-up steps, then the watched ones with a QSignalSpy on each signal. spied
 * flattens what the spies caught so that it compares directly with the expected lists. The other
 * tests cover a handler that sets text during a pick, the item list, and folders added while the
 * edit is alive.
 */
#include "hxapp.h"
#include "hxcomboedit.h"
#include "hxcontentmgr.h"
#include "hxmappeddirectorycomboedit.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

namespace {

// Takes the first argument of each emission, in order, so a watched signal must have one that
// converts to a string.
QStringList spied(const QSignalSpy &spy)
{
    QStringList result;
    for (const QList<QVariant> &args : spy)
        result.append(args.at(0).toString());
    return result;
}

// Runs one step of a combo script:
//   set:T       setText(T)          add:A,B   addItems(A, B), text kept
//   addc:A,B    addItems, B current  clear     clear()
//   down / up   the user's arrow key in the list
//   type:T      the user types T     ro / rw   setReadOnly(true / false)
void runStep(HxComboEdit &edit, const QString &step)
{
    // Takes everything after the first colon; steps without one, such as "down", get an empty
    // argument. The prefixes below include their colon, so "addc:x" does not match "add:". QFAIL
    // returns from this helper only, and the caller goes on with its next step.
    const QString arg = step.section(QLatin1Char(':'), 1);
    if (step.startsWith(QLatin1String("set:")))
        edit.setText(arg);
    else if (step.startsWith(QLatin1String("add:")))
        edit.addItems(arg.split(QLatin1Char(',')), false);
    else if (step.startsWith(QLatin1String("addc:")))
        edit.addItems(arg.split(QLatin1Char(',')), true);
    else if (step == QLatin1String("clear"))
        edit.clear();
    else if (step == QLatin1String("down"))
        QTest::keyClick(edit.comboBox(), Qt::Key_Down);
    else if (step == QLatin1String("up"))
        QTest::keyClick(edit.comboBox(), Qt::Key_Up);
    else if (step.startsWith(QLatin1String("type:")))
        QTest::keyClicks(edit.comboBox()->lineEdit(), arg);
    else if (step == QLatin1String("ro"))
        edit.setReadOnly(true);
    else if (step == QLatin1String("rw"))
        edit.setReadOnly(false);
    else
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
}

} // namespace

class TestComboEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signalTable_data();
    void signalTable();
    void handlerMaySetText();
    void items();
    void mappedFolders();
};

void TestComboEdit::signalTable_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("textChanges");
    QTest::addColumn<QStringList>("itemChanges");
    QTest::addColumn<QString>("finalText");

    // Only the steps after the first "|" are watched; the ones before set up.
    QTest::newRow("setText announces the text, not an item")
        << QStringList{"|", "set:abc"} << QStringList{"abc"} << QStringList{} << "abc";
    QTest::newRow("setText of the current text is no change")
        << QStringList{"set:abc", "|", "set:abc"} << QStringList{} << QStringList{} << "abc";
    QTest::newRow("setText of a listed entry is still no pick")
        << QStringList{"add:x,y", "|", "set:y"} << QStringList{"y"} << QStringList{} << "y";
    QTest::newRow("adding entries keeps an empty text")
        << QStringList{"|", "add:x,y"} << QStringList{} << QStringList{} << "";
    QTest::newRow("adding entries keeps a typed text")
        << QStringList{"set:mine", "|", "add:x,y"} << QStringList{} << QStringList{} << "mine";
    QTest::newRow("adding as current sets the last entry")
        << QStringList{"|", "addc:x,y"} << QStringList{"y"} << QStringList{} << "y";
    // Adding entries leaves none of them current, so the first Down lands on x and not on y.
    QTest::newRow("user pick announces both")
        << QStringList{"add:x,y", "|", "down"} << QStringList{"x"} << QStringList{"x"} << "x";
    QTest::newRow("user walks the list")
        << QStringList{"add:x,y,z", "|", "down", "down", "up"} << QStringList{"x", "y", "x"}
        << QStringList{"x", "y", "x"} << "x";
    // This also needs setText to move the list position to x: with no position the key would pick
    // x itself, not y.
    QTest::newRow("dividers are skipped")
        << QStringList{"add:x,-,y", "set:x", "|", "down"} << QStringList{"y"} << QStringList{"y"} << "y";
    QTest::newRow("read-only still picks")
        << QStringList{"add:x,y", "ro", "|", "down"} << QStringList{"x"} << QStringList{"x"} << "x";
    // One signal comes per keystroke, each with the whole text so far. Typing is not a pick, so
    // itemChanged stays silent.
    QTest::newRow("typing announces each change")
        << QStringList{"|", "type:ab"} << QStringList{"a", "ab"} << QStringList{} << "ab";
    QTest::newRow("read-only refuses typing")
        << QStringList{"ro", "|", "type:ab"} << QStringList{} << QStringList{} << "";
    QTest::newRow("read-only can be lifted")
        << QStringList{"ro", "rw", "|", "type:a"} << QStringList{"a"} << QStringList{} << "a";
    // addc leaves y as the text, so clear has a change to announce; in the next row the text is
    // empty already and nothing is sent.
    QTest::newRow("clear empties the text once")
        << QStringList{"addc:x,y", "|", "clear"} << QStringList{""} << QStringList{} << "";
    QTest::newRow("clear of an empty edit is silent")
        << QStringList{"add:x", "|", "clear"} << QStringList{} << QStringList{} << "";
}

void TestComboEdit::signalTable()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, textChanges);
    QFETCH(QStringList, itemChanges);
    QFETCH(QString, finalText);

    HxComboEdit edit(nullptr, true, QStringLiteral("Edit"));
    QCOMPARE(edit.objectName(), QStringLiteral("Edit"));
    // For {"set:abc", "|", "set:abc"} this is 1: step 0 runs before the spies exist and step 2 is
    // watched. Without a bar it would be -1, which skips the set-up loop and watches every step.
    const int watchFrom = steps.indexOf(QStringLiteral("|"));
    for (int i = 0; i < watchFrom; ++i)
        runStep(edit, steps.at(i));
    QSignalSpy texts(&edit, &HxComboEdit::textChanged);
    QSignalSpy picks(&edit, &HxComboEdit::itemChanged);
    for (int i = watchFrom + 1; i < steps.size(); ++i)
        runStep(edit, steps.at(i));
    QCOMPARE(spied(texts), textChanges);
    QCOMPARE(spied(picks), itemChanges);
    QCOMPARE(edit.getText(), finalText);
}

// The control dialogs answer a pick by setting another text; that must not
// look like a second pick.
void TestComboEdit::handlerMaySetText()
{
    // With false as the second argument the edit starts read-only; key picks and setText still
    // work on it.
    HxComboEdit edit(nullptr, false, QString());
    QVERIFY(edit.isReadOnly());
    edit.addItems({QStringLiteral("xRot"), QStringLiteral("yRot")}, false);
    QSignalSpy picks(&edit, &HxComboEdit::itemChanged);
    QSignalSpy texts(&edit, &HxComboEdit::textChanged);
    // The handler runs inside the itemChanged emission, so its setText nests in the pick. The
    // texts come out as xRot, xRot! only if the edit announces the new text before the pick.
    connect(&edit, &HxComboEdit::itemChanged, &edit, [&edit](const QString &text) {
        edit.setText(text + QStringLiteral("!"));
    });
    QTest::keyClick(edit.comboBox(), Qt::Key_Down);
    QCOMPARE(spied(picks), QStringList{"xRot"});
    QCOMPARE(spied(texts), (QStringList{"xRot", "xRot!"}));
    QCOMPARE(edit.getText(), QStringLiteral("xRot!"));
}

void TestComboEdit::items()
{
    HxComboEdit edit;
    edit.addItems({QStringLiteral("a"), QStringLiteral("-"), QStringLiteral("b")});
    edit.addItem(QStringLiteral("c"), false);
    // A divider counts as an item in this list, although the arrow keys skip it.
    QCOMPARE(edit.items(), (QStringList{"a", "-", "b", "c"}));
    // The text is still empty: addItems without a second argument leaves it alone, as addItem does
    // with false.
    QCOMPARE(edit.getText(), QString());
    edit.addItem(QStringLiteral("d"), true);
    QCOMPARE(edit.getText(), QStringLiteral("d"));
    edit.clear();
    QVERIFY(edit.items().isEmpty());
}

void TestComboEdit::mappedFolders()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString mapped = dir.filePath(QStringLiteral("Mapped"));
    const QString builtIn = dir.filePath(QStringLiteral("BuiltIn"));
    QVERIFY(QDir().mkpath(mapped));
    QVERIFY(QDir().mkpath(builtIn));

    // The edit below is handed no content manager and gets its folders by way of the application
    // object, so the app is created first and outlives it.
    HxApp app;
    app.getContentMgr()->addContentFolder(mapped, HxContentMgr::MappedDirs);
    app.getContentMgr()->addContentFolder(builtIn, HxContentMgr::BuiltInDirs);

    HxMappedDirectoryComboEdit edit;
    QVERIFY(edit.items().isEmpty());
    edit.setText(QStringLiteral("/somewhere"));
    QSignalSpy texts(&edit, &HxComboEdit::textChanged);
    // Type 1 selects the mapped folders, so the built-in one stays out of the list. Until a type
    // is set the list is empty.
    edit.setMappingType(1);
    QCOMPARE(edit.items(), QStringList{mapped});
    // The list follows the content folders; the text is the user's.
    const QString second = dir.filePath(QStringLiteral("Second"));
    QVERIFY(QDir().mkpath(second));
    app.getContentMgr()->addContentFolder(second, HxContentMgr::MappedDirs);
    QCOMPARE(edit.items(), (QStringList{mapped, second}));
    QCOMPARE(edit.getText(), QStringLiteral("/somewhere"));
    QCOMPARE(texts.count(), 0);
}

QTEST_MAIN(TestComboEdit)
#include "tst_comboedit.moc"
