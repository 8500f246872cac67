#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class HxPlugin;
class QLibrary;
class QScriptEngine;

// Loads plug-in libraries the way the host does: the SDK version first (a
// library built for another major.minor is refused), then the definition.
class PluginLoader
{
public:
    PluginLoader();
    ~PluginLoader();

    // Loads every plug-in library (lib*.so) in the folder. False, with
    // errorString() naming the cause, when the folder has none or one fails.
    bool loadFolder(const QString &folder);
    bool loadLibrary(const QString &path);

    QList<HxPlugin *> plugins() const { return m_plugins; }
    QString errorString() const { return m_error; }

    // Gives every class factory of every loaded plug-in to the script engine.
    void registerClasses(QScriptEngine *engine) const;
    // The definition in text, for --info.
    QString describe() const;

private:
    QList<QLibrary *> m_libraries;
    QList<HxPlugin *> m_plugins;
    QList<QString> m_sdkVersions;
    QString m_error;
};
