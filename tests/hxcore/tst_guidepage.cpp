/*
 * Feeds guide pages to an HxGuidePage and judges the outcome by two things: how many pure red
 * pixels it paints and which warnings it prints. init() builds a temporary folder tree, an app, a
 * pane and the guide page, and cleanup() removes them. Most tests install a WarningCollector, pass
 * a row's HTML to showGuide(), which writes, loads and renders it, and then compare the pixels,
 * the page's text or the warnings with the row. Limits are mostly tested in pairs, one row at the
 * bound and one just past it, so a changed limit breaks a row here.
 */
#include "hxapp.h"
#include "hxguidepage.h"
#include "hxpane.h"

#include "jpegfixtures.h"
#include "picturefixtures.h"
#include "specialfiles.h"
#include "warningcollector.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTextBrowser>

#include <sys/resource.h>

// A guide page and everything it names come from outside: what it may load,
// and what it must not even try.
class TestGuidePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest finds these slots by name. init() and cleanup() run around every data row, so a row
    // can add files or change the resources path without touching the next. Each _data slot fills
    // the table for the slot whose name it extends.
    void init();
    void cleanup();
    void resources_data();
    void resources();
    void nesting_data();
    void nesting();
    void pictureBudget_data();
    void pictureBudget();
    void styleSheetBudget_data();
    void styleSheetBudget();
    void refusedPage_data();
    void refusedPage();

private:
    // Shows html as the guide page and paints it twice; the number of pure
    // red pixels painted (the test pictures are pure red).
    int showGuide(const QByteArray &html);
    // showGuide() overwrites this one file on each call. The tests quote the same path in the
    // warnings they expect.
    QString guidePath() const { return m_guides + QStringLiteral("/HxTestPane.html"); }
    static QStringList matching(const QStringList &warnings, const QString &part);

    // Only the folder, the app and the pane are deleted by hand. The stack is a child of the pane,
    // and the label and the guide page are children of the stack, so they go with the pane.
    QTemporaryDir *m_dir = nullptr;
    HxApp *m_app = nullptr;
    HxPane *m_pane = nullptr;
    QStackedWidget *m_stack = nullptr;
    HxGuidePage *m_guide = nullptr;
    QString m_resources;
    QString m_guides;
    QString m_outside;
};

