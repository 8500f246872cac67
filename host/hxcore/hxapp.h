#pragma once

#include "hxglobal.h"

#include <QtCore/QObject>
#include <QtCore/QString>

class HxContentMgr;
class HxMainWindow;
class HxStyle;
class HxUndoStack;
class QScriptEngine;
class QWidget;

// The application's services to plug-ins, reached through the global hxApp.
class HXCORE_EXPORT HxApp : public QObject
{
    Q_OBJECT
public:
    // Sets hxApp when it is null; a second application object warns and
    // leaves hxApp alone.
    explicit HxApp(QObject *parent = nullptr);
    // Clears hxApp when this object set it, and lifts busy cursors it still holds.
    ~HxApp() override;

    // Folders without a trailing '/'.
    QString getPluginsPath() const;
    void setPluginsPath(const QString &path);
    QString getResourcesPath() const;
    void setResourcesPath(const QString &path);

    // The parent of dialogs and message boxes: the one set, else the main
    // window, else null.
    QWidget *getDialogParent() const;
    void setDialogParent(QWidget *parent);

    // False: no message box may be shown (tests and scripted runs).
    bool showPrompts() const;
    void setShowPrompts(bool show);

    // True while the application shuts down.
    bool isClosing() const;
    void setClosing(bool closing);

    // A message for the user; with show true it appears on the main window's
    // status line. The last message is kept either way.
    void statusLine(const QString &text, bool show);
    QString lastStatusMessage() const;

    // The application style (may be null). setStyle installs it as the
    // application style, which then owns it, and announces it.
    HxStyle *getStyle() const;
    void setStyle(HxStyle *style);

    // The main window (may be null). Not owned.
    HxMainWindow *getInterface() const;
    void setInterface(HxMainWindow *window);

    // Owned by the application object, never null.
    HxContentMgr *getContentMgr() const;

    // The script engine plug-in classes are registered with (may be null).
    // Not owned.
    QScriptEngine *getScriptEngine() const;
    void setScriptEngine(QScriptEngine *engine);

    HxUndoStack *getUndoStack() const;

    // A wait cursor over the whole application; calls nest and each set is
    // lifted by one clear.
    void setBusyCursor();
    void clearBusyCursor();
    int busyCursorDepth() const;

Q_SIGNALS:
    void styleChanged(HxStyle *style);

private:
    struct Private;
    Private *d;
};

// The application object; null when there is none.
HXCORE_EXPORT extern HxApp *hxApp;
