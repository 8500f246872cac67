/*
 * Turns the raw argv into checked text and then into the settings a HostSession is built from.
 * Decoding has to come first, because parse() takes strings and cannot tell whether a file name
 * lost bytes on the way. Both steps report failure by a bool and an error text, except that the
 * help option ends the process. A scene, save or screenshot option that was left out leaves its
 * path empty, and endsByItself() relies on that.
 */
#include "hostoptions.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTextCodec>

// Stops at the first argument that fails, so the list then holds just the ones before it. Index 0
// is the program's name, so argument 1 in the error text is the first one typed after it.
bool HostOptions::decodeArguments(int argc, const char *const *argv, QStringList *arguments, QString *error)
{
    arguments->clear();
    for (int i = 0; i < argc; ++i) {
        const QByteArray raw(argv[i]);
        const QString decoded = QFile::decodeName(raw);
        // A plain UTF-8 codec turns the byte FF into U+FFFD, which encodes as EF BF BD and fails
        // here; HostFileNameCodec gives U+DCFF, which returns as FF and passes.
        if (QFile::encodeName(decoded) != raw) {
            // The argument and the codec's name go into the message in one arg() call: with two
            // calls, a %3 inside the argument would be taken for the codec's place.
            const QTextCodec *codec = QTextCodec::codecForLocale();
            *error = QStringLiteral("argument %1 (\"%2\") is not valid in the system's file-name encoding (%3): "
                                    "it would name another file")
                         .arg(i)
                         .arg(decoded, codec ? QString::fromLatin1(codec->name()) : QStringLiteral("unknown"));
            return false;
        }
        arguments->append(decoded);
    }
    return true;
}

bool HostOptions::parse(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Host program for the Korrin Tools plug-in."));
    parser.addHelpOption();
    const QCommandLineOption plugins(QStringLiteral("plugins"),
                                     QStringLiteral("Folder of plug-in libraries and their data folders."),
                                     QStringLiteral("dir"), QStringLiteral(HXHOST_DEFAULT_PLUGINS));
    const QCommandLineOption content(QStringLiteral("content"),
                                     QStringLiteral("A content folder (repeatable)."), QStringLiteral("dir"));
    const QCommandLineOption resources(QStringLiteral("resources"),
                                       QStringLiteral("The host's resources folder."), QStringLiteral("dir"));
    const QCommandLineOption figure(QStringLiteral("figure"),
                                    QStringLiteral("Figure file to show (content-relative or absolute)."),
                                    QStringLiteral("file"),
                                    QStringLiteral("/Figures/Mannequin/mannequin.hxfig"));
    const QCommandLineOption script(QStringLiteral("script"),
                                    QStringLiteral("Script to run in the script engine after start-up."),
                                    QStringLiteral("file"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Render the main window to a PNG file and exit."),
                                        QStringLiteral("file"));
    const QCommandLineOption scene(QStringLiteral("scene"),
                                   QStringLiteral("Scene file to open at start (in place of the demo figure)."),
                                   QStringLiteral("file"));
    const QCommandLineOption saveScene(QStringLiteral("save-scene"),
                                       QStringLiteral("Save the scene to this file before exiting."),
                                       QStringLiteral("file"));
    const QCommandLineOption infoOption(QStringLiteral("info"),
                                        QStringLiteral("Print the plug-in definitions and exit."));
    const QCommandLineOption noPromptsOption(QStringLiteral("no-prompts"),
                                             QStringLiteral("Show no message boxes."));
    const QCommandLineOption quit(QStringLiteral("quit"), QStringLiteral("Exit after the script has run."));
    const QCommandLineOption timeLimit(
        QStringLiteral("script-time-limit"),
        QStringLiteral("Seconds a script may run when the run ends by itself (0: no limit; default 60)."),
        QStringLiteral("seconds"), QStringLiteral("60"));
    parser.addOptions({plugins, content, resources, figure, scene, saveScene, script, screenshot, infoOption,
                       noPromptsOption, quit, timeLimit});

    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return false;
    }
    // showHelp() exits, so nothing below runs. An unknown option beside --help has already failed
    // above.
    if (parser.isSet(QStringLiteral("help"))) {
        parser.showHelp(0);
    }
    // An unquoted space in a path ends up here: --scene my file sets the scene to "my" and leaves
    // "file" over.
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().constFirst());
        return false;
    }

    // Made absolute against the current folder and tidied: from /work, ../plug/ becomes /plug.
    pluginsDir = QDir::cleanPath(QDir::current().absoluteFilePath(parser.value(plugins)));
    contentDirs.clear();
    const QStringList dirs = parser.isSet(content) ? parser.values(content)
                                                   : QStringList{QStringLiteral(HXHOST_DEFAULT_CONTENT)};
    for (const QString &dir : dirs)
        contentDirs << QDir::cleanPath(QDir::current().absoluteFilePath(dir));
    resourcesDir = QDir::cleanPath(QDir::current().absoluteFilePath(
        parser.isSet(resources) ? parser.value(resources) : QStringLiteral(HXHOST_DEFAULT_RESOURCES)));
    // Kept as typed, since the name may be relative to a content folder, which loadFigure()
    // searches. An explicit empty value loads no figure.
    figureFile = parser.value(figure);
    scriptFile = parser.value(script);
    screenshotFile = parser.value(screenshot);
    // Without the isSet() test a missing option would become the current folder's path, and
    // start() would try to open that as a scene.
    sceneFile = parser.isSet(scene) ? QDir::current().absoluteFilePath(parser.value(scene)) : QString();
    saveSceneFile = parser.isSet(saveScene) ? QDir::current().absoluteFilePath(parser.value(saveScene)) : QString();
    info = parser.isSet(infoOption);
    noPrompts = parser.isSet(noPromptsOption);
    quitAfterScript = parser.isSet(quit);
    bool ok = false;
    scriptTimeLimit = parser.value(timeLimit).toInt(&ok);
    // toInt() fails on text such as 1.5. The upper bound also keeps runScript() within an int when
    // it converts to milliseconds: 86400 * 1000 = 86400000. By now the other fields are already
    // overwritten, even if this check fails.
    if (!ok || scriptTimeLimit < 0 || scriptTimeLimit > 86400) {
        *error = QStringLiteral("--script-time-limit takes a whole number of seconds up to 86400, not %1")
                     .arg(parser.value(timeLimit));
        return false;
    }
    return true;
}

// runScript() applies the time limit only when this is true; otherwise a script may run without
// limit. --info does not count here.
bool HostOptions::endsByItself() const
{
    return quitAfterScript || !screenshotFile.isEmpty() || !saveSceneFile.isEmpty();
}