namespace {

// False if the file can't be opened or fewer bytes are taken than given; write() returns -1 on
// error, which no size equals.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// PNG is lossless, so the red read back is exactly the colour showGuide() counts. A single colour
// also packs tightly, which lets large dimensions come in small files.
QByteArray redPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Linux reports ru_maxrss in KiB. It is a high-water mark for the whole process and doesn't fall
// when memory is freed, so a difference of two readings shows only growth beyond the earlier peak.
long peakResidentKiB()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

void TestGuidePage::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_resources = m_dir->filePath(QStringLiteral("resources"));
    m_guides = m_resources + QStringLiteral("/guides");
    m_outside = m_dir->filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(m_guides + QStringLiteral("/pictures")));
    QVERIFY(QDir().mkpath(m_resources + QStringLiteral("/shared")));
    QVERIFY(QDir().mkpath(m_outside));
    // The same bytes go beside the page, elsewhere in the resources and outside them. Where the
    // file lies is then the only thing that can decide between shown and refused.
    const QByteArray red = redPicture(24, 24);
    QVERIFY(writeFile(m_guides + QStringLiteral("/pictures/red.png"), red));
    QVERIFY(writeFile(m_resources + QStringLiteral("/shared/red.png"), red));
    QVERIFY(writeFile(m_outside + QStringLiteral("/red.png"), red));
    // The style sheets paint the page red for the same reason the pictures are red: a sheet that
    // takes effect shows up in the pixel count.
    QVERIFY(writeFile(m_outside + QStringLiteral("/red.css"), "body { background-color: #ff0000 }"));
    QVERIFY(writeFile(m_guides + QStringLiteral("/red.css"), "body { background-color: #ff0000 }"));
    // The rule is 34 bytes long, so with the spaces the file is 34 bytes over 1 MiB. The padding
    // means nothing in CSS, so size is the only ground for refusing it.
    QVERIFY(writeFile(m_guides + QStringLiteral("/large.css"),
                      "body { background-color: #ff0000 }" + QByteArray(1024 * 1024, ' ')));
    QVERIFY(writeFile(m_guides + QStringLiteral("/scans.jpg"), KorrinTest::jpegWithRepeatedScans(QSize(24, 24), 2000)));
    const QByteArray svgHoldingScans = KorrinTest::svgShowing(KorrinTest::dataUrlOfJpegScans());
    QVERIFY(writeFile(m_guides + QStringLiteral("/scans.svg"), svgHoldingScans));
    // The same SVG under a .png name: a check that went by the file's suffix would let it through.
    QVERIFY(writeFile(m_guides + QStringLiteral("/svg.png"), svgHoldingScans));
    // This SVG names the outside picture by its absolute path, so the page itself mentions only a
    // file within the guides folder.
    QVERIFY(writeFile(m_guides + QStringLiteral("/out.svg"),
                      KorrinTest::svgShowing(QFile::encodeName(m_outside + QStringLiteral("/red.png")))));
    // Wider than any picture is read, in a file of a few hundred bytes.
    QVERIFY(writeFile(m_guides + QStringLiteral("/wide.png"), redPicture(9000, 2)));
    // One link leads out of the resources and the other stays within them. Together they show that
    // the target of a link decides, not the place of the link and not the fact that it is one.
    QVERIFY(QFile::link(m_outside + QStringLiteral("/red.png"), m_guides + QStringLiteral("/out.png")));
    QVERIFY(QFile::link(m_guides + QStringLiteral("/pictures/red.png"), m_guides + QStringLiteral("/in.png")));
    // Opening a FIFO for reading normally blocks until something writes to it, and nothing here
    // does. An endless device has no end of file to stop at. A reader that opened either one
    // blindly would hang the test. An empty result from makeSpecialFile() counts as a failed
    // setup.
    QVERIFY(!KorrinTest::makeSpecialFile(m_guides, QStringLiteral("fifo.png"), QStringLiteral("fifo")).isEmpty());
    QVERIFY(!KorrinTest::makeSpecialFile(m_guides, QStringLiteral("fifo.css"), QStringLiteral("fifo")).isEmpty());
    QVERIFY(!KorrinTest::makeSpecialFile(m_guides, QStringLiteral("zero.png"), QStringLiteral("link to an endless device"))
                 .isEmpty());

    m_app = new HxApp;
    m_app->setResourcesPath(m_resources);
    m_pane = new HxPane(QStringLiteral("Test"));
    m_stack = new QStackedWidget(m_pane);
    auto *page = new QLabel(QStringLiteral("page"));
    m_stack->addWidget(page);
    // The guide page gets the label as well as the stack, so the label has to exist first. Making
    // the guide the current widget puts it, not the label, on view for painting.
    m_guide = new HxGuidePage(m_stack, page, m_pane, QString());
    m_stack->addWidget(m_guide);
    m_stack->setCurrentWidget(m_guide);
    // The stack is given its own size because nothing here puts it into a layout that would follow
    // the pane.
    m_pane->resize(400, 300);
    m_stack->resize(400, 300);
    m_pane->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pane));
}

// The pane goes before the app, and the folder last, so the widgets are gone before the files they
// were shown from. The pointers are reset so that a second delete would do nothing.
void TestGuidePage::cleanup()
{
    delete m_pane;
    m_pane = nullptr;
    delete m_app;
    m_app = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

// Returns -1 if the page can't be written or has no text browser, which keeps a broken setup apart
// from 0, a page with nothing red on it.
int TestGuidePage::showGuide(const QByteArray &html)
{
    if (!writeFile(guidePath(), html))
        return -1;
    // The path is the same on every call, so this has to read the file again even though the path
    // hasn't changed. The second half of resources() depends on that.
    m_guide->setPath(guidePath());
    auto *browser = m_guide->findChild<QTextBrowser *>();
    if (!browser)
        return -1;
    int red = 0;
    // Painting twice catches a page that asks for a refused file again on each paint, since that
    // would double the warnings. The count starts over in each pass, so the result is that of the
    // second one.
    for (int pass = 0; pass < 2; ++pass) {
        QImage shot(browser->viewport()->size(), QImage::Format_RGB32);
        // A new QImage holds undefined pixels. White makes sure that only what the browser paints
        // can count as red.
        shot.fill(Qt::white);
        browser->viewport()->render(&shot);
        red = 0;
        // Only the visible viewport is counted, so a picture further down the page adds nothing.
        // The comparison is exact: a blended or smoothed edge pixel doesn't count.
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x)
                red += shot.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
        }
    }
    return red;
}

