/*
 * Exercises loading and saving of template documents as plain (.qpf, .xml) and enciphered (.qpe)
 * files, and the helpers that read and write single elements. Most tests put bytes into a fresh
 * temporary folder, let a local Io load or save there, and compare the return value, the document
 * and the file on disk. The configured data-file key and the app's prompt flag are shared between
 * tests. Tests that change them do not restore them; init() sets both again before the next test
 * or data row, so each starts with m_key configured and prompts off.
 */
#include "templates/templateiobase.h"

#include "templates/templatepaths.h"
#include "templatetestutil.h"
#include "testsupport.h"

#include <hxapp.h>

#include <QtTest/QtTest>

#include <memory>

namespace {

// TemplateIOBase is abstract; the element helpers and the file operations
// are what is tested here.
class Io : public TemplateIOBase
{
public:
    // Overridden just to make the class concrete; no test here calls it directly.
    bool writeData(IHxJsonIO *, const QString &) const override { return false; }
};

// Builds one chain of elements: nested(2) gives "<a><a></a></a>". The outermost element counts as
// a level, so depth is the full depth of the document, and a depth of 0 gives an empty text.
QByteArray nested(int depth)
{
    QByteArray text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

} // namespace

// QtTest runs the private slots as tests in the order declared here. A slot whose name ends in
// _data fills the table for the test of the same name, which then runs once per row, with init()
// before each row.
class tst_TemplateIOBase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void loadByExtension_data();
    void loadByExtension();
    void loadFailureKeepsDocument();
    void zeroByteEndsText();
    void nesting_data();
    void nesting();
    void nestingInMarkup_data();
    void nestingInMarkup();
    void loadWithoutKey();
    void undecipherable_data();
    void undecipherable();
    void savedForm();
    void saveExtension_data();
    void saveExtension();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void saveFailures_data();
    void saveFailures();
    void encipheredSaveWithoutKey();
    void readText();
    void readList();
    void readInt_data();
    void readInt();
    void writeHelpers();

private:
    // Exists from initTestCase() to cleanupTestCase(); tests reach the prompt flag through it.
    std::unique_ptr<HxApp> m_app;
    // Replaced by init(), which also deletes the previous folder with its files, so no row sees
    // files left by another.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Made once per run and handed explicitly to the functions that encipher, so a test can still
    // produce a valid .qpe file after it has cleared the configured key.
    QByteArray m_key;
    // Needs m_dir, so it can be used from init() onwards but not in initTestCase() or in a _data
    // slot, which runs before init().
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void tst_TemplateIOBase::initTestCase()
{
    // Comes before HxApp is constructed, so that settings the constructor may read are already the
    // isolated ones.
    KorrinTest::isolateSettings();
    m_app = std::make_unique<HxApp>();
    m_key = TemplateTest::randomKey();
}

void tst_TemplateIOBase::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A failed QVERIFY in init() makes QtTest skip the test body, so no test runs with an unusable
    // folder.
    QVERIFY(m_dir->isValid());
    m_app->setShowPrompts(false);
    TemplateTest::useKey(m_key);
}

void tst_TemplateIOBase::cleanupTestCase()
{
    TemplateTest::useKey(QByteArray());
    // The app is destroyed here, while the application object made by QTEST_MAIN still exists,
    // rather than later with the test object.
    m_app.reset();
}

void tst_TemplateIOBase::loadByExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enciphered"); // how the file is written
    QTest::addColumn<bool>("expected");
    QTest::newRow("qpf, plain") << "a.qpf" << false << true;
    QTest::newRow("xml, plain") << "a.xml" << false << true;
    QTest::newRow("no extension, plain") << "a" << false << true;
    QTest::newRow("qpe, enciphered") << "a.qpe" << true << true;
    // The extension is matched without regard to case.
    QTest::newRow("QPE, enciphered") << "a.QPE" << true << true;
    // The last two rows pair a readable text with the wrong extension: loading does not fall back
    // to the other form.
    QTest::newRow("qpe, plain") << "a.qpe" << false << false;
    QTest::newRow("qpf, enciphered") << "a.qpf" << true << false;
}

