// The stiffness file and the shared stiffness table: the file's format, the
// label lookup, and loading another file into the one table of the process.
#include "specialfiles.h"
#include "testsupport.h"
#include "warningcollector.h"

#include "stiffness/epdynamicsdata.h"

#include <hxapp.h>
#include <hxbone.h>
#include <hxfigurefile.h>
#include <hxskeleton.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Counts the warnings logged while it lives.
class WarningCounter
{
public:
    // Saves the handler in place so that the destructor can put it back. The count and the saved
    // handler are static, so two counters must not overlap: the second would reset the count and
    // save this class's own handler as the previous one.
    WarningCounter()
    {
        // Zeroed before the handler goes in, so a count left by an earlier counter is not carried
        // over.
        s_count = 0;
        s_previous = qInstallMessageHandler(&handler);
    }
    ~WarningCounter() { qInstallMessageHandler(s_previous); }
    int count() const { return s_count; }

private:
    // Static because qInstallMessageHandler takes a plain function pointer and passes no object
    // along. Messages are not handed on to the previous handler, so Qt log output of the other
    // types stays silent too while a counter lives.
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &)
    {
        if (type == QtWarningMsg)
            ++s_count;
    }
    static inline int s_count = 0;
    static inline QtMessageHandler s_previous = nullptr;
};

// Puts the body between an XML declaration and a "dynamics" root. The body goes in unescaped, so a
// row can pass broken markup or stray elements as they are.
QByteArray stiffnessFile(const QByteArray &body)
{
    return "<?xml version=\"1.0\"?>\n<dynamics>\n" + body + "\n</dynamics>\n";
}

// Replaces what the file held, since WriteOnly truncates. A short write gives false, and the QFile
// closes on return, so a caller can load the path straight away.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// Tests that share one process-wide table and one default file on disk. QtTest runs init() before
// and cleanup() after each test function and each data row, so a row starts with a fresh default
// file and no table. A slot ending in "_data" supplies the rows for the slot of the same name
// without the ending.
class tst_StiffnessFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lookup_data();
    void lookup();
    void numbers_data();
    void numbers();
    void refusedEntryStiffnessIsLogged_data();
    void refusedEntryStiffnessIsLogged();
    void defaultWithoutAnyFile();
    void fileWithoutDefaultKeepsTheEarlierOne();
    void unusableDefault_data();
    void unusableDefault();
    void failedLoadKeepsTheTable_data();
    void failedLoadKeepsTheTable();
    void noStiffnessElementsWarnOnce_data();
    void noStiffnessElementsWarnOnce();
    void emptyPathLoadsTheDefaultFile();
    void sharedTableLifecycle();
    void patternsMatchWithoutRecompiling();
    void demoFileCoversTheDemoFigure();

private:
    // Has to be the folder that the loader derives from the plug-ins path set in initTestCase();
    // defaultWithoutAnyFile() checks this by comparing the table's filePath with defaultFile().
    QString dataFolder() const { return m_plugins.path() + QStringLiteral("/Korrin"); }
    QString defaultFile() const { return dataFolder() + QStringLiteral("/bipedDynamics.qpf"); }
    // Files made here stay for the whole run, so a test writes its file anew before loading it.
    QString file(const QString &name) const { return m_files.filePath(name); }

    // Kept apart from m_files, so the default file that the loader finds by itself never mixes
    // with the files that tests pass by path.
    QTemporaryDir m_plugins;
    QTemporaryDir m_files;
    // A child of the test object. sharedTableLifecycle() deletes it and makes a new one, so the
    // pointer must not be kept elsewhere.
    HxApp *m_app = nullptr;
};

void tst_StiffnessFile::initTestCase()
{
    KorrinTest::isolateSettings();
    // Checked before a path is built from them: a QTemporaryDir that could not be created has an
    // empty path, and dataFolder() would then be "/Korrin" at the root of the file system.
    QVERIFY(m_plugins.isValid() && m_files.isValid());
    QVERIFY(QDir().mkpath(dataFolder()));
    m_app = new HxApp(this);
    // From here on an empty path given to loadStiffnessFile() leads to defaultFile().
    m_app->setPluginsPath(m_plugins.path());
}

void tst_StiffnessFile::init()
{
    // Written again each time because some tests remove or overwrite it. Its numbers show where a
    // value came from: 10 is the Hand entry, 40 is this file's default, and 25 is the built-in
    // default used when no file could be read.
    QVERIFY(writeFile(defaultFile(), stiffnessFile("<version>1.0</version><def_stiff>40</def_stiff>"
                                                  "<dynamics_data><base_name>Hand</base_name>"
                                                  "<stiffness>10</stiffness></dynamics_data>")));
}

void tst_StiffnessFile::cleanup()
{
    // Runs after a failed test as well, so a table left by a QVERIFY that returned early does not
    // reach the next one.
    deleteSharedDynamicsData();
}

