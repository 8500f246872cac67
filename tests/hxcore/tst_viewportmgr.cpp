/*
 * Checks the viewport manager through its public calls: the counted start and end of a
 * manipulation, the quick draw mode with its signal, the mapping of keyboard modifiers, and its
 * registration with a main window. The quick draw state depends on whether a manipulation is open,
 * so the same brackets appear in quickDrawActive. Each slot and data row builds a new manager, so
 * nothing carries over between them.
 */
#include "hxmainwindow.h"
#include "hxviewportmgr.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

namespace {

// Connected by signature text, the way plug-in code connects.
class QuickDrawListener : public QObject
{
    Q_OBJECT
public:
    QList<HxViewportMgr::QDMode> modes;
public Q_SLOTS:
    // The SIGNAL and SLOT macros match text, so the parameter has to be spelled with its full
    // scope, HxViewportMgr::QDMode, here and in the connects.
    void quickDrawModeChanged(HxViewportMgr::QDMode mode) { modes.append(mode); }
};

} // namespace

class TestViewportMgr : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void brackets_data();
    void brackets();
    void quickDraw();
    void quickDrawActive_data();
    void quickDrawActive();
    void mouseModifier_data();
    void mouseModifier();
    void windowAndTool();
};

void TestViewportMgr::brackets_data()
{
    QTest::addColumn<QString>("calls"); // s = start, e = end
    QTest::addColumn<QString>("depths"); // the depth after each call
    QTest::addColumn<QString>("changes"); // manipulationChanged: 1 true, 0 false
    QTest::addColumn<int>("underflows");

    QTest::newRow("one pair") << "se" << "10" << "10" << 0;
    QTest::newRow("nested") << "ssee" << "1210" << "10" << 0;
    QTest::newRow("two drags") << "sese" << "1010" << "1010" << 0;
    QTest::newRow("end without start") << "e" << "0" << "" << 1;
    // Traced: s gives depth 1, e gives 0, the second e is refused and stays at 0, so S gives 1
    // again, not 0. The capital S is read as a start too.
    QTest::newRow("extra end is refused, not counted") << "seeS" << "1001" << "101" << 1;
    QTest::newRow("left open") << "ss" << "12" << "1" << 0;
}

void TestViewportMgr::brackets()
{
    QFETCH(QString, calls);
    QFETCH(QString, depths);
    QFETCH(QString, changes);
    QFETCH(int, underflows);

    HxViewportMgr mgr;
    QSignalSpy spy(&mgr, &HxViewportMgr::manipulationChanged);
    // Each expected warning is announced before the calls; QtTest fails the row if one of them
    // does not come.
    for (int i = 0; i < underflows; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no manipulation is open")));
    QString seen;
    for (QChar call : calls) {
        if (call.toLower() == QLatin1Char('s'))
            mgr.startManipulation();
        else
            mgr.endManipulation();
        // One digit for each call, so the table works for depths up to 9.
        seen += QString::number(mgr.getManipulationDepth());
    }
    QCOMPARE(seen, depths);
    QString emitted;
    for (const QList<QVariant> &args : spy)
        emitted += args.at(0).toBool() ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(emitted, changes);
    QCOMPARE(mgr.isManipulating(), mgr.getManipulationDepth() > 0);
}

void TestViewportMgr::quickDraw()
{
    HxViewportMgr mgr;
    QuickDrawListener listener;
    // A connect by text is checked at run time and returns false on a mismatch, hence the QVERIFY
    // around it.
    QVERIFY(QObject::connect(&mgr, SIGNAL(quickDrawModeChanged(HxViewportMgr::QDMode)), &listener,
                             SLOT(quickDrawModeChanged(HxViewportMgr::QDMode))));
    QCOMPARE(mgr.getQuickDrawMode(), HxViewportMgr::QDAuto);
    mgr.setQuickDrawMode(HxViewportMgr::QDOn);
    // Setting the mode it already has emits nothing, so the list below holds QDOn once.
    mgr.setQuickDrawMode(HxViewportMgr::QDOn);
    mgr.setQuickDrawMode(HxViewportMgr::QDOff);
    QCOMPARE(listener.modes, (QList<HxViewportMgr::QDMode>{HxViewportMgr::QDOn, HxViewportMgr::QDOff}));

    // Queued across the event loop too.
    QuickDrawListener queued;
    // Qt refuses a queued connection when it does not know the argument type by name, so this
    // covers the enum's metatype as well.
    QVERIFY(QObject::connect(&mgr, SIGNAL(quickDrawModeChanged(HxViewportMgr::QDMode)), &queued,
                             SLOT(quickDrawModeChanged(HxViewportMgr::QDMode)), Qt::QueuedConnection));
    mgr.setQuickDrawMode(HxViewportMgr::QDAuto);
    // The queued call waits in the event queue until here.
    QCoreApplication::processEvents();
    QCOMPARE(queued.modes, QList<HxViewportMgr::QDMode>{HxViewportMgr::QDAuto});
}

void TestViewportMgr::quickDrawActive_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("idle");
    QTest::addColumn<bool>("dragging");
    QTest::newRow("off") << int(HxViewportMgr::QDOff) << false << false;
    QTest::newRow("on") << int(HxViewportMgr::QDOn) << true << true;
    // Auto follows the manipulation: off at depth 0, on while one is open.
    QTest::newRow("auto") << int(HxViewportMgr::QDAuto) << false << true;
}

void TestViewportMgr::quickDrawActive()
{
    QFETCH(int, mode);
    QFETCH(bool, idle);
    QFETCH(bool, dragging);
    HxViewportMgr mgr;
    mgr.setQuickDrawMode(HxViewportMgr::QDMode(mode));
    QCOMPARE(mgr.isQuickDrawActive(), idle);
    mgr.startManipulation();
    QCOMPARE(mgr.isQuickDrawActive(), dragging);
    mgr.endManipulation();
    QCOMPARE(mgr.isQuickDrawActive(), idle);
}

void TestViewportMgr::mouseModifier_data()
{
    QTest::addColumn<int>("keys");
    QTest::addColumn<int>("modifier");
    QTest::newRow("none") << int(Qt::NoModifier) << int(HxViewportMgr::NoModifier);
    QTest::newRow("shift") << int(Qt::ShiftModifier) << int(HxViewportMgr::ShiftModifier);
    QTest::newRow("control alt") << int(Qt::ControlModifier | Qt::AltModifier)
                                 << int(HxViewportMgr::ControlModifier | HxViewportMgr::AltModifier);
    // The four modifiers together fill the low four bits, 0xF.
    QTest::newRow("all") << int(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)
                         << 0xF;
    QTest::newRow("keypad is no modifier") << int(Qt::KeypadModifier) << int(HxViewportMgr::NoModifier);
}

void TestViewportMgr::mouseModifier()
{
    QFETCH(int, keys);
    QFETCH(int, modifier);
    HxViewportMgr mgr;
    QCOMPARE(int(mgr.getMouseModifier(Qt::KeyboardModifiers(keys))), modifier);
}

void TestViewportMgr::windowAndTool()
{
    HxMainWindow window;
    {
        // Dies before the window at the end of the block, and has to clear the window's pointer to
        // it.
        HxViewportMgr mgr(&window);
        QCOMPARE(window.getViewportMgr(), &mgr);
        QCOMPARE(mgr.getActiveTool(), nullptr);
        QCOMPARE(mgr.getActiveViewport(), nullptr);
    }
    QCOMPARE(window.getViewportMgr(), nullptr);
}

QTEST_MAIN(TestViewportMgr)
#include "tst_viewportmgr.moc"