// The extension alone tells which form a file has.
void tst_TemplateIOBase::loadByExtension()
{
    QFETCH(QString, name);
    QFETCH(bool, enciphered);
    QFETCH(bool, expected);
    const QByteArray text = "<template_suite>\n <title>T</title>\n</template_suite>\n";
    QVERIFY(enciphered ? TemplateTest::writeEnciphered(path(name), text, m_key)
                       : TemplateTest::writeFile(path(name), text));
    Io io;
    QCOMPARE(io.loadDocument(path(name)), expected);
    // After a refused load there is no title to compare, so the content is checked for successful
    // rows alone.
    if (expected)
        QCOMPARE(io.document.documentElement().firstChildElement("title").text(), QStringLiteral("T"));
}

void tst_TemplateIOBase::loadFailureKeepsDocument()
{
    Io io;
    QVERIFY(TemplateTest::writeFile(path("a.qpf"), "<root/>"));
    QVERIFY(io.loadDocument(path("a.qpf")));
    // A missing file and an empty path both fail before the document is touched, so the root from
    // a.qpf is still there.
    QVERIFY(!io.loadDocument(path("missing.qpf")));
    QCOMPARE(io.document.documentElement().tagName(), QStringLiteral("root"));
    QVERIFY(!io.loadDocument(QString()));
    QCOMPARE(io.document.documentElement().tagName(), QStringLiteral("root"));
    // A file that opens but does not parse leaves nothing behind.
    QVERIFY(TemplateTest::writeFile(path("b.qpf"), "<root>"));
    QVERIFY(!io.loadDocument(path("b.qpf")));
}

void tst_TemplateIOBase::zeroByteEndsText()
{
    QByteArray text = "<root><x>1</x></root>";
    // Appended as a char, because appending the literal "\0" would add nothing: as a C string it
    // has length zero.
    text += '\0';
    text += "<<garbage that would not parse";
    QVERIFY(TemplateTest::writeEnciphered(path("z.qpe"), text, m_key));
    Io io;
    // Succeeds only if the parser gets the text up to the zero byte; with the rest included it
    // would not be well-formed.
    QVERIFY(io.loadDocument(path("z.qpe")));
    QCOMPARE(io.document.documentElement().tagName(), QStringLiteral("root"));
}

void tst_TemplateIOBase::nesting_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("expected");
    QTest::newRow("200 levels") << 200 << true;
    // The limit lies between these two rows: 256 levels, root included, still load, and one more
    // is refused.
    QTest::newRow("256 levels") << 256 << true;
    QTest::newRow("257 levels") << 257 << false;
    QTest::newRow("100000 levels") << 100000 << false;
}

void tst_TemplateIOBase::nestingInMarkup_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("expected");
    // With the enclosing <r>, 300 open elements make 301 levels, well past the 256 allowed.
    // Closing tags inside a comment, character data or an instruction are not markup and must not
    // lower that count.
    const QByteArray closes = QByteArray("</a>").repeated(300);
    const QByteArray opens = QByteArray("<a>").repeated(300);
    QTest::newRow("closing tags in a comment") << "<r>" + opens + "<!--" + closes + "-->" + closes + "</r>" << false;
    QTest::newRow("closing tags in character data")
        << "<r>" + opens + "<![CDATA[" + closes + "]]>" + closes + "</r>" << false;
    QTest::newRow("closing tags in an instruction") << "<r>" + opens + "<?x " + closes + "?>" + closes + "</r>" << false;
    // The "/>" and ">" in quotes do not end the tag. A scan that ignored quotes would take each
    // element for an empty one and see hardly any depth.
    QTest::newRow("tag ends in attribute values")
        << "<r>" + QByteArray("<a b=\"/>\" c='>'>").repeated(300) + closes + "</r>" << false;
    // 10000 elements in total, but at most two levels deep: what is limited is depth, not the
    // number of elements.
    QTest::newRow("empty elements do not nest") << "<r>" + QByteArray("<a/><b x='1'/>").repeated(5000) + "</r>"
                                                << true;
    QTest::newRow("markup in a comment does not nest") << "<r><!--" + opens + "--></r>" << true;
    // Neither part is too deep as written: 150 levels in the entity and 151 in the body. Expanded
    // in place they reach 1 + 150 + 150 = 301, so the document must be refused although no stretch
    // of its text shows that depth.
    QTest::newRow("nesting through entities")
        << "<!DOCTYPE r [<!ENTITY e \"" + QByteArray("<a>").repeated(150) + QByteArray("</a>").repeated(150)
               + "\">]><r>" + QByteArray("<b>").repeated(150) + "&e;" + QByteArray("</b>").repeated(150) + "</r>"
        << false;
    // The byte order mark is followed by 15 characters of two bytes each, hence 30. The length has
    // to be given because every second byte is zero and would end a C string. fromRawData() does
    // not copy, but the concatenation does.
    QTest::newRow("utf-16") << QByteArray("\xff\xfe", 2)
                                   + QByteArray::fromRawData(reinterpret_cast<const char *>(
                                                                 QStringLiteral("<r><a/><a/></r>").utf16()),
                                                             30)
                            << true;
}

