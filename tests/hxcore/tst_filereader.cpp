// Reading files that come from outside: only regular files, never more than
// the limit, XML no deeper than the shared limit, pictures sized before
// they are decoded.

#include "fifowriter.h"
#include "jpegfixtures.h"
#include "picturefixtures.h"
#include "specialfiles.h"
#include "testsupport.h"

#include <hxfilereader.h>
#include <hximagemgr.h>
#include <hxxmlreader.h>

#include <QtCore/QTextCodec>
#include <QtGui/QImage>
#include <QtTest/QtTest>
#include <QtXml/QDomDocument>

namespace {

// A short write counts as a failure, so a row never runs on a truncated fixture.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// All start tags come first, then as many end tags, so the deepest element lies exactly depth
// levels down: nested(2) is "<a><a></a></a>".
QByteArray nested(int depth, const QByteArray &name = "a")
{
    return QByteArray("<" + name + ">").repeated(depth) + QByteArray("</" + name + ">").repeated(depth);
}

// A document type whose entity e holds markup nesting depth levels, and a
// root that refers to it.
QByteArray nestedThroughEntity(int depth, const QByteArray &before = QByteArray())
{
    // The root r is a level of its own, so the entity gets one less: for 256 it holds 255 nested
    // elements, which reach level 256 once e is expanded inside r.
    return "<!DOCTYPE r [" + before + "<!ENTITY e \"" + nested(depth - 1) + "\">]><r>&e;</r>";
}

// The codec has to be one that QTextCodec knows, as codecForName() returns null for other names.
QByteArray encoded(const char *codec, const QString &text)
{
    return QTextCodec::codecForName(codec)->fromUnicode(text);
}

// Only writes the name into the declaration. The body is appended as it is, so the caller has to
// pass bytes already in that encoding.
QByteArray declaring(const QByteArray &encoding, const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>" + body;
}

// Levels that a scan of the bytes as ASCII does not see: each start tag is
// followed by a JIS run whose bytes read "</>>" in ASCII, two characters to
// the decoder.
QByteArray jisHiddenNesting(int depth)
{
    // ESC $ B switches the decoder to two-byte characters and ESC ( B back to ASCII. A byte scan
    // that took the "</" in between for an end tag would see each level closed at once and never
    // count beyond one, while the parser sees all depth levels.
    return declaring("ISO-2022-JP", QByteArray("<a>\x1b$B</>>\x1b(B").repeated(depth) + QByteArray("</a>").repeated(depth));
}

// Start tags that have no "<" byte at all.
QByteArray utf7HiddenNesting(int depth)
{
    // In UTF-7 "+ADw-" stands for "<" and "+AD4-" for ">", so each repeat decodes to "<a>". The
    // end tags are plain ASCII, which leaves a byte scan with end tags only.
    return declaring("UTF-7", QByteArray("+ADw-a+AD4-").repeated(depth) + QByteArray("</a>").repeated(depth));
}

} // namespace

// Each reader is checked for its result, for the exact reason it gives and for what it leaves in
// its output arguments. An empty reason column means success, so the expected return value is
// derived from it as reason.isEmpty(). The rows cover both sides of each limit: the last value
// accepted and the first refused.
class tst_FileReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void regularFiles_data();
    void regularFiles();
    void specialFiles_data();
    void specialFiles();
    void sizeIsNotTrusted();
    void xmlLimits_data();
    void xmlLimits();
    void xmlDeclaredEncodings_data();
    void xmlDeclaredEncodings();
    void xmlFile();
    void pictures_data();
    void pictures();
    void pictureContents_data();
    void pictureContents();

private:
    // Replaced by init() before each row; assigning the new folder destroys the old one and
    // removes its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Usable only after init() has run, since m_dir is null until then.
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

