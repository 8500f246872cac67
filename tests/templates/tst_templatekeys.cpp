/*
 * Pins the table of words used by the template file format: the text at chosen indices, the layout
 * of the mouse control words, and the names that count as node control keys. Rows come from the
 * function of the same name ending in _data, which Qt Test runs before the test itself. Keys are
 * made by casting plain integers, so the checks hold positions as well as spellings, and inserting
 * a word in the middle of the table fails the rows behind it.
 */
#include "templates/templatekeys.h"

#include <QtTest/QtTest>

class tst_TemplateKeys : public QObject
{
    Q_OBJECT

private slots:
    void entries_data();
    void entries();
    void controlEntries_data();
    void controlEntries();
    void nodeControlKeys_data();
    void nodeControlKeys();
};

void tst_TemplateKeys::entries_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "/Korrin/";
    QTest::newRow("4") << 4 << "qpf";
    QTest::newRow("10") << 10 << "template_suite";
    QTest::newRow("22") << 22 << "bg_file";
    QTest::newRow("24") << 24 << "y";
    QTest::newRow("45") << 45 << "node_label";
    QTest::newRow("46") << 46 << "prop_name";
    QTest::newRow("56") << 56 << "prop_data";
    QTest::newRow("57") << 57 << "pos";
    QTest::newRow("60") << 60 << "false";
    QTest::newRow("61") << 61 << "xRot";
    QTest::newRow("79") << 79 << "scale";
    QTest::newRow("80") << 80 << "-";
    QTest::newRow("81") << 81 << "tplset";
    QTest::newRow("93") << 93 << "jump_tab";
    QTest::newRow("97") << 97 << "morph_name";
}

void tst_TemplateKeys::entries()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QCOMPARE(TemplateKeys::count(), 98);
    QCOMPARE(TemplateKeys::text(TemplateKeys::Key(index)), text);
}

void tst_TemplateKeys::controlEntries_data()
{
    QTest::addColumn<int>("control");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("lmb horizontal") << 1 << "lmb_horiz";
    QTest::newRow("lmb vertical") << 2 << "lmb_vert";
    QTest::newRow("rmb horizontal") << 3 << "rmb_horiz";
    QTest::newRow("rmb vertical") << 4 << "rmb_vert";
}

void tst_TemplateKeys::controlEntries()
{
    QFETCH(int, control);
    QFETCH(QString, prefix);
    const QStringList suffixes{"_label", "_node", "_prop", "_sign", "_size"};
    for (int f = 0; f < suffixes.size(); ++f) {
        // Control words start at index 25 and take five slots per control, in the order of
        // suffixes. Control 3 with f = 2 gives 25 + 2 * 5 + 2 = 37, "rmb_horiz_prop"; control 4
        // with f = 4 gives 44, right before "node_label" at 45.
        const int index = 25 + (control - 1) * 5 + f;
        QCOMPARE(TemplateKeys::text(TemplateKeys::Key(index)), prefix + suffixes[f]);
        QCOMPARE(TemplateKeys::controlText(control, TemplateKeys::ControlField(f)), prefix + suffixes[f]);
    }
    // Controls count from 1 to 4; a number just outside gives an empty text, not a neighbouring
    // word.
    QVERIFY(TemplateKeys::controlText(0, TemplateKeys::ControlLabel).isEmpty());
    QVERIFY(TemplateKeys::controlText(5, TemplateKeys::ControlLabel).isEmpty());
}

void tst_TemplateKeys::nodeControlKeys_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isKey");
    QTest::newRow("exact") << "xRot" << true;
    QTest::newRow("other case") << "SECONDTRAN" << true;
    QTest::newRow("uniform scale") << "Scale" << true;
    // The separator stands in the table too, at index 80, but is no node control key.
    QTest::newRow("separator") << "-" << false;
    QTest::newRow("property label") << "Bend" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_TemplateKeys::nodeControlKeys()
{
    QFETCH(QString, name);
    QFETCH(bool, isKey);
    QCOMPARE(TemplateKeys::isNodeControlKey(name), isKey);
}

QTEST_GUILESS_MAIN(tst_TemplateKeys)
#include "tst_templatekeys.moc"
