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

// Runs that end by themselves (print, render, save, or quit after a script)
// need no display.
bool wantsHeadless(int argc, char **argv)
{
    static const char *const options[] = {"--info", "--screenshot", "--quit", "--save-scene"};
    for (int i = 1; i < argc; ++i) {
        for (const char *option : options) {
            const size_t n = std::strlen(option);
            if (!std::strncmp(argv[i], option, n) && (argv[i][n] == '\0' || argv[i][n] == '='))
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (wantsHeadless(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("hxhost"));
    QApplication::setOrganizationName(QStringLiteral("Korrin"));

    HostOptions options;
    QString error;
    if (!options.parse(app, &error))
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
        if (!options.scriptFile.isEmpty() && !session.runScript(options.scriptFile, &error))
            return fail(error);
        if (!options.saveSceneFile.isEmpty() && !session.saveScene(options.saveSceneFile, &error))
            return fail(error);
        if (!options.screenshotFile.isEmpty()) {
            if (!session.saveScreenshot(options.screenshotFile, &error))
                return fail(error);
            return 0;
        }
        if (session.requestedExitCode() >= 0)
            return session.requestedExitCode();
        if (options.quitAfterScript)
            return 0;
        session.window()->show();
        exitCode = app.exec();
    }
    return exitCode;
}