QStringList TestGuidePage::matching(const QStringList &warnings, const QString &part)
{
    QStringList found;
    for (const QString &w : warnings) {
        if (w.contains(part))
            found.append(w);
    }
    return found;
}

// Each row names one thing in the page; it either shows (red pixels, no
// warning) or shows nothing, with one warning that names it and the page,
// however often the page is painted. The special files lie below the
// resources folder, so only the file reader stands between them and a hang.
void TestGuidePage::resources_data()
{
    // The named column is the name as the page spells it, which the warning must repeat. The
    // reason column is a part of the warning's end and stays empty where the thing shows. QtTest
    // builds this table before init() makes the folders for a row, so the paths are written as
    // @OUT@, @GUIDES@ and @DIR@ and filled in by resources().
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("reason");

    QTest::newRow("picture beside the page") << "<img src=\"pictures/red.png\">" << "pictures/red.png" << true << "";
    QTest::newRow("picture elsewhere in the resources")
        << "<img src=\"../shared/red.png\">" << "../shared/red.png" << true << "";
    QTest::newRow("link to a picture inside") << "<img src=\"in.png\">" << "in.png" << true << "";
    const QString sheet = QStringLiteral(
        "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\"></head><body><p>text</p></body></html>");
    QTest::newRow("style sheet inside") << sheet.arg("red.css") << "red.css" << true << "";
    QTest::newRow("fifo") << "<p>a<img src=\"fifo.png\">b</p>" << "fifo.png" << false << "is not a regular file";
    QTest::newRow("fifo by its full name") << "<img src=\"@GUIDES@/fifo.png\">" << "@GUIDES@/fifo.png" << false
                                           << "is not a regular file";
    QTest::newRow("fifo as a background") << "<table background=\"fifo.png\"><tr><td>x</td></tr></table>"
                                          << "fifo.png" << false << "is not a regular file";
    QTest::newRow("fifo as a style sheet") << sheet.arg("fifo.css") << "fifo.css" << false << "is not a regular file";
    QTest::newRow("fifo as an imported style sheet") << "<style>@import url(\"fifo.css\");</style><p>text</p>"
                                                     << "fifo.css" << false << "is not a regular file";
    QTest::newRow("fifo as a style's background") << "<p style=\"background-image: url(fifo.png)\">text</p>"
                                                  << "fifo.png" << false << "is not a regular file";
    // A device is no regular file either, but the reason expected is its place: a name outside the
    // resources is turned down for that first.
    QTest::newRow("/dev/zero") << "<img src=\"/dev/zero\">" << "/dev/zero" << false << "it lies outside";
    // The device is a node beside the link (a FIFO where no node can be made).
    QTest::newRow("link to an endless device inside") << "<img src=\"zero.png\">" << "zero.png" << false
                                                      << "is not a regular file";
    // From the guides folder the first step up is the resources folder and the second the
    // temporary folder, so this reaches the real red.png outside.
    QTest::newRow("up and out") << "<img src=\"../../outside/red.png\">" << "../../outside/red.png" << false
                                << "it lies outside";
    QTest::newRow("absolute, outside") << "<img src=\"@OUT@/red.png\">" << "@OUT@/red.png" << false
                                       << "it lies outside";
    QTest::newRow("file URL, outside") << "<img src=\"file://@OUT@/red.png\">" << "file://@OUT@/red.png" << false
                                       << "it lies outside";
    QTest::newRow("link inside to a picture outside") << "<img src=\"out.png\">" << "out.png" << false
                                                      << "it lies outside";
    QTest::newRow("style sheet outside") << sheet.arg("../../outside/red.css") << "../../outside/red.css" << false
                                         << "it lies outside";
    // The picture is 9000 by 2 pixels, so its width alone breaks the limit, not its area or its
    // file size.
    QTest::newRow("picture too wide") << "<img src=\"wide.png\">" << "wide.png" << false << "larger than 8192";
    QTest::newRow("missing") << "<img src=\"pictures/none.png\">" << "pictures/none.png" << false
                             << "no such file";
    QTest::newRow("style sheet too large") << sheet.arg("large.css") << "large.css" << false << "larger than 1 MiB";
    QTest::newRow("JPEG of thousands of scans") << "<img src=\"scans.jpg\">" << "scans.jpg" << false
                                                << "a JPEG of more than 32 scans";
    // An SVG's decoder reads what it names itself, past every check made on
    // the page's files; without the SVG plug-in it is no picture at all.
    QTest::newRow("SVG holding a JPEG of thousands of scans") << "<img src=\"scans.svg\">" << "scans.svg" << false
                                                              << KorrinTest::svgRefusal();
    QTest::newRow("SVG named .png") << "<img src=\"svg.png\">" << "svg.png" << false << KorrinTest::svgRefusal();
    QTest::newRow("SVG naming a picture outside") << "<img src=\"out.svg\">" << "out.svg" << false
                                                  << KorrinTest::svgRefusal();
    // The page is read from where it lies, its pictures only from below a
    // resources folder that is there.
    QTest::newRow("no resources folder") << "<img src=\"pictures/red.png\">" << "pictures/red.png" << false
                                         << "the folder @DIR@/none does not exist";
    // Inline pictures are not taken either; the warning gives the start of
    // such a name only.
    const QString inlined = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(redPicture(24, 24).toBase64());
    // 97 characters and three dots: the warning cuts a long name to 100 characters.
    QTest::newRow("data URL") << QStringLiteral("<img src=\"%1\">").arg(inlined) << inlined.left(97) + "..." << false
                              << "not a local file";
    QTest::newRow("qrc URL") << "<img src=\"qrc:/qt-project.org/styles/commonstyle/images/file-16.png\">"
                             << "qrc:/qt-project.org/styles/commonstyle/images/file-16.png" << false
                             << "not a local file";
    QTest::newRow("remote") << "<img src=\"http://127.0.0.1:9/red.png\">" << "http://127.0.0.1:9/red.png" << false
                            << "not a local file";
}