// The light scan of the markup and the document parser agree on nesting.
void tst_TemplateIOBase::nestingInMarkup()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, expected);
    Io io;
    QVERIFY(TemplateTest::writeFile(path("n.qpf"), text));
    QCOMPARE(io.loadDocument(path("n.qpf")), expected);
    // Enciphered files hold UTF-8 only.
    if (text.startsWith("\xff\xfe"))
        return;
    QVERIFY(TemplateTest::writeEnciphered(path("n.qpe"), text, m_key));
    QCOMPARE(io.loadDocument(path("n.qpe")), expected);
}

// Documents far deeper than any data file are refused before the document
// model, which recurses over them, sees them.
void tst_TemplateIOBase::nesting()
{
    QFETCH(int, depth);
    QFETCH(bool, expected);
    Io io;
    QVERIFY(TemplateTest::writeFile(path("deep.qpf"), nested(depth)));
    QCOMPARE(io.loadDocument(path("deep.qpf")), expected);
    // The same limit has to hold on both paths, so the text is loaded again after deciphering.
    QVERIFY(TemplateTest::writeEnciphered(path("deep.qpe"), nested(depth), m_key));
    QCOMPARE(io.loadDocument(path("deep.qpe")), expected);
}

void tst_TemplateIOBase::loadWithoutKey()
{
    QVERIFY(TemplateTest::writeEnciphered(path("a.qpe"), "<root/>", m_key));
    TemplateTest::useKey(QByteArray());
    Io io;
    TemplateTest::WarningLog log;
    QVERIFY(!io.loadDocument(path("a.qpe")));
    // The count is compared again at the end: the refused load warns once, and the plain load adds
    // nothing.
    QCOMPARE(log.messages.size(), 1);
    QVERIFY(log.messages.first().contains(QLatin1String("data-file key")));
    // Plain files need no key.
    QVERIFY(TemplateTest::writeFile(path("a.qpf"), "<root/>"));
    QVERIFY(io.loadDocument(path("a.qpf")));
    QCOMPARE(log.messages.size(), 1);
}

void tst_TemplateIOBase::undecipherable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray text = "<template_suite><version>2</version></template_suite>";
    const QString undeciphered = QStringLiteral("cannot be deciphered with the configured data-file key, or is damaged");
    // The bytes are enciphered correctly but with a key other than the one init() configures.
    QTest::newRow("another key") << "s.qpe" << encryptData(text, TemplateTest::randomKey()) << undeciphered;
    // This text is 53 bytes long, which is not a whole number of 16-byte blocks.
    QTest::newRow("plain text, enciphered name") << "s.qpe" << text << undeciphered;
    QByteArray damaged = encryptData(text, m_key);
    // Flips a single bit within the first 16 bytes; the length stays valid, so the damage shows
    // only in the deciphered text.
    damaged[3] = char(damaged[3] ^ 0x10);
    QTest::newRow("a damaged block") << "s.qpe" << damaged << undeciphered;
    // A plain file keeps the parser's own account.
    QTest::newRow("plain, not well-formed") << "s.qpf" << QByteArray("<template_suite>") << "not well-formed XML";
}

