// The settings store on a full disk: a write that cannot be made completely
// leaves the file as it was and says so; an unchanged store is not written.
// A store file that is no regular file is left alone for the run.
#include "filesizelimit.h"
#include "hxappsettings.h"
#include "hxpanesettings.h"
#include "specialfiles.h"
#include "testsupport.h"
#include "warningcollector.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QScopedPointer>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writePlain(const QString &path, const QByteArray &content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Gives the process another application name, so another store file, while
// it lives.
struct OtherStore
{
    explicit OtherStore(const QString &name)
        : previous(QCoreApplication::applicationName())
    {
        QCoreApplication::setApplicationName(name);
    }
    ~OtherStore() { QCoreApplication::setApplicationName(previous); }
    const QString previous;
};

ino_t inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

class tst_SettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fullDiskKeepsTheStore_data();
    void fullDiskKeepsTheStore();
    void unchangedStoreIsNotWritten();
    void specialStoreFileIsLeftAlone_data();
    void specialStoreFileIsLeftAlone();
    void scratchCopyBesideTheFile();
    void refusalsSayWhatHappened_data();
    void refusalsSayWhatHappened();
    void settingsFolderIsFoundWithoutOpeningFiles();
    void rewriteMovesTheTimeForward_data();
    void rewriteMovesTheTimeForward();

private:
    QString storeFile() const;
    QTemporaryDir m_dir;
};

void tst_SettingsStore::initTestCase()
{
    KorrinTest::isolateSettings();
    QVERIFY(m_dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QCoreApplication::setOrganizationName(QStringLiteral("KorrinTest"));
    QCoreApplication::setApplicationName(QStringLiteral("store"));
}

QString tst_SettingsStore::storeFile() const
{
    const QScopedPointer<QSettings> store(HxAppSettings::createStore());
    return store->fileName();
}

void tst_SettingsStore::init()
{
    QFile::remove(storeFile());
    // A key that must survive whatever happens to the other settings.
    HxAppSettings settings(QStringLiteral("Korrin"));
    settings.setValue(QStringLiteral("DataFileKey"), QString(64, QLatin1Char('a')));
    QString error;
    QVERIFY2(settings.sync(&error), qPrintable(error));
    HxPaneSettings(QVariantMap{{QStringLiteral("InfoTabHeight"), 120}}).save(QStringLiteral("HxKorrinPane"));
    QVERIFY(readFile(storeFile()).contains("DataFileKey"));
}

// The limit lets the store's old contents be copied but not its new, longer
// contents be written; with no room at all nothing can be written.
void tst_SettingsStore::fullDiskKeepsTheStore_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<bool>("roomForTheOld");

    QTest::newRow("application settings, no room") << "app" << false;
    QTest::newRow("application settings, room for the old") << "app" << true;
    QTest::newRow("pane settings, no room") << "pane" << false;
    QTest::newRow("pane settings, room for the old") << "pane" << true;
}

void tst_SettingsStore::fullDiskKeepsTheStore()
{
    QFETCH(QString, writer);
    QFETCH(bool, roomForTheOld);

    const QByteArray before = readFile(storeFile());
    const QString longText(4000, QLatin1Char('z'));
    bool ok = true;
    QString error;
    {
        KorrinTest::FileSizeLimit full(roomForTheOld ? before.size() : 0);
        QVERIFY(full.isActive());
        if (writer == QLatin1String("app")) {
            HxAppSettings settings(QStringLiteral("SwayleTool"));
            settings.setValue(QStringLiteral("LastFolder"), longText);
            QCOMPARE(settings.getValue(QStringLiteral("LastFolder")).toString(), longText);
            ok = settings.sync(&error);
        } else {
            ok = HxPaneSettings(QVariantMap{{QStringLiteral("InfoTabHeight"), 120},
                                            {QStringLiteral("Notes"), longText}})
                     .save(QStringLiteral("HxKorrinPane"), &error);
        }
    }
    QVERIFY(!ok);
    QVERIFY2(error.contains(storeFile()), qPrintable(error));
    QCOMPARE(readFile(storeFile()), before);
    QCOMPARE(HxAppSettings(QStringLiteral("Korrin")).getValue(QStringLiteral("DataFileKey")).toString(),
             QString(64, QLatin1Char('a')));

    // With room the same write goes through.
    HxAppSettings settings(QStringLiteral("SwayleTool"));
    settings.setValue(QStringLiteral("LastFolder"), longText);
    QVERIFY(settings.sync(&error));
    QVERIFY(readFile(storeFile()).contains(longText.toLatin1()));
}