// Qt Test calls a slot of this name before each test function and before each of its data rows, so
// files named "file" or "special" in one row are gone in the next.
void tst_FileReader::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_FileReader::regularFiles_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QString>("reason"); // empty: read

    QTest::newRow("small") << 10 << qint64(100) << false << QString();
    QTest::newRow("empty") << 0 << qint64(100) << false << QString();
    // The limit itself is allowed: 100 bytes pass under a limit of 100, and 101 are refused.
    QTest::newRow("exactly the limit") << 100 << qint64(100) << false << QString();
    QTest::newRow("one byte over") << 101 << qint64(100) << false << QStringLiteral("larger than 100 bytes");
    QTest::newRow("larger than a read buffer") << 70000 << qint64(1 << 20) << false << QString();
    // 70000 bytes exceed 64 * 1024 = 65536. The reason names this limit in KiB, where the limit of
    // 100 is given in bytes.
    QTest::newRow("over a limit in KiB") << 70000 << qint64(64 * 1024) << false << QStringLiteral("larger than 64 KiB");
    QTest::newRow("through a link") << 10 << qint64(100) << true << QString();
    // The size that counts is that of the file the link leads to, not that of the link.
    QTest::newRow("through a link, over") << 101 << qint64(100) << true << QStringLiteral("larger than 100 bytes");
}

void tst_FileReader::regularFiles()
{
    QFETCH(int, size);
    QFETCH(qint64, limit);
    QFETCH(bool, linked);
    QFETCH(QString, reason);
    // Letters repeat every 26 bytes. A block lost or read twice while the file is put together
    // would shift them, unless its length were a multiple of 26, which no power of two is.
    QByteArray content(size, '\0');
    for (int i = 0; i < size; ++i)
        content[i] = char('a' + i % 26);
    QVERIFY(writeFile(path("file"), content));
    QString name = path("file");
    if (linked) {
        QVERIFY(QFile::link(name, path("link")));
        name = path("link");
    }
    // Both outputs start with text: a success has to clear the error, and a refusal has to clear
    // the bytes instead of leaving old or partial content.
    QByteArray bytes("left over");
    QString error("left over");
    QCOMPARE(HxFileReader::readFile(name, limit, &bytes, &error), reason.isEmpty());
    QCOMPARE(error, reason);
    QCOMPARE(bytes, reason.isEmpty() ? content : QByteArray());
}

void tst_FileReader::specialFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // One row for each kind the helper can make, so a kind added there is tested here as well.
    // Folders have a reason of their own.
    for (const QString &kind : KorrinTest::specialFileKinds())
        QTest::newRow(qPrintable(kind)) << kind
                                        << (kind == QLatin1String("folder") ? QStringLiteral("is a folder")
                                                                            : QStringLiteral("is not a regular file"));
    QTest::newRow("missing") << QString() << QStringLiteral("no such file");
    // The link itself exists, but it is followed, and its missing target decides the reason.
    QTest::newRow("dangling link") << QStringLiteral("dangling") << QStringLiteral("no such file");
    // Unix reports a path that goes on below a regular file with a different error (ENOTDIR) than
    // a missing file (ENOENT); both have to give the same reason.
    QTest::newRow("below a file") << QStringLiteral("below a file") << QStringLiteral("no such file");
}

// A FIFO without a writer or a device would block or never end; each is
// refused at once, with its reason.
void tst_FileReader::specialFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // For the row "missing" the kind is empty and none of the branches applies, so nothing is
    // created under this name.
    QString name = path("special");
    if (kind == QLatin1String("dangling")) {
        QVERIFY(QFile::link(path("nothing"), name));
    } else if (kind == QLatin1String("below a file")) {
        QVERIFY(writeFile(name, "x"));
        name += QStringLiteral("/inner");
    } else if (!kind.isEmpty()) {
        name = KorrinTest::makeSpecialFile(m_dir->path(), QStringLiteral("special"), kind);
        QVERIFY(!name.isEmpty());
    }
    QByteArray bytes;
    QString error;
    QVERIFY(!HxFileReader::readFile(name, 1024, &bytes, &error));
    QCOMPARE(error, reason);
    QVERIFY(bytes.isEmpty());
    // The separate check has to agree with the reader; it also answers false for paths that do not
    // exist.
    QCOMPARE(HxFileReader::isRegularFile(name), false);

    // An empty path is told apart from a missing file by its own reason.
    QVERIFY(!HxFileReader::readFile(QString(), 1024, &bytes, &error));
    QCOMPARE(error, QStringLiteral("no file given"));
}

