/*
 * Gives tests a private settings folder, the paths fixed at build time, a way to run the host
 * program as a child process, and UTF-16 bytes. runHost starts the process and leaves the waiting,
 * killing and collecting to finishHostRun, which also accepts a process started elsewhere.
 */
#include "testsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>

namespace KorrinTest {

void isolateSettings()
{
    // Static, so the folder lasts until the process exits and repeated calls reuse it.
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", QDir(home.path()).filePath(QStringLiteral("cache")).toLocal8Bit());
    const QString config = QDir(home.path()).filePath(QStringLiteral("config"));
    // Affects only QSettings objects created later, so this has to run before the first one.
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

HostRun runHost(const QStringList &arguments, const QString &runtimeDir)
{
    QProcess process;
    // A copy of the current environment, so folders set by isolateSettings reach the host too.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    process.setProcessEnvironment(env);
    process.start(hostProgram(), QStringList{QStringLiteral("--no-prompts")} + arguments);
    return finishHostRun(process);
}

HostRun finishHostRun(QProcess &process, int timeoutMs)
{
    HostRun r;
    // Also false when the program never started; either way exitCode stays -1 and the output is
    // left empty.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return r;
    }
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    r.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(process.readAllStandardError());
    return r;
}

QString fixturesDir()
{
    return QStringLiteral(KORRIN_TEST_FIXTURES_DIR);
}

QByteArray utf16(const QString &text, QSysInfo::Endian order, bool byteOrderMark)
{
    QByteArray bytes;
    // The mark runs through the same loop, so it takes the chosen order: FE FF for big endian, FF
    // FE for little.
    for (const QChar c : (byteOrderMark ? QString(QChar::ByteOrderMark) : QString()) + text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xff);
        bytes += order == QSysInfo::BigEndian ? QByteArray(1, high) + low : QByteArray(1, low) + high;
    }
    return bytes;
}

} // namespace KorrinTest
