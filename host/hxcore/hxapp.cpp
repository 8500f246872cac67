#include "hxapp.h"

#include "hxcontentmgr.h"
#include "hxmainwindow.h"
#include "hxstyle.h"
#include "hxundostack.h"

#include <QtCore/QPointer>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtScript/QScriptEngine>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleFactory>

HxApp *hxApp = nullptr;

namespace {

QString withoutTrailingSlash(const QString &path)
{
    QString p = path;
    while (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

} // namespace

struct HxApp::Private
{
    QString pluginsPath;
    QString resourcesPath;
    QPointer<QWidget> dialogParent;
    QPointer<HxMainWindow> mainWindow;
    QPointer<HxStyle> style;
    QPointer<QScriptEngine> scriptEngine;
    HxContentMgr *contentMgr = nullptr;
    QString lastStatusMessage;
    int busyDepth = 0;
    bool showPrompts = true;
    bool closing = false;
};

HxApp::HxApp(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    setObjectName(QStringLiteral("HxApp"));
    // The style's type is only declared where the signal is, so queued
    // connections and signal spies need it registered by name.
    qRegisterMetaType<HxStyle *>("HxStyle*");
    d->contentMgr = new HxContentMgr(this);
    if (hxApp)
        qWarning("HxApp: an application object exists already; hxApp keeps pointing at it");
    else
        hxApp = this;
}

HxApp::~HxApp()
{
    while (d->busyDepth > 0)
        clearBusyCursor();
    if (hxApp == this)
        hxApp = nullptr;
    delete d;
}

QString HxApp::getPluginsPath() const
{
    return d->pluginsPath;
}

// Callers append "/<folder>/" to these paths, so a trailing '/' would double.
// The root folder becomes "", which still yields "/<folder>/".
void HxApp::setPluginsPath(const QString &path)
{
    d->pluginsPath = withoutTrailingSlash(path);
}

QString HxApp::getResourcesPath() const
{
    return d->resourcesPath;
}

void HxApp::setResourcesPath(const QString &path)
{
    d->resourcesPath = withoutTrailingSlash(path);
}

QWidget *HxApp::getDialogParent() const
{
    if (d->dialogParent)
        return d->dialogParent;
    return d->mainWindow.data();
}

void HxApp::setDialogParent(QWidget *parent)
{
    d->dialogParent = parent;
}

bool HxApp::showPrompts() const
{
    return d->showPrompts;
}

void HxApp::setShowPrompts(bool show)
{
    d->showPrompts = show;
}

bool HxApp::isClosing() const
{
    return d->closing;
}

void HxApp::setClosing(bool closing)
{
    d->closing = closing;
}

void HxApp::statusLine(const QString &text, bool show)
{
    d->lastStatusMessage = text;
    if (show && d->mainWindow)
        d->mainWindow->showStatusMessage(text);
}

QString HxApp::lastStatusMessage() const
{
    return d->lastStatusMessage;
}

HxStyle *HxApp::getStyle() const
{
    return d->style.data();
}

void HxApp::setStyle(HxStyle *style)
{
    if (style == d->style)
        return;
    // Widgets ask their own style() for the host metrics, so the host style
    // must be the application's. Without a widget application the caller
    // keeps ownership.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        if (style)
            QApplication::setStyle(style);
        else if (d->style && QApplication::style() == d->style.data())
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
    d->style = style;
    Q_EMIT styleChanged(style);
}

HxMainWindow *HxApp::getInterface() const
{
    return d->mainWindow.data();
}

void HxApp::setInterface(HxMainWindow *window)
{
    d->mainWindow = window;
}

HxContentMgr *HxApp::getContentMgr() const
{
    return d->contentMgr;
}

QScriptEngine *HxApp::getScriptEngine() const
{
    return d->scriptEngine.data();
}

void HxApp::setScriptEngine(QScriptEngine *engine)
{
    d->scriptEngine = engine;
}

HxUndoStack *HxApp::getUndoStack() const
{
    return HxUndoStack::instance();
}

// Counted also without a GUI application, so that set and clear stay paired
// in console runs.
void HxApp::setBusyCursor()
{
    ++d->busyDepth;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void HxApp::clearBusyCursor()
{
    if (d->busyDepth == 0) {
        qWarning("HxApp::clearBusyCursor: no busy cursor is set");
        return;
    }
    --d->busyDepth;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

int HxApp::busyCursorDepth() const
{
    return d->busyDepth;
}
