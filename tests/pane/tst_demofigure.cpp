// The pose pane on the shipped data: the demo suite and the demo figure
// with its own base set, posed with the mouse from its Body template.

#include "panefixture.h"
#include "testsupport.h"

#include "korrin.h"
#include "korrinpane.h"
#include "poseeditor/poseeditor.h"
#include "selector/hxkorrinselectorwidget.h"
#include "stiffness/epdynamicsdata.h"
#include "templates/mousecontrol.h"
#include "templates/nodegrouppntdata.h"
#include "templates/nodepntdata.h"
#include "templates/templatedata.h"
#include "templates/templatekeys.h"

#include <hxapp.h>
#include <hxbone.h>
#include <hxcontentmgr.h>
#include <hxfigurefile.h>
#include <hxfloatproperty.h>
#include <hxnode.h>
#include <hxscene.h>
#include <hxskeleton.h>
#include <hxstyle.h>
#include <hxundostack.h>

#include <QtGui/QMouseEvent>
#include <QtTest/QtTest>
#include <QtWidgets/QComboBox>

class tst_DemoFigure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void followsDemoFigure();
    void posesEveryBoundNodePoint();
    void dragsTurnBonesTheWayThePictureShows_data();
    void dragsTurnBonesTheWayThePictureShows();
    void legacyFigureListsDefaultSet();
    void everyDemoControlFollowsTheMouse_data();
    void everyDemoControlFollowsTheMouse();
    void groupMembersTurnAsTheirOwnPoints();

private:
    HxApp *m_app = nullptr;
    HxScene *m_scene = nullptr;
    HxSkeleton *m_figure = nullptr;
    HxKorrinPane *m_pane = nullptr;
};

using namespace PaneTest;