// lookup() puts a default of 40 in front of the entries, so an expected 40 means that no entry
// matched.
void tst_StiffnessFile::lookup_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QString>("label");
    QTest::addColumn<float>("expected");

    const QByteArray hand = "<dynamics_data><base_name>hand</base_name><stiffness>10</stiffness></dynamics_data>";
    // A base name matches when the label contains it: "hand" is found in "Left Hand" and in
    // "rHand", whatever the case.
    QTest::newRow("base name contained") << hand << "Left Hand" << 10.0f;
    QTest::newRow("base name ignores case") << hand << "rHand" << 10.0f;
    QTest::newRow("no entry matches") << hand << "Left Foot" << 40.0f;

    // An empty string is contained in every label. This entry stands before the hand entry, so its
    // 5 wins over the 10: the first match in file order decides.
    const QByteArray emptyBase = "<dynamics_data><base_name></base_name><stiffness>5</stiffness></dynamics_data>" + hand;
    QTest::newRow("empty base name matches every label") << emptyBase << "Left Hand" << 5.0f;
    const QByteArray noBase = "<dynamics_data><stiffness>6</stiffness></dynamics_data>" + hand;
    QTest::newRow("missing base name matches every label") << noBase << "Chest" << 6.0f;

    // The base name "zzz" occurs in none of the labels, so here and in the rows below a match can
    // come from the pattern alone.
    const QByteArray patternFirst = "<dynamics_data><base_name>zzz</base_name><reg_exp><exprn>*Han?</exprn></reg_exp>"
                                    "<stiffness>7</stiffness></dynamics_data>" + hand;
    // Each entry is tried with both its base name and its patterns before the next one is looked
    // at. "*Han?" takes "Left Hand" with the question mark standing for the "d", so 7 wins over
    // 10.
    QTest::newRow("an earlier pattern beats a later base name") << patternFirst << "Left Hand" << 7.0f;

    const QByteArray thumb = "<dynamics_data><base_name>zzz</base_name><reg_exp><exprn>*Thumb?</exprn></reg_exp>"
                             "<stiffness>3</stiffness></dynamics_data>";
    QTest::newRow("wildcard pattern") << thumb << "Left Thumb1" << 3.0f;
    // A pattern need not reach the end of the label: "*Thumb?" is satisfied by "Left Thumb1", and
    // the "2" is left over.
    QTest::newRow("pattern matches inside the label") << thumb << "Left Thumb12" << 3.0f;
    // The question mark stands for exactly one character, and this label ends right after "Thumb".
    QTest::newRow("pattern needs its question mark") << thumb << "Left Thumb" << 40.0f;
    // Here the question mark takes the blank after "THUMB", and the "1" is left over.
    QTest::newRow("pattern ignores case") << thumb << "LEFT THUMB 1" << 3.0f;

    const QByteArray set = "<dynamics_data><base_name>zzz</base_name><reg_exp><exprn>[lr]Hand</exprn></reg_exp>"
                           "<stiffness>8</stiffness></dynamics_data>";
    QTest::newRow("character set") << set << "rHand" << 8.0f;
    // The character in front of "Hand" must be "l" or "r". The "x" is neither, and no other place
    // in the label fits.
    QTest::newRow("character set excludes") << set << "xHand" << 40.0f;
    const QByteArray broken = "<dynamics_data><base_name>zzz</base_name><reg_exp><exprn>[abc</exprn></reg_exp>"
                              "<stiffness>8</stiffness></dynamics_data>";
    // The label contains the pattern's text literally, so 40 also shows that a broken pattern does
    // not fall back to a plain text search.
    QTest::newRow("unbalanced set matches nothing") << broken << "a[abc" << 40.0f;

    const QByteArray emptyPattern = "<dynamics_data><base_name>zzz</base_name><reg_exp><exprn/><exprn></exprn></reg_exp>"
                                    "<stiffness>9</stiffness></dynamics_data>";
    // An empty pattern would match inside any label and give 9, so both spellings of an empty
    // element must add nothing.
    QTest::newRow("exprn without text adds no pattern") << emptyPattern << "Left Hand" << 40.0f;
    // A single blank is text, unlike the empty elements above, so it does become a pattern, and it
    // matches wherever the label has a blank.
    const QByteArray blank = "<dynamics_data><base_name>zzz</base_name><reg_exp><exprn> </exprn></reg_exp>"
                             "<stiffness>9</stiffness></dynamics_data>";
    QTest::newRow("blank pattern matches a label with a blank") << blank << "Left Hand" << 9.0f;
    QTest::newRow("blank pattern needs a blank") << blank << "lHand" << 40.0f;

    const QByteArray padded = "<dynamics_data><base_name> Hand </base_name><stiffness>2</stiffness></dynamics_data>";
    // The name is " Hand " with both blanks. "Left Hand" has none after the "d", while "Left Hand
    // 2" contains the whole of it.
    QTest::newRow("white space of a base name is kept") << padded << "Left Hand" << 40.0f;
    QTest::newRow("padded base name inside a label") << padded << "Left Hand 2" << 2.0f;

    // A matching entry ends the search even when it gives no stiffness: the result is 0, not the
    // default of 40.
    QTest::newRow("entry without stiffness gives 0")
        << QByteArray("<dynamics_data><base_name>Hand</base_name></dynamics_data>") << "Left Hand" << 0.0f;
    QTest::newRow("first stiffness counts")
        << QByteArray("<dynamics_data><base_name>Hand</base_name><stiffness>11</stiffness><stiffness>12</stiffness>"
                      "</dynamics_data>")
        << "Left Hand" << 11.0f;
    // The first base_name element decides even when it is empty, and an empty name matches every
    // label. Had "Foot" been used, "Left Hand" would give 40.
    QTest::newRow("later base name ignored when the first has no text")
        << QByteArray("<dynamics_data><base_name/><base_name>Foot</base_name><stiffness>4</stiffness></dynamics_data>")
        << "Left Hand" << 4.0f;
    // Entries count only as direct children of the root; one inside a group is passed over.
    QTest::newRow("nested entries are not read")
        << QByteArray("<group><dynamics_data><base_name>Hand</base_name><stiffness>4</stiffness></dynamics_data></group>")
        << "Left Hand" << 40.0f;
    QTest::newRow("element names are case-sensitive")
        << QByteArray("<Dynamics_Data><base_name>Hand</base_name><stiffness>4</stiffness></Dynamics_Data>")
        << "Left Hand" << 40.0f;
    // The name counts as empty when a comment comes before its text, so the entry matches every
    // label. Read as "Foot", it would leave this label at 40.
    QTest::newRow("comment before the text gives no text")
        << QByteArray("<dynamics_data><base_name><!-- c -->Foot</base_name><stiffness>4</stiffness></dynamics_data>")
        << "Left Hand" << 4.0f;
}

