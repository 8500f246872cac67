#pragma once

#include "hostoptions.h"

#include <QtCore/QObject>
#include <QtCore/QString>

class HxActionMgr;
class HxApp;
class HxMainWindow;
class HxPaneMgr;
class HxViewportMgr;
class HxScene;
class HxSkeleton;
class HostScriptApi;
class PluginLoader;
class QScriptEngine;

// One run of the host program: the application objects, the loaded plug-ins,
// the scene with its figure, the main window and the script engine, made in
// the host's order and taken down in reverse, before the plug-ins' own
// load-time objects go.
class HostSession : public QObject
{
    Q_OBJECT
public:
    explicit HostSession(const HostOptions &options, QObject *parent = nullptr);
    ~HostSession() override;

    // Loads the plug-ins only (enough for --info).
    bool loadPlugins(QString *error);
    // Everything else: scene, figure, window, script classes.
    bool start(QString *error);

    // Shows the main window and delivers what its panes post on being shown.
    void showWindow();
    // Runs a script file; false with the script's error (file:line: message).
    bool runScript(const QString &file, QString *error);
    bool saveScreenshot(const QString &file, QString *error);
    bool openScene(const QString &file, QString *error);
    bool saveScene(const QString &file, QString *error);
    QString pluginInfo() const;

    HxMainWindow *window() const;
    QScriptEngine *scriptEngine() const;
    HostScriptApi *scriptApi() const;
    // Exit code asked for by a script's Host.quit(), or -1.
    int requestedExitCode() const { return m_requestedExit; }

private:
    bool loadFigure(QString *error);
    void buildWindow();
    void createPluginObjects();
    void openSceneFromMenu();
    void saveSceneFromMenu();

    HostOptions m_options;
    HxApp *m_app = nullptr;
    HxScene *m_scene = nullptr;
    HxMainWindow *m_window = nullptr;
    HxPaneMgr *m_paneMgr = nullptr;
    HxViewportMgr *m_viewportMgr = nullptr;
    HxActionMgr *m_actionMgr = nullptr;
    QScriptEngine *m_engine = nullptr;
    HostScriptApi *m_api = nullptr;
    PluginLoader *m_loader = nullptr;
    int m_requestedExit = -1;
};
