// The host program end to end, as a user or a script starts it.
#include "hostfilenamecodec.h"
#include "hostoptions.h"
#include "specialfiles.h"
#include "testsupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The entries of a folder as the system names them, bytes unchanged.
QList<QByteArray> rawEntries(const QByteArray &folder)
{
    // A folder that cannot be opened gives an empty list, just as an empty folder does, so a
    // caller that expects a file fails in both cases.
    QList<QByteArray> names;
    if (DIR *dir = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            // The name is copied at once, since the next readdir() may reuse the memory behind the
            // entry.
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        ::closedir(dir);
    }
    // readdir() promises no order; sorting lets the result be compared with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

bool writeRaw(const QByteArray &path, const QByteArray &contents)
{
    // O_EXCL makes the call fail when the name is taken, so a true result means that this call
    // created the file.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, contents.constData(), size_t(contents.size())) == contents.size();
    // close() stands first in the condition so that the descriptor is released after a failed or
    // short write too.
    return ::close(fd) == 0 && written;
}

// Gives -1 for a missing path and for whatever is not a regular file. Because lstat() does not
// follow links, a symbolic link gives -1 as well, even when it leads to a regular file.
qint64 rawRegularFileSize(const QByteArray &path)
{
    struct stat status;
    return ::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) ? qint64(status.st_size) : -1;
}

// The host program with a file name of raw bytes as its last argument. The
// shell makes the name from octal escapes: this process's own Qt would turn
// the bytes into other ones on their way to the program.
KorrinTest::HostRun runWithRawName(const QStringList &arguments, const QByteArray &rawName,
                                   const QString &runtimeDir)
{
    QString escaped;
    // Every byte is escaped, plain letters too. The byte 0xff becomes \0377 and '(' (0x28) becomes
    // \0050. The cast to uchar keeps a high byte from turning negative, and the fixed three digits
    // keep a following byte from being read as part of the escape.
    for (const char c : rawName)
        escaped += QStringLiteral("\\0%1").arg(uint(uchar(c)), 3, 8, QLatin1Char('0'));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the host open its window on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    process.setProcessEnvironment(env);
    // In the shell, "sh" is $0 and the escaped name is $1. After the shift, "$@" holds the host
    // program, --no-prompts and the arguments, and the decoded name goes after them. exec puts the
    // host in the shell's place, so the exit code is the host's own. Command substitution drops
    // newlines at the end, so a name must not end with one.
    process.start(QStringLiteral("/bin/sh"),
                  QStringList{QStringLiteral("-c"),
                              QStringLiteral("name=$(printf '%b' \"$1\"); shift; exec \"$@\" \"$name\""),
                              QStringLiteral("sh"), escaped, KorrinTest::hostProgram(), QStringLiteral("--no-prompts")}
                      + arguments);
    return KorrinTest::finishHostRun(process);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot whose name ends in
// _data supplies the rows for the slot named before it. Most tests start the host as a separate
// process and judge it by exit code, output and files; the codec and argument tests call the
// host's classes in this process instead.
class tst_Host : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void info();
    void badInput_data();
    void badInput();
    void scriptSeesTheScene();
    void scriptExitCode();
    void screenshot();
    void demoPoseTakesEveryValue();
    void scriptDrivesThePosePane_data();
    void scriptDrivesThePosePane();
    void namesThatAreNoUtf8_data();
    void namesThatAreNoUtf8();
    void argumentsThatNameNoFileAreRefused();
    void fileNameCodecKeepsEveryByte_data();
    void fileNameCodecKeepsEveryByte();
    void fileNameCodecEncodesOnlyItsEscapes_data();
    void fileNameCodecEncodesOnlyItsEscapes();

private:
    using Result = KorrinTest::HostRun;
    Result run(const QStringList &arguments) { return KorrinTest::runHost(arguments, m_dir.path()); }
    QString writeFile(const QString &name, const QByteArray &contents);

    // One folder serves the whole run, so files of earlier tests and rows are still there for
    // later ones. A test that needs a folder to itself makes a subfolder.
    QTemporaryDir m_dir;
};