// Files under /proc report a size of 0 and hold more: the limit is kept by
// what is read, not by what the file system says.
void tst_FileReader::sizeIsNotTrusted()
{
    const QString proc = QStringLiteral("/proc/self/maps");
    // Skipped where /proc is absent or reports a real size, since the case under test would not
    // arise there.
    if (!QFileInfo(proc).isFile() || QFileInfo(proc).size() != 0)
        QSKIP("no /proc file that reports size 0");
    QByteArray bytes;
    QString error;
    // A reader that trusted the reported size of 0 would let this file pass under a limit of 16
    // bytes. The second call, with room for 16 MiB, shows that the same file can be read in full
    // and really holds more than 16 bytes.
    QVERIFY(!HxFileReader::readFile(proc, 16, &bytes, &error));
    QCOMPARE(error, QStringLiteral("larger than 16 bytes"));
    QVERIFY(HxFileReader::readFile(proc, 16 * 1024 * 1024, &bytes, &error));
    QVERIFY(bytes.size() > 16);
}

// The reasons are compared as the beginning of the error text, so the parser's own details may
// follow them.
void tst_FileReader::xmlLimits_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason"); // empty: parsed

    // Shared by all rows that are too deep, since some of them, such as the unclosed one, are also
    // not well-formed.
    const QByteArray deep = "nested deeper than 256 levels or not well-formed XML";
    QTest::newRow("deepest allowed") << nested(256) << QString();
    QTest::newRow("one level deeper") << nested(257) << QString(deep);
    QTest::newRow("20000 levels") << nested(20000) << QString(deep);
    QTest::newRow("unclosed, deep") << QByteArray("<a>").repeated(50000) << QString(deep);
    // The tag inside the comment is no level, and the count has to go on behind the comment to
    // find the 300 real ones.
    QTest::newRow("deep behind a comment") << "<!-- <x> -->" + nested(300) << QString(deep);
    // 20000 siblings never go deeper than two levels; a count that did not go down at each end tag
    // would refuse them.
    QTest::newRow("wide is fine") << "<a>" + QByteArray("<b>x</b>").repeated(20000) + "</a>" << QString();
    // Entities are expanded by the parser before anything could count what
    // they make, so a document type is refused whatever it holds.
    const QByteArray doctype = "declares a document type, which is not read";
    // Both reasons apply to this text, and the document type is the one reported.
    QTest::newRow("deep through a document type")
        << QByteArray("<!DOCTYPE a [<!ENTITY e \"x\">]>") + nested(300) << QString(doctype);
    QTest::newRow("shallow with a document type")
        << QByteArray("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>") << QString(doctype);
    QTest::newRow("entity nesting to the depth limit") << nestedThroughEntity(256) << QString(doctype);
    QTest::newRow("entity nesting one level past the limit") << nestedThroughEntity(257) << QString(doctype);
    QTest::newRow("entity behind an external parameter entity")
        << nestedThroughEntity(300, "<!ENTITY % ext SYSTEM \"x\"> %ext; ") << QString(doctype);
    // About 1.5 MB of text that would expand to 4000 * 500000 = 2,000,000,000 characters, without
    // any deep nesting.
    QTest::newRow("entity referenced 500000 times")
        << "<!DOCTYPE r [<!ENTITY d \"" + QByteArray(4000, 'x') + "\">]><r>" + QByteArray("&d;").repeated(500000)
               + "</r>"
        << QString(doctype);
    QTest::newRow("external document type only") << QByteArray("<!DOCTYPE r SYSTEM \"r.dtd\"><r/>") << QString(doctype);
    // Inside a comment the words declare nothing, so a plain search for "<!DOCTYPE" would wrongly
    // refuse this text.
    QTest::newRow("document type in a comment") << QByteArray("<!-- <!DOCTYPE r> --><r/>") << QString();
    QTest::newRow("UTF-16, deep") << KorrinTest::utf16(QString::fromLatin1(nested(300)), QSysInfo::LittleEndian, true)
                                  << QString(deep);
    // Passes the size and depth checks and is refused by the parser, hence the reason without the
    // words about nesting.
    QTest::newRow("no root") << QByteArray("<?xml version=\"1.0\"?>") << QStringLiteral("not well-formed XML");
    // The spaces alone fill the limit; the seven bytes of "<a></a>" push the text over it.
    QTest::newRow("larger than the limit")
        << "<a>" + QByteArray(int(HxXmlReader::MaxFileSize), ' ') + "</a>" << QStringLiteral("larger than 16 MiB");
    // Two-byte characters: a text given as a QString is measured in the
    // bytes it would take in a file, not in its characters.
    const QByteArray wide = QStringLiteral("\u00e9").toUtf8().repeated(int(HxXmlReader::MaxFileSize - 7) / 2);
    // The limit is 16777216 bytes. Subtracting 7 and halving gives 8388604 characters of two
    // bytes, or 16777208 bytes; "<a>x" and "</a>" add eight, which meets the limit exactly. The
    // extra "y" of the next row makes it 16777217. Counted in characters, both texts would be only
    // about half the limit.
    QTest::newRow("exactly the size limit") << "<a>x" + wide + "</a>" << QString();
    QTest::newRow("one byte past the size limit") << "<a>xy" + wide + "</a>" << QStringLiteral("larger than 16 MiB");
}

