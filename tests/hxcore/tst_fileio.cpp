/*
 * Checks path splitting, extension changes, folder creation, copying, case-blind lookup, picture
 * sizes and script lookup against tables of inputs and a real file system. Qt Test runs each slot
 * ending in _data once, then the slot of the same name without that suffix once per row, where
 * QFETCH reads the columns back by name and type. The path and extension tests only compare
 * strings. The others work in temporary folders, built anew for each row so that rows cannot
 * affect one another; pathExists, which has no table, uses the folder held by the test object.
 */
#include "hxfileio.h"
#include "hximagemgr.h"
#include "hxscript.h"
#include "specialfiles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QtTest>

namespace {

// True only when the whole content was taken: write() returns the number of bytes written, or -1
// on an error. WriteOnly truncates, so an existing file is replaced, and the destructor closes it
// before the caller goes on.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// An unreadable file gives a marker text instead of an empty array, so a comparison cannot mistake
// it for an empty file.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestFileIO : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pathParts_data();
    void pathParts();
    void changeFileExtension_data();
    void changeFileExtension();
    void pathExists();
    void copyFile_data();
    void copyFile();
    void copyFileOntoItself_data();
    void copyFileOntoItself();
    void findPathIgnoringCase_data();
    void findPathIgnoringCase();
    void imageSize_data();
    void imageSize();
    void scriptFile_data();
    void scriptFile();

private:
    QTemporaryDir m_dir;
};

// The extension is what follows the last dot of the last path component, and the base name what
// precedes that dot: "/a/b/a.b.xml" splits into "/a/b", "a.b" and "xml".
void TestFileIO::pathParts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("baseName");

    QTest::newRow("plain") << "/a/b/c.xml" << "/a/b" << "xml" << "c";
    QTest::newRow("two dots") << "/a/b/a.b.xml" << "/a/b" << "xml" << "a.b";
    // The dot belongs to the folder. A search for the last dot in the whole path would give
    // "d/file" as the extension.
    QTest::newRow("dot in folder only") << "/a/b.d/file" << "/a/b.d" << "" << "file";
    QTest::newRow("no extension") << "/a/Templates" << "/a" << "" << "Templates";
    // Nothing follows the last slash, so there is no file name and the folder is the path without
    // that slash.
    QTest::newRow("trailing slash") << "/a/b/" << "/a/b" << "" << "";
    // A name without a slash lies in the current folder, given as ".". An empty path is kept apart
    // from this and gives an empty folder.
    QTest::newRow("bare name") << "c.xml" << "." << "xml" << "c";
    // The root keeps its slash; cutting the path before the last slash would leave an empty folder
    // here.
    QTest::newRow("in root") << "/c.xml" << "/" << "xml" << "c";
    QTest::newRow("doubled slash") << "/a//c.xml" << "/a" << "xml" << "c";
    // The only dot comes first, so everything after it is the extension and the base name is
    // empty.
    QTest::newRow("dot file") << "/a/.hidden" << "/a" << "hidden" << "";
    QTest::newRow("trailing dot") << "/a/file." << "/a" << "" << "file";
    QTest::newRow("upper-case extension") << "/a/Front.QPE" << "/a" << "QPE" << "Front";
    QTest::newRow("backslash is no separator") << "dir\\file.xml" << "." << "xml" << "dir\\file";
    QTest::newRow("empty") << "" << "" << "" << "";
}

void TestFileIO::pathParts()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, extension);
    QFETCH(QString, baseName);
    QCOMPARE(HxFileIO::getFilePath(path), folder);
    QCOMPARE(HxFileIO::getFileExtension(path), extension);
    QCOMPARE(HxFileIO::getBaseFileName(path), baseName);
}

