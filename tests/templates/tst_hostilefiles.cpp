// Files that are broken, truncated or made to hurt: every reader answers
// false or its documented defaults, without crashing or hanging.

#include "stiffness/epdynamicsdata.h"
#include "templates/templatepaths.h"
#include "templates/templatesuitedata.h"

#include "specialfiles.h"
#include "templatetestutil.h"
#include "testsupport.h"
#include "warningcollector.h"

#include <hxapp.h>

#include <QtCore/QTextCodec>
#include <QtTest/QtTest>

#include <memory>

namespace {

// A small suite with one set and one template. Rows that cut or alter it differ from the good row
// by that damage alone.
const QByteArray goodSuite =
    "<template_suite><version>2</version><title>T</title><template_sets><template_set><name>S</name>"
    "<geometries><name>A</name></geometries><templates><template><label>L</label><file>f.qpf</file></template>"
    "</templates></template_set></template_sets></template_suite>";

// The counterpart for the template reader, with a single node point, hence the count of 1 in the
// good row.
const QByteArray goodTemplate =
    "<template_file><version>3</version><width>640</width><height>480</height><node_points><node_data>"
    "<x>1</x><y>2</y><node_label>Hip</node_label><lmb_horiz_prop>yRot</lmb_horiz_prop></node_data>"
    "</node_points></template_file>";

// Gives all the opening parts and then all the closing ones, so the result is balanced and as deep
// as count. Only its depth can get it refused.
QByteArray repeated(const QByteArray &open, const QByteArray &close, int count)
{
    return open.repeated(count) + close.repeated(count);
}

// Each entity names the one before it ten times. Starting from three letters, a9 would expand to a
// thousand million copies, 3,000,000,000 characters, out of a document of well under a thousand
// bytes.
QByteArray laughs()
{
    QByteArray dtd = "<!DOCTYPE template_suite [<!ENTITY a0 \"lol\">";
    for (int i = 1; i < 10; ++i)
        dtd += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">")
                   .arg(i)
                   .arg(i - 1)
                   .toLatin1();
    return dtd + "]><template_suite><title>&a9;</title></template_suite>";
}

// One document that each of the four readers reads something of: a suite
// with one set holding one template, a template's node point and a
// stiffness entry, every one named word.
QString everyReadersFile(const QString &word)
{
    // The word fills four places: set name, template label, node label and base name. The
    // stiffness values 5 and 7 are the ones readByEveryReader expects, so they change together
    // with it.
    return QStringLiteral("<template_suite><version>3</version><def_stiff>5</def_stiff><template_sets><template_set>"
                          "<name>%1</name><templates><template><label>%1</label><file>f.qpf</file></template>"
                          "</templates></template_set></template_sets><node_points><node_data><x>1</x><y>2</y>"
                          "<node_label>%1</node_label></node_data></node_points><dynamics_data><base_name>%1"
                          "</base_name><stiffness>7</stiffness></dynamics_data></template_suite>")
        .arg(word);
}

QString declaring(const QString &encoding, const QString &body)
{
    // Adds the declaration as text only. The caller still has to turn the result into bytes, and
    // those may be in the declared encoding or not.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(encoding) + body;
}

// A file nesting depth levels whose bytes, read as ASCII, end every level
// they open at once: each start tag is followed by a JIS run that reads
// "</>>" in ASCII and is two characters to the decoder.
QByteArray jisHiddenNesting(int depth)
{
    // The escape sequences switch to two-byte JIS and back to ASCII, so the four bytes between
    // them decode to two characters and close nothing. A depth count taken on the bytes would stay
    // low, while the decoded text nests as deep as asked.
    return "<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?><template_suite><def_stiff>5</def_stiff>"
           + QByteArray("<template_sets>\x1b$B</>>\x1b(B").repeated(depth)
           + QByteArray("</template_sets>").repeated(depth) + "</template_suite>";
}

