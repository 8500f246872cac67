// Mouse and key input of the template picture: selection, the drag signals
// with their offsets, the context menu on the right release, pins and the
// reset clicks.

#include "selectorfixture.h"

#include "korrin.h"
#include "modalresponder.h"

#include <hxdynamictooltips.h>
#include <hxfloatproperty.h>
#include <hxstyle.h>

#include <QtGui/QPainter>

#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QAction>
#include <QtTest/QSignalSpy>

// Drives the selector widget with synthetic mouse, key and focus events and checks what it reports
// through signals, its current point, its cursor, its menus and the scene's selection. Qt Test
// runs init() before and cleanup() after each test function, and again for each data row, so tests
// start with a fresh figure, template, window and widget, while the host environment and picture
// file last for the whole run. The widget shows the picture at scale 1, so template positions
// serve directly as mouse positions. Most tests set up signal spies, send a press, moves and a
// release, then compare the recorded arguments. The metatype declaration lets the button argument
// be read back from a spy's QVariant.
Q_DECLARE_METATYPE(Qt::MouseButton)

using namespace SelectorTest;

namespace {

// Template 200 x 300 shown at scale 1 in a 200 x 300 widget.
const QPoint nodeAt(50, 50);
// The point placed here names the node "Tail", which the figure built in init() does not have, so
// it stays without a node while still being part of the template.
const QPoint unboundAt(50, 100);
const QPoint propertyAt(150, 50);
const QPoint groupAt(50, 150);
const QPoint templateAt(150, 150);
const QPoint noneAt(150, 250);
// The nearest points are 50 pixels away both across and down, so the moves of 10 pixels that start
// here still end over empty picture.
const QPoint emptyAt(100, 200);

// Flattens the recorded arguments of one signal emission so that all four offsets or sizes compare
// in one check. toInt() yields 0 for a value it cannot convert, so an expected 0 does not by
// itself prove that the argument was a number.
QList<int> ints(const QList<QVariant> &args)
{
    QList<int> out;
    for (const QVariant &v : args)
        out << v.toInt();
    return out;
}

} // namespace

// The slot names are part of the mechanism: Qt Test finds the private slots by itself, calls a
// slot named like a test plus "_data" to get its rows, and treats the first four as setup and
// teardown. A renamed data slot would leave its test without rows.
class TestInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void drag_data();
    void drag();
    void offsetsFromThePress();
    void editModePointMove();
    void noCurrentPointNoDrag();
    void ignoredPressResetsAnchor();
    void altClickResets_data();
    void altClickResets();
    void emptySpace_data();
    void emptySpace();
    void templatePoints();
    void selectionSignals();
    void contextMenu_data();
    void contextMenu();
    void editModeMenu();
    void lostRelease_data();
    void lostRelease();
    void pins();
    void pinnedIconWhileDragging_data();
    void pinnedIconWhileDragging();
    void hover();
    void ctrlHover_data();
    void ctrlHover();
    void withoutFigure();

private:
    // Presses and releases at the same position with no move in between, so it selects, toggles or
    // resets without starting a drag.
    void click(Qt::MouseButton button, const QPoint &pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        press(m_widget, button, pos, mods);
        release(m_widget, button, pos, mods);
    }
    // Lends a pointer that the template keeps alive. Index 0 is the point on Hip and index 1 the
    // unbound one, in the order init() adds them; deleting a point shifts those that follow.
    NodePntData *point(int index) const { return m_tpl->nodePoints.at(index).get(); }

    HostEnvironment *m_env = nullptr;
    TemplateFiles *m_files = nullptr;
    // Deleted by cleanup(). A test that deletes the figure itself must set this to null, as
    // withoutFigure() does, or it would be deleted twice.
    HxSkeleton *m_figure = nullptr;
    // Hip and Chest are looked up inside m_figure and are valid just as long as that figure lives.
    HxNode *m_hip = nullptr;
    HxNode *m_chest = nullptr;
    HxFloatProperty *m_smile = nullptr;
    RefPtr<TemplateData> m_tpl;
    QWidget *m_window = nullptr;
    // A child of m_window, which deletes it; cleanup() therefore just clears the pointer.
    HxKorrinSelectorWidget *m_widget = nullptr;
    // Closes any menu a test does not expect, and reports it.
    KorrinTest::ModalResponder *m_responder = nullptr;
};

void TestInput::initTestCase()
{
    // The spies on mouseBtnState store the button as a QVariant, which needs the type known at run
    // time before the first spy is made.
    qRegisterMetaType<Qt::MouseButton>();
    m_env = new HostEnvironment;
    m_files = new TemplateFiles;
    m_files->writePicture(QStringLiteral("pic.png"), 200, 300);
}

void TestInput::cleanupTestCase()
{
    // Teardown runs in the reverse order of creation, so the host environment is still there while
    // the template files go.
    delete m_files;
    delete m_env;
}

