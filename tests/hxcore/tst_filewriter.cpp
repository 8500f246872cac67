// The checked file writer: complete or nothing, regular files only, and never
// out of its folder through a link.
#include "filesizelimit.h"
#include "specialfiles.h"

#include <hxfileio.h>
#include <hxfilewriter.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

// Opening with WriteOnly truncates what was there. QFile closes in its destructor, so the content
// has left its buffer by the time the caller goes on.
bool writePlain(const QString &path, const QByteArray &content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// A file that cannot be opened yields a marker instead of an empty array, so a lost file is not
// mistaken for an empty one when the result is compared.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Hidden and System are needed: without them a leftover temporary file with a dot name, a FIFO, a
// device node or a dangling link would be missing from the list. Sorting by name lets two listings
// be compared directly.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

class tst_FileWriter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void refusedTargets_data();
    void refusedTargets();
    void linkInsideIsWrittenThrough();
    void foldersAreNotMadeThroughLinks();
    void isInside_data();
    void isInside();

private:
    // Valid only after init() has made the folder, because m_dir is null until then.
    QString path(const QString &name) const { return m_dir->path() + QLatin1Char('/') + name; }
    QScopedPointer<QTemporaryDir> m_dir;
};

// QtTest runs this before each data row. The reset deletes the previous QTemporaryDir along with
// its contents, so no row sees files left by another.
void tst_FileWriter::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// The kernel refuses the bytes past the limit, as a full disk would. Below
// 16 KiB Qt only buffers, so the failure surfaces at the flush before the
// rename; larger writes fail at once. Either way the old file stays whole,
// nothing is left beside it, and the reason is the system's: when some bytes
// got through before the rest was refused, Qt has no error text of its own.
void tst_FileWriter::fullDiskKeepsTheOldFile_data()
{
    // "how" selects the branch in the test, "size" is the number of bytes to write and "limit" the
    // number of bytes a file may grow to. In these rows the limit is below the size, so the write
    // must fail.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit");

    QTest::newRow("small write, buffered") << "write" << 100 << 10;
    // With a limit of 0 the very first byte is refused, while the row above lets 10 of 100 bytes
    // through. The two cases reach the error message by different routes.
    QTest::newRow("small write, nothing fits") << "write" << 100 << 0;
    QTest::newRow("large write") << "write" << 200 * 1024 << 64 * 1024;
    // 20 KiB of the 64 KiB fit, so this large write is cut short instead of being refused from its
    // first byte.
    QTest::newRow("part of a large write") << "write" << 64 * 1024 << 20 * 1024;
    QTest::newRow("device of an image writer") << "device" << 100 << 10;
    QTest::newRow("small copy") << "copy" << 100 << 10;
    QTest::newRow("large copy") << "copy" << 300 * 1024 << 100 * 1024;
}

