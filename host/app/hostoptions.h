#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

class QCoreApplication;

// What the host program was asked to do on its command line.
struct HostOptions
{
    QString pluginsDir;
    QStringList contentDirs;
    QString resourcesDir;
    QString figureFile;
    QString scriptFile;
    QString screenshotFile;
    QString sceneFile;
    QString saveSceneFile;
    bool info = false;
    bool noPrompts = false;
    bool quitAfterScript = false;
    // Seconds a script may run in a run that ends by itself; 0: no limit.
    int scriptTimeLimit = 60;

    // Whether the run ends by itself (--quit, --screenshot, --save-scene),
    // with no window left for a user to close.
    bool endsByItself() const;

    // False, with error set, when the arguments are not usable.
    bool parse(const QCoreApplication &app, QString *error);
};