void TestInput::init()
{
    // The tests watch the widget alone. A posing tool left over from elsewhere could react to its
    // signals, so its absence is checked before anything is built.
    QVERIFY(!posingToolInstance);
    m_responder = new KorrinTest::ModalResponder;
    m_figure = makeFigure(QStringLiteral("Fig_1"), QStringLiteral("Fig"),
                          {QStringLiteral("Hip"), QStringLiteral("/Chest")});
    // The tests rely on both nodes being direct children of the figure, in the order of the list
    // above.
    m_hip = m_figure->getNodeChild(0);
    m_chest = m_figure->getNodeChild(1);
    // Name and label differ on purpose: the point refers to the property by name, while
    // selectionSignals() expects the label, so mixing up the two shows.
    m_smile = new HxFloatProperty(QStringLiteral("Smile"), QStringLiteral("Smile label"));
    m_figure->addProperty(m_smile);
    // The nodes must be in the scene because emptySpace() and editModeMenu() select them there.
    m_env->scene->addNode(m_figure);

    m_tpl = m_files->writeTemplate(QStringLiteral("T"), QStringLiteral("pic.png"), 200, 300, [](TemplateData *t) {
        // Controls run in the order left horizontal, left vertical, right horizontal, right
        // vertical, here bound to xRot, yRot, zRot and xRot. The negative second control turns a
        // move of 5 down into -5.
        auto n = nodePoint(nodeAt, QStringLiteral("Hip"), QStringLiteral("xRot"), QStringLiteral("yRot"));
        n->label = QStringLiteral("N");
        n->control(MouseControl::LmbVert).positive = false;
        n->control(MouseControl::RmbHoriz).propertyName = QStringLiteral("zRot");
        n->control(MouseControl::RmbVert).propertyName = QStringLiteral("xRot");
        // Three different sizes reveal swapped controls. The fourth is left unset and is expected
        // back as -1.
        n->control(MouseControl::LmbHoriz).size = 100;
        n->control(MouseControl::LmbVert).size = 200;
        n->control(MouseControl::RmbHoriz).size = 300;
        t->addNodePoint(n.get());
        auto u = nodePoint(unboundAt, QStringLiteral("Tail"), QStringLiteral("xRot"));
        u->label = QStringLiteral("U");
        t->addNodePoint(u.get());

        auto p = propertyPoint(propertyAt, QStringLiteral("Smile"));
        p->label = QStringLiteral("P");
        // Both left controls drive the same property and the right ones stay unbound. With a label
        // of its own on the first control alone, one point covers the own label, the fallback to
        // the property's label and the empty label.
        p->control(MouseControl::LmbHoriz).positive = false;
        p->control(MouseControl::LmbVert).propertyName = QStringLiteral("Smile");
        p->controlLabels[0] = QStringLiteral("Grin");
        t->addPropertyPoint(p.get());

        auto g = groupPoint(groupAt, QStringLiteral("G"), {QStringLiteral("Hip"), QStringLiteral("Chest")},
                            QStringLiteral("xRot"));
        // The negative direction is a probe: drag() still expects +10 from this group, which shows
        // that the widget does not apply a member's direction to the offsets it sends.
        g->members.at(0)->control(MouseControl::LmbHoriz).positive = false;
        g->controlLabels = {QStringLiteral("gh"), QStringLiteral("gv"), QString(), QString()};
        t->addNodeGroupPoint(g.get());

        auto tp = templatePoint(templateAt, QStringLiteral("Other"));
        tp->label = QStringLiteral("T");
        t->addTemplatePoint(tp.get());
        auto none = templatePoint(noneAt, tkey(TemplateKeys::NoneTarget));
        none->label = QStringLiteral("X");
        t->addTemplatePoint(none.get());
    });

    // In a window of its own, as on the posing page.
    m_window = new QWidget;
    // The window and the widget take the picture's exact size, which gives scale 1 and no offset.
    m_window->resize(200, 300);
    m_widget = new HxKorrinSelectorWidget(QString(), QString(), m_window);
    m_widget->resize(200, 300);
    QVERIFY(m_widget->showTemplate(m_tpl.get()));
    m_widget->setFigure(m_figure);
    // Guards the assumption behind the positions used by the tests: with another scale or offset
    // the clicks would miss their points and fail in confusing ways.
    QCOMPARE(m_widget->pictureScale(), QPointF(1.0, 1.0));
    QCOMPARE(m_widget->pictureOffset(), QPoint(0, 0));
}

void TestInput::cleanup()
{
    // The errors are copied out before the responder that holds them is deleted, then reported as
    // one message.
    const QStringList errors = m_responder->errors();
    delete m_responder;
    m_responder = nullptr;
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    // Takes the widget along with it. The widget goes before the template and the figure it was
    // given, so ordinary teardown does not depend on the unbinding that withoutFigure() checks.
    delete m_window;
    m_window = nullptr;
    m_widget = nullptr;
    m_tpl.reset();
    // May already be null after withoutFigure(), which delete accepts.
    delete m_figure;
    m_figure = nullptr;
}

void TestInput::drag_data()
{
    // "button" is the one pressed and released, "held" the set of buttons the move reports; they
    // differ in the row with both held. "changed" carries the directions of the controls,
    // "finished" the plain travel. For the node point a move of (10, 5) gives 10, -5 while
    // dragging but 10, 5 at the end.
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("held");
    QTest::addColumn<QList<int>>("changed");
    QTest::addColumn<QList<int>>("finished");

    const int left = Qt::LeftButton;
    const int right = Qt::RightButton;
    // The node point's directions are positive, negative, positive, positive.
    QTest::newRow("node, left") << nodeAt << left << left << QList<int>{10, -5, 0, 0} << QList<int>{10, 5, 0, 0};
    // The right button fills the last two slots and leaves the left button's at 0. Both directions
    // are positive there, so the two lists agree.
    QTest::newRow("node, right") << nodeAt << right << right << QList<int>{0, 0, 10, 5}
                                 << QList<int>{0, 0, 10, 5};
    // With both buttons down the offsets go to the left pair alone, although the right pair is
    // bound as well.
    QTest::newRow("node, both held: left wins") << nodeAt << left << (left | right) << QList<int>{10, -5, 0, 0}
                                                << QList<int>{10, 5, 0, 0};
    // The property point's control 1 is negative.
    QTest::newRow("property, left") << propertyAt << left << left << QList<int>{-10, 5, 0, 0}
                                    << QList<int>{10, 5, 0, 0};
    // Group members' directions are the page's business.
    QTest::newRow("group, left") << groupAt << left << left << QList<int>{10, 5, 0, 0} << QList<int>{10, 5, 0, 0};
    QTest::newRow("group, right") << groupAt << right << right << QList<int>{0, 0, 10, 5}
                                  << QList<int>{0, 0, 10, 5};
    // Made current by the middle button; no offsets outside edit mode.
    QTest::newRow("template point, middle") << templateAt << int(Qt::MiddleButton) << int(Qt::MiddleButton)
                                            << QList<int>{0, 0, 0, 0} << QList<int>{0, 0, 0, 0};
}

