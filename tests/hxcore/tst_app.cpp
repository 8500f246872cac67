/*
 * Exercises HxApp and HxMainWindow under QtTest, with QTEST_MAIN supplying the QApplication that
 * widgets and override cursors need. The tests that use HxApp each build their own, because the
 * global hxApp follows the life of the first one and a leftover would keep the next from
 * registering. A window attached to an app here dies before it, so HxApp has to let go of the
 * window by itself. mainWindowDocks works with a window alone.
 */
#include "hxapp.h"
#include "hxcontentmgr.h"
#include "hxmainwindow.h"
#include "hxundostack.h"

#include <QtCore/QPointer>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

class TestApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void globalPointer();
    void folderPaths_data();
    void folderPaths();
    void statusLine();
    void prompts();
    void dialogParent();
    void busyCursorNesting();
    void busyCursorLiftedWithApp();
    void services();
    void mainWindowDocks();
};

void TestApp::globalPointer()
{
    // Holds only while no HxApp exists in the process, so nothing that runs earlier may leave one
    // behind.
    QCOMPARE(hxApp, static_cast<HxApp *>(nullptr));
    auto *first = new HxApp;
    QCOMPARE(hxApp, first);

    // ignoreMessage has to come before the constructor that warns; the test also fails if the
    // expected warning never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("application object exists already"));
    auto *second = new HxApp;
    QCOMPARE(hxApp, first);
    delete second;
    // Destroying an instance that never became hxApp must not reset the pointer; that happens only
    // when the registered one goes.
    QCOMPARE(hxApp, first);

    delete first;
    QCOMPARE(hxApp, static_cast<HxApp *>(nullptr));
}

void TestApp::folderPaths_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored");
    QTest::newRow("as is") << "/opt/host/plugins" << "/opt/host/plugins";
    QTest::newRow("trailing slash") << "/opt/host/plugins/" << "/opt/host/plugins";
    QTest::newRow("several") << "/opt/host//" << "/opt/host";
    // The root strips to an empty string, so appending "/Korrin/" gives "/Korrin/" and not
    // "//Korrin/".
    QTest::newRow("root") << "/" << "";
    QTest::newRow("empty") << "" << "";
}

void TestApp::folderPaths()
{
    QFETCH(QString, given);
    QFETCH(QString, stored);
    HxApp app;
    app.setPluginsPath(given);
    app.setResourcesPath(given);
    QCOMPARE(app.getPluginsPath(), stored);
    QCOMPARE(app.getResourcesPath(), stored);
    // The plug-in's data folder is made this way and must name one folder.
    if (!given.isEmpty())
        QVERIFY(!(app.getPluginsPath() + QStringLiteral("/Korrin/")).contains(QStringLiteral("//")));
}

void TestApp::statusLine()
{
    HxApp app;
    app.statusLine(QStringLiteral("without a window"), true);
    QCOMPARE(app.lastStatusMessage(), QStringLiteral("without a window"));

    HxMainWindow window;
    app.setInterface(&window);
    // With true the message also shows in the window; with false, as below, it is only kept as the
    // last message and the window goes on showing the older text.
    app.statusLine(QStringLiteral("Swayle has encountered an error."), true);
    QCOMPARE(window.currentStatusMessage(), QStringLiteral("Swayle has encountered an error."));
    app.statusLine(QStringLiteral("quiet"), false);
    QCOMPARE(app.lastStatusMessage(), QStringLiteral("quiet"));
    QCOMPARE(window.currentStatusMessage(), QStringLiteral("Swayle has encountered an error."));
}

void TestApp::prompts()
{
    HxApp app;
    QVERIFY(app.showPrompts());
    app.setShowPrompts(false);
    QVERIFY(!app.showPrompts());
    QVERIFY(!app.isClosing());
    app.setClosing(true);
    QVERIFY(app.isClosing());
}

void TestApp::dialogParent()
{
    HxApp app;
    QCOMPARE(app.getDialogParent(), static_cast<QWidget *>(nullptr));
    HxMainWindow window;
    app.setInterface(&window);
    QCOMPARE(app.getDialogParent(), static_cast<QWidget *>(&window));
    {
        // This widget ends with the block while the app still refers to it; afterwards the
        // interface window has to serve as parent again.
        QWidget parent;
        app.setDialogParent(&parent);
        QCOMPARE(app.getDialogParent(), &parent);
    }
    // A dialog parent that went away is not handed out.
    QCOMPARE(app.getDialogParent(), static_cast<QWidget *>(&window));
}