// Runs before the other slots; when a check fails here, Qt Test does not go on to the tests.
void tst_Host::initTestCase()
{
    KorrinTest::isolateSettings();
    QVERIFY(m_dir.isValid());
    QVERIFY(QFile::exists(KorrinTest::hostProgram()));
}

// Writes a file below the shared folder and returns its full path, or an empty string when it
// cannot be opened. An existing file of that name is replaced.
QString tst_Host::writeFile(const QString &name, const QByteArray &contents)
{
    const QString path = QDir(m_dir.path()).filePath(name);
    // Lets a name carry a folder of its own, such as "fake/libfake.so". A failure here shows up as
    // a failed open below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(contents);
    // The file object closes as the function returns, which flushes the contents before a host is
    // started on the path.
    return path;
}

void tst_Host::info()
{
    const Result r = run({QStringLiteral("--info")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(QStringLiteral("Plug-in: Korrin Tools\n")), qPrintable(r.out));
    // The newline belongs to the expected text: without it a longer version that merely begins
    // with these digits would pass.
    QVERIFY(r.out.contains(QStringLiteral("Version: 2.15.0.15\n")));
    QVERIFY(r.out.contains(QStringLiteral("SDK version: 4.22.0.7\n")));
    QVERIFY(r.out.contains(QStringLiteral("Description: This plug-in provides a pane")));
}

void tst_Host::badInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("cause");

    const QString fixtures = KorrinTest::fixturesDir();
    // The false library gets its own subfolder because --plugins takes a folder, not a file, and
    // the next row but one must find it there.
    const QString notALibrary = writeFile(QStringLiteral("fake/libfake.so"), "not a shared object");
    const QString badFigure = writeFile(QStringLiteral("bad.hxfig"), "{ \"bones\": [ ");
    // The error is thrown on the second line so that the expected cause, "throw.js:2:", also
    // checks the reported line number.
    const QString throwing = writeFile(QStringLiteral("throw.js"), "var a = 1;\nthrow new Error('boom');\n");

    QTest::newRow("missing folder") << QStringList{"--plugins", m_dir.path() + "/nowhere"} << "does not exist";
    // The folder is not really empty: it holds the files written above and the subfolder "fake".
    // The row relies on no test putting a library directly into it.
    QTest::newRow("empty folder") << QStringList{"--plugins", m_dir.path()} << "no plug-in library";
    QTest::newRow("not a library") << QStringList{"--plugins", QFileInfo(notALibrary).absolutePath()}
                                   << "cannot load plug-in";
    QTest::newRow("no exports") << QStringList{"--plugins", fixtures + "/noexports"}
                                << "does not export getSDKVersion";
    QTest::newRow("other sdk") << QStringList{"--plugins", fixtures + "/oldsdk"} << "is built for SDK 4.21.0.3";
    QTest::newRow("no definition") << QStringList{"--plugins", fixtures + "/nodefinition"}
                                   << "does not export getPluginDefinition";
    // With --quit, a host that accepted the bad input would end with code 0 and fail the row,
    // rather than stay open.
    QTest::newRow("missing figure") << QStringList{"--figure", m_dir.path() + "/none.hxfig", "--quit"}
                                    << "cannot load figure";
    QTest::newRow("malformed figure") << QStringList{"--figure", badFigure, "--quit"} << "cannot load figure";
    QTest::newRow("missing script") << QStringList{"--script", m_dir.path() + "/none.js", "--quit"}
                                    << "cannot read script";
    QTest::newRow("throwing script") << QStringList{"--script", throwing, "--quit"} << "throw.js:2: Error: boom";
    // Special files would block the host or never end.
    const QString pipe = KorrinTest::makeSpecialFile(m_dir.path(), QStringLiteral("pipe"), QStringLiteral("fifo"));
    const QString zero = KorrinTest::makeSpecialFile(m_dir.path(), QStringLiteral("zero"),
                                                     QStringLiteral("link to an endless device"));
    QTest::newRow("fifo figure") << QStringList{"--figure", pipe, "--quit"} << "is not a regular file";
    QTest::newRow("endless figure") << QStringList{"--figure", zero, "--quit"} << "is not a regular file";
    QTest::newRow("fifo script") << QStringList{"--script", pipe, "--quit"} << "is not a regular file";
    QTest::newRow("endless script") << QStringList{"--script", zero, "--quit"} << "is not a regular file";
    QTest::newRow("fifo scene") << QStringList{"--scene", pipe, "--quit"} << "is not a regular file";
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << "frobnicate";
}

