#include "testsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>

namespace KorrinTest {

void isolateSettings()
{
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", QDir(home.path()).filePath(QStringLiteral("cache")).toLocal8Bit());
    const QString config = QDir(home.path()).filePath(QStringLiteral("config"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
}

QString pluginsDir()
{
    return QStringLiteral(KORRIN_TEST_PLUGIN_DIR);
}

QString pluginLibraryPath()
{
    return QDir(pluginsDir()).filePath(QStringLiteral("libkorrin.so"));
}

QString dataDir()
{
    return QStringLiteral(KORRIN_TEST_DATA_DIR);
}

QString hostProgram()
{
    return QStringLiteral(KORRIN_TEST_HOST);
}

QString fixturesDir()
{
    return QStringLiteral(KORRIN_TEST_FIXTURES_DIR);
}

} // namespace KorrinTest