QString deepText(int depth)
{
    // Balanced and plain, so it is well-formed at any depth. The root adds one level to the count
    // asked for.
    return QStringLiteral("<template_suite><def_stiff>5</def_stiff>") + QStringLiteral("<b>").repeated(depth)
           + QStringLiteral("</b>").repeated(depth) + QStringLiteral("</template_suite>");
}

} // namespace

// Feeds damaged or unusual files to the readers. Most tests give the reader something to hold
// beforehand, so that a refusal can be seen to leave it alone, and collect the warnings, so that a
// refusal is seen to be reported once. The key made in initTestCase is shared by all rows; the
// folder is new for each row.
class tst_HostileFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void suiteFiles_data();
    void suiteFiles();
    void templateFiles_data();
    void templateFiles();
    void cipherDamage_data();
    void cipherDamage();
    void specialFiles_data();
    void specialFiles();
    void declaredEncodings_data();
    void declaredEncodings();
    void documentTypes_data();
    void documentTypes();

private:
    std::unique_ptr<HxApp> m_app;
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_key;
    // The warnings are searched for this exact text, so the path is brought into its absolute,
    // cleaned form before a reader gets it.
    QString path(const QString &name) const { return cleanAbsolutePath(m_dir->filePath(name)); }
    void addContentRows(bool suite);
    void readByEveryReader(const QByteArray &content, const QString &word, const QString &reason);
};

void tst_HostileFiles::initTestCase()
{
    KorrinTest::isolateSettings();
    m_app = std::make_unique<HxApp>();
    m_app->setShowPrompts(false);
    m_key = TemplateTest::randomKey();
    // The tests encipher with m_key directly, while the readers look the key up for themselves, so
    // both have to be the same one.
    TemplateTest::useKey(m_key);
}

void tst_HostileFiles::init()
{
    // Runs before each data row, which lets rows reuse names such as s.qpf. The data functions run
    // before it, so rows carry bytes or names and no path into this folder.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_HostileFiles::cleanupTestCase()
{
    TemplateTest::useKey(QByteArray());
    m_app.reset();
}

// Rows shared by both readers: content, whether it is read, and for the
// suite the number of sets it ends with / for a template its node points.
void tst_HostileFiles::addContentRows(bool suite)
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("count");
    const QByteArray good = suite ? goodSuite : goodTemplate;
    const QByteArray root = suite ? "template_suite" : "template_file";
    QTest::newRow("good") << good << true << 1;
    QTest::newRow("empty file") << QByteArray() << false << 0;
    // Half of the good document ends with elements still open, and the next row lacks just the
    // final bracket of the closing root tag. Neither may be read in part.
    QTest::newRow("truncated") << good.left(good.size() / 2) << false << 0;
    QTest::newRow("cut before the last byte") << good.left(good.size() - 1) << false << 0;
    // The length is given because the literal holds zero bytes and would otherwise end at the
    // first of them.
    QTest::newRow("not xml") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << false << 0;
    QTest::newRow("text") << QByteArray("just some words") << false << 0;
    QTest::newRow("two roots") << good + good << false << 0;
    // Offset 20 lies inside the start tag of the version element: after its first four characters
    // in the suite and its first five in the template.
    QTest::newRow("zero byte inside") << good.left(20) + QByteArray(1, '\0') + good.mid(20) << false << 0;
    // The suite reader insists on its root element; the template reader takes any root, but finds
    // no points because they are one level further down.
    QTest::newRow("wrong root") << QByteArray("<template_set>") + good + "</template_set>" << !suite << 0;
    // A bare root is a valid file: whatever is absent takes its default, and the count of 0 is the
    // result of reading, not of a refusal.
    QTest::newRow("missing elements") << "<" + root + "/>" << true << 0;
    // The numbers lie outside the ranges of int, of 64-bit integers and of double. Such a value
    // does not get the file refused. With this version the suite takes nothing from template_sets,
    // while the template still takes the bone_data element as one node point.
    QTest::newRow("huge numbers")
        << "<" + root + "><version>99999999999999999999</version><x>1e400</x><width>-2147483649</width>"
           "<template_sets><template_set><name>S</name></template_set></template_sets>"
           "<bone_data><xpos>99999999999</xpos><ypos>-99999999999</ypos></bone_data></" + root + ">"
        << true << (suite ? 0 : 1);
    // The smallest int as a version is read like an early layout, in which a tplset element is a
    // set and a bone_data element a node point, one of each here.
    QTest::newRow("negative version") << "<" + root + "><version>-2147483648</version><tplset/>"
                                         "<bone_data/></" + root + ">" << true << 1;
    // Correctly closed, so the depth is what gets it refused; a reader that recursed once per
    // level could run out of stack here.
    QTest::newRow("deep nesting") << repeated("<" + root + ">", "</" + root + ">", 20000) << false << 0;
    QTest::newRow("deep nesting, unclosed") << QByteArray("<" + root + ">").repeated(50000) << false << 0;
    // The depth sits inside a set's name, and the whole file is refused rather than that name
    // being dropped.
    QTest::newRow("deep inside a known element")
        << "<" + root + "><version>2</version><template_sets><template_set><name>"
               + repeated("<b>", "</b>", 5000) + "</name></template_set></template_sets></" + root + ">"
        << false << 0;
    // Width is not limited as depth is. Each of the 20000 node_data elements becomes a point,
    // while the suite counts none of the tplset elements, which are not sets at these versions. A
    // repeated version element does no harm.
    QTest::newRow("many siblings")
        << "<" + root + "><version>3</version><node_points>" + QByteArray("<node_data/>").repeated(20000)
               + "</node_points><version>2</version>" + QByteArray("<tplset/>").repeated(20000) + "</" + root + ">"
        << true << (suite ? 0 : 20000);
    QTest::newRow("entity expansion") << laughs() << false << 0;
    QTest::newRow("external entity")
        << "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><" + root + "><title>&e;</title></" + root + ">"
        << false << 0;
    QTest::newRow("utf-16 with bom") << QByteArray("\xff\xfe", 2) + QString::fromLatin1(good).toUtf8().toHex()
                                     << false << 0;
}

