// The settings store on a full disk: a write that cannot be made completely
// leaves the file as it was and says so; an unchanged store is not written.
#include "filesizelimit.h"
#include "hxappsettings.h"
#include "hxpanesettings.h"
#include "testsupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QScopedPointer>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <sys/stat.h>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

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

QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_settingsstore.moc"