namespace {

void sendMouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

void tst_DemoFigure::initTestCase()
{
    KorrinTest::isolateSettings();
    TemplateKeys::ensureCreated();
    m_app = new HxApp;
    m_app->setShowPrompts(false);
    m_app->setStyle(new HxStyle);
    m_app->setPluginsPath(KorrinTest::dataDir());
    m_app->getContentMgr()->addContentFolder(KorrinTest::dataDir() + "/content", HxContentMgr::BuiltInDirs);
    m_scene = new HxScene;
    QString error;
    m_figure = HxFigureFile::load(KorrinTest::dataDir() + "/content/Figures/Mannequin/mannequin.hxfig", &error);
    QVERIFY2(m_figure, qPrintable(error));
    m_scene->addNode(m_figure);
    m_pane = new HxKorrinPane;
    m_pane->resize(420, 900);
    m_pane->show();
    settle();
}

void tst_DemoFigure::cleanupTestCase()
{
    delete m_pane;
    delete m_scene;
    hxUndoStack()->clear();
    deleteSharedDynamicsData();
    delete m_app;
}

void tst_DemoFigure::followsDemoFigure()
{
    QCOMPARE(m_pane->getDefaultTemplateSetName(), QStringLiteral("Default"));
    m_scene->selectNode(m_figure->findBoneByLabel("Head"), true);
    settle();
    QCOMPARE(m_pane->getSelectedSkeleton(), m_figure);
    QCOMPARE(m_pane->getSelectedGeometryName(), QStringLiteral("Mannequin"));
    QCOMPARE(m_pane->getSelectedTemplateSetName(), QStringLiteral("Mannequin"));
    QCOMPARE(m_pane->getSelectedTemplateLabel(), QStringLiteral("Body"));
    QCOMPARE(m_pane->getSelectedTemplateSetLabels(), QStringList({"Body", "Hands", "Face"}));
    QVERIFY(m_pane->getTemplateSetBaseAbsoluteFilePath().endsWith(
        "/Figures/Mannequin/Tools/Korrin/Templates.qpf"));
    // The Head point became current with the bone.
    BasePntData *head = m_pane->getEditorWidget()->findPoint(BasePntData::NodePnt, "Head");
    QVERIFY(head);
    QCOMPARE(m_pane->getEditorWidget()->getSelectorWidget()->getSelectedDataPnt(), head);
}

// Every node point the demo template binds turns its node with a left drag,
// one undo step per drag, all undone in the end.
void tst_DemoFigure::posesEveryBoundNodePoint()
{
    HxKorrinSelectorWidget *picture = m_pane->getEditorWidget()->getSelectorWidget();
    TemplateData *tpl = picture->getTemplate();
    QVERIFY(tpl);
    hxUndoStack()->clear();
    int posed = 0;
    int drags = 0;
    for (const RefPtr<NodePntData> &point : tpl->nodePoints) {
        if (!point->node || point->control(1).propertyName.isEmpty())
            continue;
        const QPoint press = picture->pointRect(point.get()).center();
        if (picture->findDataPntAt(press) != point.get())
            continue; // covered by another point
        HxFloatProperty *p = point->findProperty(point->control(1).propertyName);
        QVERIFY(p);
        const float before = p->getValue();
        // A joint at one end of its limits turns only the other way.
        for (int travel : {20, -20}) {
            sendMouse(picture, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
            sendMouse(picture, QEvent::MouseMove, press + QPoint(travel, 0), Qt::NoButton, Qt::LeftButton);
            sendMouse(picture, QEvent::MouseButtonRelease, press + QPoint(travel, 0), Qt::LeftButton, Qt::NoButton);
            ++drags;
            if (p->getValue() != before)
                break;
        }
        QVERIFY2(p->getValue() != before, qPrintable(point->getLabel()));
        ++posed;
    }
    QVERIFY(posed >= 10);
    QCOMPARE(hxUndoStack()->count(), drags);
    while (hxUndoStack()->canUndo())
        hxUndoStack()->undo();
    for (HxBone *bone : m_figure->getAllBones()) {
        for (int axis = 0; axis < 3; ++axis)
            QCOMPARE(bone->getRotControl(axis)->getValue(), bone->getRotControl(axis)->getDefaultValue());
    }
}

void tst_DemoFigure::dragsTurnBonesTheWayThePictureShows_data()
{
    QTest::addColumn<QString>("point");
    QTest::addColumn<QPoint>("travel");
    QTest::addColumn<QString>("watched");
    QTest::addColumn<HxVec3>("direction");
    // The Body template is a front view: the figure's left (+x) is on the
    // picture's right, up is up. A drag moves the watched bone's end along
    // the direction given.
    const HxVec3 up(0, 1, 0), down(0, -1, 0), left(1, 0, 0), right(-1, 0, 0), forward(0, 0, 1), back(0, 0, -1);
    QTest::newRow("left shoulder, drag down") << "Left Shoulder" << QPoint(0, 20) << "Left Hand" << down;
    QTest::newRow("left shoulder, drag up") << "Left Shoulder" << QPoint(0, -20) << "Left Hand" << up;
    QTest::newRow("right shoulder, drag down") << "Right Shoulder" << QPoint(0, 20) << "Right Hand" << down;
    QTest::newRow("left forearm, drag left") << "Left Forearm" << QPoint(-20, 0) << "Left Hand" << forward;
    QTest::newRow("left thigh, drag right") << "Left Thigh" << QPoint(20, 0) << "Left Foot" << left;
    QTest::newRow("right thigh, drag left") << "Right Thigh" << QPoint(-20, 0) << "Right Foot" << right;
    QTest::newRow("left thigh, drag up") << "Left Thigh" << QPoint(0, -20) << "Left Foot" << forward;
    QTest::newRow("left shin, drag up") << "Left Shin" << QPoint(0, -20) << "Left Foot" << back;
    // The face turns toward the drag.
    QTest::newRow("head, drag right") << "Head" << QPoint(20, 0) << "Lower Jaw" << left;
    QTest::newRow("neck, drag left") << "Neck" << QPoint(-20, 0) << "Lower Jaw" << right;
    QTest::newRow("head, drag down") << "Head" << QPoint(0, 20) << "Lower Jaw" << up;
}

// What a drag on the Body template does on screen: each row would turn the
// other way if the template's direction flags and the channels' sense
// disagreed.
void tst_DemoFigure::dragsTurnBonesTheWayThePictureShows()
{
    QFETCH(QString, point);
    QFETCH(QPoint, travel);
    QFETCH(QString, watched);
    QFETCH(HxVec3, direction);
    m_scene->selectNode(m_figure->findBoneByLabel("Head"), true);
    settle();
    QCOMPARE(m_pane->getSelectedTemplateLabel(), QStringLiteral("Body"));
    HxKorrinSelectorWidget *picture = m_pane->getEditorWidget()->getSelectorWidget();
    BasePntData *target = m_pane->getEditorWidget()->findPoint(BasePntData::NodePnt, point);
    QVERIFY(target);
    const QPoint press = picture->pointRect(target).center();
    QCOMPARE(picture->findDataPntAt(press), target);
    HxBone *bone = m_figure->findBoneByLabel(watched);
    QVERIFY(bone);
    const HxVec3 before = bone->getWSEndPoint();
    sendMouse(picture, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    sendMouse(picture, QEvent::MouseMove, press + travel, Qt::NoButton, Qt::LeftButton);
    sendMouse(picture, QEvent::MouseButtonRelease, press + travel, Qt::LeftButton, Qt::NoButton);
    const HxVec3 moved = bone->getWSEndPoint() - before;
    while (hxUndoStack()->canUndo())
        hxUndoStack()->undo();
    hxUndoStack()->clear();
    QVERIFY(moved.length() > 0.5f);
    const float along = moved.dot(direction) / moved.length();
    QVERIFY2(along > 0.6f, qPrintable(QStringLiteral("(%1, %2, %3)").arg(moved.x).arg(moved.y).arg(moved.z)));
}

// The legacy demo figure has no set of its own and keeps the template the
// pane starts on, the default set's: its template list must be filled all
// the same, with that template current. Only a pane that has followed no
// figure before shows this, so the test makes its own.
void tst_DemoFigure::legacyFigureListsDefaultSet()
{
    delete m_pane;
    m_pane = new HxKorrinPane;
    m_pane->resize(420, 900);
    m_pane->show();
    settle();
    QString error;
    HxSkeleton *legacy = HxFigureFile::load(KorrinTest::dataDir() + "/content/Figures/Legacy/legacy.hxfig", &error);
    QVERIFY2(legacy, qPrintable(error));
    m_scene->addNode(legacy);
    m_scene->selectNode(legacy, true);
    settle();
    QCOMPARE(m_pane->getSelectedSkeleton(), legacy);
    QVERIFY(m_pane->getTemplateSetBaseAbsoluteFilePath().isEmpty());

    const QString set = m_pane->getDefaultTemplateSetName();
    QCOMPARE(m_pane->getSelectedTemplateSetName(), set);
    HxKorrinEditorWidget *page = m_pane->getEditorWidget();
    auto *sets = page->findChild<QComboBox *>("KorrinTemplateSetCmb");
    QCOMPARE(sets->currentText(), QStringLiteral("Default (%1)").arg(set));

    const TemplateData *shown = page->getSelectorWidget()->getTemplate();
    QVERIFY(shown);
    const QStringList labels = m_pane->getDefaultTemplateSetLabels();
    QVERIFY(labels.contains(shown->label));
    auto *templates = page->findChild<QComboBox *>("KorrinTemplateCmb");
    QStringList listed;
    for (int i = 0; i < templates->count(); ++i)
        listed << templates->itemText(i);
    QCOMPARE(listed, labels);
    QCOMPARE(templates->currentText(), shown->label);
    QCOMPARE(m_pane->getSelectedTemplateLabel(), shown->label);
    m_scene->selectNode(m_figure, true);
    settle();
}

namespace {

// Where every bone's end (and the figure's own) is, by node.
using Ends = QHash<const HxNode *, HxVec3>;

void collectEnds(const HxNode *node, Ends &ends)
{
    ends.insert(node, node->getWSEndPoint());
    for (int i = 0; i < node->getNumNodeChildren(); ++i)
        collectEnds(node->getNodeChild(i), ends);
}

void collectSubtree(const HxNode *node, QList<const HxNode *> &nodes)
{
    nodes.append(node);
    for (int i = 0; i < node->getNumNodeChildren(); ++i)
        collectSubtree(node->getNodeChild(i), nodes);
}

// A world motion as the template picture shows it: x to the picture's right,
// y down the picture, z toward the viewer. The Hands picture looks down on
// the hands with the figure's back at the top; the others are front views.
HxVec3 onPicture(const QString &tpl, const HxVec3 &w)
{
    if (tpl == QLatin1String("Hands"))
        return HxVec3(w.x, w.z, w.y);
    return HxVec3(w.x, -w.y, w.z);
}

HxVec3 mirrored(const HxVec3 &w)
{
    return HxVec3(-w.x, w.y, w.z);
}

QString mirrorName(const QString &name)
{
    if (name.size() < 2 || !name.at(1).isUpper())
        return QString();
    if (name.at(0) == QLatin1Char('l'))
        return QLatin1Char('r') + name.mid(1);
    if (name.at(0) == QLatin1Char('r'))
        return QLatin1Char('l') + name.mid(1);
    return QString();
}

QString describe(const HxVec3 &v)
{
    return QStringLiteral("(%1, %2, %3)").arg(v.x, 0, 'f', 3).arg(v.y, 0, 'f', 3).arg(v.z, 0, 'f', 3);
}

// A pixel of the point's icon that hits the point itself (another point's
// icon may cover the centre).
QPoint pressPointOf(const HxKorrinSelectorWidget *picture, BasePntData *point)
{
    const QRect r = picture->pointRect(point);
    if (picture->findDataPntAt(r.center()) == point)
        return r.center();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (picture->findDataPntAt(QPoint(x, y)) == point)
                return QPoint(x, y);
        }
    }
    return QPoint(-1, -1);
}

QList<NodeBaseData *> driven(BasePntData *point)
{
    QList<NodeBaseData *> out;
    if (point->getType() == BasePntData::NodePnt) {
        out.append(static_cast<NodePntData *>(point));
    } else if (point->getType() == BasePntData::NodeGroupPnt) {
        for (const RefPtr<NodeBaseData> &member : static_cast<NodeGroupPntData *>(point)->members)
            out.append(member.get());
    }
    return out;
}

} // namespace

// Shows one of the demo templates on the figure: the mannequin's own set
// through the pane, the plug-in's default set directly on the picture.
static bool showDemoTemplate(HxKorrinPane *pane, HxSkeleton *figure, const QString &set, const QString &tpl)
{
    HxKorrinSelectorWidget *picture = pane->getEditorWidget()->getSelectorWidget();
    if (set == QLatin1String("Mannequin")) {
        // Asked for also when it is on show: the drags that follow must
        // work all the same.
        pane->selectTemplate(tpl);
        settle();
        return pane->getSelectedTemplateLabel() == tpl && picture->getTemplate()
            && picture->getTemplate()->file.contains(QLatin1String("/Mannequin/") + tpl);
    }
    if (!picture->getTemplate() || !picture->getTemplate()->file.contains(set + QLatin1Char('/') + tpl)) {
        if (!picture->setTemplate(set, tpl))
            return false;
        picture->setFigure(figure);
    }
    return picture->getTemplate() && picture->getTemplate()->file.contains(set + QLatin1Char('/') + tpl);
}

void tst_DemoFigure::everyDemoControlFollowsTheMouse_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("tpl");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("point");
    QTest::addColumn<int>("control");
    m_scene->selectNode(m_figure->findBoneByLabel("Head"), true);
    settle();
    const QList<QPair<QString, QString>> templates = {
        {"Mannequin", "Body"}, {"Mannequin", "Hands"}, {"Mannequin", "Face"}, {"Default", "Body"}};
    for (const auto &t : templates) {
        QVERIFY2(showDemoTemplate(m_pane, m_figure, t.first, t.second), qPrintable(t.first + "/" + t.second));
        TemplateData *tpl = m_pane->getEditorWidget()->getSelectorWidget()->getTemplate();
        QList<BasePntData *> points;
        for (const RefPtr<NodePntData> &p : tpl->nodePoints)
            points.append(p.get());
        for (const RefPtr<NodeGroupPntData> &p : tpl->nodeGroupPoints)
            points.append(p.get());
        for (BasePntData *p : points) {
            for (int control = MouseControl::LmbHoriz; control <= MouseControl::RmbVert; ++control) {
                bool used = false;
                for (NodeBaseData *n : driven(p))
                    used = used || !n->control(control).propertyName.isEmpty();
                if (!used)
                    continue;
                QTest::addRow("%s %s, %s, control %d", qPrintable(t.first), qPrintable(t.second),
                              qPrintable(p->getLabel()), control)
                    << t.first << t.second << int(p->getType()) << p->getLabel() << control;
            }
        }
    }
    m_pane->selectTemplate("Body");
    settle();
}

