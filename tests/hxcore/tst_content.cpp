/*
 * Tests how HxContentMgr resolves relative paths to files, and absolute ones back, over an ordered
 * list of content folders. initTestCase writes a real tree into a temporary folder once, and init
 * restores the folder list of the shared m_mgr before every test function and data row. The tables
 * spell paths with short prefixes that expand resolves, because the temporary folder's path is
 * known only at run time. In the masks, 0x01 selects A, 0x20 selects B and 0x21 both.
 */
#include "hxcontentmgr.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

// Two content folders: A, mapped by the user, and B, brought along by the
// application. Both hold some of the same files.
class TestContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void folderList();
    void absolutePath_data();
    void absolutePath();
    void relativePath_data();
    void relativePath();
    void directoryContents_data();
    void directoryContents();
    void mappedPath_data();
    void mappedPath();

private:
    // "A:/x" -> the path of /x in content folder A, "a:/x" the same with A's
    // path in upper case; "B:" folder B; "T:" the folder both are in.
    QString expand(const QString &text) const;

    QTemporaryDir m_dir;
    QString m_a;
    QString m_b;
    HxContentMgr m_mgr;
};

QString TestContent::expand(const QString &text) const
{
    // The comparison is case-sensitive, so "a:" and "A:" stay apart. The upper case covers the
    // whole path of A, temporary folder included, not just its last name.
    if (text.startsWith(QLatin1String("a:")))
        return m_a.toUpper() + text.mid(2);
    if (text.startsWith(QLatin1String("A:")))
        return m_a + text.mid(2);
    if (text.startsWith(QLatin1String("B:")))
        return m_b + text.mid(2);
    if (text.startsWith(QLatin1String("T:")))
        return m_dir.path() + text.mid(2);
    // Text without a prefix comes back unchanged, the empty string included, so an expected ""
    // still means no result after expansion.
    return text;
}

void TestContent::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_a = m_dir.filePath(QStringLiteral("A"));
    m_b = m_dir.filePath(QStringLiteral("B"));
    const QStringList files = {
        QStringLiteral("A:/Runtime/Poses/Wave.xml"),
        QStringLiteral("A:/Runtime/Tools/Korrin/Sets/One/Templates.qpf"),
        QStringLiteral("A:/Runtime/Tools/Korrin/Sets/Two/templates.qpe"),
        QStringLiteral("A:/Runtime/Tools/Korrin/Sets/Other.qpf"),
        QStringLiteral("A:/Runtime/Tools/Korrin/Sets/readme.txt"),
        QStringLiteral("B:/Runtime/Poses/Wave.xml"),
        QStringLiteral("B:/Runtime/Poses/Only.xml"),
        QStringLiteral("B:/Runtime/Tools/Korrin/Sets/One/Templates.qpf"),
        QStringLiteral("B:/data/Korrin/Atlas/Templates.qpe"),
        QStringLiteral("T:/Outside/secret.txt"),
    };
    // expand relies on m_a and m_b, so both are set before the list is resolved. Opening a file
    // for writing is enough to create it; the files stay empty, as only their names matter here.
    for (const QString &file : files) {
        const QString path = expand(file);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

void TestContent::init()
{
    // folderList removes A, so without this reset the tests after it would find B only. The order
    // of adding matters: A goes in first and wins when both folders hold a file. B is added with a
    // trailing slash, which must not show up in the list.
    m_mgr.clearContentFolders();
    QVERIFY(m_mgr.addContentFolder(m_a, HxContentMgr::MappedDirs));
    QVERIFY(m_mgr.addContentFolder(m_b + QStringLiteral("/"), HxContentMgr::BuiltInDirs));
}

void TestContent::folderList()
{
    QSignalSpy changed(&m_mgr, &HxContentMgr::contentFoldersChanged);
    QCOMPARE(m_mgr.getContentFolders(), QStringList({m_a, m_b}));
    QCOMPARE(m_mgr.getContentFolders(HxContentMgr::MappedDirs), QStringList({m_a}));
    QCOMPARE(m_mgr.getContentFolderType(m_b), int(HxContentMgr::BuiltInDirs));

    // Listed already: another spelling of the same folder adds nothing.
    QVERIFY(!m_mgr.addContentFolder(m_a + QStringLiteral("//")));
    QVERIFY(!m_mgr.addContentFolder(m_a.toUpper()));
    QVERIFY(!m_mgr.addContentFolder(QString()));
    // A refused addition changes nothing and so must not signal. The same goes for the second
    // removal below, which leaves the count at 1.
    QCOMPARE(changed.count(), 0);

    QVERIFY(m_mgr.removeContentFolder(m_a + QStringLiteral("/")));
    QVERIFY(!m_mgr.removeContentFolder(m_a));
    QCOMPARE(m_mgr.getContentFolders(), QStringList({m_b}));
    QCOMPARE(changed.count(), 1);
}

void TestContent::absolutePath_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("relPath");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("first folder wins") << 0x21 << "/Runtime/Poses/Wave.xml" << "" << "A:/Runtime/Poses/Wave.xml";
    QTest::newRow("given folder") << 0x21 << "/Runtime/Poses/Wave.xml" << "B:" << "B:/Runtime/Poses/Wave.xml";
    QTest::newRow("given folder, trailing slash") << 0x21 << "/Runtime/Poses/Wave.xml" << "B:/" << "B:/Runtime/Poses/Wave.xml";
    QTest::newRow("only in the second") << 0x21 << "/Runtime/Poses/Only.xml" << "" << "B:/Runtime/Poses/Only.xml";
    // A given folder limits the search: there is no falling back to B, although B holds the file.
    QTest::newRow("not in the given folder") << 0x21 << "/Runtime/Poses/Only.xml" << "A:" << "";
    QTest::newRow("mask leaves the holder out") << 0x01 << "/Runtime/Poses/Only.xml" << "" << "";
    QTest::newRow("mask picks the second") << 0x20 << "/Runtime/Poses/Wave.xml" << "" << "B:/Runtime/Poses/Wave.xml";
    // Matching ignores case, and the result takes the spelling on disk, not the caller's.
    QTest::newRow("other case") << 0x21 << "/runtime/poses/WAVE.XML" << "" << "A:/Runtime/Poses/Wave.xml";
    QTest::newRow("folder") << 0x21 << "/data/korrin/atlas" << "" << "B:/data/Korrin/Atlas";
    QTest::newRow("no leading slash") << 0x21 << "Runtime/Poses/Wave.xml" << "" << "A:/Runtime/Poses/Wave.xml";
    // The ".." stays in the result; cleaning the path would shorten it and break the suffix rule
    // that absolutePath checks.
    QTest::newRow("parent inside") << 0x21 << "/Runtime/../Runtime/Poses/Wave.xml" << "" << "A:/Runtime/../Runtime/Poses/Wave.xml";
    QTest::newRow("missing") << 0x21 << "/Runtime/Poses/Missing.xml" << "" << "";
    QTest::newRow("empty") << 0x21 << "" << "" << "";
    // initTestCase creates this file, so the empty result comes from refusing to leave the content
    // folder, not from a failed lookup.
    QTest::newRow("climbs out") << 0x21 << "/../Outside/secret.txt" << "" << "";
}

