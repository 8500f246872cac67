// The host program where nobody watches it: without a display, in runs that
// end by themselves, on a full disk and with targets that are no files.
#include "filesizelimit.h"
#include "specialfiles.h"
#include "testsupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <cerrno>
#include <cstring>


namespace {

// exitCode -1: the run did not end by itself in time.
using Run = KorrinTest::HostRun;

// The marker text keeps a missing or unreadable file apart from an empty one, so a comparison with
// expected contents fails visibly.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

// Drives the host as a child process and judges it by exit code, output and the files it leaves.
// The tests go through run, except runScriptWithoutDisplay, which starts the shell script. They
// share one temporary folder and one settings file in it, so a test must remove or overwrite what
// an earlier row may have left there.
class tst_Headless : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void withoutDisplay_data();
    void withoutDisplay();
    void runScriptWithoutDisplay();
    void runEndsByItself_data();
    void runEndsByItself();
    void endlessScriptIsStopped_data();
    void endlessScriptIsStopped();
    void quitCode_data();
    void quitCode();
    void fullDisk_data();
    void fullDisk();
    void specialTargetsAreRefused_data();
    void specialTargetsAreRefused();
    void fullDiskNamesTheReason_data();
    void fullDiskNamesTheReason();
    void specialSettingsFileIsLeftAlone_data();
    void specialSettingsFileIsLeftAlone();
    void storedPaneHeightOutlivesTheScreen();

private:
    // display false: no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM at all.
    Run run(const QStringList &arguments, bool display = true, qint64 fileSizeLimit = -1, int timeoutMs = 60000);
    QString writeFile(const QString &name, const QByteArray &contents);
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    // Holds the child's runtime and settings folders as well as the target files. It is deleted
    // with its contents when the test object goes.
    QTemporaryDir m_dir;
};

void tst_Headless::initTestCase()
{
    KorrinTest::isolateSettings();
    QVERIFY(m_dir.isValid());
    // Fails at the start when the host has not been built, instead of once in every test.
    QVERIFY(QFile::exists(KorrinTest::hostProgram()));
}

// Starts the host with the given arguments and waits for its end. A negative fileSizeLimit means
// no limit; otherwise it is the largest file size in bytes the child may write. A child that
// outlasts timeoutMs yields exit code -1, so the tests check for a code of 0 or above 0 and catch
// a hang with it.
Run tst_Headless::run(const QStringList &arguments, bool display, qint64 fileSizeLimit, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
    // Sends the child's settings to config/Korrin/hxhost.conf below the temporary folder, the file
    // that several tests write beforehand and read afterwards.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    if (display) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        // Removed from the copy of the environment and not just left unset, since the test itself
        // may run under a display or with the offscreen platform.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    process.setProcessEnvironment(env);
    {
        // The child inherits the limit (and the ignored SIGXFSZ) at its start.
        QScopedPointer<KorrinTest::FileSizeLimit> limit(
            fileSizeLimit >= 0 ? new KorrinTest::FileSizeLimit(fileSizeLimit) : nullptr);
        process.start(KorrinTest::hostProgram(), QStringList{QStringLiteral("--no-prompts")} + arguments);
        // Waiting inside the block keeps the limit object alive until the child has started. It is
        // destroyed at the closing brace, before the run is waited for, so the limit is not meant
        // for the files the test writes itself.
        process.waitForStarted();
    }
    return KorrinTest::finishHostRun(process, timeoutMs);
}

// Creates or overwrites a file below the temporary folder and returns its full path, or an empty
// string on failure. Missing folders are made, so "config/Korrin/hxhost.conf" works on a fresh
// folder.
QString tst_Headless::writeFile(const QString &name, const QByteArray &contents)
{
    const QString file = path(name);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    // A short write counts as a failure too. The contents reach the disk when f is destroyed on
    // return, before the caller starts a child that reads them.
    if (!f.open(QIODevice::WriteOnly) || f.write(contents) != contents.size())
        return QString();
    return file;
}

void tst_Headless::withoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // in stdout for 0, the one stderr line otherwise

    QTest::newRow("--help") << QStringList{"--help"} << 0 << "--script-time-limit";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "--save-scene";
    QTest::newRow("--info") << QStringList{"--info"} << 0 << "Plug-in: Korrin Tools";
    // No arguments means an interactive window, the one row here that cannot work without a
    // display. It expects exit code 1 and a hint.
    QTest::newRow("window wanted") << QStringList{} << 1 << "xvfb-run";
}