void TestInput::drag()
{
    QFETCH(QPoint, at);
    QFETCH(int, button);
    QFETCH(int, held);
    QFETCH(QList<int>, changed);
    QFETCH(QList<int>, finished);

    QSignalSpy buttonState(m_widget, &HxKorrinSelectorWidget::mouseBtnState);
    QSignalSpy started(m_widget, &HxKorrinSelectorWidget::mouseDragStarted);
    QSignalSpy moved(m_widget, &HxKorrinSelectorWidget::mouseDragChanged);
    QSignalSpy ended(m_widget, &HxKorrinSelectorWidget::mouseDragFinished);
    // Whoever hears the finish still sees the drag it ends.
    QObject listener;
    bool draggingAtFinish = false;
    // The connection is direct, so the lambda runs inside the emission and sees the widget's state
    // at that moment. Passing listener as context drops the connection when this function ends,
    // also after a failed check; otherwise the longer-lived widget would keep a lambda that refers
    // to dead locals.
    connect(m_widget, &HxKorrinSelectorWidget::mouseDragFinished, &listener,
            [&] { draggingAtFinish = m_widget->isDragging(); });

    press(m_widget, Qt::MouseButton(button), at);
    QCOMPARE(buttonState.count(), 1);
    QCOMPARE(buttonState.at(0).at(0).value<Qt::MouseButton>(), Qt::MouseButton(button));
    QVERIFY(m_widget->getSelectedDataPnt());
    // The press makes the point current but starts no drag; that takes the first move.
    QCOMPARE(started.count(), 0);

    // One move does both jobs: it announces the start and already carries the first offsets.
    move(m_widget, at + QPoint(10, 5), Qt::MouseButtons(held));
    QCOMPARE(started.count(), 1);
    QVERIFY(m_widget->isDragging());
    QCOMPARE(moved.count(), 1);
    QCOMPARE(ints(moved.at(0)), changed);

    release(m_widget, Qt::MouseButton(button), at + QPoint(10, 5));
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ints(ended.at(0)), finished);
    QVERIFY(draggingAtFinish);
    QVERIFY(!m_widget->isDragging());
    // The release ends the drag without a second start being announced.
    QCOMPARE(started.count(), 1);

    // A release without a drag says nothing.
    click(Qt::MouseButton(button), at);
    QCOMPARE(ended.count(), 1);
}

// Each move carries the total travel since the press, also when it comes
// back to the press position.
void TestInput::offsetsFromThePress()
{
    QSignalSpy started(m_widget, &HxKorrinSelectorWidget::mouseDragStarted);
    QSignalSpy moved(m_widget, &HxKorrinSelectorWidget::mouseDragChanged);
    QSignalSpy ended(m_widget, &HxKorrinSelectorWidget::mouseDragFinished);
    press(m_widget, Qt::LeftButton, nodeAt);
    move(m_widget, nodeAt + QPoint(3, 1), Qt::LeftButton);
    move(m_widget, nodeAt + QPoint(10, 5), Qt::LeftButton);
    move(m_widget, nodeAt, Qt::LeftButton);
    move(m_widget, nodeAt - QPoint(4, 2), Qt::LeftButton);
    release(m_widget, Qt::LeftButton, nodeAt - QPoint(4, 2));

    QCOMPARE(started.count(), 1);
    QCOMPARE(moved.count(), 4);
    // The vertical control is negative, so 1 pixel down is reported as -1.
    QCOMPARE(ints(moved.at(0)), (QList<int>{3, -1, 0, 0}));
    QCOMPARE(ints(moved.at(1)), (QList<int>{10, -5, 0, 0}));
    // Being back at the press position still emits, with zeros. A listener that sets values from
    // the start value plus the offset needs this to return to where it began.
    QCOMPARE(ints(moved.at(2)), (QList<int>{0, 0, 0, 0}));
    QCOMPARE(ints(moved.at(3)), (QList<int>{-4, 2, 0, 0}));
    // The moves up to here ended 4 left and 2 up. The last move reported (-4, 2) because of the
    // negative vertical direction, while the finish gives the travel itself, (-4, -2).
    QCOMPARE(ints(ended.at(0)), (QList<int>{-4, -2, 0, 0}));
}

void TestInput::editModePointMove()
{
    // In edit mode a middle drag moves the point in the template and does not alter values: the
    // drag starts and finishes, but no mouseDragChanged is sent and the finish carries zeros.
    m_widget->setEditMode(true);
    QSignalSpy buttonState(m_widget, &HxKorrinSelectorWidget::mouseBtnState);
    QSignalSpy started(m_widget, &HxKorrinSelectorWidget::mouseDragStarted);
    QSignalSpy moved(m_widget, &HxKorrinSelectorWidget::mouseDragChanged);
    QSignalSpy ended(m_widget, &HxKorrinSelectorWidget::mouseDragFinished);

    press(m_widget, Qt::MiddleButton, nodeAt);
    QCOMPARE(buttonState.count(), 1);
    // The press was on the point's exact position, so the place where the mouse ends is also the
    // position expected of the point.
    move(m_widget, QPoint(70, 80), Qt::MiddleButton);
    QCOMPARE(started.count(), 1);
    QCOMPARE(m_widget->cursor().shape(), Qt::CrossCursor);
    release(m_widget, Qt::MiddleButton, QPoint(70, 80));
    QCOMPARE(moved.count(), 0);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ints(ended.at(0)), (QList<int>{0, 0, 0, 0}));
    QCOMPARE(point(0)->position, QPoint(70, 80));
    // The tool tip moved with the point.
    auto *tips = m_widget->findChild<HxDynamicToolTips *>();
    QCOMPARE(tips->tipAt(QPoint(70, 80)), QStringLiteral("N"));
    // The old place must be empty too, or the tip would have been copied there and not moved.
    QVERIFY(tips->tipAt(nodeAt).isEmpty());
}

void TestInput::noCurrentPointNoDrag()
{
    QSignalSpy started(m_widget, &HxKorrinSelectorWidget::mouseDragStarted);
    QSignalSpy ended(m_widget, &HxKorrinSelectorWidget::mouseDragFinished);
    // No point is current at the start and this press selects none. Without a current point there
    // is nothing to drag, so neither the start nor the finish may be announced.
    press(m_widget, Qt::LeftButton, emptyAt);
    QVERIFY(!m_widget->getSelectedDataPnt());
    move(m_widget, emptyAt + QPoint(10, 10), Qt::LeftButton);
    release(m_widget, Qt::LeftButton, emptyAt + QPoint(10, 10));
    QCOMPARE(started.count(), 0);
    QCOMPARE(ended.count(), 0);
}