void tst_FileReader::xmlLimits()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    QDomDocument document;
    QString error;
    QCOMPARE(HxXmlReader::parse(document, text, &error), reason.isEmpty());
    QVERIFY2(error.startsWith(reason), qPrintable(error));
    // A refused text must leave a document without a root element, so that a caller cannot go on
    // with half a tree.
    QCOMPARE(document.documentElement().isNull(), !reason.isEmpty());
    // withinDepthLimit() answers false for texts that are too deep and for those with a document
    // type, whose depth is not known. Other refusals do not concern it: a text without a root or
    // over the size limit still counts as within the depth limit.
    const bool depthKnownWithin =
        !error.startsWith(QLatin1String("nested")) && !error.startsWith(QLatin1String("declares a document type"));
    QCOMPARE(HxXmlReader::withinDepthLimit(text), depthKnownWithin);

    // A text already decoded keeps the same limits.
    const QString decoded = QString::fromUtf8(text);
    // Only texts that survive the way through QString unchanged are tried again. The UTF-16 row
    // ends here, as its bytes are not valid UTF-8.
    if (decoded.toUtf8() != text)
        return;
    // The document holds another root before the second run, so a refusal has to clear it and a
    // success has to replace it.
    document.setContent(QStringLiteral("<left-over/>"));
    QCOMPARE(HxXmlReader::parse(document, decoded, &error), reason.isEmpty());
    QVERIFY2(error.startsWith(reason), qPrintable(error));
    QCOMPARE(document.documentElement().isNull(), !reason.isEmpty());
    QCOMPARE(HxXmlReader::withinDepthLimit(decoded), depthKnownWithin);
}