void tst_Headless::withoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    const Run r = run(arguments, false);
    QCOMPARE(r.exitCode, exitCode);
    if (exitCode == 0) {
        QVERIFY2(r.out.contains(expected), qPrintable(r.out + r.err));
    } else {
        const QStringList lines = r.err.trimmed().split(QLatin1Char('\n'));
        // An empty stderr also splits into one, empty, line, so this check alone would let silence
        // pass; the check of the line's beginning catches that.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(QStringLiteral("hxhost: no display")), qPrintable(r.err));
        QVERIFY(lines.first().contains(expected));
        QVERIFY(lines.first().contains(QStringLiteral("QT_QPA_PLATFORM=offscreen")));
    }
}

// The start script says what to do before it spends time on a build.
void tst_Headless::runScriptWithoutDisplay()
{
    // Does not use run, because the program started is bash with the script. Only the display
    // variables are taken out of the environment.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("bash"),
                  {QStringLiteral(KORRIN_TEST_SOURCE_DIR) + QStringLiteral("/../scripts/run.sh")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 1);
    // Nothing on stdout shows that the script stopped before any step that reports progress there.
    QVERIFY(process.readAllStandardOutput().isEmpty());
    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardError()).trimmed().split('\n');
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(QStringLiteral("no display")), qPrintable(lines.first()));
    QVERIFY(lines.first().contains(QStringLiteral("QT_QPA_PLATFORM=offscreen")));
    QVERIFY(lines.first().contains(QStringLiteral("xvfb-run")));
}

// None of these opens a window that waits for a user.
void tst_Headless::runEndsByItself_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("written");

    // The arguments carry the full path, while the second column has only the name, which the test
    // resolves through path again. An empty name means that no file is expected.
    QTest::newRow("--save-scene alone") << QStringList{"--save-scene", path("alone.hxscene")} << "alone.hxscene";
    QTest::newRow("--screenshot") << QStringList{"--screenshot", path("shot.png")} << "shot.png";
    QTest::newRow("--quit") << QStringList{"--quit"} << "";
}

void tst_Headless::runEndsByItself()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, written);
    // The options must work with the offscreen platform chosen by the caller and with no display
    // setting at all.
    for (const bool display : {true, false}) {
        // Removed before each pass, so that the file from the first pass cannot satisfy the check
        // of the second.
        if (!written.isEmpty())
            QFile::remove(path(written));
        const Run r = run(arguments, display, -1, 30000);
        QVERIFY2(r.exitCode == 0, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
        // An empty file would mean that the target was opened but not written.
        if (!written.isEmpty())
            QVERIFY(QFileInfo(path(written)).size() > 0);
    }
}

void tst_Headless::endlessScriptIsStopped_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("loop, --quit") << QByteArray("while (true) {}\n") << QStringList{"--quit"};
    QTest::newRow("loop, --save-scene") << QByteArray("for (;;) { var x = 1; }\n")
                                        << QStringList{"--save-scene", path("never.hxscene")};
    // The loop spends much of its time inside a host function, so the limit must take effect there
    // as well as in plain script code.
    QTest::newRow("loop calling the host, --screenshot")
        << QByteArray("while (true) { Host.nodeLabels(); }\n") << QStringList{"--screenshot", path("never.png")};
    // A dialog runs an event loop of its own, which nobody answers here.
    QTest::newRow("waiting in the set-save dialog, --quit")
        << QByteArray("Host.selectNode('Left Hand'); Host.processEvents();\n"
                      "Host.pane('HxKorrinPane').saveTemplateSet('S', '');\n")
        << QStringList{"--quit"};
}