// After deciphering, a text that does not parse is told as a key or damage
// problem, not as the parser's complaint about noise.
void tst_TemplateIOBase::undecipherable()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QVERIFY(TemplateTest::writeFile(path(name), bytes));
    Io io;
    QString error;
    QVERIFY(!io.loadDocument(path(name), &error));
    // Only the start is compared, which leaves room for details after the reason.
    QVERIFY2(error.startsWith(reason), qPrintable(error));
    // Unlike a missing file, a file that was opened but could not be used leaves a null document.
    QVERIFY(io.document.isNull());
}

void tst_TemplateIOBase::savedForm()
{
    Io io;
    QDomElement root = io.document.createElement("root");
    io.document.appendChild(root);
    io.writeTextElement("name", QStringLiteral("a & b é"), root);
    QDomElement inner = io.document.createElement("inner");
    root.appendChild(inner);
    io.writeTextElement("x", "1", inner);
    // An empty list still writes its element, seen as <geometries/> in the expected text.
    io.writeGeometries(QStringList(), root);
    QCOMPARE(io.saveDocument(path("f.qpf"), false), int(SaveOk));
    // Fixes the layout: one space of indent per level, escaped ampersand, UTF-8 bytes for the
    // accented letter and a final line break.
    QCOMPARE(TemplateTest::readFile(path("f.qpf")),
             QByteArray("<root>\n <name>a &amp; b \xc3\xa9</name>\n <inner>\n  <x>1</x>\n </inner>\n"
                        " <geometries/>\n</root>\n"));
    // The document stays for the caller to clear.
    QVERIFY(!io.document.isNull());

    QCOMPARE(io.saveDocument(path("f.qpe"), true), int(SaveOk));
    const QByteArray cipher = TemplateTest::readFile(path("f.qpe"));
    QCOMPARE(cipher.size() % 16, 0);
    const QByteArray plain = decryptData(cipher, m_key);
    // The plain file is 87 bytes and the cipher a multiple of 16, so at least 96. startsWith()
    // allows for bytes after the text, which loading ignores from the first zero byte on.
    QVERIFY(plain.startsWith(TemplateTest::readFile(path("f.qpf"))));
}

void tst_TemplateIOBase::saveExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<QString>("written");
    // In every row the given name differs from the written one; the test relies on this when it
    // expects the old file unchanged.
    QTest::newRow("qpf enciphered") << "Front.qpf" << true << "Front.qpe";
    QTest::newRow("qpe plain") << "Front.qpe" << false << "Front.qpf";
    QTest::newRow("xml plain") << "Front.xml" << false << "Front.qpf";
    QTest::newRow("no extension") << "Front" << true << "Front.qpe";
}

// The extension follows the flag. Only the written file is asked about: an
// existing file under the other extension raises no question.
void tst_TemplateIOBase::saveExtension()
{
    QFETCH(QString, name);
    QFETCH(bool, encrypt);
    QFETCH(QString, written);
    QVERIFY(TemplateTest::writeFile(path(name), "old"));
    m_app->setShowPrompts(true);
    // Answers No, so a question asked by mistake would also turn the save into SaveDeclined.
    TemplateTest::QuestionAnswerer answerer(QMessageBox::No);
    Io io;
    io.document.appendChild(io.document.createElement("root"));
    QCOMPARE(io.saveDocument(path(name), encrypt), int(SaveOk));
    QVERIFY(answerer.titles.isEmpty());
    QVERIFY(QFileInfo::exists(path(written)));
    QCOMPARE(TemplateTest::readFile(path(name)), QByteArray("old"));
}

void tst_TemplateIOBase::overwriteQuestion_data()
{
    QTest::addColumn<bool>("prompts");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("expected");
    QTest::newRow("prompts off") << false << int(QMessageBox::NoButton) << int(SaveOk);
    QTest::newRow("yes") << true << int(QMessageBox::Yes) << int(SaveOk);
    QTest::newRow("no") << true << int(QMessageBox::No) << int(SaveDeclined);
    // Closing the box without a choice counts as No.
    QTest::newRow("closed") << true << int(QMessageBox::NoButton) << int(SaveDeclined);
}