void tst_FileReader::xmlDeclaredEncodings_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason"); // empty: parsed
    QTest::addColumn<QString>("content"); // of the root element when parsed

    const QString deep = QStringLiteral("nested deeper than 256 levels or not well-formed XML");
    const QString notWellFormed = QStringLiteral("not well-formed XML");
    // Japanese words; the second ends in characters whose Shift_JIS trail
    // byte is a backslash.
    const QString nihongo = QStringLiteral("\u65e5\u672c\u8a9e");
    const QString soHyou = QStringLiteral("\u65e5\u672c\u30bd\u8868");
    // Mixes Latin letters outside ASCII with Japanese ones, so a wrong byte order or a wrong codec
    // changes the content that is compared.
    const QString umlauts = QStringLiteral("Gr\u00f6\u00dfe \u65e5\u672c");
    const auto document = [](const QString &text) { return QStringLiteral("<a>") + text + QStringLiteral("</a>"); };
    // The QString counterpart of declaring(): for UTF-16 the declaration has to be encoded
    // together with the body. arg() is applied before the body is appended, so a percent sign in
    // the body is left alone.
    const auto declared = [](const QString &encoding, const QString &body) {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(encoding) + body;
    };
    const QString deepText = QString::fromLatin1(nested(300));

    QTest::newRow("ISO-2022-JP") << declaring("ISO-2022-JP", encoded("ISO-2022-JP", document(nihongo))) << QString()
                                 << nihongo;
    QTest::newRow("ISO-2022-JP, 300 levels behind JIS runs") << jisHiddenNesting(300) << deep << QString();
    QTest::newRow("ISO-2022-JP, 60000 levels behind JIS runs") << jisHiddenNesting(60000) << deep << QString();
    // Puts the document type between the declaration and the first start tag. "?>" occurs only at
    // the end of the declaration, so the replacement is made once. The text is also 300 levels
    // deep, and the document type is still the reason given.
    QTest::newRow("ISO-2022-JP, behind JIS runs with a document type")
        << jisHiddenNesting(300).replace("?><a>", "?><!DOCTYPE a [<!ENTITY e \"x\">]><a>")
        << QStringLiteral("declares a document type, which is not read") << QString();
    QTest::newRow("UTF-7, 300 levels without a \"<\" byte") << utf7HiddenNesting(300) << deep << QString();
    QTest::newRow("UTF-7, 60000 levels without a \"<\" byte") << utf7HiddenNesting(60000) << deep << QString();
    QTest::newRow("Shift_JIS") << declaring("Shift_JIS", encoded("Shift_JIS", document(soHyou))) << QString() << soHyou;
    QTest::newRow("Shift_JIS, deep") << declaring("Shift_JIS", encoded("Shift_JIS", deepText)) << deep << QString();
    for (const QSysInfo::Endian order : {QSysInfo::LittleEndian, QSysInfo::BigEndian}) {
        // Serves both as the row title and as the encoding declared when there is no byte-order
        // mark. With a mark, plain "UTF-16" is declared and the mark tells the byte order.
        const QString name = order == QSysInfo::LittleEndian ? QStringLiteral("UTF-16LE") : QStringLiteral("UTF-16BE");
        QTest::newRow(qPrintable(name + QStringLiteral(" with a byte-order mark")))
            << KorrinTest::utf16(declared(QStringLiteral("UTF-16"), document(umlauts)), order, true) << QString() << umlauts;
        QTest::newRow(qPrintable(name + QStringLiteral(" with a byte-order mark, deep")))
            << KorrinTest::utf16(declared(QStringLiteral("UTF-16"), deepText), order, true) << deep << QString();
        QTest::newRow(qPrintable(name + QStringLiteral(" declared, without a byte-order mark")))
            << KorrinTest::utf16(declared(name, document(umlauts)), order, false) << QString() << umlauts;
        QTest::newRow(qPrintable(name + QStringLiteral(" declared, without a byte-order mark, deep")))
            << KorrinTest::utf16(declared(name, deepText), order, false) << deep << QString();
        // With neither a mark nor a declaration, only the pattern of the first bytes can tell the
        // byte order.
        QTest::newRow(qPrintable(name + QStringLiteral(" without a byte-order mark or declaration")))
            << KorrinTest::utf16(document(umlauts), order, false) << QString() << umlauts;
        QTest::newRow(qPrintable(name + QStringLiteral(" without a byte-order mark or declaration, deep")))
            << KorrinTest::utf16(deepText, order, false) << deep << QString();
    }
    // The declaration wins over the byte-order mark, as in the parser.
    QTest::newRow("byte-order mark and declaration disagree")
        << KorrinTest::utf16(declared(QStringLiteral("ISO-8859-1"), document(umlauts)), QSysInfo::LittleEndian, true)
        << notWellFormed << QString();
    QTest::newRow("byte-order mark and declaration disagree, deep")
        << KorrinTest::utf16(declared(QStringLiteral("ISO-8859-1"), QString::fromLatin1(nested(60000))), QSysInfo::LittleEndian, true)
        << deep << QString();
    QTest::newRow("UTF-8 declared") << declaring("utf-8", document(umlauts).toUtf8()) << QString() << umlauts;

    const QString unknown = QStringLiteral("declares the encoding \"x-no-such-code\", which cannot be read");
    QTest::newRow("unknown encoding") << declaring("x-no-such-code", "<a>x</a>") << unknown << QString();
    // The unknown encoding is the reason given in spite of 60000 levels: depth is counted in
    // decoded text, and this text cannot be decoded.
    QTest::newRow("unknown encoding, deep") << declaring("x-no-such-code", nested(60000)) << unknown << QString();
    QTest::newRow("unknown encoding in UTF-16")
        << KorrinTest::utf16(declared(QStringLiteral("x-no-such-code"), document(umlauts)), QSysInfo::BigEndian, true) << unknown
        << QString();
    // The name is 65 characters long: "x-", a line break, "no" and 60 times "o". The message shows
    // the line break as "?" and stops after 40 characters, the five of "x-?no" and 35 more,
    // followed by dots. A file can therefore neither break the line of a message nor fill it with
    // a long name.
    QTest::newRow("unknown encoding, an odd name")
        << declaring("x-\nno" + QByteArray(60, 'o'), "<a>x</a>")
        << QStringLiteral("declares the encoding \"x-?no%1...\", which cannot be read").arg(QString(35, QLatin1Char('o')))
        << QString();
}