void tst_HostileFiles::suiteFiles_data()
{
    addContentRows(true);
}

void tst_HostileFiles::suiteFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, read);
    QFETCH(int, count);
    // The same bytes go through the plain and the enciphered route, and the expected outcome is
    // the same for both.
    for (const bool enciphered : {false, true}) {
        const QString file = path(enciphered ? "s.qpe" : "s.qpf");
        QVERIFY(enciphered ? TemplateTest::writeEnciphered(file, content, m_key)
                           : TemplateTest::writeFile(file, content));
        TemplateSuiteData suite;
        suite.title = QStringLiteral("held");
        RefPtr<TemplateSetData> held(new TemplateSetData);
        held->name = QStringLiteral("Held");
        // On success the held set has to be gone: "missing elements" expects 0 sets, not 1. On a
        // refusal it has to be still there.
        suite.sets.append(held);
        KorrinTest::WarningCollector warnings;
        const bool loaded = suite.load(file, true);
        // Padding zeros end an enciphered text, so a file cut short can
        // still parse once deciphered; what it holds is what counts here.
        QCOMPARE(loaded, read);
        // A file that is not read says so once, naming itself.
        QCOMPARE(warnings.warnings().size(), read ? 0 : 1);
        if (!read)
            QVERIFY2(warnings.text().contains(QStringLiteral("cannot read the template suite ") + file + ": "),
                     qPrintable(warnings.text()));
        if (loaded) {
            QCOMPARE(suite.sets.size(), count);
        } else {
            QCOMPARE(suite.sets.size(), 1);
            QCOMPARE(suite.title, QStringLiteral("held"));
        }
        // The parsed document is not kept once load returns, whether or not the file was read.
        QVERIFY(suite.document.isNull());
        // The first collector has been counted by now; this one sees the warnings of the merge
        // alone. The merge goes into a new suite, so nothing from the load above can influence it.
        KorrinTest::WarningCollector setWarnings;
        TemplateSuiteData merged;
        QCOMPARE(merged.mergeSetFile(file), read);
        QCOMPARE(setWarnings.warnings().size(), read ? 0 : 1);
        if (!read)
            QVERIFY2(setWarnings.text().contains(QStringLiteral("cannot read the template set ") + file + ": "),
                     qPrintable(setWarnings.text()));
    }
}