// Saving what is stored already writes nothing, so it succeeds even where
// nothing could be written.
void tst_SettingsStore::unchangedStoreIsNotWritten()
{
    const QString file = storeFile();
    const ino_t inode = inodeOf(file);
    QVERIFY(inode != 0);
    {
        KorrinTest::FileSizeLimit full(0);
        QVERIFY(full.isActive());
        QString error;
        QVERIFY2(HxPaneSettings(QVariantMap{{QStringLiteral("InfoTabHeight"), 120}})
                     .save(QStringLiteral("HxKorrinPane"), &error),
                 qPrintable(error));
        HxAppSettings settings(QStringLiteral("Korrin"));
        settings.setValue(QStringLiteral("DataFileKey"), QString(64, QLatin1Char('a')));
        settings.remove(QStringLiteral("NoSuchKey"));
        QVERIFY2(settings.sync(&error), qPrintable(error));
    }
    QCOMPARE(inodeOf(file), inode);
}

// A store file that is not a regular file (a FIFO would block the first
// read for good) is never opened by QSettings, never written or replaced,
// and said once: the run goes on with empty settings that store nothing.
void tst_SettingsStore::specialStoreFileIsLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("askedFirst"); // the host's own check at start-up takes the line

    QTest::newRow("FIFO") << "fifo" << "is not a regular file" << false;
    QTest::newRow("FIFO, checked at start-up") << "fifo" << "is not a regular file" << true;
    QTest::newRow("link to a FIFO") << "link to a fifo" << "is not a regular file" << false;
    QTest::newRow("folder") << "folder" << "is a folder" << true;
    QTest::newRow("link to an endless device") << "link to an endless device" << "is not a regular file" << false;
    QTest::newRow("link to nothing") << "dead link" << "is a link that leads to no file" << false;
}

void tst_SettingsStore::specialStoreFileIsLeftAlone()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QFETCH(bool, askedFirst);

    static int run = 0;
    const OtherStore other(QStringLiteral("special%1").arg(++run));
    const QString file = HxAppSettings::storeFile();
    const QString folder = QFileInfo(file).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    if (kind == QLatin1String("dead link"))
        QVERIFY(QFile::link(folder + QStringLiteral("/none.conf"), file));
    else
        QCOMPARE(KorrinTest::makeSpecialFile(folder, QFileInfo(file).fileName(), kind), file);
    const QStringList before = entries(folder);
    const QString line =
        QStringLiteral("cannot read settings file %1: %2; it is left as it is and not used in this run").arg(file, reason);

    KorrinTest::WarningCollector warnings;
    if (askedFirst) {
        QString problem;
        QVERIFY(!HxAppSettings::checkStore(&problem));
        QCOMPARE(problem, line);
    }
    QString error;
    {
        HxAppSettings settings(QStringLiteral("SwayleTool"));
        QCOMPARE(settings.getIntValue(QStringLiteral("DragPosition"), 7), 7);
        settings.setIntValue(QStringLiteral("DragPosition"), 2);
        QVERIFY2(settings.sync(&error), qPrintable(error));
    }
    HxPaneSettings pane;
    pane.load(QStringLiteral("HxKorrinPane"));
    QVERIFY(pane.isEmpty());
    QVERIFY2(HxPaneSettings(QVariantMap{{QStringLiteral("InfoTabHeight"), 120}}).save(QStringLiteral("HxKorrinPane"), &error),
             qPrintable(error));
    QCOMPARE(HxAppSettings(QStringLiteral("SwayleTool")).getIntValue(QStringLiteral("DragPosition"), 7), 7);
    QString again;
    QVERIFY(!HxAppSettings::checkStore(&again));
    QVERIFY2(again.isEmpty(), qPrintable(again));
    QCOMPARE(warnings.warnings(), askedFirst ? QStringList() : QStringList{line});

    QCOMPARE(entries(folder), before);
    const QFileInfo after(file);
    QVERIFY(after.isSymLink() || !after.isFile());
    QCOMPARE(after.isSymLink(), kind.startsWith(QLatin1String("link")) || kind == QLatin1String("dead link"));
}

