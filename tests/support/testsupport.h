#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QSysInfo>
#include <QtCore/QStringList>

class QProcess;
class QTemporaryDir;

namespace KorrinTest {

// Points QSettings and the other standard locations at a private temporary
// folder for the rest of the process, so no test touches the user's files.
void isolateSettings();

// The folder the built plug-in library and its data folder are in.
QString pluginsDir();
// Path of the built plug-in library.
QString pluginLibraryPath();
// The source tree's data folder.
QString dataDir();
// The built host program.
QString hostProgram();
// The folder of the broken test plug-ins, one sub-folder each.
QString fixturesDir();

// One run of the host program, offscreen and without prompts.
struct HostRun
{
    int exitCode = -1; // -1: did not finish in time, -2: crashed
    QString out;
    QString err;
};
HostRun runHost(const QStringList &arguments, const QString &runtimeDir);
// Waits for a started host run and collects what it printed; one that does
// not end by itself in time is killed.
HostRun finishHostRun(QProcess &process, int timeoutMs = 60000);

// The text as UTF-16 bytes in the given order, with or without a byte-order
// mark, for files that declare (or hide) their encoding.
QByteArray utf16(const QString &text, QSysInfo::Endian order, bool byteOrderMark);

} // namespace KorrinTest