void tst_StiffnessFile::lookup()
{
    QFETCH(QByteArray, entries);
    QFETCH(QString, label);
    QFETCH(float, expected);

    // The table does not exist yet, so this load first makes it from the default file and then
    // replaces that file's Hand entry with the row's entries.
    QVERIFY(writeFile(file("lookup.qpf"), stiffnessFile("<def_stiff>40</def_stiff>" + entries)));
    QVERIFY(loadStiffnessFile(file("lookup.qpf")));
    // QCOMPARE allows floats a small relative difference, but an expected 0 is met by 0 alone.
    QCOMPARE(sharedDynamicsData->stiffnessForLabel(label), expected);
}

// Each text is used twice in one file, as an entry's stiffness and as the default, because the two
// treat a refused number differently.
void tst_StiffnessFile::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("entryValue");
    QTest::addColumn<float>("defaultValue");

    // An entry's stiffness keeps 0 and the default keeps the earlier 40 when
    // the number is refused; a number above the cap asks for the stiffest
    // joint and gets the cap. The default stays above 0.
    QTest::newRow("plain") << "30" << 30.0f << 30.0f;
    QTest::newRow("leading white space") << "  \t7" << 7.0f << 7.0f;
    // The number is read up to the first character that cannot belong to it, so 12.5 remains.
    QTest::newRow("trailing letters") << "12.5abc" << 12.5f << 12.5f;
    QTest::newRow("letters only") << "abc" << 0.0f << 40.0f;
    QTest::newRow("blank") << " " << 0.0f << 40.0f;
    QTest::newRow("exponent") << "2.5e2" << 250.0f << 250.0f;
    QTest::newRow("largest usable") << "1e6" << 1.0e6f << 1.0e6f;
    // The cap is 1e6: twice that is lowered to 1e6, not refused.
    QTest::newRow("above the cap") << "2e6" << 1.0e6f << 1.0e6f;
    QTest::newRow("too large") << "1e7" << 1.0e6f << 1.0e6f;
    QTest::newRow("zero") << "0" << 0.0f << 40.0f;
    QTest::newRow("minus zero") << "-0" << 0.0f << 40.0f;
    QTest::newRow("negative") << "-5" << 0.0f << 40.0f;
    // The sign is judged before the size. A cap on the magnitude alone would have turned this into
    // a usable number.
    QTest::newRow("negative beyond the cap") << "-2e6" << 0.0f << 40.0f;
    QTest::newRow("not a number") << "nan" << 0.0f << 40.0f;
    QTest::newRow("infinite") << "inf" << 1.0e6f << 1.0e6f;
    QTest::newRow("infinity spelt out") << "Infinity" << 1.0e6f << 1.0e6f;
    QTest::newRow("minus infinity") << "-inf" << 0.0f << 40.0f;
    // Too large even for a double, yet it ends at the cap just as a written infinity does.
    QTest::newRow("beyond double") << "1e400" << 1.0e6f << 1.0e6f;
    // Fits a double but not a float, whose largest value is about 3.4e38, so the cap has to act
    // before a float infinity can be stored.
    QTest::newRow("beyond float") << "1e39" << 1.0e6f << 1.0e6f;
    // What is stored is a float: a number that narrows to 0 is 0.
    QTest::newRow("narrows to zero") << "1e-50" << 0.0f << 40.0f;
    // The smallest float above 0 is about 1.4e-45. This is less than half of that, so it rounds to
    // 0 and the default refuses it.
    QTest::newRow("narrows below the smallest float") << "1e-46" << 0.0f << 40.0f;
    QTest::newRow("tiny negative") << "-1e-50" << 0.0f << 40.0f;
    // Still above 0 as a float, so the default accepts it, however small.
    QTest::newRow("smallest float kept") << "1e-37" << 1e-37f << 1e-37f;
    QTest::newRow("decimal comma stops the number") << "3,5" << 3.0f << 3.0f;
}