void tst_Host::badInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, cause);
    const Result r = run(arguments);
    // The test asks for more than zero, not just for a code other than zero, so a negative result
    // fails too.
    QVERIFY2(r.exitCode > 0, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
    // Just the last line has to be the host's own message, so other output may come before it.
    // Without trimmed(), the newline at the end would make the last element an empty string.
    const QStringList lines = r.err.trimmed().split(QLatin1Char('\n'));
    QVERIFY2(lines.last().startsWith(QStringLiteral("hxhost: ")), qPrintable(r.err));
    QVERIFY2(lines.last().contains(cause), qPrintable(r.err));
}

void tst_Host::scriptSeesTheScene()
{
    // Each failed check in the script throws, and a throwing script makes the host exit with an
    // error, as badInput() tests. Exit code 0 therefore means that the checks inside the script
    // held.
    const QString script = writeFile(QStringLiteral("scene.js"), R"(
        if (typeof Host === 'undefined') throw new Error('no Host object');
        var labels = Host.nodeLabels();
        if (labels.length < 60) throw new Error('too few nodes: ' + labels.length);
        if (!Host.selectNode(labels[3])) throw new Error('cannot select');
        if (Host.primarySelection() !== labels[3]) throw new Error('wrong primary');
        Host.print('ok ' + labels.length);
    )");
    const Result r = run({QStringLiteral("--script"), script, QStringLiteral("--quit")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The number after "ok" is left open; the script itself has already insisted on at least 60
    // nodes.
    QVERIFY(r.out.startsWith(QStringLiteral("ok ")));
}

void tst_Host::scriptExitCode()
{
    const QString script = writeFile(QStringLiteral("quit.js"), "Host.quit(3);\n");
    // There is no --quit here: the script's own call has to end the host, and its 3 has to come
    // through as the exit code.
    QCOMPARE(run({QStringLiteral("--script"), script}).exitCode, 3);
}

void tst_Host::screenshot()
{
    const QString png = QDir(m_dir.path()).filePath(QStringLiteral("shot.png"));
    const Result r = run({QStringLiteral("--screenshot"), png});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // A missing or unreadable file gives a null image, so the next check covers both.
    const QImage image(png);
    QVERIFY(!image.isNull());
    // A lower bound rather than an exact size, so that a change of window layout does not break
    // the test.
    QVERIFY(image.width() >= 640 && image.height() >= 480);
}

// The demo pose script is the first thing a new user runs: every value it
// sets must be one its bone takes, not one a rotation limit throws away.
void tst_Host::demoPoseTakesEveryValue()
{
    QFile demo(QStringLiteral(KORRIN_TEST_SOURCE_DIR "/../data/scripts/demo-pose.js"));
    QVERIFY2(demo.open(QIODevice::ReadOnly), qPrintable(demo.fileName()));
    // The check is joined to the demo's own text, so it runs in the same script and can read the
    // demo's pose array, whose entries are node, property and value. The raw string begins with a
    // newline, which keeps it apart from a last demo line that has none. The tolerance of 0.001
    // allows for rounding but not for a value cut off at a limit.
    const QString script = writeFile(QStringLiteral("demo-check.js"), demo.readAll() + R"(
        for (var i = 0; i < pose.length; ++i) {
            var got = Host.value(pose[i][0], pose[i][1]);
            if (Math.abs(got - pose[i][2]) > 1e-3)
                throw new Error(pose[i][0] + ' ' + pose[i][1] + ' is ' + got + ', not ' + pose[i][2]);
        }
        Host.print('pose ok');
    )");
    const Result r = run({QStringLiteral("--script"), script, QStringLiteral("--quit")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The printed text shows that the loop ran to its end; exit code 0 alone would not.
    QVERIFY2(r.out.contains(QStringLiteral("pose ok")), qPrintable(r.out));
}

void tst_Host::scriptDrivesThePosePane_data()
{
    QTest::addColumn<QByteArray>("reach"); // script that ends with the left hand selected

    // processEvents() gives the pane the chance to follow the new selection before the script asks
    // it anything. Both rows end with the same node selected, so they share one expected result.
    QTest::newRow("figure selected at start") << QByteArray("Host.selectNode('Left Hand'); Host.processEvents();");
    // The pane shows its guide page meanwhile: the posing page, shown again,
    // asks for its own refresh, which one processEvents() delivers too.
    QTest::newRow("after nothing was selected")
        << QByteArray("Host.clearSelection(); Host.processEvents(); Host.selectNode('Left Hand'); Host.processEvents();");
}

// A script from the command line meets the pose pane as a user would: it
// follows the selection, so the figure's own templates are there to choose.
void tst_Host::scriptDrivesThePosePane()
{
    QFETCH(QByteArray, reach);
    // The four answers are printed as one line with '|' between them, and the list of labels is
    // joined by commas, so a single comparison covers them.
    const QString script = writeFile(QStringLiteral("hands.js"), reach + R"(
        var pane = Host.pane('HxKorrinPane');
        pane.selectTemplate('Hands');
        Host.print([pane.getSelectedGeometryName(), pane.getSelectedTemplateSetName(),
                    pane.getSelectedTemplateLabel(), pane.getSelectedTemplateSetLabels().join(',')].join('|'));
    )");
    const QString png = QDir(m_dir.path()).filePath(QStringLiteral("hands.png"));
    // Both rows write to this name. Without the removal, the picture from the first row could pass
    // for that of the second.
    QFile::remove(png);
    const Result r = run({QStringLiteral("--script"), script, QStringLiteral("--screenshot"), png});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.out.trimmed(), QStringLiteral("Mannequin|Mannequin|Hands|Body,Hands,Face"));

    // The hands' picture is mostly one skin colour, which no other demo
    // picture and nothing else in the window has.
    const QImage picture(QStringLiteral(KORRIN_TEST_SOURCE_DIR
                                        "/../data/content/Figures/Mannequin/Tools/Korrin/Mannequin/Hands.png"));
    QVERIFY(!picture.isNull());
    // Counts how many pixels each colour has; a colour seen for the first time starts at zero.
    QHash<QRgb, int> share;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ++share[picture.pixel(x, y)];
    }
    // Colour 0 is just a starting point: if the picture lacks it, share.value(0) is 0 and the
    // first colour visited takes its place. After that a colour wins only with a strictly larger
    // count, so 500 pixels replace 200 but not another 500.
    QRgb skin = 0;
    for (auto it = share.cbegin(); it != share.cend(); ++it) {
        if (it.value() > share.value(skin))
            skin = it.key();
    }
    // In this format pixel() reports full opacity, so an opaque colour from the picture can be
    // compared as a whole number. Converting a null image gives a null image, so the check below
    // still notices a missing screenshot.
    const QImage shot = QImage(png).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!shot.isNull());
    int shown = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            shown += shot.pixel(x, y) == skin;
    }
    // The threshold rules out a few stray pixels of the same colour, yet a patch of 32 by 32,
    // which is 1024 pixels, is enough.
    QVERIFY2(shown >= 1000, qPrintable(QStringLiteral("%1 pixels of the hands' skin colour").arg(shown)));
}