// The scratch copies are made beside the store's file: with no usable
// temporary folder the settings are still saved, and neither a saved nor a
// failed write leaves anything beside the file.
void tst_SettingsStore::scratchCopyBesideTheFile()
{
    const QString file = storeFile();
    const QString folder = QFileInfo(file).absolutePath();
    const QString notAFolder = m_dir.filePath(QStringLiteral("temporary-folder-that-is-a-file"));
    QVERIFY(writePlain(notAFolder, "x"));
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(notAFolder));
    QVERIFY(!QTemporaryDir().isValid());
    const QStringList before = entries(folder);

    QString error;
    bool saved = false;
    {
        HxAppSettings settings(QStringLiteral("SwayleTool"));
        settings.setValue(QStringLiteral("LastFolder"), QStringLiteral("/saved/beside"));
        saved = settings.sync(&error);
    }
    const bool paneSaved = HxPaneSettings(QVariantMap{{QStringLiteral("InfoTabHeight"), 321}})
                               .save(QStringLiteral("HxKorrinPane"), &error);
    bool fullSaved = true;
    QString fullError;
    {
        KorrinTest::FileSizeLimit full(0);
        HxAppSettings settings(QStringLiteral("SwayleTool"));
        settings.setValue(QStringLiteral("LastFolder"), QString(3000, QLatin1Char('z')));
        fullSaved = settings.sync(&fullError);
    }
    qputenv("TMPDIR", oldTemp);
    if (oldTemp.isNull())
        qunsetenv("TMPDIR");

    QVERIFY2(saved, qPrintable(error));
    QVERIFY2(paneSaved, qPrintable(error));
    QVERIFY(!fullSaved);
    QVERIFY2(fullError.startsWith(QStringLiteral("cannot write ") + file), qPrintable(fullError));
    const QByteArray text = readFile(file);
    QVERIFY2(text.contains("LastFolder=/saved/beside") && text.contains("InfoTabHeight=321"), text.constData());
    QVERIFY(text.contains("DataFileKey"));
    QCOMPARE(entries(folder), before);
}

// A write that is refused says why, and leaves the file (and what a link
// at its place leads to) as it was; a link to a file beside it is written
// through.
void tst_SettingsStore::refusalsSayWhatHappened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error"); // %1 the store's file, %2 its folder; empty: saved

    const QString notSettings = QStringLiteral("cannot write %1: its contents are not in the settings format, so it "
                                               "is left as it is");
    QTest::newRow("garbled") << "garbled" << notSettings;
    // QSettings finds this only once it reads the section.
    QTest::newRow("garbled inside a section") << "garbled section" << notSettings;
    QTest::newRow("link to a garbled file beside it") << "link to garbled" << notSettings;
    QTest::newRow("link to a file outside its folder")
        << "link outside" << QStringLiteral("cannot write %1: it is a link to a file outside %2");
    QTest::newRow("link to a file beside it") << "link beside" << QString();
}

