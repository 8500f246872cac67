// The pose pane on the shipped data: the demo suite and the demo figure
// with its own base set, posed with the mouse from its Body template.

#include "panefixture.h"
#include "testsupport.h"

#include "korrin.h"
#include "korrinpane.h"
#include "poseeditor/poseeditor.h"
#include "selector/hxkorrinselectorwidget.h"
#include "stiffness/epdynamicsdata.h"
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
    QTest::newRow("left thigh, drag right") << "Left Thigh" << QPoint(20, 0) << "Left Foot" << right;
    QTest::newRow("right thigh, drag left") << "Right Thigh" << QPoint(-20, 0) << "Right Foot" << right;
    QTest::newRow("left thigh, drag up") << "Left Thigh" << QPoint(0, -20) << "Left Foot" << forward;
    QTest::newRow("left shin, drag up") << "Left Shin" << QPoint(0, -20) << "Left Foot" << back;
    QTest::newRow("head, drag right") << "Head" << QPoint(20, 0) << "Lower Jaw" << right;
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

QTEST_MAIN(tst_DemoFigure)
#include "tst_demofigure.moc"
