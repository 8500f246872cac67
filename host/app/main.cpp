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

bool wantsHeadless(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--info") || !std::strcmp(argv[i], "--screenshot")
            || !std::strncmp(argv[i], "--screenshot=", 13))
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // Printing the definition or rendering a screenshot needs no display.
    if (wantsHeadless(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && qEnvironmentVariableIsEmpty("DISPLAY"))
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