// The dot belongs to the extension: it is added when missing, not doubled when ext brings its own,
// and removed together with the extension when ext is empty. A path without a file name comes back
// unchanged.
void TestFileIO::changeFileExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("expected");

    QTest::newRow("replaced") << "/a/Front.qpf" << "qpe" << "/a/Front.qpe";
    QTest::newRow("any case, dot given") << "/a/Front.QPF" << ".qpe" << "/a/Front.qpe";
    QTest::newRow("only the last") << "/a/a.b.xml" << "qpf" << "/a/a.b.qpf";
    QTest::newRow("appended") << "/a/noext" << "qpf" << "/a/noext.qpf";
    QTest::newRow("dot in folder") << "/a.d/noext" << "qpf" << "/a.d/noext.qpf";
    QTest::newRow("trailing dot") << "/a/file." << "qpf" << "/a/file.qpf";
    QTest::newRow("removed") << "/a/Front.qpf" << "" << "/a/Front";
    QTest::newRow("no file name") << "/a/b/" << "qpf" << "/a/b/";
    QTest::newRow("empty") << "" << "qpf" << "";
}

void TestFileIO::changeFileExtension()
{
    QFETCH(QString, path);
    QFETCH(QString, ext);
    QFETCH(QString, expected);
    QCOMPARE(HxFileIO::changeFileExtension(path, ext), expected);
}

// The second argument asks for a missing folder to be created. The steps build on each other: the
// folder must be absent first, then be created, then be found.
void TestFileIO::pathExists()
{
    QVERIFY(m_dir.isValid());
    const QString nested = m_dir.filePath(QStringLiteral("exists/x/y"));
    QVERIFY(!HxFileIO::pathExists(nested, false));
    // Asking without creation must leave no trace on the disk.
    QVERIFY(!QFileInfo::exists(nested));
    // Creates the missing parents too: "exists", "x" and "y" are all absent at this point.
    QVERIFY(HxFileIO::pathExists(nested, true));
    QVERIFY(QFileInfo(nested).isDir());
    QVERIFY(HxFileIO::pathExists(nested + QLatin1Char('/'), false));

    const QString file = m_dir.filePath(QStringLiteral("exists/file.txt"));
    QVERIFY(writeFile(file, "x"));
    // A regular file does not count as an existing path here. Asking for creation does not change
    // that, and the file keeps its content.
    QVERIFY(!HxFileIO::pathExists(file, false));
    QVERIFY(!HxFileIO::pathExists(file, true));
    QCOMPARE(readFile(file), QByteArray("x"));

    QVERIFY(!HxFileIO::pathExists(QString(), true));
}

void TestFileIO::copyFile_data()
{
    QTest::addColumn<bool>("sourceExists");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("targetFolderExists");
    QTest::addColumn<bool>("failIfExists");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("targetAfter"); // empty: no target file
    // What a failure says, %1 the source, %2 the target, %3 its folder.
    QTest::addColumn<QString>("error");

    QTest::newRow("new target") << true << false << true << false << true << QByteArray("new") << "";
    QTest::newRow("over existing") << true << true << true << false << true << QByteArray("new") << "";
    QTest::newRow("existing kept when asked") << true << true << true << true << false << QByteArray("old")
                                              << "cannot copy %1 to %2: the target exists";
    // The old target has to survive a copy whose source is missing, so it may not be removed or
    // truncated before the source is known to exist.
    QTest::newRow("missing source") << false << true << true << false << false << QByteArray("old")
                                    << "cannot copy %1 to %2: the source does not exist";
    // The copy does not create the target's folder; it fails and names the folder in the reason.
    QTest::newRow("missing target folder") << true << false << false << false << false << QByteArray()
                                           << "cannot copy %1: cannot write %2: the folder %3 does not exist";
}

