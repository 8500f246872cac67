#include "hostfilenamecodec.h"
#include "hostoptions.h"
#include "hostsession.h"

#include <hxmainwindow.h>

#include <QtCore/QTextStream>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstring>

namespace {

int fail(const QString &message)
{
    QTextStream(stderr) << "hxhost: " << message << "\n";
    return 1;
}

bool hasOption(int argc, char **argv, const char *const *options)
{
    for (int i = 1; i < argc; ++i) {
        for (const char *const *option = options; *option; ++option) {
            const size_t n = std::strlen(*option);
            if (!std::strncmp(argv[i], *option, n) && (argv[i][n] == '\0' || argv[i][n] == '='))
                return true;
        }
    }
    return false;
}

// Runs that end by themselves (print help or the plug-ins, render, save, or
// quit after a script) need no display.
bool wantsHeadless(int argc, char **argv)
{
    static const char *const options[] = {"--help", "--help-all", "-h", "-?", "--info", "--screenshot",
                                          "--quit", "--save-scene", nullptr};
    return hasOption(argc, argv, options);
}

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !hasDisplay()) {
        if (!wantsHeadless(argc, argv)) {
            // Qt would abort with a page about platform plug-ins; say what to do instead.
            std::fputs("hxhost: no display (DISPLAY and WAYLAND_DISPLAY are not set); run headless with --quit, "
                       "--screenshot or --save-scene, or start it with QT_QPA_PLATFORM=offscreen or under "
                       "xvfb-run\n",
                       stderr);
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("hxhost"));
    QApplication::setOrganizationName(QStringLiteral("Korrin"));

    // File names given on the command line or met in folders may hold bytes
    // that are no UTF-8; they must still name the file they came from.
    HostFileNameCodec::installForLocale();

    HostOptions options;
    QString error;
    QStringList arguments;
    if (!HostOptions::decodeArguments(argc, argv, &arguments, &error) || !options.parse(arguments, &error))
        return fail(error);

    int exitCode = 0;
    {
        HostSession session(options);
        if (!session.loadPlugins(&error))
            return fail(error);
        if (options.info) {
            QTextStream(stdout) << session.pluginInfo();
            return 0;
        }
        if (!session.start(&error))
            return fail(error);
        if (!options.scriptFile.isEmpty()) {
            // A script meets the panes as a user does: shown, and following
            // the selection (a hidden pane waits for its show to refresh).
            session.showWindow();
            if (!session.runScript(options.scriptFile, &error))
                return fail(error);
        }
        if (!options.saveSceneFile.isEmpty() && !session.saveScene(options.saveSceneFile, &error))
            return fail(error);
        if (!options.screenshotFile.isEmpty() && !session.saveScreenshot(options.screenshotFile, &error))
            return fail(error);
        if (session.requestedExitCode() >= 0)
            return session.requestedExitCode();
        if (options.endsByItself())
            return 0;
        session.window()->show();
        exitCode = app.exec();
    }
    return exitCode;
}
