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

    // False, with error set, when the arguments are not usable.
    bool parse(const QCoreApplication &app, QString *error);
};