void TestFileIO::copyFile()
{
    QFETCH(bool, sourceExists);
    QFETCH(bool, targetExists);
    QFETCH(bool, targetFolderExists);
    QFETCH(bool, failIfExists);
    QFETCH(bool, result);
    QFETCH(QByteArray, targetAfter);
    QFETCH(QString, error);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString src = dir.filePath(QStringLiteral("src.png"));
    const QString folder = dir.filePath(QStringLiteral("target"));
    const QString dst = folder + QStringLiteral("/dst.png");
    if (sourceExists)
        QVERIFY(writeFile(src, "new"));
    if (targetFolderExists)
        QVERIFY(QDir().mkpath(folder));
    if (targetExists)
        QVERIFY(writeFile(dst, "old"));

    // Starts with text so that a successful copy is seen to clear it.
    QString reason = QStringLiteral("left from before");
    QCOMPARE(HxFileIO::copyFile(src, dst, failIfExists, QString(), &reason), result);
    // The arg() overload with several strings substitutes them in one pass, so a "%2" inside a
    // path would not be expanded.
    QCOMPARE(reason, error.isEmpty() ? QString() : error.arg(src, dst, folder));
    // An empty targetAfter stands for no target file, so existence and content are derived from
    // the same column.
    QCOMPARE(QFileInfo::exists(dst), !targetAfter.isEmpty());
    if (!targetAfter.isEmpty())
        QCOMPARE(readFile(dst), targetAfter);
    if (sourceExists)
        QCOMPARE(readFile(src), QByteArray("new"));
    // Nothing is left behind beside the target.
    if (targetFolderExists)
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), targetAfter.isEmpty() ? 0 : 1);
}

// Four spellings of one file. Comparing the strings could at best recognise the first; the link is
// recognised only when the paths are resolved or the files themselves compared.
void TestFileIO::copyFileOntoItself_data()
{
    QTest::addColumn<QString>("targetSpelling");
    QTest::newRow("same path") << "file.qpf";
    QTest::newRow("through dot") << "./file.qpf";
    QTest::newRow("through parent") << "sub/../file.qpf";
    QTest::newRow("through link") << "link.qpf";
}

void TestFileIO::copyFileOntoItself()
{
    QFETCH(QString, targetSpelling);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("file.qpf"));
    QVERIFY(writeFile(file, "content"));
    // The system resolves "sub/../file.qpf" step by step, so sub has to exist for that spelling to
    // reach the file.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(QFile::link(file, dir.filePath(QStringLiteral("link.qpf"))));

    QString error;
    // failIfExists is false, so the refusal has to come from the two paths being the same file and
    // not from the target existing.
    QVERIFY(!HxFileIO::copyFile(file, dir.path() + QLatin1Char('/') + targetSpelling, false, QString(), &error));
    QVERIFY2(error.endsWith(QStringLiteral(": they are the same file")), qPrintable(error));
    // Opening the target for writing would have truncated the source, as both are one file.
    QCOMPARE(readFile(file), QByteArray("content"));
}

void TestFileIO::findPathIgnoringCase_data()
{
    QTest::addColumn<QString>("relPath");
    QTest::addColumn<QString>("expected"); // relative to the folder; "-" for none

    QTest::newRow("exact") << "/Runtime/Poses/Wave.XML" << "/Runtime/Poses/Wave.XML";
    QTest::newRow("other case") << "/runtime/POSES/wave.xml" << "/Runtime/Poses/Wave.XML";
    QTest::newRow("folder only") << "/RUNTIME/poses" << "/Runtime/Poses";
    QTest::newRow("no leading slash") << "runtime/poses/wave.xml" << "/Runtime/Poses/Wave.XML";
    // Only the letter case is corrected. Dots and doubled slashes stay as given, so the result is
    // still the root followed by a path of the same shape.
    QTest::newRow("dot and doubled slash kept") << "/runtime/./poses//wave.xml" << "/Runtime/./Poses//Wave.XML";
    // Going up is allowed while the path stays within the root: the depth runs 1, 2, 1, 2 before
    // the file.
    QTest::newRow("parent inside") << "/runtime/poses/../Poses/wave.xml" << "/Runtime/Poses/../Poses/Wave.XML";
    QTest::newRow("missing") << "/Runtime/Poses/Run.xml" << "-";
    QTest::newRow("file as folder") << "/Runtime/Poses/Wave.xml/x" << "-";
    QTest::newRow("climbs out") << "/../outside.txt" << "-";
    // The depth runs 1, 0, -1, so the path leaves the root at its second "..".
    QTest::newRow("climbs out later") << "/Runtime/../../outside.txt" << "-";
}