void tst_StiffnessFile::numbers()
{
    QFETCH(QString, text);
    QFETCH(float, entryValue);
    QFETCH(float, defaultValue);

    // Puts the earlier default of 40 in the table; a refused def_stiff in the file below must
    // leave it there.
    QVERIFY(loadStiffnessFile(QString()));
    QCOMPARE(sharedDynamicsData->defaultStiffness, 40.0f);
    const QByteArray t = text.toUtf8();
    QVERIFY(writeFile(file("numbers.qpf"),
                      stiffnessFile("<def_stiff>" + t + "</def_stiff><dynamics_data><base_name>Hand</base_name>"
                                    "<stiffness>" + t + "</stiffness></dynamics_data>")));
    QVERIFY(loadStiffnessFile(file("numbers.qpf")));
    QCOMPARE(sharedDynamicsData->stiffnessForLabel(QStringLiteral("Left Hand")), entryValue);
    QCOMPARE(sharedDynamicsData->defaultStiffness, defaultValue);
    // No entry matches "Chest", so this reads the default, which has to be finite even for texts
    // such as "inf" and "nan".
    QVERIFY(std::isfinite(sharedDynamicsData->stiffnessForLabel(QStringLiteral("Chest"))));
}

// A stiffness text that gives no number of 0 or more is said once, when the
// file is read, naming the file and the entry; a written 0, a number with
// letters after it and an entry that gives no text are taken as they are.
void tst_StiffnessFile::refusedEntryStiffnessIsLogged_data()
{
    QTest::addColumn<QByteArray>("stiffness"); // the second entry's element
    QTest::addColumn<QString>("refused");      // the text the warning quotes, or empty

    QTest::newRow("letters") << QByteArray("<stiffness>abc</stiffness>") << "\"abc\"";
    QTest::newRow("blank") << QByteArray("<stiffness> </stiffness>") << "\" \"";
    QTest::newRow("not a number") << QByteArray("<stiffness>nan</stiffness>") << "\"nan\"";
    QTest::newRow("negative") << QByteArray("<stiffness>-5</stiffness>") << "\"-5\"";
    QTest::newRow("minus infinity") << QByteArray("<stiffness>-inf</stiffness>") << "\"-inf\"";
    // The warning quotes at most 40 characters of the text: of the 100 letters, 40 are shown,
    // followed by three dots.
    QTest::newRow("long text cut short") << QByteArray("<stiffness>" + QByteArray(100, 'x') + "</stiffness>")
                                         << "\"" + QString(40, QLatin1Char('x')) + "...\"";
    QTest::newRow("zero") << QByteArray("<stiffness>0</stiffness>") << QString();
    QTest::newRow("minus zero") << QByteArray("<stiffness>-0</stiffness>") << QString();
    QTest::newRow("trailing letters") << QByteArray("<stiffness>12.5abc</stiffness>") << QString();
    // An element without text is no refused number. It reads as 0 like a missing element, and
    // without a warning.
    QTest::newRow("no text") << QByteArray("<stiffness/>") << QString();
    QTest::newRow("missing") << QByteArray() << QString();
}

void tst_StiffnessFile::refusedEntryStiffnessIsLogged()
{
    QFETCH(QByteArray, stiffness);
    QFETCH(QString, refused);
    // Makes the table before the collector starts, so what is collected below comes from one read
    // of one file.
    QVERIFY(loadStiffnessFile(QString()));
    const QString path = file("refused.qpf");
    // The Foot entry comes first so that the one under test is the second: the warning counts
    // entries from 1 and must say "entry 2".
    QVERIFY(writeFile(path, stiffnessFile("<def_stiff>40</def_stiff>"
                                          "<dynamics_data><base_name>Foot</base_name><stiffness>3</stiffness>"
                                          "</dynamics_data><dynamics_data><base_name>Hand</base_name>"
                                          + stiffness + "</dynamics_data>")));
    KorrinTest::WarningCollector warnings;
    // A refused stiffness does not fail the load; the entry stays in the table with 0.
    QVERIFY(loadStiffnessFile(path));
    // Looking labels up says nothing more.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(sharedDynamicsData->stiffnessForLabel(QStringLiteral("Left Hand")) > 0.0f, stiffness.contains("12.5"));
    if (refused.isEmpty()) {
        QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.text()));
        return;
    }
    QCOMPARE(warnings.warnings().size(), 1);
    // The two-argument arg() fills both places in one pass, so a percent sign with a digit in the
    // path is not taken for a place to fill.
    const QString expected = QStringLiteral("the stiffness file %1: entry 2 (base name \"Hand\") gives the stiffness %2, "
                                            "which is not a number of 0 or more; it reads as 0, and resetting "
                                            "stiffness leaves the bones it matches as they are")
                                 .arg(path, refused);
    QVERIFY2(warnings.text().endsWith(expected), qPrintable(warnings.text()));
}

void tst_StiffnessFile::defaultWithoutAnyFile()
{
    // init() has just written the file, so it has to be removed here.
    QFile::remove(defaultFile());
    {
        // The load that makes the table reads the default file once and
        // says once that it is missing.
        KorrinTest::WarningCollector warnings;
        QVERIFY(!loadStiffnessFile(QString()));
        QCOMPARE(warnings.warnings().size(), 1);
        QVERIFY2(warnings.text().endsWith(defaultFile() + QStringLiteral(": no such file")), qPrintable(warnings.text()));
        // The table exists by now, so this is a second read of its own and brings a second
        // warning.
        QVERIFY(!loadStiffnessFile(defaultFile()));
        QCOMPARE(warnings.warnings().size(), 2);
    }
    deleteSharedDynamicsData();
    WarningCounter warnings;
    // A table is returned even though its file is missing, so callers get an object to ask in this
    // case too.
    EpDynamicsData *table = ensureSharedDynamicsData();
    QCOMPARE(warnings.count(), 1);
    QVERIFY(table->entries.isEmpty());
    QCOMPARE(table->fileName, QStringLiteral("bipedDynamics.qpf"));
    // The table names the default file although nothing could be read from it.
    QCOMPARE(table->filePath, defaultFile());
    // No file has given a default, so the built-in 25 applies instead of the 40 that init()
    // writes.
    QCOMPARE(table->stiffnessForLabel(QStringLiteral("Left Hand")), 25.0f);
}