void TestGuidePage::resources()
{
    QFETCH(QString, html);
    QFETCH(QString, named);
    QFETCH(bool, shown);
    QFETCH(QString, reason);
    // The row is recognised by its tag, so renaming it in resources_data() must be matched here,
    // or the folder stays in place and the picture shows.
    if (QByteArray(QTest::currentDataTag()) == "no resources folder")
        m_app->setResourcesPath(m_dir->filePath(QStringLiteral("none")));
    reason.replace(QStringLiteral("@DIR@"), m_dir->path());
    // The replacement is made in place in both strings, so the name expected in the warning stays
    // the same as the one in the page. The paths start with a slash, which gives the file URL row
    // its third one.
    for (QString *text : {&html, &named}) {
        text->replace(QStringLiteral("@OUT@"), m_outside);
        text->replace(QStringLiteral("@GUIDES@"), m_guides);
    }

    const long peakBefore = peakResidentKiB();
    KorrinTest::WarningCollector collector;
    const int red = showGuide(html.toUtf8());
    QVERIFY(red >= 0);
    // Nothing the page names is read whole into memory: 64 MiB at most.
    QVERIFY2(peakResidentKiB() - peakBefore < 256 * 1024, "the page took hundreds of megabytes");
    if (shown) {
        QVERIFY2(red > 0, "the page shows nothing of it");
        QVERIFY2(collector.warnings().isEmpty(), qPrintable(collector.text()));
        return;
    }
    QCOMPARE(red, 0);
    // One warning, although showGuide() painted twice: a refusal has to be remembered for as long
    // as the page is shown.
    QCOMPARE(collector.warnings().size(), 1);
    const QString warning = collector.warnings().first();
    // The start must match to the letter, while the reason may stand anywhere in the warning.
    // Passing both values in one arg() call keeps a percent sign in the name from being taken for
    // a place marker.
    QVERIFY2(warning.startsWith(QStringLiteral("cannot load %1 for the guide page %2: ").arg(named, guidePath())),
             qPrintable(warning));
    QVERIFY2(warning.contains(reason), qPrintable(warning));

    // Another page asks again, and says so again, once.
    KorrinTest::WarningCollector again;
    QCOMPARE(showGuide(html.toUtf8()), 0);
    QCOMPARE(again.warnings().size(), 1);
}