void tst_Headless::endlessScriptIsStopped()
{
    QFETCH(QByteArray, script);
    QFETCH(QStringList, arguments);
    const QString file = writeFile(QStringLiteral("endless.js"), script);
    // The script may run for 1 second and the process for 30. If the limit failed, the run would
    // be cut off with exit code -1, which the check for a code above 0 turns down.
    const Run r = run(QStringList{"--script", file, "--script-time-limit", "1"} + arguments, true, -1, 30000);
    QVERIFY2(r.exitCode > 0, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
    const QStringList lines = r.err.trimmed().split(QLatin1Char('\n'));
    // The message about the script has to be the last line: nothing may follow the stop.
    QVERIFY2(lines.last().startsWith(QStringLiteral("hxhost: script ") + file), qPrintable(r.err));
    QVERIFY(lines.last().contains(QStringLiteral("time limit")));
    // A stopped script must also cancel the work that was to come after it. Rows with --quit name
    // no target, so for them both checks hold trivially.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("never.hxscene"))));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("never.png"))));
}

void tst_Headless::quitCode_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("exitCode"); // -1: refused

    QTest::newRow("0") << "0" << 0;
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("255") << "255" << 255;
    // The empty argument makes the script call Host.quit() without a value, which counts as 0.
    QTest::newRow("none") << "" << 0;
    // A process reports only the low 8 bits of its exit code, so 256 would arrive as 0 and look
    // like success, and the -1 of the next row as 255.
    QTest::newRow("256") << "256" << -1;
    QTest::newRow("-1") << "-1" << -1;
    // Cut to 32 bits this number would be 3, a valid code, so the check has to come before any
    // such conversion.
    QTest::newRow("2^32 + 3") << "4294967299" << -1;
    // Truncation would turn this into 2; the call has to refuse it and not round.
    QTest::newRow("fraction") << "2.5" << -1;
    QTest::newRow("NaN") << "NaN" << -1;
}

void tst_Headless::quitCode()
{
    QFETCH(QString, argument);
    QFETCH(int, exitCode);
    // The argument is pasted into the script as source text, so "NaN" becomes the number value NaN
    // and not a string.
    const QString file = writeFile(QStringLiteral("quit.js"), QStringLiteral("Host.quit(%1);\n").arg(argument).toUtf8());
    const Run r = run({QStringLiteral("--script"), file});
    if (exitCode >= 0) {
        QVERIFY2(r.exitCode == exitCode, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
        return;
    }
    // A refused code is a script error: the run ends with 1 and names the RangeError. A code that
    // was quietly converted would end with another status or without that line.
    QCOMPARE(r.exitCode, 1);
    const QStringList lines = r.err.trimmed().split(QLatin1Char('\n'));
    QVERIFY2(lines.last().startsWith(QStringLiteral("hxhost: script ")), qPrintable(r.err));
    QVERIFY(lines.last().contains(QStringLiteral("RangeError: Host.quit")));
}

// The program runs with too little room for its files: the scene or picture
// it was asked for is not written, the old one stays, and it says so.
void tst_Headless::fullDisk_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("oldFile");

    QTest::newRow("--save-scene json") << "--save-scene" << "full.hxscene" << true;
    QTest::newRow("--save-scene binary") << "--save-scene" << "full.hxsbin" << true;
    QTest::newRow("--save-scene, new file") << "--save-scene" << "new.hxscene" << false;
    QTest::newRow("--screenshot") << "--screenshot" << "full.png" << true;
    QTest::newRow("--screenshot, new file") << "--screenshot" << "new.png" << false;
}