void tst_HostileFiles::templateFiles_data()
{
    addContentRows(false);
}

void tst_HostileFiles::templateFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, read);
    QFETCH(int, count);
    for (const bool enciphered : {false, true}) {
        RefPtr<TemplateData> t(new TemplateData);
        t->file = path(enciphered ? "t.qpe" : "t.qpf");
        QVERIFY(enciphered ? TemplateTest::writeEnciphered(t->file, content, m_key)
                           : TemplateTest::writeFile(t->file, content));
        RefPtr<NodePntData> held(new NodePntData);
        // An empty point and an unusual width mark the state before loading. The good row expects
        // one point, which shows that the held one is replaced and not added to.
        t->nodePoints.append(held);
        t->width = 123;
        KorrinTest::WarningCollector warnings;
        QCOMPARE(t->load(false), read);
        QCOMPARE(warnings.warnings().size(), read ? 0 : 1);
        if (!read)
            QVERIFY2(warnings.text().contains(QStringLiteral("cannot read the template ") + t->file + ": "),
                     qPrintable(warnings.text()));
        if (read) {
            QCOMPARE(t->nodePoints.size(), count);
            // Either the held 123 stays or the width is at least 200, so the negative width of the
            // "huge numbers" row must not come through.
            QVERIFY(t->width >= 200 || t->width == 123);
        } else {
            QCOMPARE(t->nodePoints.size(), 1);
            QCOMPARE(t->width, 123);
        }
        QVERIFY(t->document.isNull());
    }
}

void tst_HostileFiles::cipherDamage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Enciphered with a key made for this row alone, while the readers go on using m_key. The key
    // set in initTestCase already exists when the rows are built.
    const QByteArray cipher = encryptData(goodSuite, TemplateTest::randomKey());
    QTest::newRow("another key") << cipher;
    QTest::newRow("plain text under the enciphered extension") << goodSuite;
    // The missing byte is padded with zero before deciphering, so the last block, which holds the
    // end of the closing root tag, turns into garbage.
    QTest::newRow("one byte short of whole blocks") << encryptData(goodSuite, m_key).chopped(1);
    // The first 16 bytes of the suite are exactly its root start tag, so this deciphers correctly
    // and fails because the root is never closed.
    QTest::newRow("one block only") << encryptData(goodSuite, m_key).left(16);
    QTest::newRow("a flipped byte") << [this] {
        QByteArray b = encryptData(goodSuite, m_key);
        // Changes a single bit in the first block. In ECB the damage stays within bytes 0 to 15,
        // which are the root start tag; the rest deciphers as before.
        b[5] = char(b[5] ^ 0x40);
        return b;
    }();
    // 256 equal blocks, which decipher to the same 16 bytes repeated 256 times.
    QTest::newRow("zeros") << QByteArray(4096, '\0');
}

// Damaged enciphered files decipher to garbage in the damaged blocks, which
// does not parse.
void tst_HostileFiles::cipherDamage()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(TemplateTest::writeFile(path("s.qpe"), bytes));
    TemplateSuiteData suite;
    QVERIFY(!suite.load(path("s.qpe"), true));
    RefPtr<TemplateData> t(new TemplateData);
    t->file = path("s.qpe");
    // The suite and the template reader are given the same file, since neither may accept it.
    QVERIFY(!t->load(false));
}