void tst_StiffnessFile::fileWithoutDefaultKeepsTheEarlierOne()
{
    QVERIFY(writeFile(file("nodefault.qpf"), stiffnessFile("<version>2</version><dynamics_data><base_name>Foot"
                                                          "</base_name><stiffness>3</stiffness></dynamics_data>")));
    EpDynamicsData *table = ensureSharedDynamicsData();
    QCOMPARE(table->version, QStringLiteral("1.0"));
    QVERIFY(loadStiffnessFile(file("nodefault.qpf")));
    // A load replaces the content of the one table in place, so a pointer taken before it stays
    // valid.
    QCOMPARE(sharedDynamicsData, table);
    // The default is carried over when the new file has none, while the version and the entries
    // are replaced.
    QCOMPARE(table->defaultStiffness, 40.0f);
    QCOMPARE(table->version, QStringLiteral("2"));
    // The earlier file's entries are gone.
    QCOMPARE(table->stiffnessForLabel(QStringLiteral("Left Hand")), 40.0f);
    QCOMPARE(table->stiffnessForLabel(QStringLiteral("Left Foot")), 3.0f);
}

void tst_StiffnessFile::unusableDefault_data()
{
    QTest::addColumn<QByteArray>("defaultText"); // of "def_stiff"
    QTest::addColumn<bool>("withEntry");
    QTest::addColumn<QString>("warning"); // how the one warning ends; empty: none

    // The 40 in the text is the default from the file that init() writes, which the table holds
    // when the row's file is loaded.
    const QString kept = QStringLiteral("its \"def_stiff\" is not a number above 0, so the default stays 40");
    QTest::newRow("usable") << QByteArray("30") << true << QString();
    QTest::newRow("usable, no entries") << QByteArray("30") << false << QString();
    // The file has no XML declaration and is read as UTF-8, where the byte 0xff cannot occur. Only
    // this text is lost; the rest of the file still loads.
    QTest::newRow("invalid UTF-8") << QByteArray("\xff\xfe\xc3") << true << kept;
    QTest::newRow("invalid UTF-8, no entries") << QByteArray("\xff\xfe\xc3") << false << kept;
    QTest::newRow("letters") << QByteArray("stiff") << true << kept;
    QTest::newRow("zero, no entries") << QByteArray("0") << false << kept;
    // An empty element counts as no default given: 40 stays and nothing is logged.
    QTest::newRow("empty element") << QByteArray() << true << QString();
    QTest::newRow("empty element, no entries") << QByteArray() << false << QString();
}