// Alt on a point that is not current is ignored, and a drag that follows is
// measured from that press, never from the earlier one.
void TestInput::ignoredPressResetsAnchor()
{
    // Leaves the node point current and a first press position at (50, 50), the one that must not
    // be used later.
    click(Qt::LeftButton, nodeAt);
    QCOMPARE(m_widget->getSelectedDataPnt(), static_cast<BasePntData *>(point(0)));

    QSignalSpy buttonState(m_widget, &HxKorrinSelectorWidget::mouseBtnState);
    QSignalSpy nodeSel(m_widget, &HxKorrinSelectorWidget::nodeSelectionChanged);
    QSignalSpy resets(m_widget, &HxKorrinSelectorWidget::resetPropertyValues);
    QSignalSpy moved(m_widget, &HxKorrinSelectorWidget::mouseDragChanged);
    QSignalSpy ended(m_widget, &HxKorrinSelectorWidget::mouseDragFinished);

    press(m_widget, Qt::RightButton, propertyAt, Qt::AltModifier);
    QCOMPARE(buttonState.count(), 0);
    QCOMPARE(nodeSel.count(), 0);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(m_widget->getSelectedDataPnt(), static_cast<BasePntData *>(point(0)));

    // The mouse is now at (160, 50). Measured from the ignored press at (150, 50) the travel is
    // 10; measured from the earlier click it would be 110.
    move(m_widget, propertyAt + QPoint(10, 0), Qt::RightButton, Qt::AltModifier);
    QCOMPARE(moved.count(), 1);
    // The drag belongs to the node point, which is still current although the press was over the
    // property point, hence the right button's slots with the node point's positive direction.
    QCOMPARE(ints(moved.at(0)), (QList<int>{0, 0, 10, 0}));
    release(m_widget, Qt::RightButton, propertyAt + QPoint(10, 0), Qt::AltModifier);
    QCOMPARE(ints(ended.at(0)), (QList<int>{0, 0, 10, 0}));
}

void TestInput::altClickResets_data()
{
    QTest::addColumn<QPoint>("at");
    // Names the one reset signal that must fire for the row; the other two must stay silent.
    QTest::addColumn<QString>("signal");
    QTest::newRow("node point") << nodeAt << "node";
    QTest::newRow("group point") << groupAt << "group";
    QTest::newRow("property point") << propertyAt << "property";
}

void TestInput::altClickResets()
{
    QFETCH(QPoint, at);
    QFETCH(QString, signal);
    QSignalSpy node(m_widget, &HxKorrinSelectorWidget::resetNodeValues);
    QSignalSpy group(m_widget, &HxKorrinSelectorWidget::resetNodeGroupValues);
    QSignalSpy property(m_widget, &HxKorrinSelectorWidget::resetPropertyValues);
    QSignalSpy buttonState(m_widget, &HxKorrinSelectorWidget::mouseBtnState);

    // Not current: nothing.
    click(Qt::LeftButton, at, Qt::AltModifier);
    // Counts cannot be negative, so a sum of 0 proves that none of the four signals was sent.
    QCOMPARE(node.count() + group.count() + property.count() + buttonState.count(), 0);

    click(Qt::LeftButton, at);
    click(Qt::LeftButton, at, Qt::AltModifier);
    QCOMPARE(node.count(), signal == QLatin1String("node") ? 1 : 0);
    QCOMPARE(group.count(), signal == QLatin1String("group") ? 1 : 0);
    QCOMPARE(property.count(), signal == QLatin1String("property") ? 1 : 0);
    // One for the plain click and one for the Alt+click on the point that is by then current. The
    // ignored first click adds nothing.
    QCOMPARE(buttonState.count(), 2);
}

void TestInput::emptySpace_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("keepsPoint");
    // Left and middle presses on empty space clear the current point. The right one keeps it, yet
    // still reports the button and blanks the labels.
    QTest::newRow("left") << int(Qt::LeftButton) << false;
    QTest::newRow("middle") << int(Qt::MiddleButton) << false;
    QTest::newRow("right") << int(Qt::RightButton) << true;
}

void TestInput::emptySpace()
{
    QFETCH(int, button);
    QFETCH(bool, keepsPoint);

    click(Qt::LeftButton, nodeAt);
    // Stand-in for the posing page, which selects nodes when told that the
    // selection was cleared.
    connect(m_widget, &HxKorrinSelectorWidget::nodeSelectionChanged, m_env->scene,
            [this] { m_env->scene->selectAllNodes(false); });
    m_env->scene->setSelection({m_hip, m_chest});

    // Created after the click on the node point, so that the emissions of that selection are not
    // counted.
    QSignalSpy nodeSel(m_widget, &HxKorrinSelectorWidget::nodeSelectionChanged);
    QSignalSpy groupSel(m_widget, &HxKorrinSelectorWidget::nodeGroupSelectionChanged);
    QSignalSpy propSel(m_widget, &HxKorrinSelectorWidget::propertySelectionChanged);
    QSignalSpy labels(m_widget, &HxKorrinSelectorWidget::propertyLabelsChanged);
    QSignalSpy buttonState(m_widget, &HxKorrinSelectorWidget::mouseBtnState);

    press(m_widget, Qt::MouseButton(button), emptyAt);
    QCOMPARE(buttonState.count(), 1);
    QVERIFY(labels.count() >= 1);
    // The first emission is checked, since blanking the labels is what the press has to do first
    // whatever follows it.
    for (const QVariant &v : labels.first())
        QVERIFY(v.toString().isEmpty());
    QCOMPARE(m_widget->getSelectedDataPnt() != nullptr, keepsPoint);
    QCOMPARE(nodeSel.count(), keepsPoint ? 0 : 1);
    QCOMPARE(groupSel.count(), keepsPoint ? 0 : 1);
    QCOMPARE(propSel.count(), keepsPoint ? 0 : 1);
    if (!keepsPoint) {
        QVERIFY(!nodeSel.first().at(0).value<HxNode *>());
        QVERIFY(groupSel.first().at(0).toString().isEmpty());
    }
    // The scene's selection is as it was.
    QCOMPARE(m_env->scene->getSelectedNodes(), (HxNodeList{m_hip, m_chest}));
    QCOMPARE(m_env->scene->getPrimarySelection(), m_chest);
    disconnect(m_widget, &HxKorrinSelectorWidget::nodeSelectionChanged, m_env->scene, nullptr);
}