// Nesting the layout cannot take in the time anyone waits (each level of
// tables doubles it), and pages the parser itself takes too long over, show
// the hint instead, with one warning; pages as people write them, end tags
// left out included, are shown. Tables count as the parser builds them,
// however their tags are spelled.
void TestGuidePage::nesting_data()
{
    // An empty problem means the page must show without a warning. Otherwise it is the whole end
    // of the warning, which nesting() compares exactly.
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("problem");

    const auto repeat = [](const QByteArray &unit, int count) { return unit.repeated(count); };
    const QString tables = QStringLiteral("tables nested more than 8 deep");
    // 3000 times three tags makes 9000, so the tag limit is what gets reported, not the depth.
    QTest::newRow("3000 nested tables") << repeat("<table><tr><td>", 3000) + "x" << "more than 8192 tags";
    // 27 tags are far below the tag limit, so only the ninth level can be at fault here. The next
    // row stops at eight levels and must pass.
    QTest::newRow("9 nested tables") << repeat("<table><tr><td>", 9) + "x" << tables;
    QTest::newRow("8 nested tables, closed") << repeat("<table><tr><td>", 8) + "x" + repeat("</td></tr></table>", 8)
                                             << "";
    QTest::newRow("vertical tab after the name") << repeat("<table\v><tr><td>", 9) + "x" << tables;
    QTest::newRow("no-break space after the name") << repeat("<table\xc2\xa0><tr><td>", 9) + "x" << tables;
    QTest::newRow("no-break space before the name") << repeat("<\xc2\xa0table><tr><td>", 9) + "x" << tables;
    QTest::newRow("quoted name") << repeat("<\"table\"><tr><td>", 9) + "x" << tables;
    // The reference stands for the letter b, so the name reads as table once it is decoded.
    QTest::newRow("character reference in the name") << repeat("<ta&#98;le><tr><td>", 9) + "x" << tables;
    // An end tag written with a space before its name closes nothing, so each table opens inside
    // the one before and the ninth is too deep.
    QTest::newRow("end tags with a space") << repeat("<table><tr><td>x</ table>", 9) << tables;
    // Markup inside a comment, and in the next row inside quoted attribute values, is mere text
    // and must not count towards the depth.
    QTest::newRow("tables in a comment") << "<!--" + repeat("<table><tr><td>", 9) + "-->x" << "";
    QTest::newRow("tables in attribute values")
        << repeat("<p title=\"<table><tr><td>\" alt='<table>'>x</p>", 9) << "";
    QTest::newRow("divs in character data") << "<p><![CDATA[" + repeat("<div>", 200) + "]]></p>" << "";
    QTest::newRow("3000 nested divs") << repeat("<div>", 3000) + "x" << "";
    QTest::newRow("129 nested spans") << repeat("<span>", 129) + "x" << "";
    QTest::newRow("128 nested spans") << repeat("<span>", 128) + "x" << "";
    // Each round has four start tags, so the start tags alone come to 12000, well past the limit.
    QTest::newRow("end tags that close nothing")
        << repeat("<table><tr><td><span></td></tr></table>", 3000) << "more than 8192 tags";
    QTest::newRow("end tags of other names") << repeat("<b-x></b-y>", 3000) << "";
    // The 300 lists, tables and definition lists have 6302 start tags and 902 end tags, which
    // stays below 8192. If cells, rows or items with no end tag were taken as nested in each
    // other, an ordinary page like this would look very deep.
    QTest::newRow("end tags left out")
        << "<html><body>" + repeat("<p>text<ul><li>one<li>two<li>three</ul>", 300)
               + repeat("<table><tbody><tr><td>a<td><p>b<tr><td>c<td>d<tr><th>e<tr><th>f</table>", 300)
               + repeat("<dl><dt>t<dd>d</dl>", 300)
               + "</body></html>"
        << "";
    QTest::newRow("many pictures and breaks") << repeat("<img src=\"pictures/red.png\"><br><hr>", 300) << "";
    QTest::newRow("8192 tags") << repeat("<br>", 8192) << "";
    QTest::newRow("8193 tags") << repeat("<br>", 8193) << "more than 8192 tags";
    QTest::newRow("1024 pictures") << repeat("<img src=\"pictures/red.png\">", 1024) << "";
    QTest::newRow("1025 pictures") << repeat("<img src=\"pictures/red.png\">", 1025) << "more than 1024 pictures";
    // Each table level doubles what its cells cost; so do their paragraphs
    // and text.
    const QString cells = QStringLiteral(
        "tables holding more than 8192 cells, those of nested tables counted twice for each table around them");
    // Puts the given HTML into the innermost of eight closed tables, the deepest nesting allowed.
    // Seven tables lie around that one, so by the rule in the message a cell there counts 2^7 =
    // 128 times. That is why 30 cells are already too many.
    const auto nested = [&repeat](const QByteArray &inside) {
        return repeat("<table><tr><td>", 8) + inside + repeat("</td></tr></table>", 8);
    };
    QTest::newRow("8 nested tables, 29 cells inside") << nested(repeat("<td>x</td>", 29)) << "";
    QTest::newRow("8 nested tables, 30 cells inside") << nested(repeat("<td>x</td>", 30)) << cells;
    QTest::newRow("8 nested tables, 64 paragraphs inside") << nested(repeat("<p>x</p>", 64)) << cells;
    QTest::newRow("8 nested tables, a long text inside") << nested(repeat("text ", 2000)) << cells;
    // A single cell is enough here, because the columns it spans are counted.
    QTest::newRow("one cell spanning 8193 columns") << QByteArray("<table><tr><td colspan=\"8193\">x</table>")
                                                    << cells;
    // The layout places nothing below about 8.4 million pixels: pictures
    // are drawn at the size the page gives them.
    const QString side = QStringLiteral("a picture drawn more than 8192 pixels on a side");
    const QString tall = QStringLiteral("pictures drawn more than 1048576 pixels tall together");
    QTest::newRow("picture drawn 8192 pixels tall")
        << QByteArray("<img src=\"pictures/red.png\" width=\"10\" height=\"8192\">") << "";
    QTest::newRow("picture drawn 8193 pixels tall")
        << QByteArray("<img src=\"pictures/red.png\" width=\"10\" height=\"8193\">") << side;
    QTest::newRow("picture drawn 8193 pixels wide")
        << QByteArray("<img src=\"pictures/red.png\" width=\"8193\" height=\"10\">") << side;
    // 1024 pictures of 1024 pixels make exactly 1048576, which is still allowed.
    QTest::newRow("pictures 1048576 pixels tall together")
        << repeat("<img src=\"pictures/red.png\" width=\"1\" height=\"1024\"><br>", 1024) << "";
    // 1023 times 1024 plus 1025 is 1048577, one pixel too many. There are no line breaks here, so
    // heights add up even for pictures that could sit side by side.
    QTest::newRow("pictures more than 1048576 pixels tall together")
        << repeat("<img src=\"pictures/red.png\" width=\"1\" height=\"1024\">", 1023)
               + "<img src=\"pictures/red.png\" width=\"1\" height=\"1025\">"
        << tall;
    // Only the width is given. The picture is square, so its height becomes 1025 too, and 1024 of
    // them make 1049600. Each side stays below 8192, so the sum is what gets reported.
    QTest::newRow("pictures tall by their proportions")
        << repeat("<img src=\"pictures/red.png\" width=\"1025\"><br>", 1024) << tall;
    // So is text, by its margins, fonts and line heights, and the padding of
    // its frames and cells; a long guide in an ordinary font is not.
    const QString text = QStringLiteral("text and margins taller than 4194304 pixels");
    // Four margins make 4000000 pixels, below the bound of 4194304; the fifth in the next row goes
    // past it.
    QTest::newRow("margins under the bound") << repeat("<p style=\"margin-bottom:1000000px\">x</p>", 4) << "";
    QTest::newRow("margins past the bound") << repeat("<p style=\"margin-bottom:1000000px\">x</p>", 5) << text;
    QTest::newRow("text in a large font") << "<p style=\"font-size:1000px\">" + repeat("a ", 5000) + "</p>" << text;
    QTest::newRow("text in a font of size 7") << "<p><font size=7>" + repeat("a ", 600000) + "</font></p>" << text;
    // Fifty lines of 100000 pixels make 5000000.
    QTest::newRow("line height") << "<p style=\"line-height:100000px\">" + repeat("x<br>", 50) + "</p>" << text;
    // Padding applies above and below the cell's text, so 2100000 counts twice and makes 4200000,
    // just past the bound.
    QTest::newRow("cell padding") << QByteArray("<table cellpadding=\"2100000\"><tr><td>x</td></tr></table>") << text;
    // 150 paragraphs of 1900 characters each, about 285000 in all: length alone must not get a
    // guide refused.
    QTest::newRow("long text in an ordinary font") << repeat("<p>" + repeat("many words of text ", 100) + "</p>", 150)
                                                   << "";
    // 512 pairs and one more make 1025 pictures. The reference in the second spelling stands for
    // the letter m.
    QTest::newRow("1025 pictures, names spelled otherwise")
        << repeat("<\"img\" src=\"pictures/red.png\"><i&#109;g src=\"pictures/red.png\">", 512)
               + "<\v IMG src=\"pictures/red.png\">"
        << "more than 1024 pictures";
}