void tst_Host::namesThatAreNoUtf8_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("exists"); // read from the name, else written to it

    QTest::newRow("--figure") << "--figure" << true;
    QTest::newRow("--scene") << "--scene" << true;
    QTest::newRow("--script") << "--script" << true;
    QTest::newRow("--save-scene") << "--save-scene" << false;
    QTest::newRow("--screenshot") << "--screenshot" << false;
}

// A file whose name holds bytes that are no UTF-8 is the file the command
// line names: it is found when it exists, and written under exactly that
// name, not one with U+FFFD in it.
void tst_Host::namesThatAreNoUtf8()
{
    QFETCH(QString, option);
    QFETCH(bool, exists);
    // Each option has its own folder, "raw--figure" for example, so the listing at the end holds
    // nothing from other rows.
    const QString folder = QDir(m_dir.path()).filePath(QStringLiteral("raw") + option);
    QVERIFY(QDir().mkpath(folder));
    // The last case serves both --scene and --save-scene.
    const QByteArray ext = option == QLatin1String("--figure")       ? ".hxfig"
                           : option == QLatin1String("--script")     ? ".js"
                           : option == QLatin1String("--screenshot") ? ".png"
                                                                     : ".hxscene";
    // None of these high bytes is valid here: 0xff and 0xfe do not occur in UTF-8, 0xe9 needs two
    // continuation bytes but is followed by 0xc3, and 0xc3 needs one but is followed by '('.
    const QByteArray base = QByteArray("n\xff\xfe-\xe9\xc3(") + ext;
    // The path is put together as bytes, since a QString might not carry the base name unchanged.
    const QByteArray raw = QFile::encodeName(folder) + '/' + base;
    // Qt in this process cannot name the file to remove it with its folder.
    const auto unlinkRaw = qScopeGuard([&raw] { ::unlink(raw.constData()); });
    const QString labels = writeFile(QStringLiteral("labels.js"), "Host.print(Host.nodeLabels().join('|'));\n");

    // The labels script prints what the host has loaded. The option under test is added later, at
    // the end, so that the raw name follows it directly.
    QStringList arguments{QStringLiteral("--quit"), QStringLiteral("--script"), labels};
    if (exists) {
        // A figure of its own label, so that the run shows which one it read.
        QFile demo(KorrinTest::dataDir() + QStringLiteral("/content/Figures/Mannequin/mannequin.hxfig"));
        QVERIFY(demo.open(QIODevice::ReadOnly));
        QByteArray figure = demo.readAll();
        const int at = figure.indexOf("\"label\": \"Mannequin\"");
        // A missing label gives -1. Position 0 is no valid match either, because the label stands
        // inside an object.
        QVERIFY(at > 0);
        figure.replace(at, int(qstrlen("\"label\": \"Mannequin\"")), "\"label\": \"Odd Name\"");
        QByteArray contents = figure;
        // A scene file has to come from the host itself: one run loads the relabelled figure and
        // saves it under an ordinary name, and those bytes are then stored under the raw name.
        if (option == QLatin1String("--scene")) {
            const QString figureFile = writeFile(QStringLiteral("odd.hxfig"), figure);
            const QString scene = QDir(m_dir.path()).filePath(QStringLiteral("odd.hxscene"));
            const Result saved = run({QStringLiteral("--figure"), figureFile, QStringLiteral("--save-scene"), scene});
            QVERIFY2(saved.exitCode == 0, qPrintable(saved.err));
            QFile sceneFile(scene);
            QVERIFY(sceneFile.open(QIODevice::ReadOnly));
            contents = sceneFile.readAll();
        } else if (option == QLatin1String("--script")) {
            // A script proves that it was read by its exit code. The other arguments are dropped
            // so that it is the only script of the run and --quit cannot end the host in its
            // place.
            contents = "Host.quit(7);\n";
            arguments.clear();
        }
        QVERIFY(writeRaw(raw, contents));
    }

    const Result r = runWithRawName(arguments + QStringList{option}, raw, m_dir.path());
    if (option == QLatin1String("--script")) {
        QVERIFY2(r.exitCode == 7, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
    } else {
        QVERIFY2(r.exitCode == 0, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
        // An input file must bring in the changed label. For an option that writes, no figure was
        // given, so the host's usual Mannequin is expected.
        QVERIFY2(r.out.contains(exists ? QStringLiteral("Odd Name") : QStringLiteral("Mannequin")), qPrintable(r.out));
    }
    // Comparing the whole listing also catches a second file written under a converted name beside
    // the right one.
    QCOMPARE(rawEntries(QFile::encodeName(folder)), QList<QByteArray>{base});
    QVERIFY(rawRegularFileSize(raw) > 0);
}

// Where the locale's encoding cannot hold a name's bytes (the test's own
// process decodes as plain Qt does), the command line is refused rather than
// read or write a file of another name.
void tst_Host::argumentsThatNameNoFileAreRefused()
{
    const QByteArray odd("scene\xff.hxscene");
    // The test needs a locale in which the byte 0xff is lost on the way to a QString and back;
    // elsewhere there is nothing to refuse.
    if (QFile::encodeName(QFile::decodeName(odd)) == odd)
        QSKIP("the locale's encoding keeps every byte");
    // Laid out like argv, with the program name first and the count passed separately.
    const char *const refused[] = {"hxhost", "--save-scene", odd.constData()};
    QStringList arguments;
    QString error;
    QVERIFY(!HostOptions::decodeArguments(3, refused, &arguments, &error));
    // Arguments are counted with the program as 0, so --save-scene is 1 and the odd name is 2.
    QVERIFY2(error.startsWith(QStringLiteral("argument 2 (")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("is not valid in the system's file-name encoding")), qPrintable(error));
    QVERIFY(!error.contains(QLatin1Char('\n')));

    const QByteArray accented("sc\xc3\xa8ne.hxscene");
    const char *const taken[] = {"hxhost", "--save-scene", accented.constData()};
    // Clears the message of the refused call, so that a failure below prints only its own.
    error.clear();
    QVERIFY2(HostOptions::decodeArguments(3, taken, &arguments, &error), qPrintable(error));
    // The list still comes from the refused call; comparing it in full shows that nothing is left
    // over from there.
    QCOMPARE(arguments, (QStringList{QStringLiteral("hxhost"), QStringLiteral("--save-scene"),
                                     QString::fromUtf8(accented)}));
}

void tst_Host::fileNameCodecKeepsEveryByte_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("text"); // as the name reads; empty: not checked

    // Characters of two, three and four bytes, with the text they must read as.
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80")
                           << QStringLiteral("caf\u00e9 \u20ac \U0001F600");
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xe9") << QString();
    QTest::newRow("lone continuation bytes") << QByteArray("\x80\xbf") << QString();
    // A careless decoder would turn 0xc0 0xaf into '/', and so into a folder separator. The
    // literal is split because 'b' is a hex digit and would otherwise belong to the escape before
    // it.
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf" "b") << QString();
    QTest::newRow("three-byte overlong slash") << QByteArray("a\xe0\x80\xaf" "b") << QString();
    // These bytes would give U+D800, half of a surrogate pair, which UTF-8 does not allow.
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << QString();
    // The bits add up to 0x110000, one past the last code point.
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QString();
    QTest::newRow("cut off at the end") << QByteArray("euro\xe2\x82") << QString();
    // The 'x' must survive as itself and not be swallowed by the unfinished sequence before it.
    QTest::newRow("cut off before ASCII") << QByteArray("\xe2\x82x") << QString();
    // The mark is part of the name here, so decoding must not drop it.
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbfname") << QStringLiteral("\ufeffname");
    // The function is called on the spot and gives the 128 bytes from 0x80 to 0xff. The counter is
    // an int because a char could not pass 0xff to end the loop.
    QTest::newRow("every high byte") << [] {
        QByteArray all;
        for (int b = 0x80; b <= 0xff; ++b)
            all.append(char(b));
        return all;
    }() << QString();
}

// The host program's locale codec: every name comes back as its bytes, and
// UTF-8 reads as UTF-8.
void tst_Host::fileNameCodecKeepsEveryByte()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, text);
    // 106 is the registered number of UTF-8.
    if (QTextCodec::codecForLocale()->mibEnum() != 106)
        QSKIP("the locale does not use UTF-8");
    // This changes the codec for the whole process, so the results are gathered first and compared
    // after it has been reset.
    HostFileNameCodec::installForLocale();
    const QString decoded = QFile::decodeName(name);
    const QByteArray encoded = QFile::encodeName(decoded);
    // Decoding in pieces, as a stream does, gives the same text (the last
    // byte ends what a piece left open).
    QTextDecoder decoder(QTextCodec::codecForLocale());
    QString pieces;
    // With "euro\xe2\x82" the decoder has to hold back the last two bytes until the '.' shows that
    // the sequence is not going to be completed.
    for (const char c : name + '.')
        pieces += decoder.toUnicode(&c, 1);
    const QString whole = QFile::decodeName(name + '.');
    // Looking up UTF-8 by its number must still find the ordinary codec while the host's one is
    // installed.
    const bool xmlStaysUtf8 = QTextCodec::codecForMib(106)->name() == "UTF-8";
    // Qt's own choice is restored before the comparisons, because a failing one returns at once
    // and would leave the codec in place for later tests.
    QTextCodec::setCodecForLocale(nullptr);
    QCOMPARE(encoded.toHex(), name.toHex());
    QCOMPARE(pieces, whole);
    // The added '.' may only add itself, even where the name ends in the middle of a sequence.
    QCOMPARE(whole, decoded + QLatin1Char('.'));
    if (!text.isEmpty())
        QCOMPARE(decoded, text);
    QVERIFY(xmlStaysUtf8);
}