void TestInput::templatePoints()
{
    QSignalSpy templateSel(m_widget, &HxKorrinSelectorWidget::templateSelectionChanged);
    click(Qt::LeftButton, nodeAt);

    // A point leading nowhere selects nothing and keeps the current point.
    click(Qt::LeftButton, noneAt);
    QCOMPARE(templateSel.count(), 0);
    QCOMPARE(m_widget->getSelectedDataPnt(), static_cast<BasePntData *>(point(0)));

    click(Qt::LeftButton, templateAt);
    QCOMPARE(templateSel.count(), 1);
    // The signal carries the target of the point, "Other", and not its label "T". Following the
    // point also leaves no point current.
    QCOMPARE(templateSel.at(0).at(0).toString(), QStringLiteral("Other"));
    QVERIFY(!m_widget->getSelectedDataPnt());

    // The middle button makes even a point to nowhere current, unannounced.
    click(Qt::MiddleButton, noneAt);
    QCOMPARE(templateSel.count(), 1);
    QCOMPARE(m_widget->getSelectedDataPnt()->getLabel(), QStringLiteral("X"));
}

void TestInput::selectionSignals()
{
    QSignalSpy nodeSel(m_widget, &HxKorrinSelectorWidget::nodeSelectionChanged);
    QSignalSpy groupSel(m_widget, &HxKorrinSelectorWidget::nodeGroupSelectionChanged);
    QSignalSpy propSel(m_widget, &HxKorrinSelectorWidget::propertySelectionChanged);
    QSignalSpy labels(m_widget, &HxKorrinSelectorWidget::propertyLabelsChanged);
    QSignalSpy sizes(m_widget, &HxKorrinSelectorWidget::propertySizesChanged);

    m_widget->selectDataPnt(point(0));
    // An earlier emission comes before the one that describes the new point, so the checks below
    // read last().
    QCOMPARE(nodeSel.count(), 2);
    const QList<QVariant> n = nodeSel.last();
    QCOMPARE(n.at(0).value<HxNode *>(), m_hip);
    QCOMPARE(n.at(1).value<HxNumericProperty *>(), static_cast<HxNumericProperty *>(m_hip->getXRotControl()));
    QCOMPARE(n.at(2).value<HxNumericProperty *>(), static_cast<HxNumericProperty *>(m_hip->getYRotControl()));
    QCOMPARE(n.at(3).value<HxNumericProperty *>(), static_cast<HxNumericProperty *>(m_hip->getZRotControl()));
    // The fourth control is bound to xRot again, so the same property is expected in two places.
    QCOMPARE(n.at(4).value<HxNumericProperty *>(), static_cast<HxNumericProperty *>(m_hip->getXRotControl()));
    QCOMPARE(labels.last().at(0).toString(), m_hip->getXRotControl()->getLabel());
    QCOMPARE(ints(sizes.last()), (QList<int>{100, 200, 300, -1}));

    m_widget->selectDataPnt(m_tpl->propertyPoints.at(0).get());
    QCOMPARE(propSel.last().at(0).value<HxNumericProperty *>(), static_cast<HxNumericProperty *>(m_smile));
    // The third control of the property point has no property, which is announced as null.
    QCOMPARE(propSel.last().at(2).value<HxNumericProperty *>(), static_cast<HxNumericProperty *>(nullptr));
    // The control's own label first, else the property's; none when unbound.
    QCOMPARE(labels.last().at(0).toString(), QStringLiteral("Grin"));
    QCOMPARE(labels.last().at(1).toString(), QStringLiteral("Smile label"));
    QCOMPARE(labels.last().at(2).toString(), QString());
    QCOMPARE(ints(sizes.last()), (QList<int>{-1, -1, -1, -1}));

    // Set before the group becomes current, because the group's start values are taken at that
    // moment. 12 has an exact float form, so the comparison with 12.0 further down can be exact.
    m_hip->getXRotControl()->setValue(12.0f);
    const int sizesBefore = sizes.count();
    m_widget->selectDataPnt(m_tpl->nodeGroupPoints.at(0).get());
    QCOMPARE(groupSel.last().at(0).toString(), QStringLiteral("G"));
    QCOMPARE(groupSel.last().at(1).toString(), QStringLiteral("gh"));
    QCOMPARE(labels.last().at(1).toString(), QStringLiteral("gv"));
    // Only the clears announce sizes for a group.
    QCOMPARE(sizes.count(), sizesBefore + 2);
    const NodeBaseRefList members = m_widget->getNodeGroupControls();
    QCOMPARE(members.size(), 2);
    // Resolved per member: the first is bound to Hip and starts at 12, the second to Chest, whose
    // rotation was not touched and starts at 0.
    QCOMPARE(members.at(0)->control(MouseControl::LmbHoriz).property.data(), m_hip->getXRotControl());
    QCOMPARE(members.at(0)->startValues[0], 12.0);
    QCOMPARE(members.at(1)->startValues[0], 0.0);

    // The members stay after another kind of point becomes current.
    m_widget->selectDataPnt(point(0));
    QCOMPARE(m_widget->getNodeGroupControls().size(), 2);
    // Passing null is not a way to clear the selection; the current point stays.
    m_widget->selectDataPnt(nullptr);
    QCOMPARE(m_widget->getSelectedDataPnt(), static_cast<BasePntData *>(point(0)));
}

// The host opens the context menu on the right button's release, and only
// when that release ended no drag.
void TestInput::contextMenu_data()
{
    QTest::addColumn<QString>("gesture");
    // Counts the menus of the whole gesture, with the right clicks that follow it. A right drag
    // opens none itself, so its row expects 1. The left drag is followed by two right clicks and
    // expects 2, which shows that a finished left drag does not swallow the next menu.
    QTest::addColumn<int>("menus");
    QTest::newRow("right click") << "rightClick" << 1;
    QTest::newRow("right drag, then a right click") << "rightDrag" << 1;
    QTest::newRow("left drag, then a right click") << "leftDrag" << 2;
    QTest::newRow("lost right drag, then a right click") << "lostRightDrag" << 1;
    QTest::newRow("menu key") << "keyboard" << 1;
}