// A default the file gives but that cannot be used is never dropped
// silently: the file is read, its entries or none, and the earlier default
// stays.
void tst_StiffnessFile::unusableDefault()
{
    QFETCH(QByteArray, defaultText);
    QFETCH(bool, withEntry);
    QFETCH(QString, warning);
    const bool usable = defaultText == "30";

    EpDynamicsData *table = ensureSharedDynamicsData();
    const QString path = file(QStringLiteral("default.qpf"));
    // The root here is not "dynamics": a file is accepted for the elements its root holds, not for
    // the root's name.
    QVERIFY(writeFile(path, "<template_suite><def_stiff>" + defaultText + "</def_stiff>"
                                + (withEntry ? "<dynamics_data><base_name>Foot</base_name><stiffness>3</stiffness>"
                                               "</dynamics_data>"
                                             : "")
                                + "</template_suite>"));
    KorrinTest::WarningCollector warnings;
    // Succeeds even when the default is unusable and there is no entry, because a def_stiff
    // element is present. A file with neither element is refused, as noStiffnessElementsWarnOnce()
    // shows.
    QVERIFY(loadStiffnessFile(path));
    QCOMPARE(warnings.warnings().size(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty()) {
        QVERIFY2(warnings.text().contains(path + QStringLiteral(": ")), qPrintable(warnings.text()));
        QVERIFY2(warnings.text().endsWith(warning), qPrintable(warnings.text()));
    }
    QCOMPARE(table->defaultStiffness, usable ? 30.0f : 40.0f);
    QCOMPARE(table->stiffnessForLabel(QStringLiteral("Left Hand")), table->defaultStiffness);
    QCOMPARE(table->stiffnessForLabel(QStringLiteral("Left Foot")), withEntry ? 3.0f : table->defaultStiffness);
    // The table takes the new path even when the file has changed neither the default nor given an
    // entry.
    QCOMPARE(table->filePath, path);
}

void tst_StiffnessFile::failedLoadKeepsTheTable_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("special"); // a kind of KorrinTest::makeSpecialFile, or empty
    // Empty where the ending is left open: every text ends with an empty string, so such rows
    // check just the number of warnings and the file named.
    QTest::addColumn<QString>("reason");  // how the warning ends

    QTest::newRow("missing file") << QByteArray() << false << QString() << "no such file";
    QTest::newRow("empty file") << QByteArray() << true << QString() << "";
    // The declaration and the root tag with their line ends take 33 bytes, so a cut at 40 falls
    // inside the def_stiff tag, after "<def_st".
    QTest::newRow("truncated") << stiffnessFile("<def_stiff>5</def_stiff>").left(40) << true << QString() << "";
    QTest::newRow("not XML") << QByteArray("def_stiff = 5") << true << QString() << "";
    // The first root is complete and holds a usable default, yet what follows it spoils the whole
    // file: nothing may be applied before all of it has been parsed.
    QTest::newRow("two roots") << QByteArray("<a><def_stiff>5</def_stiff></a><b/>") << true << QString() << "";
    // The length is given because the content begins with a zero byte, at which the array would
    // otherwise end.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe<a>", 6) << true << QString() << "";
    // Another kind of file picked by mistake would empty the table.
    QTest::newRow("wrong root")
        << QByteArray("<template_file><version>3</version><width>640</width></template_file>") << true << QString()
        << "its root element \"template_file\" holds no \"def_stiff\" or \"dynamics_data\" element: not a stiffness file";
    // A version alone does not make a stiffness file, not even under the usual root.
    QTest::newRow("root without entries") << stiffnessFile("<version>9</version>") << true << QString()
                                          << "not a stiffness file";
    // Nests 20000 levels, far beyond the 256 that the reader allows. The usable default in front
    // of them must not be applied either.
    const QByteArray deep = QByteArray("<dynamics_data>").repeated(20000) + QByteArray("</dynamics_data>").repeated(20000);
    QTest::newRow("deep nesting") << "<dynamics><def_stiff>5</def_stiff>" + deep + "</dynamics>" << true << QString()
                                  << "nested deeper than 256 levels or not well-formed XML";
    // Each level ends in a JIS run that reads "</>>" as ASCII bytes.
    QTest::newRow("deep behind ISO-2022-JP runs")
        << "<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?><dynamics><def_stiff>5</def_stiff>"
               + QByteArray("<dynamics_data>\x1b$B</>>\x1b(B").repeated(300)
               + QByteArray("</dynamics_data>").repeated(300) + "</dynamics>"
        << true << QString() << "nested deeper than 256 levels or not well-formed XML";
    QTest::newRow("unknown encoding")
        << QByteArray("<?xml version=\"1.0\" encoding=\"x-no-such-code\"?><dynamics><def_stiff>5</def_stiff></dynamics>")
        << true << QString() << "declares the encoding \"x-no-such-code\", which cannot be read";
    // The blanks alone fill the limit and the markup goes over it. The XML is well-formed, so size
    // is the one reason to refuse it.
    QTest::newRow("larger than the limit")
        << stiffnessFile("<def_stiff>5</def_stiff>" + QByteArray(int(EpDynamicsData::MaxFileSize), ' ')) << true
        << QString() << "larger than 16 MiB";
    // One row for each kind the helper offers, with no content to write; a folder has a reason of
    // its own.
    for (const QString &kind : KorrinTest::specialFileKinds())
        QTest::newRow(qPrintable(kind)) << QByteArray() << true << kind
                                        << (kind == QLatin1String("folder") ? "is a folder" : "is not a regular file");
}

void tst_StiffnessFile::failedLoadKeepsTheTable()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(QString, special);
    QFETCH(QString, reason);

    // The table is made from the default file first, so there is known content that the failed
    // load could damage.
    EpDynamicsData *table = ensureSharedDynamicsData();
    QCOMPARE(table->stiffnessForLabel(QStringLiteral("Left Hand")), 10.0f);
    const QString path = file(QStringLiteral("bad.qpf"));
    // The rows share one path, so what an earlier row wrote is removed before this row sets up its
    // own case.
    QFile::remove(path);
    if (!special.isEmpty())
        QVERIFY(!KorrinTest::makeSpecialFile(m_files.path(), QStringLiteral("bad.qpf"), special).isEmpty());
    else if (exists)
        QVERIFY(writeFile(path, content));

    KorrinTest::WarningCollector warnings;
    QVERIFY(!loadStiffnessFile(path));
    // One failure gives one warning, whatever the stage at which the load stopped.
    QCOMPARE(warnings.warnings().size(), 1);
    QVERIFY2(warnings.text().contains(QStringLiteral("cannot read the stiffness file ") + path + ": "),
             qPrintable(warnings.text()));
    QVERIFY2(warnings.text().endsWith(reason), qPrintable(warnings.text()));
    // This and the checks below go through the pointer, entries, default, version and path, so a
    // load that applied part of a file before failing would show up. Several rows carry a default
    // of 5, which must not replace the 40.
    QCOMPARE(sharedDynamicsData, table);
    QCOMPARE(table->entries.size(), 1);
    QCOMPARE(table->stiffnessForLabel(QStringLiteral("Left Hand")), 10.0f);
    QCOMPARE(table->defaultStiffness, 40.0f);
    QCOMPARE(table->version, QStringLiteral("1.0"));
    QCOMPARE(table->filePath, defaultFile());
}

