// The host program end to end, as a user or a script starts it.
#include "specialfiles.h"
#include "testsupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QtTest>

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

private:
    using Result = KorrinTest::HostRun;
    Result run(const QStringList &arguments) { return KorrinTest::runHost(arguments, m_dir.path()); }
    QString writeFile(const QString &name, const QByteArray &contents);

    QTemporaryDir m_dir;
};

void tst_Host::initTestCase()
{
    KorrinTest::isolateSettings();
    QVERIFY(m_dir.isValid());
    QVERIFY(QFile::exists(KorrinTest::hostProgram()));
}

QString tst_Host::writeFile(const QString &name, const QByteArray &contents)
{
    const QString path = QDir(m_dir.path()).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(contents);
    return path;
}

void tst_Host::info()
{
    const Result r = run({QStringLiteral("--info")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(QStringLiteral("Plug-in: Korrin Tools\n")), qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("Version: 2.15.0.15\n")));
    QVERIFY(r.out.contains(QStringLiteral("SDK version: 4.22.0.7\n")));
    QVERIFY(r.out.contains(QStringLiteral("Description: This plug-in provides a pane")));
}

void tst_Host::badInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("cause");

    const QString fixtures = KorrinTest::fixturesDir();
    const QString notALibrary = writeFile(QStringLiteral("fake/libfake.so"), "not a shared object");
    const QString badFigure = writeFile(QStringLiteral("bad.hxfig"), "{ \"bones\": [ ");
    const QString throwing = writeFile(QStringLiteral("throw.js"), "var a = 1;\nthrow new Error('boom');\n");

    QTest::newRow("missing folder") << QStringList{"--plugins", m_dir.path() + "/nowhere"} << "does not exist";
    QTest::newRow("empty folder") << QStringList{"--plugins", m_dir.path()} << "no plug-in library";
    QTest::newRow("not a library") << QStringList{"--plugins", QFileInfo(notALibrary).absolutePath()}
                                   << "cannot load plug-in";
    QTest::newRow("no exports") << QStringList{"--plugins", fixtures + "/noexports"}
                                << "does not export getSDKVersion";
    QTest::newRow("other sdk") << QStringList{"--plugins", fixtures + "/oldsdk"} << "is built for SDK 4.21.0.3";
    QTest::newRow("no definition") << QStringList{"--plugins", fixtures + "/nodefinition"}
                                   << "does not export getPluginDefinition";
    QTest::newRow("missing figure") << QStringList{"--figure", m_dir.path() + "/none.hxfig", "--quit"}
                                    << "cannot load figure";
    QTest::newRow("malformed figure") << QStringList{"--figure", badFigure, "--quit"} << "cannot load figure";
    QTest::newRow("missing script") << QStringList{"--script", m_dir.path() + "/none.js", "--quit"}
                                    << "cannot read script";
    QTest::newRow("throwing script") << QStringList{"--script", throwing, "--quit"} << "throw.js:2: Error: boom";
    // Special files would block the host or never end.
    const QString pipe = KorrinTest::makeSpecialFile(m_dir.path(), QStringLiteral("pipe"), QStringLiteral("fifo"));
    const QString zero = KorrinTest::makeSpecialFile(m_dir.path(), QStringLiteral("zero"),
                                                     QStringLiteral("link to /dev/zero"));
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
    QVERIFY2(r.exitCode > 0, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
    const QStringList lines = r.err.trimmed().split(QLatin1Char('\n'));
    QVERIFY2(lines.last().startsWith(QStringLiteral("hxhost: ")), qPrintable(r.err));
    QVERIFY2(lines.last().contains(cause), qPrintable(r.err));
}

void tst_Host::scriptSeesTheScene()
{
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
    QVERIFY(r.out.startsWith(QStringLiteral("ok ")));
}

void tst_Host::scriptExitCode()
{
    const QString script = writeFile(QStringLiteral("quit.js"), "Host.quit(3);\n");
    QCOMPARE(run({QStringLiteral("--script"), script}).exitCode, 3);
}

void tst_Host::screenshot()
{
    const QString png = QDir(m_dir.path()).filePath(QStringLiteral("shot.png"));
    const Result r = run({QStringLiteral("--screenshot"), png});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QImage image(png);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() >= 640 && image.height() >= 480);
}

QTEST_GUILESS_MAIN(tst_Host)
#include "tst_host.moc"