void TestInput::contextMenu()
{
    QFETCH(QString, gesture);
    QFETCH(int, menus);

    // In edit mode over a point the menu has entries of its own.
    m_widget->setEditMode(true);
    KorrinTest::ModalResponder &responder = *m_responder;
    // Queues one answer per expected menu. A menu beyond that number is closed and recorded as an
    // error, which cleanup() then reports.
    for (int i = 0; i < menus; ++i)
        responder.closeMenu();

    // What Qt on this platform raises at the right press; it must open nothing.
    auto rightPress = [&](const QPoint &pos) {
        press(m_widget, Qt::RightButton, pos);
        QContextMenuEvent e(QContextMenuEvent::Mouse, pos, m_widget->mapToGlobal(pos));
        QApplication::sendEvent(m_widget, &e);
    };
    auto rightClick = [&] {
        rightPress(nodeAt);
        release(m_widget, Qt::RightButton, nodeAt);
    };

    if (gesture == QLatin1String("rightClick")) {
        rightPress(nodeAt);
        // Still 0 after both the press and the context menu event, so the release below is what
        // opens the menu.
        QCOMPARE(responder.answered(), 0);
        release(m_widget, Qt::RightButton, nodeAt);
    } else if (gesture == QLatin1String("rightDrag") || gesture == QLatin1String("lostRightDrag")) {
        rightPress(nodeAt);
        move(m_widget, nodeAt + QPoint(5, 5), Qt::RightButton);
        if (gesture == QLatin1String("lostRightDrag")) {
            // Ends the drag without a release. The right click that follows must open its menu as
            // usual, unaffected by the drag that was cut off.
            QFocusEvent out(QEvent::FocusOut);
            QApplication::sendEvent(m_widget, &out);
        } else {
            release(m_widget, Qt::RightButton, nodeAt + QPoint(5, 5));
        }
        QCOMPARE(responder.answered(), 0);
        rightClick();
    } else if (gesture == QLatin1String("leftDrag")) {
        press(m_widget, Qt::LeftButton, nodeAt);
        move(m_widget, nodeAt + QPoint(5, 5), Qt::LeftButton);
        release(m_widget, Qt::LeftButton, nodeAt + QPoint(5, 5));
        rightClick();
        rightClick();
    } else {
        // The menu key has no button release to wait for, so this event has to open the menu at
        // once.
        QContextMenuEvent e(QContextMenuEvent::Keyboard, nodeAt, m_widget->mapToGlobal(nodeAt));
        QApplication::sendEvent(m_widget, &e);
    }
    QCOMPARE(responder.answered(), menus);
}

// In edit mode the menu offers to edit or delete the point under the mouse,
// or, over empty space with nodes selected, to create points.
void TestInput::editModeMenu()
{
    m_widget->setEditMode(true);
    // Sends no context menu event at all: the release alone must be enough to open the menu.
    auto rightClick = [this](const QPoint &pos) {
        press(m_widget, Qt::RightButton, pos);
        release(m_widget, Qt::RightButton, pos);
    };
    QStringList texts;
    // The menu is modal, so rightClick() does not return while it is open. This runs in the
    // meantime, copies the texts to the outer list, and closes the menu so that the test can go
    // on. Clearing first keeps the entries of an earlier menu out of the comparison.
    auto readAndClose = [&texts](QWidget *w) {
        texts.clear();
        for (QAction *a : w->actions())
            if (!a->isSeparator())
                texts << a->text();
        w->close();
    };

    m_responder->answerNext(readAndClose);
    rightClick(nodeAt);
    QCOMPARE(texts, (QStringList{QStringLiteral("Edit Point : \"N\""), QStringLiteral("Delete Point : \"N\"")}));

    m_responder->chooseMenuEntry({QStringLiteral("Delete Point : \"N\"")});
    rightClick(nodeAt);
    // One answer for the menu read before and one for this menu: deleting a point raises no
    // further window that needs an answer.
    QCOMPARE(m_responder->answered(), 2);
    // The unbound point is the one left and now has index 0. The check below makes sure that the
    // tool tip went together with the point.
    QCOMPARE(m_tpl->nodePoints.size(), 1);
    QVERIFY(m_widget->findChild<HxDynamicToolTips *>()->tipAt(nodeAt).isEmpty());

    // Nothing selected in the scene: no create items, and an empty menu is
    // not shown at all.
    m_env->scene->selectAllNodes(false);
    rightClick(emptyAt);
    // Still 2, so no menu appeared for this click.
    QCOMPARE(m_responder->answered(), 2);

    // One selected node is enough for all four create entries to be offered.
    m_env->scene->selectNode(m_hip);
    m_responder->answerNext(readAndClose);
    rightClick(emptyAt);
    QCOMPARE(texts, (QStringList{QStringLiteral("Create Template Point..."), QStringLiteral("Create Node Point..."),
                                 QStringLiteral("Create Node Group Point..."),
                                 QStringLiteral("Create Property Point...")}));

    // Outside edit mode there are no point items.
    m_widget->setEditMode(false);
    rightClick(propertyAt);
    // Still 3: a right click on a point outside edit mode shows no menu, since it would have no
    // entries.
    QCOMPARE(m_responder->answered(), 3);
}

// A drag whose release never arrives still finishes, once, so the page can
// close its undo step; the held button then starts nothing until a press.
void TestInput::lostRelease_data()
{
    QTest::addColumn<QString>("loss");
    QTest::newRow("focus lost") << "focus";
    QTest::newRow("mouse grab lost") << "ungrab";
    QTest::newRow("window deactivated") << "deactivate";
    QTest::newRow("widget hidden") << "hide";
    QTest::newRow("widget disabled") << "disable";
    QTest::newRow("move without buttons") << "hover";
}