void tst_Host::fileNameCodecEncodesOnlyItsEscapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("name");

    // Between 'a' and 'b'.
    const auto text = [](std::initializer_list<ushort> units) {
        QString out(QLatin1Char('a'));
        for (const ushort unit : units)
            out += QChar(unit);
        return out + QLatin1Char('b');
    };
    // An undecodable byte is kept as 0xdc00 plus its value, so 0xdcff stands for 0xff. By the same
    // sum 0xdc41 would be 0x41, but ASCII bytes are not escaped, so the next row expects '?'.
    QTest::newRow("escaped byte") << text({0xdcff}) << QByteArray("a\xff" "b");
    // Decoding never gives these; they are no byte of a name.
    QTest::newRow("lone escape below the bytes") << text({0xdc41}) << QByteArray("a?b");
    QTest::newRow("lone high surrogate") << text({0xd83d}) << QByteArray("a?b");
    // 0xde00 lies in the same range as the escapes, but after 0xd83d it completes a pair: 0x10000
    // + 0x3d * 0x400 + 0x200 is U+1F600.
    QTest::newRow("outside the BMP") << text({0xd83d, 0xde00}) << QByteArray("a\xf0\x9f\x98\x80" "b");
}

// Text that decoding did not give encodes as Qt's UTF-8 would, whether it
// comes whole or one character at a time (a pair split between two calls).
void tst_Host::fileNameCodecEncodesOnlyItsEscapes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, name);
    if (QTextCodec::codecForLocale()->mibEnum() != 106)
        QSKIP("the locale does not use UTF-8");
    HostFileNameCodec::installForLocale();
    const QByteArray whole = QFile::encodeName(text);
    QTextEncoder encoder(QTextCodec::codecForLocale());
    QByteArray pieces;
    // The encoder gets one UTF-16 unit per call, so it has to remember a high surrogate until the
    // next unit tells whether a pair follows.
    for (const QChar c : text)
        pieces += encoder.fromUnicode(&c, 1);
    // Reset before comparing, so that a failed row does not leave the codec installed.
    QTextCodec::setCodecForLocale(nullptr);
    QCOMPARE(whole.toHex(), name.toHex());
    QCOMPARE(pieces.toHex(), name.toHex());
}

// The test itself needs no GUI application: the host's window lives in a process of its own, and
// QImage works without one.
QTEST_GUILESS_MAIN(tst_Host)
#include "tst_host.moc"