void tst_Headless::fullDisk()
{
    QFETCH(QString, option);
    QFETCH(QString, name);
    QFETCH(bool, oldFile);
    // Clears what an earlier run of the row may have left; in the rows without an old file the
    // target must not exist at the start.
    QFile::remove(path(name));
    const QString target = oldFile ? writeFile(name, "the old file") : path(name);
    // Settings the run would change at its end (the pane's, never stored
    // yet) beside a key that must not be lost with them.
    const QByteArray settings = "[Korrin]\nDataFileKey=" + QByteArray(64, 'a') + "\n";
    const QString settingsFile = writeFile(QStringLiteral("config/Korrin/hxhost.conf"), settings);
    // The limit applies to each file the child writes, so the scene or picture and the settings
    // both run into it.
    const Run r = run({option, target}, true, 100);
    QVERIFY2(r.exitCode > 0, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
    const QStringList lines = r.err.trimmed().split(QLatin1Char('\n'));
    const QString line = QStringLiteral("hxhost: ") + (option == QLatin1String("--save-scene")
                                                          ? QStringLiteral("cannot save scene ")
                                                          : QStringLiteral("cannot write screenshot"));
    // Searched for among all lines because the settings message follows it; that one is checked as
    // the last line, since settings are saved at the end of the run.
    QVERIFY2(std::any_of(lines.cbegin(), lines.cend(),
                         [&](const QString &l) { return l.startsWith(line) && l.contains(target); }),
             qPrintable(r.err));
    QVERIFY2(lines.last().startsWith(QStringLiteral("hxhost: settings not saved: cannot write ") + settingsFile),
             qPrintable(r.err));
    // Compared byte for byte: a failed save must leave the old settings whole, neither emptied nor
    // cut at the limit.
    QCOMPARE(readFile(settingsFile), settings);
    // The pattern also finds temporary files named after the target, such as "full.png" with a
    // further suffix, and hidden ones are listed too. Only the old file may be left, or nothing
    // when there was none.
    const QStringList left = QDir(m_dir.path()).entryList({name + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    if (oldFile) {
        QCOMPARE(readFile(target), QByteArray("the old file"));
        QCOMPARE(left, QStringList{name});
    } else {
        QCOMPARE(left, QStringList());
    }
}

void tst_Headless::specialTargetsAreRefused_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("kind");

    QTest::newRow("scene onto a FIFO") << "--save-scene" << "fifo";
    QTest::newRow("scene onto a device") << "--save-scene" << "device";
    QTest::newRow("scene onto a folder") << "--save-scene" << "folder";
    QTest::newRow("screenshot onto a FIFO") << "--screenshot" << "fifo";
    QTest::newRow("screenshot onto a device") << "--screenshot" << "device";
}

void tst_Headless::specialTargetsAreRefused()
{
    QFETCH(QString, option);
    QFETCH(QString, kind);
    // The names end in .hxscene for the screenshot rows as well; what matters is the kind of the
    // target.
    QString target;
    if (kind == QLatin1String("fifo"))
        target = KorrinTest::makeSpecialFile(m_dir.path(), QStringLiteral("pipe.hxscene"), kind);
    else if (kind == QLatin1String("device"))
        target = KorrinTest::makeDeviceNode(m_dir.path(), QStringLiteral("device.hxscene"));
    else
        target = KorrinTest::makeSpecialFile(m_dir.path(), QStringLiteral("folder.hxscene"), kind);
    // Making a device node needs privileges that a normal user lacks, so only this kind may be
    // missing without a failure. For the others an empty path is an error, checked next.
    if (target.isEmpty() && kind == QLatin1String("device"))
        QSKIP("no device node can be made here (not root)");
    QVERIFY(!target.isEmpty());
    // Opening a FIFO for writing blocks until someone reads from it. A host that tried would hang,
    // and the 30 seconds would end the run with -1.
    const Run r = run({option, target}, true, -1, 30000);
    QVERIFY2(r.exitCode > 0, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
    const QStringList lines = r.err.trimmed().split(QLatin1Char('\n'));
    QVERIFY2(lines.last().contains(target + QStringLiteral(": it is not a regular file")), qPrintable(r.err));
    const QFileInfo after(target);
    // The target must still be what it was: neither removed nor replaced by a regular file, as
    // saving by renaming a temporary file over it would do.
    QVERIFY(after.exists() && !after.isFile());
}

// The demo scene is some 64 KB and its picture larger than 20 KiB: with
// 20 KiB of room part of it is written before the disk refuses the rest,
// and the line says why rather than "Unknown error".
void tst_Headless::fullDiskNamesTheReason_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line"); // %1 the target

    QTest::newRow("--save-scene") << "--save-scene" << "room.hxscene"
                                  << "hxhost: cannot save scene %1: cannot write %1: %2";
    QTest::newRow("--screenshot") << "--screenshot" << "room.png" << "hxhost: cannot write screenshot: cannot write %1: %2";
}

void tst_Headless::fullDiskNamesTheReason()
{
    QFETCH(QString, option);
    QFETCH(QString, name);
    QFETCH(QString, line);
    const QString target = path(name);
    QFile::remove(target);
    // Here the limit is 20480 bytes, so the write fails partway and not at the first bytes.
    const Run r = run({option, target}, true, 20 * 1024);
    QVERIFY2(r.exitCode > 0, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
    const QStringList lines = r.err.trimmed().split(QLatin1Char('\n'));
    // A write beyond the file size limit fails with EFBIG, so that error's text is expected. The
    // two-argument form of arg fills both places in one pass: %1 may occur twice, and a percent
    // sign in the path is not taken for a placeholder.
    const QString expected = line.arg(target, QString::fromLocal8Bit(std::strerror(EFBIG)));
    QVERIFY2(lines.contains(expected), qPrintable(r.err));
    QVERIFY2(!r.err.contains(QStringLiteral("Unknown error")), qPrintable(r.err));
    // The part that was written must not be left behind under the target's name.
    QVERIFY(!QFileInfo::exists(target));
}

// A settings file that is not a regular file does not hold up the start: the
// run says so in one line, goes on with empty settings and leaves the file
// as it is, also at its end when the pane's settings would be saved.
void tst_Headless::specialSettingsFileIsLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    QTest::newRow("FIFO") << "fifo" << "is not a regular file";
    QTest::newRow("link to a FIFO") << "link to a fifo" << "is not a regular file";
    QTest::newRow("folder") << "folder" << "is a folder";
}

void tst_Headless::specialSettingsFileIsLeftAlone()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString folder = path(QStringLiteral("config/Korrin"));
    QVERIFY(QDir().mkpath(folder));
    const QString settingsFile = KorrinTest::makeSpecialFile(folder, QStringLiteral("hxhost.conf"), kind);
    QVERIFY(!settingsFile.isEmpty());
    // QDir::System is needed for the listing to include FIFOs, which Qt does not count as files.
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    const Run r = run({QStringLiteral("--quit")}, true, -1, 30000);
    const QFileInfo after(settingsFile);
    // isFile and exists follow a link to its target, so isSymLink is compared separately: a link
    // must still be a link, and the other kinds must not have become one.
    const bool unchanged = after.exists() && !after.isFile() && after.isSymLink() == kind.startsWith(QLatin1String("link"));
    const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Cleaning up comes before the checks, because a failed check leaves the function at once and
    // the next row needs the name free. The link test keeps removeRecursively to a real folder.
    if (after.isDir() && !after.isSymLink())
        QDir(settingsFile).removeRecursively();
    else
        QFile::remove(settingsFile);
    // Takes away the FIFO that the link pointed to. In the other rows there is no such file and
    // the call merely returns false.
    QFile::remove(settingsFile + QStringLiteral(".fifo"));

    QCOMPARE(r.exitCode, 0);
    const QStringList lines = r.err.trimmed().split(QLatin1Char('\n'));
    // Collects the lines that name the file or speak of settings. Comparing the whole list demands
    // exactly one message, so a second complaint at the end of the run would fail the test.
    QStringList mentions;
    for (const QString &l : lines) {
        if (l.contains(settingsFile) || l.contains(QStringLiteral("settings")))
            mentions.append(l);
    }
    QCOMPARE(mentions, QStringList{QStringLiteral("hxhost: cannot read settings file %1: %2; it is left as it is and "
                                                  "not used in this run")
                                       .arg(settingsFile, reason)});
    QVERIFY(unchanged);
    // Equal listings show that no temporary or lock file stayed beside the settings file.
    QCOMPARE(left, before);
}

// The offscreen screen is 800 x 600: a taller info area the user chose on
// another screen is still there for the next run.
void tst_Headless::storedPaneHeightOutlivesTheScreen()
{
    // In an INI file QSettings writes the slash inside a key as a backslash, so this entry is the
    // key Panes/HxKorrinPane/InfoTabHeight read back below.
    const QString settingsFile = writeFile(QStringLiteral("config/Korrin/hxhost.conf"),
                                           "[Panes]\nHxKorrinPane\\InfoTabHeight=800\n");
    QVERIFY(!settingsFile.isEmpty());
    // A screenshot needs the window to be laid out, which is where the height of 800 meets a
    // screen only 600 high.
    const Run r = run({QStringLiteral("--screenshot"), path(QStringLiteral("shot.png"))});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Opened after the child has ended, so it reads what the host saved. A lost key would give 0,
    // and a height fitted to the screen would be below 800.
    const QSettings after(settingsFile, QSettings::IniFormat);
    QCOMPARE(after.value(QStringLiteral("Panes/HxKorrinPane/InfoTabHeight")).toInt(), 800);
}

// The test needs no GUI application of its own, since only the child processes deal with windows;
// it can therefore run without a display itself.
QTEST_GUILESS_MAIN(tst_Headless)
#include "tst_headless.moc"