void tst_TemplateIOBase::overwriteQuestion()
{
    QFETCH(bool, prompts);
    QFETCH(int, answer);
    QFETCH(int, expected);
    QVERIFY(TemplateTest::writeFile(path("a.qpf"), "old"));
    m_app->setShowPrompts(prompts);
    TemplateTest::QuestionAnswerer answerer{QMessageBox::StandardButton(answer)};
    Io io;
    io.document.appendChild(io.document.createElement("root"));
    QCOMPARE(io.saveDocument(path("a.qpf"), false), expected);
    // Compares two truths: the old content survives exactly when the save was not carried out.
    QCOMPARE(TemplateTest::readFile(path("a.qpf")) == "old", expected != SaveOk);
    if (prompts) {
        QCOMPARE(answerer.titles, QStringList(QStringLiteral("File Already Exists")));
        QCOMPARE(answerer.texts.first(),
                 QStringLiteral("The following file already exists. Do you want to overwrite:\n\n") + path("a.qpf"));
    }
    // A new file raises no question.
    QCOMPARE(io.saveDocument(path("new.qpf"), false), int(SaveOk));
    // The count covers both saves, so it stays at the one question from the first.
    QCOMPARE(answerer.titles.size(), prompts ? 1 : 0);
}

void tst_TemplateIOBase::saveFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a folder in the way") << "folder.qpf";
    QTest::newRow("a file in place of the folder") << "file/a.qpf";
}

void tst_TemplateIOBase::saveFailures()
{
    QFETCH(QString, name);
    // Both obstacles are set up for both rows: a folder that has the file's name, and a plain file
    // where a parent folder would have to be made.
    QVERIFY(QDir().mkpath(path("folder.qpf")));
    QVERIFY(TemplateTest::writeFile(path("file"), "a file"));
    Io io;
    io.document.appendChild(io.document.createElement("root"));
    QCOMPARE(io.saveDocument(path(name), false), int(SaveOpenFailed));
    QCOMPARE(TemplateTest::readFile(path("file")), QByteArray("a file"));
    // Missing folders are made.
    QCOMPARE(io.saveDocument(path("new/sub/a.qpf"), false), int(SaveOk));
}

// Without a key an enciphered save fails before it touches the file.
void tst_TemplateIOBase::encipheredSaveWithoutKey()
{
    QVERIFY(TemplateTest::writeFile(path("a.qpe"), "old"));
    TemplateTest::useKey(QByteArray());
    Io io;
    io.document.appendChild(io.document.createElement("root"));
    TemplateTest::WarningLog log;
    // The name says .qpf, but the flag directs the save to a.qpe, the file that already exists and
    // must keep its content.
    QCOMPARE(io.saveDocument(path("a.qpf"), true), int(SaveOpenFailed));
    QCOMPARE(log.messages.size(), 1);
    QCOMPARE(TemplateTest::readFile(path("a.qpe")), QByteArray("old"));
    QVERIFY(!QFileInfo::exists(path("b.qpe")));
    QCOMPARE(io.saveDocument(path("b.qpe"), true), int(SaveOpenFailed));
    QVERIFY(!QFileInfo::exists(path("b.qpe")));
}