void TestGuidePage::nesting()
{
    QFETCH(QByteArray, html);
    QFETCH(QString, problem);

    KorrinTest::WarningCollector collector;
    // The pixel count is ignored: these pages are judged by their text and warnings alone.
    showGuide(html);
    if (problem.isEmpty()) {
        QVERIFY(!m_guide->guideText().contains(QStringLiteral("Select an item in the scene")));
        QVERIFY2(collector.warnings().isEmpty(), qPrintable(collector.text()));
        return;
    }
    // Test is the name init() gave the pane. The hint carries it, so finding this text shows that
    // it has taken the place of the whole guide.
    QVERIFY(m_guide->guideText().contains(QStringLiteral("Select an item in the scene to work with the Test pane.")));
    // Comparing the whole list also rules out a second warning, for instance one for a picture on
    // a page that was refused.
    QCOMPARE(collector.warnings(),
             QStringList{QStringLiteral("cannot show the guide page %1: %2").arg(guidePath(), problem)});
}

// A picture is decoded once however it is named, and a page's pictures
// together stay within one budget of pixels: past it a picture shows
// nothing, and the page says why once.
void TestGuidePage::pictureBudget_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QStringList>("refused");

    // Six names for one file: plain, with a dot, by way of another folder, with a query, by full
    // path and through a link. Counted by name they would need 54 million pixels; counted by file,
    // 9 million.
    QTest::newRow("one picture named many ways")
        << QByteArray("<img src=\"big.png\"><img src=\"./big.png\"><img src=\"pictures/../big.png\">"
                      "<img src=\"big.png?1\"><img src=\"@GUIDES@/big.png\"><img src=\"same.png\">")
        << QStringList();
    // The first picture fits, the second doesn't, and the third is refused without a warning of
    // its own, since the page says why only once. The last tag names the first picture again and
    // costs nothing more.
    QTest::newRow("three pictures, room for one")
        << QByteArray("<img src=\"big.png\"><img src=\"other.png\"><img src=\"third.png\"><img src=\"big.png\">")
        << QStringList{QStringLiteral("other.png")};
}