// Every node and node-group point of every demo template, dragged both ways
// with each of its controls through the picture. A bone whose end moves
// mostly along the drag on the picture must move with the mouse; a turn
// toward or away from the viewer (or about the bone itself) may go either
// way, but the figure's two sides must mirror each other: the matching point
// of the other side, dragged the mirrored way, moves every bone below it as
// the mirror image.
void tst_DemoFigure::everyDemoControlFollowsTheMouse()
{
    QFETCH(QString, set);
    QFETCH(QString, tpl);
    QFETCH(int, kind);
    QFETCH(QString, point);
    QFETCH(int, control);
    QVERIFY(showDemoTemplate(m_pane, m_figure, set, tpl));
    HxKorrinSelectorWidget *picture = m_pane->getEditorWidget()->getSelectorWidget();
    TemplateData *shown = picture->getTemplate();
    BasePntData *target = picture->findDataPnt(kind, point);
    QVERIFY(target);

    QHash<QString, const HxNode *> byName;
    for (HxBone *bone : m_figure->getAllBones())
        byName.insert(bone->getName(), bone);

    const Qt::MouseButton button = control <= MouseControl::LmbVert ? Qt::LeftButton : Qt::RightButton;
    const bool horizontal = MouseControl::isHorizontal(control);

    // One press, move and release on the point; the motion of every end,
    // undone afterwards.
    auto drag = [&](BasePntData *p, const QPoint &travel, Ends &motion) -> bool {
        const QPoint press = pressPointOf(picture, p);
        if (press.x() < 0)
            return false;
        Ends before;
        collectEnds(m_figure, before);
        sendMouse(picture, QEvent::MouseButtonPress, press, button, button);
        sendMouse(picture, QEvent::MouseMove, press + travel / 2, Qt::NoButton, button);
        sendMouse(picture, QEvent::MouseMove, press + travel, Qt::NoButton, button);
        sendMouse(picture, QEvent::MouseButtonRelease, press + travel, button, Qt::NoButton);
        Ends after;
        collectEnds(m_figure, after);
        while (hxUndoStack()->canUndo())
            hxUndoStack()->undo();
        hxUndoStack()->clear();
        motion.clear();
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            motion.insert(it.key(), after.value(it.key()) - it.value());
        Ends undone;
        collectEnds(m_figure, undone);
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if ((undone.value(it.key()) - it.value()).length() > 1e-3f)
                return false;
        }
        return picture->getTemplate() == shown;
    };

    // The point of this template that drives the node named name: the
    // target itself when it does (a group of both sides), else the first.
    auto pointDriving = [&](const QString &name) -> BasePntData * {
        QList<BasePntData *> candidates{target};
        for (const RefPtr<NodePntData> &p : shown->nodePoints)
            candidates.append(p.get());
        for (const RefPtr<NodeGroupPntData> &p : shown->nodeGroupPoints)
            candidates.append(p.get());
        for (BasePntData *p : candidates) {
            if (p->getType() != target->getType())
                continue;
            for (NodeBaseData *n : driven(p)) {
                if (n->node && n->node->getName() == name && !n->control(control).propertyName.isEmpty())
                    return p;
            }
        }
        return nullptr;
    };

    bool movedAtAll = false;
    for (int sign : {1, -1}) {
        const QPoint travel = horizontal ? QPoint(20 * sign, 0) : QPoint(0, 20 * sign);
        const HxVec3 mouse = horizontal ? HxVec3(sign, 0, 0) : HxVec3(0, sign, 0);
        const QString way = QStringLiteral("drag (%1, %2)").arg(travel.x()).arg(travel.y());
        Ends motion;
        QVERIFY2(drag(target, travel, motion), qPrintable(way));
        QHash<BasePntData *, Ends> partnerMotions;
        // A group whose members move apart on the picture (fingers that
        // spread) has no one way to go as a whole; its sides still mirror
        // each other.
        bool spreads = false;
        QList<const HxNode *> spreading;
        for (NodeBaseData *a : driven(target)) {
            if (a->node && !a->control(control).propertyName.isEmpty())
                spreading.append(a->node);
        }
        for (const HxNode *a : spreading) {
            for (const HxNode *b : spreading) {
                HxVec3 ma = onPicture(tpl, motion.value(a));
                HxVec3 mb = onPicture(tpl, motion.value(b));
                ma.z = 0;
                mb.z = 0;
                spreads = spreads || ma.dot(mb) < -0.01f;
            }
        }
        // Fingers fan out on the drag toward their thumb and close on the
        // other: that drag is judged by the member on its side, the one
        // nearest the thumb (the index), which goes with the mouse.
        if (spreads) {
            const QString thumbName = spreading.constFirst()->getName().left(1) + QStringLiteral("Thumb1");
            const HxNode *thumb = byName.value(thumbName);
            QVERIFY2(thumb, qPrintable(thumbName));
            const auto onPlane = [&](const HxVec3 &w) {
                HxVec3 v = onPicture(tpl, w);
                v.z = 0;
                return v;
            };
            HxVec3 middle(0, 0, 0);
            for (const HxNode *n : spreading)
                middle = middle + n->getWSPos();
            middle = middle * (1.0f / float(spreading.size()));
            if (onPlane(thumb->getWSPos() - middle).dot(mouse) > 0) {
                const HxNode *nearest = spreading.constFirst();
                for (const HxNode *n : spreading) {
                    if (onPlane(n->getWSPos() - thumb->getWSPos()).length()
                        < onPlane(nearest->getWSPos() - thumb->getWSPos()).length())
                        nearest = n;
                }
                const HxVec3 end = onPlane(motion.value(nearest));
                const float along = end.dot(mouse);
                const float across = horizontal ? qAbs(end.y) : qAbs(end.x);
                QVERIFY2(along > 0 && 2 * along >= across,
                         qPrintable(QStringLiteral("%1, %2 toward %3: %4 moves %5 on the picture")
                                        .arg(target->getLabel(), way, thumb->getLabel(), nearest->getLabel(),
                                             describe(end))));
            }
        }
        for (NodeBaseData *subject : driven(target)) {
            if (subject->control(control).propertyName.isEmpty())
                continue;
            const HxNode *node = subject->node;
            QVERIFY2(node, qPrintable(subject->nodeName));
            QVERIFY2(subject->findProperty(subject->control(control).propertyName), qPrintable(subject->nodeName));
            QList<const HxNode *> part;
            collectSubtree(node, part);
            // How far the part turned: the largest motion of an end for its
            // distance from the node (at least the node's own length, so
            // that ends near the joint do not count for more).
            const HxVec3 origin = node->getWSPos();
            const float length = (node->getWSEndPoint() - origin).length();
            float most = 0;
            float turned = 0;
            for (const HxNode *n : part) {
                const float moved = motion.value(n).length();
                most = qMax(most, moved);
                turned = qMax(turned, moved / qMax(qMax(length, 1.0f), (n->getWSEndPoint() - origin).length()));
            }
            if (most < 0.01f)
                continue; // at its limit this way
            movedAtAll = true;
            // A turn about the bone itself leaves its end in place: what
            // shows it is the part below, by its point that moves most on
            // the picture's plane (the face of a head or a chest that turns,
            // the toes of a foot that rolls). A point that moves more toward
            // or away from the viewer does not show the way: under a twist
            // of the chest that is a hand, which swings the most. The point
            // of a bone lying along the drag (an arm twisting) moves across
            // the drag, which has no way to follow.
            const HxNode *judged = node;
            HxVec3 end = onPicture(tpl, motion.value(node));
            const bool aboutItself = end.length() < 0.2f * turned * qMax(length, 1.0f);
            if (aboutItself) {
                const auto inPlane = [](const HxVec3 &m) { return HxVec3(m.x, m.y, 0).length(); };
                for (const HxNode *n : part) {
                    const HxVec3 m = onPicture(tpl, motion.value(n));
                    if (inPlane(m) >= qAbs(m.z) && inPlane(m) > inPlane(end)) {
                        judged = n;
                        end = m;
                    }
                }
            }
            const QString what = QStringLiteral("%1, %2: end of %3 moves %4 on the picture")
                                     .arg(node->getLabel(), way, judged->getLabel(), describe(end));
            // Motion on the picture goes the mouse's way, not across it (a
            // thumb lying aslant swings aslant); motion mostly toward or away
            // from the viewer may go either way.
            const float along = end.dot(mouse);
            const float across = horizontal ? qAbs(end.y) : qAbs(end.x);
            if (qAbs(along) + across >= qAbs(end.z) && !spreads
                && (!aboutItself || (end.length() >= 0.01f && qAbs(along) >= across)))
                QVERIFY2(along > 0 && 2 * along >= across, qPrintable(what));

            const QString partnerName = mirrorName(node->getName());
            if (partnerName.isEmpty())
                continue;
            BasePntData *partner = pointDriving(partnerName);
            QVERIFY2(partner, qPrintable(partnerName));
            if (!partnerMotions.contains(partner)) {
                Ends m;
                QVERIFY2(drag(partner, QPoint(-travel.x(), travel.y()), m), qPrintable(partner->getLabel()));
                partnerMotions.insert(partner, m);
            }
            const Ends &other = partnerMotions[partner];
            for (const HxNode *n : part) {
                const HxNode *twin = byName.value(mirrorName(n->getName()));
                QVERIFY2(twin, qPrintable(n->getName()));
                const HxVec3 expected = mirrored(motion.value(n));
                const HxVec3 seen = other.value(twin);
                QVERIFY2((seen - expected).length() <= 0.02f * qMax(expected.length(), seen.length()) + 0.005f,
                         qPrintable(QStringLiteral("%1; %2 moves %3 under the mirrored drag of %4, not %5")
                                        .arg(what, twin->getLabel(), describe(seen), partner->getLabel(),
                                             describe(expected))));
            }
        }
    }
    QVERIFY2(movedAtAll, "the control moves nothing either way");
}