void tst_SettingsStore::refusalsSayWhatHappened()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);

    static int run = 0;
    const OtherStore other(QStringLiteral("refused%1").arg(++run));
    const QString file = HxAppSettings::storeFile();
    const QString folder = QFileInfo(file).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    const QByteArray garbled = "[Korrin\nDataFileKey=" + QByteArray(64, 'a') + "\n[Panes\n";
    const QByteArray good = "[Korrin]\nDataFileKey=" + QByteArray(64, 'a') + "\n";
    QString real = file;
    if (kind == QLatin1String("garbled")) {
        QVERIFY(writePlain(file, garbled));
    } else if (kind == QLatin1String("garbled section")) {
        QVERIFY(writePlain(file, good + "no setting on this line\n"));
    } else {
        real = kind == QLatin1String("link outside") ? m_dir.filePath(QStringLiteral("elsewhere-%1.conf").arg(run))
                                                     : folder + QStringLiteral("/real.conf");
        QVERIFY(writePlain(real, kind == QLatin1String("link to garbled") ? garbled : good));
        QVERIFY(QFile::link(real, file));
    }
    const QByteArray before = readFile(real);
    const QStringList entriesBefore = entries(folder);

    QString message;
    bool ok = false;
    {
        KorrinTest::WarningCollector warnings;
        HxAppSettings settings(QStringLiteral("SwayleTool"));
        settings.setIntValue(QStringLiteral("DragPosition"), 2);
        ok = settings.sync(&message);
    }
    QCOMPARE(entries(folder), entriesBefore);
    QCOMPARE(QFileInfo(file).isSymLink(), kind.startsWith(QLatin1String("link")));
    if (error.isEmpty()) {
        QVERIFY2(ok, qPrintable(message));
        QVERIFY(readFile(real).contains("DragPosition=2"));
        QVERIFY(readFile(real).contains("DataFileKey"));
        return;
    }
    QVERIFY(!ok);
    QCOMPARE(message, QString(error).replace(QLatin1String("%1"), file).replace(QLatin1String("%2"), folder));
    QCOMPARE(readFile(real), before);
}

// The store's folder is found without opening anything in it: a FIFO under
// a name that a settings look-up there opens would block it for good. A blocked open is released from here (opening the
// other end without blocking succeeds only while a reader waits), so a
// look-up that opens one ends and is caught rather than hanging.
void tst_SettingsStore::settingsFolderIsFoundWithoutOpeningFiles()
{
    QTemporaryDir config;
    QVERIFY(config.isValid());
    const QString organisation = config.filePath(QStringLiteral(".hxcore-no-such-organisation"));
    QVERIFY(QDir().mkpath(organisation));
    const QStringList fifos{organisation + QStringLiteral("/none.conf"), organisation + QStringLiteral(".conf"),
                            config.filePath(QStringLiteral("KorrinTest.conf"))};
    for (const QString &fifo : fifos)
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    struct RestorePath
    {
        ~RestorePath() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder); }
        QString folder;
    } restore{m_dir.path()};
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());

    std::atomic<bool> done{false};
    QString found;
    std::thread lookUp([&] {
        found = HxAppSettings::storeFile();
        done = true;
    });
    QStringList opened;
    while (!done) {
        for (const QString &fifo : fifos) {
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                if (!opened.contains(fifo))
                    opened << fifo;
                ::close(fd);
            }
        }
        std::this_thread::yield();
    }
    lookUp.join();
    QVERIFY2(opened.isEmpty(), qPrintable(opened.join(QLatin1Char(' '))));
    QCOMPARE(found, config.filePath(QStringLiteral("KorrinTest/store.conf")));
}

// QSettings reads a file again only when its size or time changed, so a
// rewrite may move the time on; never back, below a file written before it.
void tst_SettingsStore::rewriteMovesTheTimeForward_data()
{
    QTest::addColumn<QDateTime>("lastWrite"); // invalid: as just written

    QTest::newRow("written just now") << QDateTime();
    QTest::newRow("written long ago") << QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
}

void tst_SettingsStore::rewriteMovesTheTimeForward()
{
    QFETCH(QDateTime, lastWrite);
    const QString file = storeFile();
    if (lastWrite.isValid()) {
        QFile store(file);
        QVERIFY(store.open(QIODevice::ReadWrite));
        QVERIFY(store.setFileTime(lastWrite, QFileDevice::FileModificationTime));
    }
    const QString earlier = m_dir.filePath(QStringLiteral("written-before-the-rewrite"));
    QVERIFY(writePlain(earlier, "x"));

    HxAppSettings settings(QStringLiteral("Korrin"));
    settings.setValue(QStringLiteral("DataFileKey"), QString(64, QLatin1Char('b')));
    QString error;
    QVERIFY2(settings.sync(&error), qPrintable(error));
    const QDateTime rewritten = QFileInfo(file).lastModified();
    QVERIFY2(rewritten >= QFileInfo(earlier).lastModified(), qPrintable(rewritten.toString(Qt::ISODateWithMs)));
}

QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_settingsstore.moc"