void tst_TemplateIOBase::readText()
{
    Io io;
    // Names are case-sensitive, so <Label> is passed over, and so is the comment before it.
    QVERIFY(io.document.setContent(QByteArray("<r><!-- label --><Label>caps</Label><label>one</label>"
                                              "<label>two</label><empty></empty><nested><b>x</b></nested>"
                                              "<spaced> a b </spaced></r>")));
    const QDomElement r = io.document.documentElement();
    QString text = QStringLiteral("before");
    QVERIFY(io.readTextElement(r, "label", text));
    QCOMPARE(text, QStringLiteral("one"));
    QVERIFY(io.readTextElement(r, "spaced", text));
    // Text is returned untrimmed.
    QCOMPARE(text, QStringLiteral(" a b "));
    text = QStringLiteral("before");
    QVERIFY(!io.readTextElement(r, "empty", text));
    // Only text directly inside the element counts; the x within <b> does not.
    QVERIFY(!io.readTextElement(r, "nested", text));
    QVERIFY(!io.readTextElement(r, "missing", text));
    // A failed read leaves the variable alone, so callers can set a default beforehand.
    QCOMPARE(text, QStringLiteral("before"));

    // The first element counts, also when it has no text.
    QVERIFY(io.document.setContent(QByteArray("<r><label/><label>second</label></r>")));
    QVERIFY(!io.readTextElement(io.document.documentElement(), "label", text));
    QCOMPARE(text, QStringLiteral("before"));
}

void tst_TemplateIOBase::readList()
{
    Io io;
    QVERIFY(io.document.setContent(QByteArray("<g><name>A</name><name/><other>B</other><name>A</name></g>")));
    QStringList list(QStringLiteral("kept"));
    QVERIFY(io.readTextList(io.document.documentElement(), "name", list));
    // Found texts are appended, so "kept" stays in front. The empty <name/> is skipped and the
    // repeated A is not merged.
    QCOMPARE(list, QStringList({"kept", "A", "A"}));
    QVERIFY(!io.readTextList(io.document.documentElement(), "missing", list));
    // A null element is accepted and reported as nothing found.
    QVERIFY(!io.readTextList(QDomElement(), "name", list));
}

void tst_TemplateIOBase::readInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("number") << "640" << true << 640;
    QTest::newRow("negative") << "-12" << true << -12;
    QTest::newRow("plus") << "+5" << true << 5;
    QTest::newRow("white space") << " 7\n" << true << 7;
    // In the refused rows 99 is the value the variable held before the call, showing that a failed
    // read does not change it.
    QTest::newRow("trailing letters") << "12abc" << false << 99;
    QTest::newRow("decimal") << "2.0" << false << 99;
    QTest::newRow("hexadecimal") << "0x10" << false << 99;
    // Beyond the range of int: refused rather than wrapped or clipped. The next row is the largest
    // value that still fits.
    QTest::newRow("too large") << "99999999999" << false << 99;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
}

void tst_TemplateIOBase::readInt()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    Io io;
    QDomElement r = io.document.createElement("r");
    io.document.appendChild(r);
    io.writeTextElement("n", text, r);
    int read = 99;
    QCOMPARE(io.readIntElement(r, "n", read), ok);
    QCOMPARE(read, value);
}

void tst_TemplateIOBase::writeHelpers()
{
    Io io;
    QDomElement r = io.document.createElement("r");
    io.document.appendChild(r);
    io.writeTextElement("label", QString(), r);
    io.writePosition(QPoint(-3, 40), r);
    io.writeGeometries({"A", "B"}, r);
    // Goes through text and back, so the readers see what a parser would deliver, not the nodes
    // just made.
    QVERIFY(io.document.setContent(io.document.toString(1)));
    // Fetched anew, since r belongs to the tree from before the parse.
    const QDomElement back = io.document.documentElement();
    QString text = QStringLiteral("before");
    // An empty text reads back as absent.
    QVERIFY(!io.readTextElement(back, "label", text));
    int x = 0;
    int y = 0;
    // writePosition() puts x and y directly under the given element, while writeGeometries() wraps
    // its names in an element of their own.
    QVERIFY(io.readIntElement(back, "x", x));
    QVERIFY(io.readIntElement(back, "y", y));
    QCOMPARE(QPoint(x, y), QPoint(-3, 40));
    QStringList names;
    QVERIFY(io.readTextList(back.firstChildElement("geometries"), "name", names));
    QCOMPARE(names, QStringList({"A", "B"}));
    // An empty path is refused even with prompts off.
    QVERIFY(!confirmOverwrite(QString()));
}

QTEST_MAIN(tst_TemplateIOBase)
#include "tst_templateiobase.moc"