void TestApp::busyCursorNesting()
{
    HxApp app;
    QCOMPARE(QApplication::overrideCursor(), static_cast<QCursor *>(nullptr));
    // Set and clear are counted: the depth goes 2, 1, 0 and only the last clear lifts the cursor.
    app.setBusyCursor();
    app.setBusyCursor();
    QCOMPARE(app.busyCursorDepth(), 2);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    app.clearBusyCursor();
    QVERIFY(QApplication::overrideCursor());
    app.clearBusyCursor();
    QCOMPARE(QApplication::overrideCursor(), static_cast<QCursor *>(nullptr));

    // An extra clear must not lift somebody else's override cursor.
    QApplication::setOverrideCursor(Qt::CrossCursor);
    // Qt keeps override cursors on one stack, and a restore pops the top entry, whoever pushed it.
    // At depth 0 clearBusyCursor has to warn and leave the stack alone, or the cross cursor would
    // go.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no busy cursor is set"));
    app.clearBusyCursor();
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QApplication::restoreOverrideCursor();
    QCOMPARE(app.busyCursorDepth(), 0);
}

void TestApp::busyCursorLiftedWithApp()
{
    auto *app = new HxApp;
    app->setBusyCursor();
    app->setBusyCursor();
    // Two levels are still set, and destroying the app has to undo both; a single restore would
    // leave a wait cursor on the stack.
    delete app;
    QCOMPARE(QApplication::overrideCursor(), static_cast<QCursor *>(nullptr));
}

void TestApp::services()
{
    HxApp app;
    QVERIFY(app.getContentMgr());
    QCOMPARE(app.getContentMgr()->parent(), static_cast<QObject *>(&app));
    QVERIFY(app.getUndoStack());
    QCOMPARE(app.getUndoStack(), HxUndoStack::instance());
    // Nothing has set a style or a script engine, so both getters give null.
    QCOMPARE(app.getStyle(), static_cast<HxStyle *>(nullptr));
    QCOMPARE(app.getScriptEngine(), static_cast<QScriptEngine *>(nullptr));
    {
        HxMainWindow window;
        app.setInterface(&window);
        QCOMPARE(app.getInterface(), &window);
    }
    QCOMPARE(app.getInterface(), static_cast<HxMainWindow *>(nullptr));
}

void TestApp::mainWindowDocks()
{
    HxMainWindow window;
    QVERIFY(window.statusBar());
    const QList<QMenu *> menus = {window.getFileMenu(), window.getEditMenu(), window.getViewMenu(),
                                  window.getWindowMenu(), window.getToolsMenu()};
    for (QMenu *menu : menus)
        QVERIFY(menu && menu->actions().isEmpty());
    QCOMPARE(window.getPaneMgr(), static_cast<HxPaneMgr *>(nullptr));
    QCOMPARE(window.getViewportMgr(), static_cast<HxViewportMgr *>(nullptr));

    QPointer<QLabel> first = new QLabel;
    first->setObjectName(QStringLiteral("HxKorrinPane"));
    // Both panes carry the same object name, yet their docks need different ones:
    // QMainWindow::saveState and restoreState tell docks apart by it.
    auto *second = new QLabel;
    second->setObjectName(QStringLiteral("HxKorrinPane"));
    QDockWidget *a = window.addPaneDock(first, QStringLiteral("Pose"));
    QDockWidget *b = window.addPaneDock(second, QStringLiteral("Pose 2"), Qt::LeftDockWidgetArea);
    QVERIFY(a && b);
    QCOMPARE(a->widget(), static_cast<QWidget *>(first.data()));
    QCOMPARE(a->windowTitle(), QStringLiteral("Pose"));
    QCOMPARE(window.dockWidgetArea(b), Qt::LeftDockWidgetArea);
    QVERIFY(a->objectName() != b->objectName());
    QCOMPARE(window.getWindowMenu()->actions().size(), 2);
    QCOMPARE(window.addPaneDock(nullptr, QStringLiteral("None")), static_cast<QDockWidget *>(nullptr));
}

QTEST_MAIN(TestApp)
#include "tst_app.moc"