void TestGuidePage::pictureBudget()
{
    QFETCH(QByteArray, html);
    QFETCH(QStringList, refused);
    // A little over half the budget each.
    const QByteArray big = redPicture(3000, 3000);
    // The three files hold the same bytes but are separate files, and the budget counts each of
    // them.
    for (const char *name : {"big.png", "other.png", "third.png"})
        QVERIFY(writeFile(m_guides + QLatin1Char('/') + QLatin1String(name), big));
    QVERIFY(QFile::link(m_guides + QStringLiteral("/big.png"), m_guides + QStringLiteral("/same.png")));
    html.replace("@GUIDES@", m_guides.toUtf8());

    KorrinTest::WarningCollector collector;
    // The first picture is within the budget in both rows, so red must show even where others are
    // refused.
    QVERIFY(showGuide(html) > 0);
    QStringList expected;
    for (const QString &name : refused) {
        expected.append(QStringLiteral("cannot load %1 for the guide page %2: the page's pictures would hold more "
                                       "than 16777216 pixels")
                            .arg(name, guidePath()));
    }
    QCOMPARE(collector.warnings(), expected);
}

// The parser reads a style sheet again for each name it is given by: all
// of a page's, each name counted, keep within one budget, past which a
// sheet is not taken and one warning says why.
void TestGuidePage::styleSheetBudget_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<bool>("refused");

    // The marker is filled in by QByteArray::replace() on a copy, so the template can be used for
    // each name.
    const QByteArray link = "<link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">";
    const auto page = [&link](const QList<QByteArray> &names) {
        QByteArray head;
        for (const QByteArray &name : names)
            head += QByteArray(link).replace("%1", name);
        return "<html><head>" + head + "</head><body><p>text</p></body></html>";
    };
    QTest::newRow("one sheet") << page({"half.css"}) << false;
    // The same spelling twice counts once. Only a different spelling makes the parser read the
    // sheet again, which is what the next row tests.
    QTest::newRow("one sheet named twice alike") << page({"half.css", "half.css"}) << false;
    QTest::newRow("one sheet named two ways") << page({"half.css", "./half.css"}) << true;
    // Four of the five names are beyond the budget, yet only one warning may come.
    QTest::newRow("one sheet named many ways")
        << page({"half.css", "./half.css", "pictures/../half.css", "half.css?1", "@GUIDES@/half.css"}) << true;
}