void tst_HostileFiles::specialFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("extension");
    for (const QString &kind : KorrinTest::specialFileKinds()) {
        // Both extensions are tried, because the check on the kind of file has to come before the
        // plain and the enciphered route alike.
        for (const char *extension : {"qpf", "qpe"})
            QTest::newRow(qPrintable(kind + QStringLiteral(", ") + QLatin1String(extension)))
                << kind << QString::fromLatin1(extension);
    }
}

// Suites, sets and templates that are FIFOs, devices or folders are refused
// at once (no hang, no endless read), each with one warning naming the file
// and the reason, and what was held stays.
void tst_HostileFiles::specialFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, extension);
    const QString file = KorrinTest::makeSpecialFile(m_dir->path(), QStringLiteral("special.") + extension, kind);
    QVERIFY(!file.isEmpty());
    // Folders have a reason of their own; the other kinds share one. The readers have to find this
    // out without waiting for data, as opening a FIFO with no writer can block.
    const QString reason = kind == QLatin1String("folder") ? QStringLiteral("is a folder")
                                                           : QStringLiteral("is not a regular file");
    {
        KorrinTest::WarningCollector warnings;
        TemplateSuiteData suite;
        suite.title = QStringLiteral("held");
        QVERIFY(!suite.load(file, true));
        QCOMPARE(suite.title, QStringLiteral("held"));
        QCOMPARE(warnings.warnings().size(), 1);
        // Compared up to the end of the message, so nothing may follow the reason, while a prefix
        // before it is allowed.
        QVERIFY2(warnings.text().endsWith(QStringLiteral("cannot read the template suite %1: %2").arg(file, reason)),
                 qPrintable(warnings.text()));
    }
    {
        // Each reader gets its own block and collector, so one warning here cannot make up for one
        // missing elsewhere.
        KorrinTest::WarningCollector warnings;
        TemplateSuiteData suite;
        QVERIFY(!suite.mergeSetFile(file));
        QCOMPARE(warnings.warnings().size(), 1);
        QVERIFY2(warnings.text().endsWith(QStringLiteral("cannot read the template set %1: %2").arg(file, reason)),
                 qPrintable(warnings.text()));
    }
    {
        KorrinTest::WarningCollector warnings;
        RefPtr<TemplateData> t(new TemplateData);
        t->file = file;
        t->width = 123;
        QVERIFY(!t->load(false));
        QCOMPARE(t->width, 123);
        QCOMPARE(warnings.warnings().size(), 1);
        QVERIFY2(warnings.text().endsWith(QStringLiteral("cannot read the template %1: %2").arg(file, reason)),
                 qPrintable(warnings.text()));
    }
}

