#include "hostsession.h"

#include "hostscriptapi.h"
#include "pluginloader.h"
#include "viewportsetup.h"
#include "nodelist.h"
#include "sceneview.h"
#include <hxfigurefile.h>
#include <hxfilewriter.h>

#include <hxaction.h>
#include <hxactionmgr.h>
#include <hxapp.h>
#include <hxappsettings.h>
#include <hxclassfactory.h>
#include <hxpane.h>
#include <hxpanemgr.h>
#include <hxplugin.h>
#include <hxviewportmgr.h>
#include <hxcontentmgr.h>
#include <hxfilereader.h>
#include <hxmainwindow.h>
#include <hxscene.h>
#include <hxscenefile.h>
#include <hxskeleton.h>
#include <hxstyle.h>
#include <hxundostack.h>

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>
#include <QtCore/QTimer>
#include <QtGui/QImageWriter>
#include <QtScript/QScriptEngine>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QMenu>

HostSession::HostSession(const HostOptions &options, QObject *parent)
    : QObject(parent), m_options(options)
{
    m_app = new HxApp;
    m_app->setPluginsPath(options.pluginsDir);
    m_app->setResourcesPath(options.resourcesDir);
    m_app->setShowPrompts(!options.noPrompts);
    for (const QString &dir : options.contentDirs)
        m_app->getContentMgr()->addContentFolder(dir, HxContentMgr::MappedDirs);
    m_loader = new PluginLoader;
}

HostSession::~HostSession()
{
    if (m_app)
        m_app->setClosing(true);
    QString error;
    if (m_paneMgr && !m_paneMgr->saveAllSettings(&error))
        QTextStream(stderr) << "hxhost: settings not saved: " << error << "\n";
    m_app->setScriptEngine(nullptr);
    // Objects the plug-ins made go first (panes with the window, actions with
    // their manager), then the scene, then the services.
    delete m_actionMgr;
    delete m_paneMgr;
    delete m_viewportMgr;
    delete m_window;
    delete m_engine;
    delete m_scene;
    hxUndoStack()->clear();
    delete m_app;
    delete m_loader;
}

bool HostSession::loadPlugins(QString *error)
{
    if (!m_loader->loadFolder(m_options.pluginsDir)) {
        *error = m_loader->errorString();
        return false;
    }
    return true;
}

bool HostSession::start(QString *error)
{
    // Before the first pane or tool reads a setting: a settings file that is
    // a FIFO would stop the start right there.
    QString settingsProblem;
    if (!HxAppSettings::checkStore(&settingsProblem) && !settingsProblem.isEmpty())
        QTextStream(stderr) << "hxhost: " << settingsProblem << "\n";
    m_app->setStyle(new HxStyle);

    m_scene = new HxScene;
    m_engine = new QScriptEngine;
    m_api = new HostScriptApi(m_engine);
    connect(m_api, &HostScriptApi::quitRequested, this, [this](int code) { m_requestedExit = code; });
    m_engine->globalObject().setProperty(QStringLiteral("Host"), m_engine->newQObject(m_api));
    m_engine->globalObject().setProperty(QStringLiteral("Scene"), m_engine->newQObject(m_scene));
    m_app->setScriptEngine(m_engine);
    m_loader->registerClasses(m_engine);

    if (m_options.sceneFile.isEmpty() ? !loadFigure(error) : !openScene(m_options.sceneFile, error))
        return false;
    buildWindow();
    createPluginObjects();
    return true;
}

bool HostSession::loadFigure(QString *error)
{
    if (m_options.figureFile.isEmpty())
        return true;
    QString path = m_options.figureFile;
    if (!QFileInfo(path).isAbsolute() || !QFileInfo::exists(path)) {
        const QString found = m_app->getContentMgr()->getAbsolutePath(HxContentMgr::MappedDirs | HxContentMgr::BuiltInDirs,
                                                                      path, QString());
        if (!found.isEmpty())
            path = found;
    }
    QString loadError;
    HxSkeleton *figure = HxFigureFile::load(path, &loadError);
    if (!figure) {
        *error = QStringLiteral("cannot load figure %1: %2").arg(m_options.figureFile, loadError);
        return false;
    }
    m_scene->addNode(figure);
    // The figure starts selected, so the panes show it at once.
    m_scene->setSelection(HxNodeList{figure});
    return true;
}