void tst_StiffnessFile::noStiffnessElementsWarnOnce_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty root") << QByteArray("<dynamics/>");
    // Text directly in the root is not taken as a default.
    QTest::newRow("root with text only") << QByteArray("<dynamics>40</dynamics>");
    QTest::newRow("unknown children only") << stiffnessFile("<stiff>5</stiff><entry><stiffness>3</stiffness></entry>");
    QTest::newRow("names in another case") << stiffnessFile("<Def_Stiff>5</Def_Stiff><DYNAMICS_DATA/>");
    // The name is compared with its prefix, so "k:def_stiff" is not "def_stiff".
    QTest::newRow("prefixed names") << QByteArray("<d xmlns:k=\"urn:k\"><k:def_stiff>5</k:def_stiff></d>");
    QTest::newRow("stiffness elements nested only")
        << stiffnessFile("<group><def_stiff>5</def_stiff><dynamics_data><base_name>Hand</base_name>"
                         "</dynamics_data></group>");
    QTest::newRow("comments and instructions only") << stiffnessFile("<!-- <def_stiff>5</def_stiff> --><?pi x?>");
    // The root itself does not count as an entry; it would have to hold one.
    QTest::newRow("the root named like an entry") << QByteArray("<dynamics_data><base_name>Hand</base_name></dynamics_data>");
}

// However the file is reached, a file that gives neither a default nor an
// entry is refused with one warning that names it, the table as it was.
void tst_StiffnessFile::noStiffnessElementsWarnOnce()
{
    QFETCH(QByteArray, content);
    const QString other = file(QStringLiteral("nothing.qpf"));
    QVERIFY(writeFile(other, content));
    const QString ending = QStringLiteral(": not a stiffness file");

    // Loaded over a table that holds the default file.
    ensureSharedDynamicsData();
    {
        KorrinTest::WarningCollector warnings;
        QVERIFY(!loadStiffnessFile(other));
        QCOMPARE(warnings.warnings().size(), 1);
        QVERIFY2(warnings.text().contains(QStringLiteral("cannot read the stiffness file ") + other + ": "),
                 qPrintable(warnings.text()));
        QVERIFY2(warnings.text().endsWith(ending), qPrintable(warnings.text()));
        // The Hand entry of the default file is still there, so the refused file replaced nothing.
        QCOMPARE(sharedDynamicsData->stiffnessForLabel(QStringLiteral("Left Hand")), 10.0f);
    }
    // Loaded first thing: the default file is read, then this one.
    deleteSharedDynamicsData();
    {
        KorrinTest::WarningCollector warnings;
        QVERIFY(!loadStiffnessFile(other));
        // Two files were read, but the default file is in order, so the one warning is about the
        // other file.
        QCOMPARE(warnings.warnings().size(), 1);
        QVERIFY2(warnings.text().contains(other), qPrintable(warnings.text()));
        QCOMPARE(sharedDynamicsData->stiffnessForLabel(QStringLiteral("Left Hand")), 10.0f);
    }

    // As the default file: made by a lookup, by loading the default and by
    // loading it again.
    QVERIFY(writeFile(defaultFile(), content));
    // The ways in which the default file can be reached. A QVERIFY inside one of these functions
    // returns from that function alone: the failure is recorded, and the loop below goes on to its
    // own checks.
    const struct {
        const char *way;
        // True if the load itself has to make the table, false if the table must exist beforehand.
        bool made;
        std::function<void()> load;
    } ways[] = {
        {"made by a lookup", true, [] { ensureSharedDynamicsData(); }},
        {"made by loading the default", true, [] { QVERIFY(!loadStiffnessFile(QString())); }},
        {"made by loading the default by its path", true, [this] { QVERIFY(!loadStiffnessFile(defaultFile())); }},
        {"the default loaded again", false, [] { QVERIFY(!loadStiffnessFile(QString())); }},
    };
    for (const auto &way : ways) {
        // Done before the collector starts: in the false case, making the table reads the bad file
        // and warns too, and that warning must not be counted.
        if (way.made)
            deleteSharedDynamicsData();
        else
            ensureSharedDynamicsData();
        KorrinTest::WarningCollector warnings;
        way.load();
        // When a load makes the table by reading the default file, it must not read that file a
        // second time, or there would be two warnings.
        QVERIFY2(warnings.warnings().size() == 1, qPrintable(QLatin1String(way.way) + QLatin1Char('\n') + warnings.text()));
        QVERIFY2(warnings.text().contains(defaultFile()) && warnings.text().endsWith(ending),
                 qPrintable(QLatin1String(way.way) + QLatin1Char('\n') + warnings.text()));
        // Neither an entry nor a default was ever read, so the table keeps its built-in values.
        QVERIFY(sharedDynamicsData->entries.isEmpty());
        QCOMPARE(sharedDynamicsData->stiffnessForLabel(QStringLiteral("Left Hand")),
                 EpDynamicsData::InitialDefaultStiffness);
    }
}

void tst_StiffnessFile::emptyPathLoadsTheDefaultFile()
{
    QVERIFY(writeFile(file("other.qpf"), stiffnessFile("<def_stiff>60</def_stiff>")));
    QVERIFY(loadStiffnessFile(file("other.qpf")));
    // The Hand entry went when this file was loaded, so the label gets the new default of 60
    // instead of 10.
    QCOMPARE(sharedDynamicsData->stiffnessForLabel(QStringLiteral("Left Hand")), 60.0f);
    // An empty path means the default file, which is read again over the existing table.
    QVERIFY(loadStiffnessFile(QString()));
    QCOMPARE(sharedDynamicsData->filePath, defaultFile());
    QCOMPARE(sharedDynamicsData->stiffnessForLabel(QStringLiteral("Left Hand")), 10.0f);
    QCOMPARE(sharedDynamicsData->stiffnessForLabel(QStringLiteral("Chest")), 40.0f);
}