void TestContent::absolutePath()
{
    QFETCH(int, mask);
    QFETCH(QString, relPath);
    QFETCH(QString, folder);
    QFETCH(QString, expected);

    const QString abs = m_mgr.getAbsolutePath(mask, relPath, expand(folder));
    QCOMPARE(abs, expand(expected));
    if (!abs.isEmpty()) {
        // Callers cut the content folder off by the relative path's length.
        QVERIFY(abs.endsWith(relPath, Qt::CaseInsensitive));
        QVERIFY(QFileInfo::exists(abs));
    }
}

void TestContent::relativePath_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("absPath");
    QTest::addColumn<QString>("expected"); // "=" for the input unchanged

    QTest::newRow("first folder") << 0x21 << "A:/Runtime/Poses/Wave.xml" << "/Runtime/Poses/Wave.xml";
    QTest::newRow("second folder") << 0x21 << "B:/Runtime/Poses/Only.xml" << "/Runtime/Poses/Only.xml";
    // The file need not exist, unlike in getAbsolutePath.
    QTest::newRow("missing file") << 0x21 << "A:/Runtime/New.xml" << "/Runtime/New.xml";
    // The path is cleaned first: "x/.." drops out even though there is no folder x, and the
    // doubled slash collapses.
    QTest::newRow("cleaned") << 0x21 << "A://Runtime/./Poses/x/../Wave.xml" << "/Runtime/Poses/Wave.xml";
    QTest::newRow("the folder itself") << 0x21 << "A:/" << "/";
    // The content folder is matched without regard to case, but the remainder keeps the caller's
    // spelling, where getAbsolutePath would give the one on disk.
    QTest::newRow("other case") << 0x21 << "a:/RUNTIME/POSES/WAVE.XML" << "/RUNTIME/POSES/WAVE.XML";
    QTest::newRow("outside") << 0x21 << "T:/Outside/secret.txt" << "=";
    // Once cleaned, this is the same path as in the row above, so it lies outside A despite
    // starting with A's path.
    QTest::newRow("climbs out") << 0x21 << "A:/../Outside/secret.txt" << "=";
    // Expands to a file in a sibling folder named AB. A plain prefix test would accept it and
    // leave "B/file.xml", so the match has to end at a slash.
    QTest::newRow("folder name prefix only") << 0x21 << "A:B/file.xml" << "=";
    QTest::newRow("masked out") << 0x01 << "B:/Runtime/Poses/Only.xml" << "=";
    QTest::newRow("not absolute") << 0x21 << "Runtime/Poses/Wave.xml" << "=";
    QTest::newRow("empty") << 0x21 << "" << "=";
}