// Depth is counted in the text the parser reads, decoded as it decodes it:
// a scan of the bytes would count end tags inside JIS runs and miss start
// tags written in UTF-7.
void tst_FileReader::xmlDeclaredEncodings()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    QFETCH(QString, content);
    QDomDocument document;
    QString error;
    QCOMPARE(HxXmlReader::parse(document, text, &error), reason.isEmpty());
    QVERIFY2(error.startsWith(reason), qPrintable(error));
    // text() of a null element is empty, so this one comparison also covers refused texts, whose
    // expected content is empty.
    QCOMPARE(document.documentElement().text(), content);
    // The separate depth check is tested only where the reason settles its answer: false for too
    // deep, true for a parsed text. Rows refused for their document type, encoding or form are
    // left out.
    if (reason == QLatin1String("nested deeper than 256 levels or not well-formed XML"))
        QVERIFY(!HxXmlReader::withinDepthLimit(text));
    else if (reason.isEmpty())
        QVERIFY(HxXmlReader::withinDepthLimit(text));
}

void tst_FileReader::xmlFile()
{
    QDomDocument document;
    QString error;
    // The inner element holds a single space, which is what the two ways of parsing treat
    // differently.
    QVERIFY(writeFile(path("good.xml"), "<a><b> </b></a>"));
    QVERIFY(HxXmlReader::parseFile(document, path("good.xml"), &error));
    // By default a text node of nothing but white space is dropped, so b has no child at all.
    QVERIFY(document.documentElement().firstChildElement().firstChild().isNull());
    // The same file parsed with KeepWhitespaceText keeps the space as the text of b.
    QVERIFY(HxXmlReader::parseFile(document, path("good.xml"), &error, HxXmlReader::KeepWhitespaceText));
    QCOMPARE(document.documentElement().firstChildElement().text(), QStringLiteral(" "));

    const QString fifo = KorrinTest::makeSpecialFile(m_dir->path(), QStringLiteral("fifo.xml"), QStringLiteral("fifo"));
    QVERIFY(!HxXmlReader::parseFile(document, fifo, &error));
    QCOMPARE(error, QStringLiteral("is not a regular file"));
    // The document still held the tree of good.xml before this call, so a refused file has to
    // clear it, even though nothing was parsed.
    QVERIFY(document.documentElement().isNull());
}

void tst_FileReader::pictures_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("reason"); // empty: decoded

    QTest::newRow("ordinary") << QSize(64, 32) << QString();
    // The limit applies to each side and includes 8192; one pixel more is refused, whatever the
    // other side is.
    QTest::newRow("largest side") << QSize(8192, 1) << QString();
    QTest::newRow("too wide") << QSize(8193, 1) << QStringLiteral("8193 x 1 pixels, larger than 8192 x 8192");
    QTest::newRow("too tall") << QSize(1, 23000) << QStringLiteral("1 x 23000 pixels, larger than 8192 x 8192");
}

// A picture is refused from its header, before it is decoded: a small file
// can claim gigabytes of pixels.
void tst_FileReader::pictures()
{
    QFETCH(QSize, size);
    QFETCH(QString, reason);
    // One bit per pixel keeps the long pictures small in memory. QImage does not initialise its
    // pixels, so they are filled before saving.
    QImage made(size, QImage::Format_Mono);
    made.fill(0);
    QVERIFY(made.save(path("picture.png"), "PNG"));
    QImage image;
    QString error;
    QCOMPARE(HxImageMgr::loadImage(path("picture.png"), &image, &error), reason.isEmpty());
    QCOMPARE(error, reason);
    QCOMPARE(image.isNull(), !reason.isEmpty());
    if (reason.isEmpty())
        QCOMPARE(image.size(), size);
    // Holds for the refused rows too: the size is reported as it is, and only decoding is limited.
    QCOMPARE(HxImageMgr::getImageSize(path("picture.png")), size);
}