void tst_StiffnessFile::sharedTableLifecycle()
{
    // Holds because cleanup() deleted the table of the test before.
    QVERIFY(!sharedDynamicsData);
    // Loading makes the table from the default file first, then reads the
    // file asked for over it.
    QVERIFY(writeFile(file("feet.qpf"), stiffnessFile("<dynamics_data><base_name>Foot</base_name>"
                                                     "<stiffness>3</stiffness></dynamics_data>")));
    QVERIFY(loadStiffnessFile(file("feet.qpf")));
    QVERIFY(sharedDynamicsData);
    // feet.qpf gives no default, so this 40 can have come only from the default file read before
    // it.
    QCOMPARE(sharedDynamicsData->defaultStiffness, 40.0f);
    QCOMPARE(sharedDynamicsData->stiffnessForLabel(QStringLiteral("Left Foot")), 3.0f);

    // A new table after deletion starts again from the default file.
    deleteSharedDynamicsData();
    // Deleting also clears the pointer, so a null check tells whether there is a table.
    QVERIFY(!sharedDynamicsData);
    EpDynamicsData *table = ensureSharedDynamicsData();
    // A second call returns the existing table and does not make another.
    QCOMPARE(ensureSharedDynamicsData(), table);
    QCOMPARE(table->stiffnessForLabel(QStringLiteral("Left Foot")), 40.0f);
    QCOMPARE(table->stiffnessForLabel(QStringLiteral("Left Hand")), 10.0f);

    // Without an application object there is no data folder: no table file,
    // no crash, the initial default.
    deleteSharedDynamicsData();
    // The table goes first and then the application object, so the next table is made without a
    // plug-ins path to look in.
    delete m_app;
    m_app = nullptr;
    QCOMPARE(ensureSharedDynamicsData()->stiffnessForLabel(QStringLiteral("Left Hand")), 25.0f);
    {
        WarningCounter warnings;
        QVERIFY(!loadStiffnessFile(QString()));
        // Loading the default without a data folder fails with one warning, as a missing file
        // does.
        QCOMPARE(warnings.count(), 1);
    }
    deleteSharedDynamicsData();
    // Later tests need the application and its path again. The table made without them was deleted
    // just above, so it cannot be reused.
    m_app = new HxApp(this);
    m_app->setPluginsPath(m_plugins.path());
}

void tst_StiffnessFile::patternsMatchWithoutRecompiling()
{
    // Patterns added to the list by hand are picked up as well.
    EpDynamicsEntry entry;
    // Occurs in none of the labels below, so the results depend on the patterns alone.
    entry.baseName = QStringLiteral("zzz");
    entry.stiffness = 5.0f;
    entry.addExpression(QStringLiteral("*Thumb*"));
    QVERIFY(entry.matches(QStringLiteral("Left Thumb 1")));
    QVERIFY(!entry.matches(QStringLiteral("Left Index 1")));
    // Goes straight into the list and not through addExpression(), so matches() must follow the
    // list as it is now.
    entry.expressions.append(QStringLiteral("*Index?"));
    QVERIFY(entry.matches(QStringLiteral("Left Index1")));
    entry.expressions.clear();
    // Once the list is empty, the pattern that matched this label before must have no effect left.
    QVERIFY(!entry.matches(QStringLiteral("Left Thumb 1")));
}

void tst_StiffnessFile::demoFileCoversTheDemoFigure()
{
    // The file from the test data folder, not the small one that init() writes.
    const QString demo = KorrinTest::dataDir() + QStringLiteral("/Korrin/bipedDynamics.qpf");
    // The repository holds the file: without it the plug-in ships no stiffness.
    QVERIFY2(QFileInfo(demo).isFile(), qPrintable(demo + QStringLiteral(" is missing")));
    QString error;
    std::unique_ptr<HxSkeleton> figure(
        HxFigureFile::load(KorrinTest::dataDir() + QStringLiteral("/content/Figures/Mannequin/mannequin.hxfig"), &error));
    QVERIFY2(figure, qPrintable(error));
    // Started after the figure is loaded, so warnings from that step do not count. It does cover
    // both reads of the load below: the default file that makes the table, then the demo file.
    WarningCounter warnings;
    QVERIFY(loadStiffnessFile(demo));
    QCOMPARE(warnings.count(), 0);
    QVERIFY(!sharedDynamicsData->entries.isEmpty());
    // Every bone of the demo figure gets a stiffness the rig can use.
    for (HxBone *bone : figure->getAllBones()) {
        const float value = sharedDynamicsData->stiffnessForLabel(bone->getLabel());
        // The test for more than 0 is needed on top, because an entry with a missing or refused
        // stiffness gives 0.
        QVERIFY2(EpDynamicsData::isUsableStiffness(value) && value > 0.0f, qPrintable(bone->getLabel()));
    }
}

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_StiffnessFile)
#include "tst_stiffnessfile.moc"
