// A user's first session, end to end: the host program loads the built
// plug-in as the host does, the pose pane docks beside the scene, a script
// selects a bone, the user drags that bone's point in the pane, the script
// checks the pose and undoes the drag.
#include "hostoptions.h"
#include "hostsession.h"
#include "testsupport.h"

#include <hxapp.h>
#include <hxmainwindow.h>
#include <hxpanemgr.h>
#include <hxundostack.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>

class tst_PosingE2E : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dragFromThePane();

private:
    bool run(HostSession &session, const QString &name, const QByteArray &script);
    QTemporaryDir m_dir;
};

void tst_PosingE2E::initTestCase()
{
    KorrinTest::isolateSettings();
    QVERIFY(m_dir.isValid());
}

bool tst_PosingE2E::run(HostSession &session, const QString &name, const QByteArray &script)
{
    const QString path = QDir(m_dir.path()).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(script);
    f.close();
    QString error;
    const bool ok = session.runScript(path, &error);
    if (!ok)
        qWarning("%s", qPrintable(error));
    return ok;
}

// Where the picture changed most when a point became the current one: the
// centre of the densest patch of differing pixels. (The rest of the picture
// may shift by a pixel as the page lays out the new point's labels.)
static QPoint centreOfChange(const QImage &before, const QImage &after)
{
    const int w = qMin(before.width(), after.width());
    const int h = qMin(before.height(), after.height());
    auto differs = [&](int x, int y) { return before.pixel(x, y) != after.pixel(x, y); };
    const int cell = 8;
    QHash<QPair<int, int>, int> counts;
    QPair<int, int> best(-1, -1);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!differs(x, y))
                continue;
            const QPair<int, int> key(x / cell, y / cell);
            if (++counts[key] > counts.value(best))
                best = key;
        }
    }
    if (best.first < 0)
        return QPoint(-1, -1);
    qint64 sx = 0, sy = 0, n = 0;
    for (int y = qMax(0, (best.second - 1) * cell); y < qMin(h, (best.second + 2) * cell); ++y) {
        for (int x = qMax(0, (best.first - 1) * cell); x < qMin(w, (best.first + 2) * cell); ++x) {
            if (differs(x, y)) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    }
    return QPoint(int(sx / n), int(sy / n));
}

void tst_PosingE2E::dragFromThePane()
{
    HostOptions options;
    options.pluginsDir = KorrinTest::pluginsDir();
    options.contentDirs = QStringList{KorrinTest::dataDir() + QStringLiteral("/content")};
    options.resourcesDir = KorrinTest::dataDir() + QStringLiteral("/resources");
    options.figureFile = QStringLiteral("/Figures/Mannequin/mannequin.hxfig");
    options.noPrompts = true;

    HostSession session(options);
    QString error;
    QVERIFY2(session.loadPlugins(&error), qPrintable(error));
    QVERIFY2(session.start(&error), qPrintable(error));
    session.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(session.window()));

    QWidget *picture = session.window()->findChild<QWidget *>(QStringLiteral("KorrinSelectorWgt"));
    QVERIFY2(picture, "the pose pane's picture is not in the window");

    QVERIFY(run(session, QStringLiteral("pane.js"), R"(
        if (!Host.pane('HxKorrinPane')) throw new Error('no pose pane');
        if (!Host.showPane('HxKorrinPane')) throw new Error('cannot show the pane');
    )"));

    // Selecting a bone of the figure shows the posing page with the figure's
    // template; a bone's point is shown highlighted when it is current.
    QVERIFY(run(session, QStringLiteral("figure.js"), "Host.selectNode('Left Pectoral');\n"));
    QTRY_VERIFY(picture->isVisible());
    QTest::qWait(50);
    QApplication::processEvents();
    const QImage before = picture->grab().toImage();
    // The page makes a bone's point current when it takes up the figure.
    QVERIFY(run(session, QStringLiteral("select.js"), "Host.clearSelection();\n"));
    QTest::qWait(50);
    QVERIFY(run(session, QStringLiteral("select.js"), "Host.selectNode('Left Forearm');\n"));
    QTRY_VERIFY(picture->isVisible());
    QTest::qWait(50);
    QApplication::processEvents();
    const QImage after = picture->grab().toImage();
    const QPoint point = centreOfChange(before, after);
    if (qEnvironmentVariableIsSet("KORRIN_E2E_DUMP")) {
        before.save(QDir(m_dir.path()).filePath(QStringLiteral("before.png")));
        after.save(QDir(m_dir.path()).filePath(QStringLiteral("after.png")));
        qWarning("pictures in %s, point at %d,%d", qPrintable(m_dir.path()), point.x(), point.y());
        m_dir.setAutoRemove(false);
    }
    QVERIFY2(point.x() >= 0, "selecting the bone changed nothing in the pane");

    const int stepsBefore = hxUndoStack()->index();
    QVERIFY(run(session, QStringLiteral("rest.js"), R"(
        var rest = [Host.value('Left Forearm', 'xRot'), Host.value('Left Forearm', 'yRot'),
                    Host.value('Left Forearm', 'zRot')];
        for (var i = 0; i < 3; ++i)
            if (rest[i] !== 0) throw new Error('not at rest: ' + rest);
    )"));

    // A left-button drag towards the body (the demo template bends the elbow
    // that way), as the window system delivers it: moves carry the held button.
    QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, point);
    for (int dx = 5; dx <= 60; dx += 5) {
        const QPoint at = point + QPoint(-dx, dx / 2);
        QMouseEvent move(QEvent::MouseMove, at, picture->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(picture, &move);
    }
    QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, point + QPoint(-60, 30));
    QApplication::processEvents();

    QCOMPARE(hxUndoStack()->index(), stepsBefore + 1);
    QVERIFY2(run(session, QStringLiteral("check.js"), R"(
        var posed = Math.abs(Host.value('Left Forearm', 'xRot')) + Math.abs(Host.value('Left Forearm', 'yRot'))
                  + Math.abs(Host.value('Left Forearm', 'zRot'));
        if (!(posed > 0.5)) throw new Error('the drag did not pose the forearm');
        if (Host.undoText().indexOf('Korrin') !== 0) throw new Error('undo step: ' + Host.undoText());
        if (!Host.undo()) throw new Error('nothing to undo');
        var left = Math.abs(Host.value('Left Forearm', 'xRot')) + Math.abs(Host.value('Left Forearm', 'yRot'))
                 + Math.abs(Host.value('Left Forearm', 'zRot'));
        if (left !== 0) throw new Error('undo left ' + left);
        if (!Host.redo()) throw new Error('nothing to redo');
    )"),
             "script check failed");
}

QTEST_MAIN(tst_PosingE2E)
#include "tst_posinge2e.moc"