void tst_HostileFiles::declaredEncodings_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("word");   // read from the file by every reader; empty: refused
    QTest::addColumn<QString>("reason"); // how every refusal ends

    const QString deep = QStringLiteral("nested deeper than 256 levels or not well-formed XML");
    // The second word ends in characters whose Shift_JIS trail byte is a
    // backslash.
    const QString nihongo = QStringLiteral("\u65e5\u672c\u8a9e");
    // U+30BD is 83 5C and U+8868 is 95 5C in Shift_JIS. A reader that went by single bytes would
    // see a backslash in the middle of the text.
    const QString soHyou = QStringLiteral("\u65e5\u672c\u30bd\u8868");
    // Mixes characters below and above U+0100, so both bytes of a UTF-16 unit matter and a swapped
    // byte order would not give this word back.
    const QString umlauts = QStringLiteral("Gr\u00f6\u00dfe \u65e5\u672c");
    // Encodes for real, so the codec named here has to agree with the name passed to declaring.
    const auto encoded = [](const char *codec, const QString &text) {
        return QTextCodec::codecForName(codec)->fromUnicode(text);
    };
    const auto jis = QStringLiteral("ISO-2022-JP");
    const auto sjis = QStringLiteral("Shift_JIS");

    QTest::newRow("ISO-2022-JP") << encoded("ISO-2022-JP", declaring(jis, everyReadersFile(nihongo))) << nihongo
                                 << QString();
    // 300 is slightly above the limit of 256 and shows that the depth is counted after decoding;
    // the 60000 of the next row would also strain a reader that recursed.
    QTest::newRow("ISO-2022-JP, 300 levels behind JIS runs") << jisHiddenNesting(300) << QString() << deep;
    QTest::newRow("ISO-2022-JP, 60000 levels behind JIS runs") << jisHiddenNesting(60000) << QString() << deep;
    QTest::newRow("Shift_JIS") << encoded("Shift_JIS", declaring(sjis, everyReadersFile(soHyou))) << soHyou
                               << QString();
    QTest::newRow("Shift_JIS, 60000 levels") << encoded("Shift_JIS", declaring(sjis, deepText(60000))) << QString()
                                             << deep;
    // With a byte-order mark the declaration says just UTF-16 and the mark gives the order.
    // Without one, the declared name has to state the order itself.
    for (const QSysInfo::Endian order : {QSysInfo::LittleEndian, QSysInfo::BigEndian}) {
        const QString name = order == QSysInfo::LittleEndian ? QStringLiteral("UTF-16LE") : QStringLiteral("UTF-16BE");
        QTest::newRow(qPrintable(name + QStringLiteral(" with a byte-order mark")))
            << KorrinTest::utf16(declaring(QStringLiteral("UTF-16"), everyReadersFile(umlauts)), order, true) << umlauts
            << QString();
        QTest::newRow(qPrintable(name + QStringLiteral(" with a byte-order mark, 60000 levels")))
            << KorrinTest::utf16(declaring(QStringLiteral("UTF-16"), deepText(60000)), order, true) << QString() << deep;
        QTest::newRow(qPrintable(name + QStringLiteral(" without a byte-order mark")))
            << KorrinTest::utf16(declaring(name, everyReadersFile(umlauts)), order, false) << umlauts << QString();
        QTest::newRow(qPrintable(name + QStringLiteral(" without a byte-order mark, 60000 levels")))
            << KorrinTest::utf16(declaring(name, deepText(60000)), order, false) << QString() << deep;
    }
    // The body is plain ASCII and would be read under a known name, so the encoding's name is the
    // cause of the refusal.
    QTest::newRow("unknown encoding")
        << declaring(QStringLiteral("x-no-such-code"), everyReadersFile(QStringLiteral("w"))).toUtf8() << QString()
        << QStringLiteral("declares the encoding \"x-no-such-code\", which cannot be read");
}

// A plain file is read as its declared encoding says, and nests no deeper
// than the limit in the text so decoded, whichever reader takes it; a
// refusal is one warning naming the file and why.
void tst_HostileFiles::declaredEncodings()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, word);
    QFETCH(QString, reason);
    readByEveryReader(content, word, reason);
}

void tst_HostileFiles::documentTypes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("reason");

    const QString refused = QStringLiteral("declares a document type, which is not read");
    const QByteArray file = everyReadersFile(QStringLiteral("w")).toUtf8();
    const QByteArray deep = QByteArray("<b>").repeated(60000) + QByteArray("</b>").repeated(60000);
    // The same file without a document type is read, so the refusals below are due to the
    // declaration and not to the content.
    QTest::newRow("none") << file << QStringLiteral("w") << QString();
    QTest::newRow("an empty one") << "<!DOCTYPE template_suite>" + file << QString() << refused;
    // The depth is in the entity's value and the document itself nests little, so counting the
    // levels of the text would not find it. The file is copied because replace changes the array
    // it is called on.
    QTest::newRow("60000 levels behind an external parameter entity")
        << "<!DOCTYPE r [<!ENTITY % ext SYSTEM \"x\"> %ext; <!ENTITY d \"" + deep + "\">]>"
               + QByteArray(file).replace("<template_sets>", "&d;<template_sets>")
        << QString() << refused;
    // 100000 references to 4000 characters would expand to 400 million, out of a file of roughly
    // 300 kilobytes.
    QTest::newRow("an entity referenced 100000 times")
        << "<!DOCTYPE r [<!ENTITY d \"" + QByteArray(4000, 'x') + "\">]>"
               + QByteArray(file).replace("<version>3</version>",
                                          "<version>" + QByteArray("&d;").repeated(100000) + "</version>")
        << QString() << refused;
}