void TestInput::lostRelease()
{
    QFETCH(QString, loss);
    // hide() sends a hide event to a visible widget only, so that row would test nothing unless
    // the window were really on screen.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));

    QSignalSpy started(m_widget, &HxKorrinSelectorWidget::mouseDragStarted);
    QSignalSpy moved(m_widget, &HxKorrinSelectorWidget::mouseDragChanged);
    QSignalSpy ended(m_widget, &HxKorrinSelectorWidget::mouseDragFinished);
    press(m_widget, Qt::LeftButton, nodeAt);
    move(m_widget, nodeAt + QPoint(10, 5), Qt::LeftButton);
    QCOMPARE(started.count(), 1);

    // Focus, grab and window loss are sent as bare events, which keeps them independent of the
    // window system. Hiding and disabling go through the real calls.
    if (loss == QLatin1String("focus")) {
        QFocusEvent e(QEvent::FocusOut);
        QApplication::sendEvent(m_widget, &e);
    } else if (loss == QLatin1String("ungrab")) {
        QEvent e(QEvent::UngrabMouse);
        QApplication::sendEvent(m_widget, &e);
    } else if (loss == QLatin1String("deactivate")) {
        QEvent e(QEvent::WindowDeactivate);
        QApplication::sendEvent(m_widget, &e);
    } else if (loss == QLatin1String("hide")) {
        m_widget->hide();
    } else if (loss == QLatin1String("disable")) {
        m_widget->setEnabled(false);
    } else {
        // A move that reports no buttons tells the widget that the release was missed.
        move(m_widget, nodeAt + QPoint(12, 6), Qt::NoButton);
    }
    QCOMPARE(ended.count(), 1);
    // The finish repeats the last offsets that were dragged. In the "hover" row the mouse is
    // already at (12, 6) from the press, but that move is no longer part of the drag.
    QCOMPARE(ints(ended.at(0)), (QList<int>{10, 5, 0, 0}));
    QVERIFY(!m_widget->isDragging());

    // A disabled widget takes no mouse input, so the rest of the test needs it enabled again. In
    // the other rows this changes nothing.
    m_widget->setEnabled(true);
    // The "hover" row is left out because its move has already shown that no button is held. In
    // the others the button is still down, and neither further moves nor the late release may
    // start, change or finish a drag.
    if (loss != QLatin1String("hover")) {
        move(m_widget, nodeAt + QPoint(20, 5), Qt::LeftButton);
        release(m_widget, Qt::LeftButton, nodeAt + QPoint(20, 5));
        QCOMPARE(started.count(), 1);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(ended.count(), 1);
    }

    // The next press drags again.
    press(m_widget, Qt::LeftButton, nodeAt);
    move(m_widget, nodeAt + QPoint(1, 0), Qt::LeftButton);
    release(m_widget, Qt::LeftButton, nodeAt + QPoint(1, 0));
    QCOMPARE(started.count(), 2);
    QCOMPARE(ended.count(), 2);
}

// Pins change through Ctrl+click and Space; the page hands the change to
// the posing tool, which does not exist here.
void TestInput::pins()
{
    QVERIFY(!posingToolInstance);
    QSignalSpy pinned(m_widget, &HxKorrinSelectorWidget::changePinState);
    QSignalSpy buttonState(m_widget, &HxKorrinSelectorWidget::mouseBtnState);

    click(Qt::LeftButton, nodeAt, Qt::ControlModifier);
    // The Ctrl+click reports the node and the new state, and the point's own flag follows even
    // though no posing tool is there to answer.
    QCOMPARE(pinned.count(), 1);
    QCOMPARE(pinned.at(0).at(0).value<HxNode *>(), m_hip);
    QCOMPARE(pinned.at(0).at(1).toBool(), true);
    QVERIFY(point(0)->pinned);
    QCOMPARE(buttonState.count(), 1);
    // Ctrl+click toggles without selecting.
    QVERIFY(!m_widget->getSelectedDataPnt());

    // An unbound point has no node to pin.
    click(Qt::LeftButton, unboundAt, Qt::ControlModifier);
    // Still 1, so Ctrl+click on the unbound point sent nothing. Space treats such a point
    // differently, as shown further down.
    QCOMPARE(pinned.count(), 1);

    // Space toggles the current node point's pin.
    click(Qt::LeftButton, nodeAt);
    QTest::keyClick(m_widget, Qt::Key_Space);
    QCOMPARE(pinned.count(), 2);
    // The pin set by the Ctrl+click above is taken off again, so both ways act on the same flag.
    QCOMPARE(pinned.at(1).at(1).toBool(), false);
    QVERIFY(!point(0)->pinned);

    // ... also an unbound one, announced with no node.
    click(Qt::LeftButton, unboundAt);
    QTest::keyClick(m_widget, Qt::Key_Space);
    QCOMPARE(pinned.count(), 3);
    QVERIFY(!pinned.at(2).at(0).value<HxNode *>());
    QVERIFY(point(1)->pinned);

    // Not a node point: nothing.
    click(Qt::LeftButton, propertyAt);
    QTest::keyClick(m_widget, Qt::Key_Space);
    QCOMPARE(pinned.count(), 3);

    // Other keys go on to the parent.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(m_widget, &key);
    QVERIFY(!key.isAccepted());

    // The posing tool's own pin changes arrive unannounced.
    m_widget->setPinState(m_hip, true);
    // The point takes the new state but no signal goes out, so a change that came from the tool is
    // not handed back to it.
    QVERIFY(point(0)->pinned);
    QCOMPARE(pinned.count(), 3);
}

// A pinned node point shows the pinned-while-dragging icon only while a
// drag of this widget is under way (here one on another point).
void TestInput::pinnedIconWhileDragging_data()
{
    QTest::addColumn<bool>("pinned");
    QTest::addColumn<QString>("phase"); // before, during or after the drag
    QTest::addColumn<int>("icon");
    QTest::newRow("pinned, no drag") << true << "before" << int(HxStyle::SP_PinnedPoint);
    QTest::newRow("pinned, dragging") << true << "during" << int(HxStyle::SP_PinnedDragPoint);
    QTest::newRow("pinned, drag over") << true << "after" << int(HxStyle::SP_PinnedPoint);
    // A drag by itself must not change the icon of a point that is not pinned.
    QTest::newRow("not pinned, dragging") << false << "during" << int(HxStyle::SP_NodePoint);
}