// A group's members all move under one drag, so the drag of the whole
// cannot tell one member turned the wrong way (two twists that cancel still
// leave the top going the mouse's way). Each member turns its bone as that
// bone's own point of the template does for the same drag, and those are
// judged one by one above.
void tst_DemoFigure::groupMembersTurnAsTheirOwnPoints()
{
    m_scene->selectNode(m_figure->findBoneByLabel("Head"), true);
    settle();
    HxKorrinSelectorWidget *picture = m_pane->getEditorWidget()->getSelectorWidget();
    // How far one press, move and release on p changes property, undone
    // afterwards; 0 when p cannot be pressed.
    const auto change = [&](BasePntData *p, int control, int sign, HxFloatProperty *property) -> float {
        const QPoint press = pressPointOf(picture, p);
        if (press.x() < 0)
            return 0;
        const Qt::MouseButton button = control <= MouseControl::LmbVert ? Qt::LeftButton : Qt::RightButton;
        const QPoint travel = MouseControl::isHorizontal(control) ? QPoint(20 * sign, 0) : QPoint(0, 20 * sign);
        const float before = property->getValue();
        sendMouse(picture, QEvent::MouseButtonPress, press, button, button);
        sendMouse(picture, QEvent::MouseMove, press + travel, Qt::NoButton, button);
        sendMouse(picture, QEvent::MouseButtonRelease, press + travel, button, Qt::NoButton);
        const float moved = property->getValue() - before;
        while (hxUndoStack()->canUndo())
            hxUndoStack()->undo();
        hxUndoStack()->clear();
        return moved;
    };
    int compared = 0;
    const QList<QPair<QString, QString>> templates = {
        {"Mannequin", "Body"}, {"Mannequin", "Hands"}, {"Mannequin", "Face"}, {"Default", "Body"}};
    for (const auto &t : templates) {
        QVERIFY2(showDemoTemplate(m_pane, m_figure, t.first, t.second), qPrintable(t.first + "/" + t.second));
        TemplateData *tpl = picture->getTemplate();
        for (const RefPtr<NodeGroupPntData> &group : tpl->nodeGroupPoints) {
            for (NodeBaseData *member : driven(group.get())) {
                for (int control = MouseControl::LmbHoriz; control <= MouseControl::RmbVert; ++control) {
                    const QString name = member->control(control).propertyName;
                    if (!member->node || name.isEmpty())
                        continue;
                    NodePntData *own = nullptr;
                    for (const RefPtr<NodePntData> &p : tpl->nodePoints) {
                        if (p->node == member->node && p->control(control).propertyName == name)
                            own = p.get();
                    }
                    HxFloatProperty *property = member->findProperty(name);
                    if (!own || !property)
                        continue;
                    const QString what = QStringLiteral("%1/%2: %3, member %4, control %5")
                                             .arg(t.first, t.second, group->getLabel(), member->nodeName)
                                             .arg(control);
                    // A joint at one end of its limits turns only one way.
                    for (int sign : {1, -1}) {
                        const float byGroup = change(group.get(), control, sign, property);
                        const float byOwn = change(own, control, sign, property);
                        if (byGroup == 0 || byOwn == 0)
                            continue;
                        QVERIFY2((byGroup > 0) == (byOwn > 0),
                                 qPrintable(QStringLiteral("%1: the group turns %2 by %3, its own point by %4")
                                                .arg(what, name)
                                                .arg(double(byGroup))
                                                .arg(double(byOwn))));
                        ++compared;
                        break;
                    }
                }
            }
        }
    }
    QVERIFY2(compared > 0, "no group member has a point of its own to compare with");
    m_pane->selectTemplate("Body");
    settle();
}

QTEST_MAIN(tst_DemoFigure)
#include "tst_demofigure.moc"