void HostSession::buildWindow()
{
    m_window = new HxMainWindow;
    m_window->setWindowTitle(QStringLiteral("Korrin Tools host"));
    m_window->resize(1280, 800);
    m_app->setInterface(m_window);
    m_app->setDialogParent(m_window);
    // Not children of the window: they must go before it (their destructors
    // still talk to it).
    m_paneMgr = new HxPaneMgr(m_window);
    m_viewportMgr = new HxViewportMgr(m_window);
    m_actionMgr = new HxActionMgr;

    auto *view = new SceneView(m_window);
    m_window->setCentralWidget(view);
    auto *nodes = new NodeList(m_window);
    m_window->addPaneDock(nodes, tr("Scene"), Qt::LeftDockWidgetArea);

    installViewport(m_window, m_viewportMgr, m_actionMgr);

    QMenu *edit = m_window->getEditMenu();
    QAction *undo = hxUndoStack()->createUndoAction(m_window, tr("&Undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = hxUndoStack()->createRedoAction(m_window, tr("&Redo"));
    redo->setShortcut(QKeySequence::Redo);
    edit->addAction(undo);
    edit->addAction(redo);

    QMenu *file = m_window->getFileMenu();
    QAction *open = file->addAction(tr("&Open Scene..."));
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, &HostSession::openSceneFromMenu);
    QAction *save = file->addAction(tr("&Save Scene As..."));
    save->setShortcut(QKeySequence::SaveAs);
    connect(save, &QAction::triggered, this, &HostSession::saveSceneFromMenu);
    file->addSeparator();
    QAction *quit = file->addAction(tr("&Quit"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, m_window, &QWidget::close);
}

// The host makes one object of every pane and action class the plug-ins
// registered, panes first: actions look their panes up in init().
void HostSession::createPluginObjects()
{
    QList<HxClassFactory *> factories;
    for (HxPlugin *plugin : m_loader->plugins())
        factories += plugin->getClassFactories();

    for (HxClassFactory *factory : factories) {
        const QMetaObject *meta = factory->getMetaObject();
        if (!meta || !meta->inherits(&HxPane::staticMetaObject))
            continue;
        auto *pane = qobject_cast<HxPane *>(factory->createObject());
        if (pane && !m_paneMgr->addPane(pane))
            delete pane;
    }
    // Tools before the actions that make them active.
    installPluginTools(m_viewportMgr, factories);
    for (HxClassFactory *factory : factories) {
        const QMetaObject *meta = factory->getMetaObject();
        if (!meta || !meta->inherits(&HxAction::staticMetaObject))
            continue;
        QObject *object = factory->createObject();
        auto *action = qobject_cast<HxAction *>(object);
        if (!action || !m_actionMgr->addAction(action, factory->className())) {
            delete object;
            continue;
        }
        const QString group = action->getActionGroup();
        QMenu *menu = group.contains(QLatin1String("Tool")) ? m_window->getToolsMenu() : m_window->getWindowMenu();
        menu->addAction(action);
    }
    m_actionMgr->initAll();
}

bool HostSession::openScene(const QString &file, QString *error)
{
    QString loadError;
    if (!HxSceneFile::load(file, m_loader->plugins(), &loadError)) {
        *error = QStringLiteral("cannot open scene %1: %2").arg(file, loadError);
        return false;
    }
    return true;
}

bool HostSession::saveScene(const QString &file, QString *error)
{
    QString saveError;
    if (!HxSceneFile::save(file, m_loader->plugins(), &saveError)) {
        *error = QStringLiteral("cannot save scene %1: %2").arg(file, saveError);
        return false;
    }
    return true;
}

void HostSession::openSceneFromMenu()
{
    const QString file = QFileDialog::getOpenFileName(m_window, tr("Open Scene"), QString(),
                                                      HxSceneFile::nameFilters().join(QStringLiteral(";;")));
    QString error;
    if (!file.isEmpty() && !openScene(file, &error)) {
        m_app->statusLine(error, true);
        if (m_app->showPrompts())
            QMessageBox::warning(m_window, tr("Open Scene"), error);
    }
}

void HostSession::saveSceneFromMenu()
{
    const QString file = QFileDialog::getSaveFileName(m_window, tr("Save Scene"), QString(),
                                                      HxSceneFile::nameFilters().join(QStringLiteral(";;")));
    QString error;
    if (!file.isEmpty() && !saveScene(file, &error)) {
        m_app->statusLine(error, true);
        if (m_app->showPrompts())
            QMessageBox::warning(m_window, tr("Save Scene"), error);
    }
}

void HostSession::showWindow()
{
    if (!m_window)
        return;
    m_window->show();
    HostScriptApi::deliverPostedEvents();
}

bool HostSession::runScript(const QString &file, QString *error)
{
    // Scripts are text of a few kilobytes; a FIFO or a device would hang or
    // exhaust the host.
    constexpr qint64 maxScriptSize = 16 * 1024 * 1024;
    QByteArray bytes;
    QString reason;
    if (!HxFileReader::readFile(file, maxScriptSize, &bytes, &reason)) {
        *error = QStringLiteral("cannot read script %1: %2").arg(file, reason);
        return false;
    }
    const QString program = QString::fromUtf8(bytes);

    // In a run that ends by itself nobody is there to stop a script that
    // never returns: the engine looks at events now and then, and a timer
    // aborts the evaluation once the time is up.
    const int limit = m_options.endsByItself() ? m_options.scriptTimeLimit : 0;
    bool timedOut = false;
    QTimer watchdog;
    if (limit > 0) {
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, this, [this, &timedOut]() {
            timedOut = true;
            if (m_engine->isEvaluating())
                m_engine->abortEvaluation();
            // A dialog or menu the script opened runs an event loop of its
            // own, which the abort cannot end and nobody answers here: it is
            // cancelled, and the script ends as soon as it is back.
            for (int open = 0; open < 64; ++open) {
                QWidget *waiting = QApplication::activePopupWidget();
                if (!waiting)
                    waiting = QApplication::activeModalWidget();
                if (!waiting)
                    break;
                if (auto *dialog = qobject_cast<QDialog *>(waiting))
                    dialog->reject();
                else
                    waiting->close();
            }
        });
        m_engine->setProcessEventsInterval(100);
        watchdog.start(limit * 1000);
    }
    const QScriptValue result = m_engine->evaluate(program, file);
    watchdog.stop();
    m_engine->setProcessEventsInterval(-1);
    if (timedOut) {
        m_engine->clearExceptions();
        *error = QStringLiteral("script %1: stopped after running for %2 s, the time limit of a run that ends "
                                "by itself (--script-time-limit)")
                     .arg(file)
                     .arg(limit);
        return false;
    }
    if (m_engine->hasUncaughtException()) {
        *error = QStringLiteral("script %1:%2: %3")
                     .arg(file)
                     .arg(m_engine->uncaughtExceptionLineNumber())
                     .arg(result.toString());
        m_engine->clearExceptions();
        return false;
    }
    return true;
}

bool HostSession::saveScreenshot(const QString &file, QString *error)
{
    if (!m_window) {
        *error = QStringLiteral("no window to render");
        return false;
    }
    // Panes refresh through posted events, some of which post again.
    showWindow();
    // Encoded in memory first: the image encoder then never meets a failed
    // write (and its error path), and the checked writer leaves no partial
    // file when the bytes do not all reach the disk.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter encoder(&buffer, "png");
    if (!encoder.write(grabWithViewports(m_window).toImage())) {
        *error = QStringLiteral("cannot write screenshot %1: %2").arg(file, encoder.errorString());
        return false;
    }
    QString writeError;
    if (!HxFileWriter::writeFile(file, png, &writeError)) {
        *error = QStringLiteral("cannot write screenshot: %1").arg(writeError);
        return false;
    }
    return true;
}

QString HostSession::pluginInfo() const
{
    return m_loader->describe();
}

HxMainWindow *HostSession::window() const
{
    return m_window;
}

QScriptEngine *HostSession::scriptEngine() const
{
    return m_engine;
}

HostScriptApi *HostSession::scriptApi() const
{
    return m_api;
}