void TestFileIO::findPathIgnoringCase()
{
    QFETCH(QString, relPath);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("content"));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/Runtime/Poses")));
    QVERIFY(writeFile(root + QStringLiteral("/Runtime/Poses/Wave.XML"), "x"));
    // Lies beside the root and really exists, so the rows that climb out fail because they leave
    // the root and not because nothing is there.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("outside.txt")), "x"));

    const QString found = HxFileIO::findPathIgnoringCase(root, relPath);
    if (expected == QLatin1String("-")) {
        QCOMPARE(found, QString());
    } else {
        QCOMPARE(found, root + expected);
        QVERIFY(QFileInfo::exists(found));
    }
}

void TestFileIO::imageSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("expected"); // invalid: unreadable

    // Width and height differ in both pictures, so swapped values would be noticed.
    QTest::newRow("png") << "picture.png" << QSize(37, 21);
    QTest::newRow("jpeg") << "picture.jpg" << QSize(16, 9);
    QTest::newRow("text named png") << "notes.png" << QSize();
    QTest::newRow("missing") << "none.png" << QSize();
    QTest::newRow("no path") << "" << QSize();
}

void TestFileIO::imageSize()
{
    QFETCH(QString, name);
    QFETCH(QSize, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage png(37, 21, QImage::Format_ARGB32);
    png.fill(Qt::red);
    QVERIFY(png.save(dir.filePath(QStringLiteral("picture.png"))));
    QImage jpeg(16, 9, QImage::Format_RGB32);
    jpeg.fill(Qt::blue);
    QVERIFY(jpeg.save(dir.filePath(QStringLiteral("picture.jpg"))));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("notes.png")), "not a picture"));

    // An empty name is passed on as an empty path; filePath() would turn it into the path of the
    // temporary folder.
    const QSize size = HxImageMgr::getImageSize(name.isEmpty() ? QString() : dir.filePath(name));
    if (expected.isValid()) {
        QCOMPARE(size, expected);
    } else {
        // Callers only rely on a dimension that is not positive.
        QVERIFY(size.width() <= 0 || size.height() <= 0);
    }
}

void TestFileIO::scriptFile_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("expected"); // "-" for none

    QTest::newRow("extension added") << "tip pages/HxKorrinPane/Default" << "tip pages/HxKorrinPane/Default.js";
    QTest::newRow("other case") << "Tip Pages/hxkorrinpane/default" << "tip pages/HxKorrinPane/Default.js";
    QTest::newRow("given with extension") << "tip pages/HxKorrinPane/Default.js" << "tip pages/HxKorrinPane/Default.js";
    // Folder.js exists but is a folder, so adding the extension and finding the name is not
    // enough.
    QTest::newRow("folder named like a script") << "tip pages/Folder" << "-";
    // Its reader refuses it, saying so.
    QTest::newRow("FIFO named like a script") << "tip pages/Pipe" << "tip pages/Pipe.js";
    QTest::newRow("missing") << "tip pages/HxKorrinPane/Other" << "-";
}

void TestFileIO::scriptFile()
{
    QFETCH(QString, asked);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("tip pages/HxKorrinPane"))));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("tip pages/Folder.js"))));
    // The helper's result is empty when the FIFO could not be made; without this check the row
    // would fail later with a misleading message.
    QVERIFY(!KorrinTest::makeSpecialFile(dir.filePath(QStringLiteral("tip pages")), QStringLiteral("Pipe.js"),
                                         QStringLiteral("fifo"))
                 .isEmpty());
    QVERIFY(writeFile(dir.filePath(QStringLiteral("tip pages/HxKorrinPane/Default.js")), "// tip"));

    const QString found = HxScript::getScriptFile(dir.filePath(asked));
    QCOMPARE(found, expected == QLatin1String("-") ? QString() : dir.filePath(expected));
}

// Makes a QCoreApplication only, so no display is needed; QImage works without one. The class with
// Q_OBJECT is defined in this source file, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestFileIO)
#include "tst_fileio.moc"
