#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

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

    // False, with error set, when the arguments (the program's name first)
    // are not usable.
    bool parse(const QStringList &arguments, QString *error);

    // The command line with every argument decoded as the system decodes
    // file names (QFile::decodeName), so that a path option names the very
    // file given. False, with error set, when an argument's bytes do not come
    // back from that decoding (the locale's encoding cannot hold them): such
    // a name would read or write another file.
    static bool decodeArguments(int argc, const char *const *argv, QStringList *arguments, QString *error);
};