void tst_FileReader::pictureContents_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // compressed when named .svgz
    QTest::addColumn<QSize>("size"); // as getImageSize tells it
    QTest::addColumn<QString>("reason"); // empty: decoded

    const QSize size(64, 48);
    QTest::newRow("baseline") << "picture.jpg" << KorrinTest::jpegPicture(size, false) << size << QString();
    QTest::newRow("progressive") << "picture.jpg" << KorrinTest::jpegPicture(size, true) << size << QString();
    // The bytes that mark a scan occur 2000 times, but inside a comment segment. They must not be
    // counted as scans, so the picture is decoded.
    QTest::newRow("marker bytes in a comment")
        << "picture.jpg" << KorrinTest::jpegWithScanMarkersInComment(size, 2000) << size << QString();
    // 2000 scans exceed the 32 allowed. The size is still reported, as it does not depend on the
    // scans.
    QTest::newRow("2000 repeated scans") << "picture.jpg" << KorrinTest::jpegWithRepeatedScans(size, 2000) << size
                                         << QStringLiteral("a JPEG of more than 32 scans");

    const QByteArray holdingScans = KorrinTest::svgShowing(KorrinTest::dataUrlOfJpegScans());
    // The path of the FIFO is known only once the row runs in its own folder, so a placeholder
    // stands in for it until pictureContents() replaces it.
    const QByteArray namingFifo = KorrinTest::svgShowing("@FIFO@");
    const QString svg = KorrinTest::svgRefusal();
    QTest::newRow("SVG holding a JPEG of thousands of scans") << "picture.svg" << holdingScans << QSize() << svg;
    // The content decides and not the name: an SVG called .png gets the same refusal as one called
    // .svg.
    QTest::newRow("SVG holding a JPEG, named .png") << "big.png" << holdingScans << QSize() << svg;
    QTest::newRow("SVG naming a fifo") << "picture.svg" << namingFifo << QSize() << svg;
    QTest::newRow("SVG naming a fifo, named .png") << "big.png" << namingFifo << QSize() << svg;
    QTest::newRow("compressed SVG naming a fifo") << "picture.svgz" << namingFifo << QSize() << svg;
    // The 9000 x 9000 pixels of the inner picture are past the limit of 8192 per side, but the
    // reason is the icon format itself, and no size is reported.
    QTest::newRow("icon holding a PNG larger than its header says")
        << "picture.ico" << KorrinTest::iconHoldingPng(QSize(9000, 9000)) << QSize()
        << QStringLiteral("an icon picture, which can hold other pictures");
}

// Each scan of a JPEG is a pass over the whole picture: a small file of
// thousands of scans takes minutes to decode, and is refused unread. Formats
// whose decoders read what they name or hold past every check here are not
// read at all, whatever the file is called; the fifo gets a writer that
// closes at once, so a decoder that opens it fails the row instead of hanging.
void tst_FileReader::pictureContents()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QString, reason);
    // An empty fixture would also be refused, but for a reason that says nothing about the case
    // under test.
    QVERIFY(!bytes.isEmpty());
    const QString fifo = KorrinTest::makeSpecialFile(m_dir->path(), QStringLiteral("named.fifo"), QStringLiteral("fifo"));
    QVERIFY(!fifo.isEmpty());
    // Has to exist before the first call that might open the FIFO, and stays until the end of the
    // row.
    KorrinTest::FifoWriter writer(fifo);
    // The path has to be filled in before compression, as the placeholder cannot be found in
    // compressed bytes.
    bytes.replace("@FIFO@", QFile::encodeName(fifo));
    if (name.endsWith(QLatin1String(".svgz")))
        bytes = KorrinTest::gzipped(bytes);
    QVERIFY(writeFile(path(name), bytes));
    QCOMPARE(HxImageMgr::getImageSize(path(name)), size);
    QImage image;
    QString error;
    QCOMPARE(HxImageMgr::loadImage(path(name), &image, &error), reason.isEmpty());
    QCOMPARE(error, reason);
    QCOMPARE(image.isNull(), !reason.isEmpty());
    if (reason.isEmpty())
        QCOMPARE(image.size(), size);
}

// QImage needs no GUI application for reading and writing files, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_FileReader)
#include "tst_filereader.moc"