// What an entity expands to is never seen: whichever reader takes the file,
// a document type is refused with one warning naming the file.
void tst_HostileFiles::documentTypes()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, word);
    QFETCH(QString, reason);
    readByEveryReader(content, word, reason);
}

// Gives one file to the suite, set, template and stiffness readers in turn. An empty word means
// that all four have to refuse it, each with its own warning ending in the reason; otherwise each
// has to give the word back from its part of the file.
void tst_HostileFiles::readByEveryReader(const QByteArray &content, const QString &word, const QString &reason)
{
    const bool read = !word.isEmpty();
    const QString file = path("e.qpf");
    QVERIFY(TemplateTest::writeFile(file, content));
    // A proper refusal is a single warning that names the kind of reader and the file and ends
    // with the reason. The kind differs from reader to reader, so a warning from the wrong one
    // does not pass.
    const auto refused = [&](const KorrinTest::WarningCollector &warnings, const QString &reader) {
        return warnings.warnings().size() == 1
               && warnings.text().contains(QStringLiteral("cannot read the %1 %2: ").arg(reader, file))
               && warnings.text().endsWith(reason);
    };
    {
        KorrinTest::WarningCollector warnings;
        TemplateSuiteData suite;
        QCOMPARE(suite.load(file, true), read);
        if (read) {
            QCOMPARE(warnings.warnings().size(), 0);
            QCOMPARE(suite.sets.size(), 1);
            QCOMPARE(suite.sets.at(0)->name, word);
            QCOMPARE(suite.sets.at(0)->templates.size(), 1);
            QCOMPARE(suite.sets.at(0)->templates.at(0)->label, word);
        } else {
            QVERIFY2(refused(warnings, QStringLiteral("template suite")), qPrintable(warnings.text()));
        }
    }
    {
        KorrinTest::WarningCollector warnings;
        TemplateSuiteData suite;
        QCOMPARE(suite.mergeSetFile(file), read);
        if (read)
            QVERIFY(suite.findTemplateSet(word));
        else
            QVERIFY2(refused(warnings, QStringLiteral("template set")), qPrintable(warnings.text()));
    }
    {
        KorrinTest::WarningCollector warnings;
        RefPtr<TemplateData> t(new TemplateData);
        t->file = file;
        QCOMPARE(t->load(false), read);
        if (read) {
            QCOMPARE(t->nodePoints.size(), 1);
            QCOMPARE(t->nodePoints.at(0)->nodeName, word);
        } else {
            QVERIFY2(refused(warnings, QStringLiteral("template")), qPrintable(warnings.text()));
        }
    }
    {
        std::unique_ptr<EpDynamicsData> table;
        {
            // There is no default stiffness file here; that is not the point.
            KorrinTest::WarningCollector noDefaultFile;
            // Creating the table may already warn, so it is done under a separate collector that
            // ends before the counted one starts.
            table = std::make_unique<EpDynamicsData>();
        }
        // The path is replaced after construction, and the file is then read by an explicit call.
        table->filePath = file;
        KorrinTest::WarningCollector warnings;
        QCOMPARE(table->readDynamicsFile(), read);
        if (read) {
            // The base name is found inside the longer label and gives its 7. "Hip" contains none
            // of the words used, so it gets the file's default of 5.
            QCOMPARE(table->stiffnessForLabel(QStringLiteral("left ") + word + QStringLiteral(" 2")), 7.0f);
            QCOMPARE(table->stiffnessForLabel(QStringLiteral("Hip")), 5.0f);
        } else {
            QVERIFY2(refused(warnings, QStringLiteral("stiffness file")), qPrintable(warnings.text()));
        }
    }
}

QTEST_MAIN(tst_HostileFiles)
#include "tst_hostilefiles.moc"