void TestContent::relativePath()
{
    QFETCH(int, mask);
    QFETCH(QString, absPath);
    QFETCH(QString, expected);
    const QString abs = expand(absPath);
    QCOMPARE(m_mgr.getRelativePath(mask, abs), expected == QLatin1String("=") ? abs : expected);
}

void TestContent::directoryContents_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("extensions");
    QTest::addColumn<QStringList>("expected");

    const QString sets = QStringLiteral("/Runtime/Tools/Korrin/Sets/");
    // Content folders are searched in list order, subfolders included, so all of A's files come
    // before B's. One/Templates.qpf appears twice because equal relative paths from different
    // content folders are not merged.
    QTest::newRow("add-on sets, both folders")
        << 0x21 << QStringList{sets} << QStringList{"qpf", "qpe"}
        << QStringList{sets + "One/Templates.qpf", sets + "Other.qpf", sets + "Two/templates.qpe",
                       sets + "One/Templates.qpf"};
    QTest::newRow("extension with dot, any case")
        << 0x21 << QStringList{sets} << QStringList{".QPE"} << QStringList{sets + "Two/templates.qpe"};
    // The order ignores case: by character code "Two" would come before "readme.txt", since
    // capitals sort first.
    QTest::newRow("no extensions: every file")
        << 0x01 << QStringList{sets} << QStringList{}
        << QStringList{sets + "One/Templates.qpf", sets + "Other.qpf", sets + "readme.txt",
                       sets + "Two/templates.qpe"};
    QTest::newRow("folder in other case")
        << 0x20 << QStringList{"/runtime/TOOLS/korrin/sets"} << QStringList{"qpf"}
        << QStringList{sets + "One/Templates.qpf"};
    // The content folders form the outer loop and the given folders the inner one, and repeats
    // stay in: A gives Wave twice, then B gives Only and Wave, twice over.
    QTest::newRow("folder listed twice")
        << 0x21 << QStringList{"/Runtime/Poses", "/Runtime/Poses/"} << QStringList{"xml"}
        << QStringList{"/Runtime/Poses/Wave.xml", "/Runtime/Poses/Wave.xml", "/Runtime/Poses/Only.xml",
                       "/Runtime/Poses/Wave.xml", "/Runtime/Poses/Only.xml", "/Runtime/Poses/Wave.xml"};
    QTest::newRow("no folders") << 0x21 << QStringList{} << QStringList{"qpf"} << QStringList{};
    QTest::newRow("missing folder") << 0x21 << QStringList{"/Runtime/None"} << QStringList{"qpf"} << QStringList{};
    QTest::newRow("climbs out") << 0x21 << QStringList{"/../Outside"} << QStringList{} << QStringList{};
}

void TestContent::directoryContents()
{
    QFETCH(int, mask);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, extensions);
    QFETCH(QStringList, expected);

    QStringList paths;
    for (const HxUri &uri : m_mgr.getDirectoryContentsUris(mask, folders, extensions))
        paths << uri.getFilePath();
    QCOMPARE(paths, expected);
}

void TestContent::mappedPath_data()
{
    QTest::addColumn<int>("dirType");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("existingOnly");
    QTest::addColumn<QString>("expected");

    // The answer is the content folder that holds the file, not the file's own path.
    QTest::newRow("holder") << 1 << "/Runtime/Poses/Wave.xml" << true << "A:";
    QTest::newRow("holder in other case") << 1 << "/runtime/poses/wave.XML" << true << "A:";
    QTest::newRow("held by another kind") << 1 << "/Runtime/Poses/Only.xml" << true << "";
    QTest::newRow("kind of the holder") << 0x20 << "/Runtime/Poses/Only.xml" << true << "B:";
    QTest::newRow("either kind") << 0x21 << "/Runtime/Poses/Only.xml" << true << "B:";
    QTest::newRow("absolute path") << 0x21 << "B:/Runtime/Poses/Only.xml" << true << "B:";
    QTest::newRow("missing") << 1 << "/Runtime/Poses/Missing.xml" << true << "";
    // With existingOnly false the file need not exist; the result is the content folder of the
    // wanted kind where it could go.
    QTest::newRow("missing, place for it") << 0x20 << "/Runtime/Poses/Missing.xml" << false << "B:";
    QTest::newRow("outside") << 0x21 << "T:/Outside/secret.txt" << true << "";
    QTest::newRow("empty") << 1 << "" << true << "";
}

void TestContent::mappedPath()
{
    QFETCH(int, dirType);
    QFETCH(QString, path);
    QFETCH(bool, existingOnly);
    QFETCH(QString, expected);
    QCOMPARE(m_mgr.getMappedPath(dirType, expand(path), existingOnly), expand(expected));
}

// This main creates a QCoreApplication only, so a test that made a widget here would abort.
QTEST_GUILESS_MAIN(TestContent)
#include "tst_content.moc"