void TestInput::pinnedIconWhileDragging()
{
    QFETCH(bool, pinned);
    QFETCH(QString, phase);
    QFETCH(int, icon);
    m_widget->setPinState(m_hip, pinned);
    const QRect rect = m_widget->pointRect(point(0));
    // If the icon reached beyond the widget, the grabbed picture could not match the expected one.
    QVERIFY(QRect(QPoint(), m_widget->size()).contains(rect));

    // Done in all phases, so that the same point is current in each and the phases differ in the
    // drag alone.
    click(Qt::LeftButton, propertyAt);
    if (phase != QLatin1String("before")) {
        press(m_widget, Qt::LeftButton, propertyAt);
        move(m_widget, propertyAt + QPoint(0, 10), Qt::LeftButton);
        QVERIFY(m_widget->isDragging());
        if (phase == QLatin1String("after"))
            release(m_widget, Qt::LeftButton, propertyAt + QPoint(0, 10));
    }
    // The expected image holds just the bare icon, so the node point must be neither hovered nor
    // current when it is grabbed.
    QVERIFY(!point(0)->hovered);
    QVERIFY(m_widget->getSelectedDataPnt() != static_cast<BasePntData *>(point(0)));

    // The plain icon over the picture's colour.
    const QPixmap pixmap = m_env->app->getStyle()->standardPixmap(QStyle::StandardPixmap(icon), nullptr, nullptr);
    QCOMPARE(pixmap.size(), rect.size());
    // Built the way the widget should paint it: the colour of the picture first, then the icon
    // blended over it. Both images use the same format, since the comparison below is exact for
    // all pixels.
    QImage expected(rect.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(QColor(40, 60, 80));
    {
        QPainter painter(&expected);
        painter.drawPixmap(0, 0, pixmap);
    }
    const QImage shown = m_widget->grab(rect).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(shown, expected);
    // The grab had to happen with the button down; this closes the drag that was left open for it.
    if (phase == QLatin1String("during"))
        release(m_widget, Qt::LeftButton, propertyAt + QPoint(0, 10));
}

void TestInput::hover()
{
    // An unbound point is not drawn but still answers the mouse.
    move(m_widget, unboundAt, Qt::NoButton);
    QVERIFY(point(1)->hovered);
    QCOMPARE(m_widget->cursor().shape(), Qt::PointingHandCursor);
    move(m_widget, emptyAt, Qt::NoButton);
    QVERIFY(!point(1)->hovered);
    // cursor() still returns some shape when the widget has none of its own, so this attribute is
    // what tells whether a cursor is set.
    QVERIFY(!m_widget->testAttribute(Qt::WA_SetCursor));

    QSignalSpy nodeSel(m_widget, &HxKorrinSelectorWidget::nodeSelectionChanged);
    click(Qt::LeftButton, unboundAt);
    QCOMPARE(m_widget->getSelectedDataPnt(), static_cast<BasePntData *>(point(1)));
    // The unbound point does become current, but the signal carries no node.
    QVERIFY(!nodeSel.last().at(0).value<HxNode *>());

    // Ctrl shows the cross, and entering a node point keeps it.
    move(m_widget, emptyAt, Qt::NoButton, Qt::ControlModifier);
    QCOMPARE(m_widget->cursor().shape(), Qt::CrossCursor);
    move(m_widget, nodeAt, Qt::NoButton, Qt::ControlModifier);
    QCOMPARE(m_widget->cursor().shape(), Qt::CrossCursor);
    // A move without Ctrl takes the cross away.
    move(m_widget, emptyAt, Qt::NoButton);
    QVERIFY(!m_widget->testAttribute(Qt::WA_SetCursor));

    // The drag cursor is the shape of the point entered last.
    move(m_widget, nodeAt, Qt::NoButton);
    press(m_widget, Qt::LeftButton, nodeAt);
    move(m_widget, nodeAt + QPoint(1, 1), Qt::LeftButton);
    // A value drag on a node point shows this shape, unlike the cross that a point move shows in
    // edit mode.
    QCOMPARE(m_widget->cursor().shape(), Qt::SizeAllCursor);
    release(m_widget, Qt::LeftButton, nodeAt + QPoint(1, 1));
    QVERIFY(!m_widget->testAttribute(Qt::WA_SetCursor));
}

// With Ctrl held the cross stays over template, node and node-group points,
// entering and leaving; a property point takes the pointing hand all the
// same, and leaving it unsets the cursor.
void TestInput::ctrlHover_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("inside"); // cursor shape, -1 for none set
    // The shape expected after moving from the point back to empty space with Ctrl still down,
    // with -1 again for none set.
    QTest::addColumn<int>("leftFor");
    QTest::newRow("node point") << nodeAt << int(Qt::CrossCursor) << int(Qt::CrossCursor);
    QTest::newRow("node-group point") << groupAt << int(Qt::CrossCursor) << int(Qt::CrossCursor);
    QTest::newRow("template point") << templateAt << int(Qt::CrossCursor) << int(Qt::CrossCursor);
    QTest::newRow("property point") << propertyAt << int(Qt::PointingHandCursor) << -1;
}

void TestInput::ctrlHover()
{
    QFETCH(QPoint, at);
    QFETCH(int, inside);
    QFETCH(int, leftFor);
    // Folds "no cursor set" into -1, so that one comparison covers both the shape and its absence.
    auto shape = [this] { return m_widget->testAttribute(Qt::WA_SetCursor) ? int(m_widget->cursor().shape()) : -1; };
    move(m_widget, emptyAt, Qt::NoButton, Qt::ControlModifier);
    QCOMPARE(shape(), int(Qt::CrossCursor));
    move(m_widget, at, Qt::NoButton, Qt::ControlModifier);
    QCOMPARE(shape(), inside);
    QVERIFY(m_widget->findDataPntAt(at)->hovered);
    move(m_widget, emptyAt, Qt::NoButton, Qt::ControlModifier);
    QCOMPARE(shape(), leftFor);
    // The lookup by position still finds the point after the mouse has left, so it does not depend
    // on the hover flag being checked.
    QVERIFY(!m_widget->findDataPntAt(at)->hovered);
    move(m_widget, emptyAt, Qt::NoButton);
    QCOMPARE(shape(), -1);
}

void TestInput::withoutFigure()
{
    m_widget->setFigure(nullptr);
    QSignalSpy buttonState(m_widget, &HxKorrinSelectorWidget::mouseBtnState);
    QSignalSpy nodeSel(m_widget, &HxKorrinSelectorWidget::nodeSelectionChanged);
    QSignalSpy started(m_widget, &HxKorrinSelectorWidget::mouseDragStarted);
    press(m_widget, Qt::LeftButton, nodeAt);
    move(m_widget, nodeAt + QPoint(5, 5), Qt::LeftButton);
    release(m_widget, Qt::LeftButton, nodeAt + QPoint(5, 5));
    // Without a figure the press is dropped entirely: not even the button is reported, and so no
    // drag can follow.
    QCOMPARE(buttonState.count(), 0);
    QCOMPARE(nodeSel.count(), 0);
    QCOMPARE(started.count(), 0);

    // A figure that goes away unbinds the widget by itself.
    m_widget->setFigure(m_figure);
    // m_hip and m_chest point into this figure and must not be used from here on. Clearing
    // m_figure keeps cleanup() from deleting it again.
    delete m_figure;
    m_figure = nullptr;
    press(m_widget, Qt::LeftButton, nodeAt);
    // Still 0, although the widget was bound again in between: the deletion alone brought it back
    // to ignoring presses.
    QCOMPARE(buttonState.count(), 0);
}

// The test class is declared in a .cpp file, so its moc output has to be included at the end of
// this same file to supply the meta-object through which Qt Test finds the slots.
QTEST_MAIN(TestInput)
#include "tst_input.moc"