void tst_FileWriter::fullDiskKeepsTheOldFile()
{
    QFETCH(QString, how);
    QFETCH(int, size);
    QFETCH(int, limit);

    const QString folder = path(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/kept.dat");
    QVERIFY(writePlain(target, "the old contents"));
    // The source must be written before the limit is set, or a 100-byte source would itself be
    // refused at 10 bytes.
    const QString source = path(QStringLiteral("source.dat"));
    const QByteArray data(size, 'x');
    QVERIFY(writePlain(source, data));

    // Starts as true so that the check for failure below passes only if one of the branches really
    // reported it.
    bool ok = true;
    QString error;
    {
        // The limit holds for this block only. It has to end before the last part of the test,
        // which repeats the write and expects success.
        KorrinTest::FileSizeLimit full(limit);
        QVERIFY(full.isActive());
        if (how == QLatin1String("write")) {
            ok = HxFileWriter::writeFile(target, data, &error);
        } else if (how == QLatin1String("device")) {
            // The writer lives only inside this branch, so it is already destroyed when the folder
            // is listed for leftovers.
            HxFileWriter writer(target);
            QVERIFY(writer.open());
            // What an image writer does: its own small writes to the device.
            for (int i = 0; i < size; i += 10)
                writer.device()->write(data.constData() + i, qMin(10, size - i));
            // The results of the small writes are dropped above, so commit() is the one place
            // where the failure can come to light. With 100 bytes and a limit of 10, the first of
            // ten chunks fits and the other nine do not.
            ok = writer.commit();
            error = writer.errorString();
        } else {
            ok = HxFileIO::copyFile(source, target, false);
        }
    }
    QVERIFY(!ok);
    // EFBIG is the errno for a write past the file size limit. The message must name the target
    // the caller asked for, not a temporary file. The copy call is given no error string, so there
    // is nothing to compare for it.
    if (how != QLatin1String("copy"))
        QCOMPARE(error, QStringLiteral("cannot write %1: %2").arg(target, QString::fromLocal8Bit(std::strerror(EFBIG))));
    QCOMPARE(readFile(target), QByteArray("the old contents"));
    QCOMPARE(entries(folder), QStringList{QStringLiteral("kept.dat")});

    // The same write with room to spare goes through.
    QVERIFY(HxFileWriter::writeFile(target, data, &error));
    // After a failed "write" or "device" row the string still holds the old message, so this also
    // shows that a successful write clears it.
    QVERIFY(error.isEmpty());
    QCOMPARE(readFile(target), data);
}

// Targets that must not be replaced by a file, and links that lead out of
// the folder a write is allowed in. Nothing of them changes.
void tst_FileWriter::refusedTargets_data()
{
    // "target" and "allowed" are both relative to the base folder. An empty "allowed" means that
    // no folder is passed to the writer at all.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<int>("error");

    QTest::newRow("folder") << "dir" << "" << int(HxFileWriter::NotRegularFile);
    QTest::newRow("FIFO") << "fifo" << "" << int(HxFileWriter::NotRegularFile);
    QTest::newRow("device") << "device" << "" << int(HxFileWriter::NotRegularFile);
    QTest::newRow("link to a device beside it") << "devicelink" << "" << int(HxFileWriter::NotRegularFile);
    // No allowed folder is given here, yet the expected error is OutsideFolder: the link leaves
    // the folder it lies in, and that is reported ahead of the target being a device. The row
    // above stays within base and gets NotRegularFile.
    QTest::newRow("link to a device elsewhere") << "devlink" << "" << int(HxFileWriter::OutsideFolder);
    QTest::newRow("link to a FIFO beside it") << "fifolink" << "" << int(HxFileWriter::NotRegularFile);
    QTest::newRow("link to a file elsewhere") << "outlink" << "" << int(HxFileWriter::OutsideFolder);
    // The link points to a name inside base that is never created, so the location is fine and the
    // refusal rests on there being no regular file at its end.
    QTest::newRow("link that leads nowhere") << "deadlink" << "" << int(HxFileWriter::NotRegularFile);
    // outside/file exists and is a regular file, so only its location can be the reason for
    // refusal.
    QTest::newRow("climbs out by name") << "../outside/file" << "." << int(HxFileWriter::OutsideFolder);
    // A folder whose name merely starts with the allowed folder's name.
    QTest::newRow("sibling sharing the name's start") << "dirx/file" << "dir" << int(HxFileWriter::OutsideFolder);
    QTest::newRow("folder link out") << "sets/file" << "." << int(HxFileWriter::OutsideFolder);
    // The folder "new" does not exist, so the check has to resolve the nearest existing parent,
    // the link "sets", to see that the path leads out.
    QTest::newRow("missing folder below a folder link out") << "sets/new/file" << "." << int(HxFileWriter::OutsideFolder);
    QTest::newRow("no path") << "" << "" << int(HxFileWriter::NoPath);
}

void tst_FileWriter::refusedTargets()
{
    QFETCH(QString, target);
    QFETCH(QString, allowed);
    QFETCH(int, error);

    const QString base = path(QStringLiteral("base"));
    const QString outside = path(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(base + QStringLiteral("/dir")));
    QVERIFY(QDir().mkpath(base + QStringLiteral("/dirx")));
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(writePlain(outside + QStringLiteral("/file"), "outside"));
    // A FIFO is a telling case because opening one for writing normally blocks until a reader
    // appears; a writer that tried would hang the test.
    QCOMPARE(::mkfifo(QFile::encodeName(base + QStringLiteral("/fifo")).constData(), 0600), 0);
    // Device nodes of the test's own, never the system's: a writer that
    // failed to refuse one would replace only these.
    const QString device = KorrinTest::makeDeviceNode(base, QStringLiteral("device"));
    const QString devices = path(QStringLiteral("devices"));
    QVERIFY(QDir().mkpath(devices));
    const QString deviceElsewhere = KorrinTest::makeDeviceNode(devices, QStringLiteral("null"));
    // Only "device", "devicelink" and "devlink" begin with "dev". The other rows need no node and
    // run without root.
    if (target.startsWith(QLatin1String("dev")) && (device.isEmpty() || deviceElsewhere.isEmpty()))
        QSKIP("no device node can be made here (not root)");
    if (!device.isEmpty())
        QVERIFY(QFile::link(device, base + QStringLiteral("/devicelink")));
    if (!deviceElsewhere.isEmpty())
        QVERIFY(QFile::link(deviceElsewhere, base + QStringLiteral("/devlink")));
    QVERIFY(QFile::link(base + QStringLiteral("/fifo"), base + QStringLiteral("/fifolink")));
    QVERIFY(QFile::link(outside + QStringLiteral("/file"), base + QStringLiteral("/outlink")));
    QVERIFY(QFile::link(base + QStringLiteral("/none"), base + QStringLiteral("/deadlink")));
    QVERIFY(QFile::link(outside, base + QStringLiteral("/sets")));
    // Taken after the last link is made, so the later comparison covers the whole set-up, with or
    // without device nodes.
    const QStringList before = entries(base);

    // An empty target stays empty; joined to base it would name the base folder and give a
    // different error than NoPath.
    const QString file = target.isEmpty() ? QString() : base + QLatin1Char('/') + target;
    // cleanPath turns base/. into base. The target is passed on uncleaned, so the writer itself
    // has to deal with the ".." in it.
    const QString folder = allowed.isEmpty() ? QString() : QDir::cleanPath(base + QLatin1Char('/') + allowed);
    QString message;
    HxFileWriter::Error kind = HxFileWriter::NoError;
    QVERIFY(!HxFileWriter::checkTarget(file, folder, &message, &kind));
    QCOMPARE(int(kind), error);
    QVERIFY(!message.isEmpty());

    // The writer must refuse with the same kind and message as the static check above. Making
    // folders is switched on so that sets/new/file would create outside/new if the check came too
    // late.
    HxFileWriter writer(file, folder);
    writer.setMakeFolders(true);
    QVERIFY(!writer.open());
    QCOMPARE(int(writer.error()), error);
    QCOMPARE(writer.errorString(), message);
    // Calls after a failed open() must also report failure, as must the one-step helpers below,
    // which take the same folder limit.
    QVERIFY(!writer.write("new"));
    QVERIFY(!writer.commit());
    QVERIFY(!HxFileWriter::writeFile(file, "new", &message, folder));
    QVERIFY(!HxFileIO::copyFile(outside + QStringLiteral("/file"), file, false, folder));

    QCOMPARE(entries(base), before);
    // The listing compares names only, and a FIFO or link replaced by a regular file would keep
    // its name. Hence these checks of what kind of entry each one still is.
    QVERIFY(QFileInfo(base + QStringLiteral("/dir")).isDir());
    QVERIFY(!QFileInfo(base + QStringLiteral("/fifo")).isFile());
    QVERIFY(QFileInfo(base + QStringLiteral("/fifolink")).isSymLink());
    QCOMPARE(readFile(outside + QStringLiteral("/file")), QByteArray("outside"));
    QCOMPARE(entries(outside), QStringList{QStringLiteral("file")});
    if (!device.isEmpty())
        QVERIFY(QFileInfo(device).exists() && !QFileInfo(device).isFile());
    if (!deviceElsewhere.isEmpty())
        QVERIFY(QFileInfo(deviceElsewhere).exists() && !QFileInfo(deviceElsewhere).isFile());
}

// A link to a file inside the allowed folder is followed: the file is
// replaced, the link stays a link.
void tst_FileWriter::linkInsideIsWrittenThrough()
{
    const QString base = path(QStringLiteral("base"));
    QVERIFY(QDir().mkpath(base + QStringLiteral("/sub")));
    QVERIFY(writePlain(base + QStringLiteral("/sub/real"), "old"));
    QVERIFY(QFile::link(base + QStringLiteral("/sub/real"), base + QStringLiteral("/alias")));
    QString error;
    // Renaming a new file over the alias itself would turn the link into a regular file and leave
    // sub/real with "old"; the two checks below catch both effects.
    QVERIFY2(HxFileWriter::writeFile(base + QStringLiteral("/alias"), "new", &error), qPrintable(error));
    QVERIFY(QFileInfo(base + QStringLiteral("/alias")).isSymLink());
    QCOMPARE(readFile(base + QStringLiteral("/sub/real")), QByteArray("new"));
}

void tst_FileWriter::foldersAreNotMadeThroughLinks()
{
    const QString base = path(QStringLiteral("base"));
    const QString outside = path(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(base));
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(QFile::link(outside, base + QStringLiteral("/Sets")));
    QString error;
    // Two levels are missing below the link, so a plain mkpath would follow it and create
    // outside/New/Deep.
    QVERIFY(!HxFileWriter::makeFolder(base + QStringLiteral("/Sets/New/Deep"), base, &error));
    QVERIFY2(error.contains(QStringLiteral("through a link")), qPrintable(error));
    QVERIFY(entries(outside).isEmpty());
    // This path leaves base by its name alone, with no link involved, and must be refused before
    // anything is created.
    QVERIFY(!HxFileWriter::makeFolder(path(QStringLiteral("elsewhere")), base, &error));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("elsewhere"))));

    QVERIFY(HxFileWriter::makeFolder(base + QStringLiteral("/Own/New"), base, &error));
    QVERIFY(QFileInfo(base + QStringLiteral("/Own/New")).isDir());
    HxFileWriter writer(base + QStringLiteral("/Made/Here/file"), base);
    writer.setMakeFolders(true);
    // The chain stops at the first failure. Made/Here does not exist beforehand, so success shows
    // that the writer made both levels within the allowed folder.
    QVERIFY(writer.open() && writer.write("x") && writer.commit());
    QCOMPARE(readFile(base + QStringLiteral("/Made/Here/file")), QByteArray("x"));
}

void tst_FileWriter::isInside_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("inside");

    // The rows are plain strings; none of these paths is created by the test.
    QTest::newRow("below") << "/a/b/c" << "/a/b" << true;
    QTest::newRow("the folder itself") << "/a/b" << "/a/b" << false;
    QTest::newRow("same start of name") << "/a/bc" << "/a/b" << false;
    // The root already ends in a slash. Adding another before comparing would look for "//" and
    // wrongly reject "/a".
    QTest::newRow("below the root") << "/a" << "/" << true;
    // An empty string is the start of any path, so a bare prefix comparison would answer true
    // here.
    QTest::newRow("no folder") << "/a/b" << "" << false;
}

// What a writer or reader may touch is decided here; no folder allows nothing.
void tst_FileWriter::isInside()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(bool, inside);
    QCOMPARE(HxFileWriter::isInside(path, folder), inside);
}

// Guiless, because only files are handled: no display is needed to run it.
QTEST_GUILESS_MAIN(tst_FileWriter)
#include "tst_filewriter.moc"