void TestGuidePage::styleSheetBudget()
{
    QFETCH(QByteArray, html);
    QFETCH(bool, refused);
    // A little over half the budget.
    QVERIFY(writeFile(m_guides + QStringLiteral("/half.css"),
                      "body { background-color: #ff0000 }" + QByteArray(600 * 1024, ' ')));
    html.replace("@GUIDES@", m_guides.toUtf8());

    KorrinTest::WarningCollector collector;
    // The first sheet is taken in each row, so the page is red even where a later name is refused.
    QVERIFY(showGuide(html) > 0);
    QCOMPARE(collector.warnings().size(), refused ? 1 : 0);
    if (refused) {
        // Only the end of the warning is compared, so the test doesn't fix which of the names it
        // gives.
        QVERIFY2(collector.warnings().first().endsWith(
                     QStringLiteral("for the guide page %1: the page's style sheets would hold more than 1048576 bytes")
                         .arg(guidePath())),
                 qPrintable(collector.text()));
    }
}

// A guide that is there but cannot be read says why, once; one that is not
// there is no fault.
void TestGuidePage::refusedPage_data()
{
    // The kind is handed on to makeSpecialFile() as it stands, except for large and missing, which
    // refusedPage() handles itself. An empty reason means that no warning may come.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    QTest::newRow("over 4 MiB") << "large" << "larger than 4 MiB";
    QTest::newRow("fifo") << "fifo" << "is not a regular file";
    QTest::newRow("link to an endless device") << "link to an endless device" << "is not a regular file";
    QTest::newRow("folder") << "folder" << "is a folder";
    QTest::newRow("missing") << "missing" << "";
}

void TestGuidePage::refusedPage()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = m_guides + QStringLiteral("/Refused.html");
    // With its tags the page is seven bytes longer than 4 MiB. For the missing kind nothing is
    // made at all.
    if (kind == QLatin1String("large"))
        QVERIFY(writeFile(path, "<p>" + QByteArray(4 * 1024 * 1024, 'x') + "</p>"));
    else if (kind != QLatin1String("missing"))
        QVERIFY(!KorrinTest::makeSpecialFile(m_guides, QStringLiteral("Refused.html"), kind).isEmpty());

    KorrinTest::WarningCollector collector;
    m_guide->setPath(path);
    // The hint has to appear in each case, for a page that is missing as well as for one that
    // can't be read.
    QVERIFY(m_guide->guideText().contains(QStringLiteral("Select an item in the scene to work with the Test pane.")));
    // Paints the page once more at once, so a warning given on each paint would show up as a
    // second entry below.
    m_guide->repaint();
    if (reason.isEmpty()) {
        QVERIFY2(collector.warnings().isEmpty(), qPrintable(collector.text()));
        return;
    }
    QCOMPARE(collector.warnings(),
             QStringList{QStringLiteral("cannot read the guide page %1: %2").arg(path, reason)});
}

// QTEST_MAIN creates the application object before the slots run, which the widgets need. The moc
// output is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestGuidePage)
#include "tst_guidepage.moc"
