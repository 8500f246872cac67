/*
 * Checks how a scene keeps its node tree, selection, highlight and signals consistent while nodes
 * are added, moved and deleted. Most tests start from one fixture: a figure with three bones,
 * built as a tree and then handed to a scene. They change the scene through its own methods,
 * through the nodes or by plain deletion, and compare the resulting lists and signal counts. The
 * order of signals relative to destruction matters as much as the final state, so some tests
 * inspect the scene from inside a slot. The closing test covers data items attached to nodes.
 */
#include <hxbone.h>
#include <hxelementdata.h>
#include <hxfigure.h>
#include <hxnode.h>
#include <hxnodeselectionhold.h>
#include <hxscene.h>
#include <hxskeleton.h>

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

namespace {

// A data item that counts what the element tells it.
class CountingData : public HxElementData
{
    Q_OBJECT
public:
    using HxElementData::HxElementData;
    // Lets elementData() see how often an item was told about its element, and so detect a
    // repeated add that should do nothing.
    void elementChanged() override { ++changes; }
    int changes = 0;
};

// A figure "Fig" with bones A, B (child of A) and C, in scene order Fig, A, B, C.
struct Fixture
{
    HxScene scene;
    // Plain pointers: after addNode() the nodes belong to the scene. A test that deletes one must
    // not use its pointer again except to compare addresses.
    HxFigure *figure = new HxFigure(QStringLiteral("Fig_1"), QStringLiteral("Fig"));
    HxBone *a = new HxBone(QStringLiteral("a"), QStringLiteral("A"));
    HxBone *b = new HxBone(QStringLiteral("b"), QStringLiteral("B"));
    HxBone *c = new HxBone(QStringLiteral("c"), QStringLiteral("C"));

    Fixture()
    {
        // The scene lists nodes depth first, so B follows its parent A and precedes C. The tree is
        // complete before it enters the scene, which therefore has to take in the whole subtree at
        // once.
        figure->addNodeChild(a);
        a->addNodeChild(b);
        figure->addNodeChild(c);
        scene.addNode(figure);
    }

    // Searches the scene afresh on each call, so a node deleted by an earlier step is not found.
    // Gives null when no label matches.
    HxNode *byLabel(const QString &label) const
    {
        const HxNodeList all = scene.getAllNodes();
        for (HxNode *n : all)
            if (n->getLabel() == label)
                return n;
        return nullptr;
    }
};

QString labels(const HxNodeList &nodes)
{
    QStringList l;
    for (HxNode *n : nodes)
        l << n->getLabel();
    return l.join(QLatin1Char(','));
}

} // namespace

class TestScene : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void globalPointer();
    void selectionSequences_data();
    void selectionSequences();
    void iterators();
    void selectionHold();
    void stripLabelNumber_data();
    void stripLabelNumber();
    void deletingSelectedNode();
    void deletingSkeletonAnnouncesItFirst();
    void removeNodeGivesOwnershipBack();
    void clearScene();
    void loadBracket();
    void highlightNode();
    void findSkeleton();
    void elementData();
};

void TestScene::globalPointer()
{
    // Requires that no other scene is alive when the test starts.
    QVERIFY(!hxScene);
    {
        HxScene first;
        QCOMPARE(hxScene, &first);
        {
            // hxScene stays with the first living scene. A second one neither takes it over nor
            // clears it when it goes.
            HxScene second;
            QCOMPARE(hxScene, &first);
        }
        QCOMPARE(hxScene, &first);
    }
    QVERIFY(!hxScene);
}

void TestScene::selectionSequences_data()
{
    // Small step language: +A and -A go through the scene, node+A and node-A through the node's
    // own select(), all and none through selectAllNodes(), set through setSelection(), and del
    // deletes the node.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("selection");  // in order of selection
    QTest::addColumn<QString>("primary");
    QTest::addColumn<int>("primarySignals");

    QTest::newRow("one") << QStringList{"+A"} << "A" << "A" << 1;
    QTest::newRow("two") << QStringList{"+A", "+B"} << "A,B" << "B" << 2;
    // Selecting A again moves it to the end: A,B becomes B,A. The last entry is the primary one,
    // which gives the third signal.
    QTest::newRow("reselect becomes primary") << QStringList{"+A", "+B", "+A"} << "B,A" << "A" << 3;
    QTest::newRow("deselect primary falls back")
        << QStringList{"+A", "+B", "+C", "-C"} << "A,B" << "B" << 4;
    QTest::newRow("deselect other keeps primary") << QStringList{"+A", "+B", "-A"} << "B" << "B" << 2;
    QTest::newRow("deselect unselected") << QStringList{"+A", "-B"} << "A" << "A" << 1;
    QTest::newRow("select all once") << QStringList{"all"} << "Fig,A,B,C" << "C" << 1;
    // The list is rebuilt in scene order, yet C stays primary because it comes last, so no second
    // signal is sent.
    QTest::newRow("select all keeps primary C") << QStringList{"+C", "all"} << "Fig,A,B,C" << "C" << 1;
    QTest::newRow("none fires once") << QStringList{"+A", "+B", "none"} << "" << "" << 3;
    QTest::newRow("none on empty is quiet") << QStringList{"none"} << "" << "" << 0;
    QTest::newRow("exclusive select") << QStringList{"+A", "+B", "none", "+C"} << "C" << "C" << 4;
    // One signal for A and one for the whole replacement. The passage through C on the way to B is
    // not announced.
    QTest::newRow("set selection") << QStringList{"+A", "set C,B"} << "C,B" << "B" << 2;
    QTest::newRow("node method select") << QStringList{"node+B", "node-B"} << "" << "" << 2;
    QTest::newRow("delete primary") << QStringList{"+A", "+C", "del C"} << "A" << "A" << 3;
    // Deleting A takes its child B with it. B was primary, so the selection falls back to C with a
    // third signal.
    QTest::newRow("delete parent of selected") << QStringList{"+C", "+B", "del A"} << "C" << "C" << 3;
    QTest::newRow("delete unselected is quiet") << QStringList{"+A", "del C"} << "A" << "A" << 1;
}

void TestScene::selectionSequences()
{
    QFETCH(QStringList, steps);
    Fixture f;
    QSignalSpy primary(&f.scene, &HxScene::primarySelectionChanged);
    for (const QString &step : steps) {
        if (step == QLatin1String("all")) {
            f.scene.selectAllNodes(true);
        } else if (step == QLatin1String("none")) {
            f.scene.selectAllNodes(false);
        } else if (step.startsWith(QLatin1String("set "))) {
            HxNodeList nodes;
            for (const QString &l : step.mid(4).split(QLatin1Char(',')))
                nodes << f.byLabel(l);
            f.scene.setSelection(nodes);
        } else if (step.startsWith(QLatin1String("node"))) {
            // In node+B the sign is at index 4 and the label starts at index 5.
            f.byLabel(step.mid(5))->select(step.at(4) == QLatin1Char('+'));
        } else if (step.startsWith(QLatin1String("del "))) {
            delete f.byLabel(step.mid(4));
        } else {
            // Whatever matched no keyword is a sign followed by a label.
            f.scene.selectNode(f.byLabel(step.mid(1)), step.at(0) == QLatin1Char('+'));
        }
    }
    QTEST(labels(f.scene.getSelectedNodes()), "selection");
    HxNode *p = f.scene.getPrimarySelection();
    QTEST(p ? p->getLabel() : QString(), "primary");
    QTEST(int(primary.count()), "primarySignals");
    // The last signal must carry the node that is primary now, or null once the selection is
    // empty.
    if (!primary.isEmpty())
        QCOMPARE(primary.last().at(0).value<HxNode *>(), p);
    QCOMPARE(f.scene.getNumSelectedNodes(), f.scene.getSelectedNodes().size());
    // Each node's own flag has to agree with the scene's list after every sequence.
    for (HxNode *n : f.scene.getAllNodes())
        QCOMPARE(n->isSelected(), f.scene.getSelectedNodes().contains(n));
}

void TestScene::iterators()
{
    Fixture f;
    // C is selected before A, so the walk below shows selection order and not scene order.
    f.c->select();
    f.a->select();
    HxNodeListIterator sel = f.scene.selectedNodeListIterator();
    QVERIFY(sel.hasNext());
    QCOMPARE(sel.next(), f.c);
    QCOMPARE(sel.next(), f.a);
    QVERIFY(!sel.hasNext());
    // Calling next() past the end returns null instead of reading beyond the list.
    QVERIFY(!sel.next());

    HxNodeListIterator all = f.scene.nodeListIterator();
    QCOMPARE(all.count(), 4);
    delete f.b; // deleted during a walk: skipped
    HxNodeList seen;
    while (all.hasNext())
        seen << all.next();
    QCOMPARE(seen, (HxNodeList{f.figure, f.a, f.c}));

    // A node outside any scene cannot be selected.
    HxNode loose;
    // Both routes, through the node and through the scene, must ignore a node the scene does not
    // contain. The count of 2 is still C and A.
    loose.select();
    QVERIFY(!loose.isSelected());
    f.scene.selectNode(&loose, true);
    QCOMPARE(f.scene.getNumSelectedNodes(), 2);
}

void TestScene::selectionHold()
{
    Fixture f;
    f.a->select();
    f.c->select();
    HxNodeSelectionHold hold(&f.scene);
    hold.restoreSelection(); // nothing captured yet: nothing happens
    QCOMPARE(labels(f.scene.getSelectedNodes()), QStringLiteral("A,C"));
    hold.captureSelection();
    f.scene.selectAllNodes(false);
    f.b->select();

    // Created after the selection was changed to B, so it counts the restore alone.
    QSignalSpy primary(&f.scene, &HxScene::primarySelectionChanged);
    hold.restoreSelection();
    // Restoring replaces the selection: B, chosen after the capture, is gone. C was captured last
    // and is primary again, with a single signal for the whole step.
    QCOMPARE(labels(f.scene.getSelectedNodes()), QStringLiteral("A,C"));
    QCOMPARE(f.scene.getPrimarySelection(), f.c);
    QCOMPARE(primary.count(), 1);

    // A captured node deleted meanwhile is left out.
    f.scene.selectAllNodes(false);
    delete f.c;
    hold.restoreSelection();
    QCOMPARE(labels(f.scene.getSelectedNodes()), QStringLiteral("A"));
    QCOMPARE(f.scene.getPrimarySelection(), f.a);

    // The default scene is hxScene.
    HxNodeSelectionHold onGlobal;
    // A is still selected, so this captures A and B with B as primary. The fixture's scene is the
    // only one alive, which makes it hxScene.
    f.b->select();
    onGlobal.captureSelection();
    f.scene.selectAllNodes(false);
    onGlobal.restoreSelection();
    QCOMPARE(f.scene.getPrimarySelection(), f.b);
}

void TestScene::stripLabelNumber_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");
    QTest::newRow("instance number") << "Mannequin (2)" << "Mannequin";
    QTest::newRow("no number") << "Mannequin" << "Mannequin";
    QTest::newRow("name ending in a digit stays") << "Figure 4" << "Figure 4";
    // One call removes one trailing number, so a label with two keeps the first.
    QTest::newRow("only the last number") << "Fig (2) (3)" << "Fig (2)";
    QTest::newRow("no space") << "Fig(12)" << "Fig";
    // Stripping this would leave an empty label, so the text is kept.
    QTest::newRow("only a number stays") << "(3)" << "(3)";
    QTest::newRow("not a number") << "Fig (a)" << "Fig (a)";
    QTest::newRow("empty") << "" << "";
}

void TestScene::stripLabelNumber()
{
    QFETCH(QString, label);
    QTEST(HxScene::stripLabelNumber(label), "expected");
}

void TestScene::deletingSelectedNode()
{
    Fixture f;
    f.a->select();
    f.b->select();
    QPointer<HxBone> guard(f.b);
    // Kept for address comparison only, because f.b is dangling after the delete.
    HxNode *dying = f.b;
    QList<HxNode *> seenInSlot;
    // Both flags start at the value that fails, so the test cannot pass if the slot never runs.
    bool dyingStillSelected = true;
    bool guardStillSet = false;
    QObject context; // goes before the captured locals do
    connect(&f.scene, &HxScene::primarySelectionChanged, &context, [&](HxNode *n) {
        seenInSlot << n;
        // While the signal runs the selection no longer holds the dying node,
        // which still is a whole bone.
        dyingStillSelected = f.scene.getSelectedNodes().contains(dying);
        // The cast succeeds only while the object still is an HxBone and the QPointer is set. The
        // signal therefore has to be sent before destruction reaches the base classes.
        guardStillSet = qobject_cast<HxBone *>(guard.data()) != nullptr;
    });
    delete f.b;
    QVERIFY(!guard);
    QVERIFY(!dyingStillSelected);
    QVERIFY(guardStillSet);
    QCOMPARE(seenInSlot, (QList<HxNode *>{f.a}));
    QCOMPARE(f.scene.getSelectedNodes(), (HxNodeList{f.a}));
    // The parent forgets the deleted child too, not just the selection.
    QCOMPARE(f.a->getNumNodeChildren(), 0);
}

void TestScene::deletingSkeletonAnnouncesItFirst()
{
    Fixture f;
    // B is selected so that deleting the figure has to clear the selection as well, with exactly
    // one signal.
    f.b->select();
    int bonesAtSignal = -1;
    HxSkeleton *announced = nullptr;
    QObject context;
    connect(&f.scene, &HxScene::skeletonRemoved, &context, [&](HxSkeleton *s) {
        announced = s;
        // Has to be read inside the slot: all three bones must still be reachable when the removal
        // is announced, and none exist afterwards.
        bonesAtSignal = s->getAllBones().size();
    });
    QSignalSpy removed(&f.scene, &HxScene::skeletonRemoved);
    QSignalSpy primary(&f.scene, &HxScene::primarySelectionChanged);
    HxSkeleton *skeleton = f.figure;
    delete f.figure;
    QCOMPARE(removed.count(), 1);
    QCOMPARE(announced, skeleton);
    QCOMPARE(bonesAtSignal, 3);
    QCOMPARE(primary.count(), 1);
    QVERIFY(!f.scene.getPrimarySelection());
    QCOMPARE(f.scene.getNumRootNodes(), 0);
}

void TestScene::removeNodeGivesOwnershipBack()
{
    Fixture f;
    f.c->select();
    QSignalSpy removed(&f.scene, &HxScene::skeletonRemoved);
    // Takes over the figure that removeNode() gives back, and keeps it until release() passes it
    // to the other scene.
    std::unique_ptr<HxFigure> figure(f.figure);
    QVERIFY(f.scene.removeNode(figure.get()));
    QCOMPARE(removed.count(), 1);
    QVERIFY(!figure->getScene());
    QCOMPARE(f.scene.getNumSelectedNodes(), 0);
    // A second removal reports false, since the figure is no longer in the scene.
    QVERIFY(!f.scene.removeNode(figure.get()));
    // Back in, then moved under another scene's node.
    f.scene.addNode(figure.get());
    QCOMPARE(f.c->getScene(), &f.scene);
    HxScene other;
    // The figure is still in the first scene here. Adding it elsewhere must detach it there, bones
    // included, or both scenes would own it.
    other.addNode(figure.release());
    QCOMPARE(f.c->getScene(), &other);
    QCOMPARE(f.scene.getNumRootNodes(), 0);
    // Taking a bone out of the scene.
    QVERIFY(other.removeNode(f.c));
    QVERIFY(!f.c->getNodeParent());
    delete f.c;
}

void TestScene::clearScene()
{
    Fixture f;
    auto *second = new HxSkeleton(QStringLiteral("s2"), QStringLiteral("S2"));
    f.scene.addNode(second);
    f.a->select();
    second->select();
    QSignalSpy cleared(&f.scene, &HxScene::sceneCleared);
    QSignalSpy removed(&f.scene, &HxScene::skeletonRemoved);
    QSignalSpy primary(&f.scene, &HxScene::primarySelectionChanged);
    QPointer<HxBone> guard(f.a);
    f.scene.clear();
    // Clearing announces each of the two skeletons, but the end of the selection and the clearing
    // itself only once.
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(removed.count(), 2);
    QCOMPARE(primary.count(), 1);
    QVERIFY(!guard);
    QCOMPARE(f.scene.getAllNodes().size(), 0);
}

void TestScene::loadBracket()
{
    HxScene scene;
    QSignalSpy starting(&scene, &HxScene::sceneLoadStarting);
    QSignalSpy loaded(&scene, &HxScene::sceneLoaded);
    // Loads nest. Only the outermost pair is announced, so after two begins the first end leaves
    // the scene loading and the second sends sceneLoaded.
    scene.beginLoad();
    scene.beginLoad();
    QVERIFY(scene.isLoading());
    scene.endLoad();
    QCOMPARE(loaded.count(), 0);
    scene.endLoad();
    scene.endLoad(); // unbalanced end: ignored
    QCOMPARE(starting.count(), 1);
    QCOMPARE(loaded.count(), 1);
    QVERIFY(!scene.isLoading());

    QSignalSpy redraw(&scene, &HxScene::redrawRequested);
    scene.update();
    QCOMPARE(redraw.count(), 1);
    // The plug-in connects with the old-style strings.
    QVERIFY(QObject::connect(&scene, SIGNAL(primarySelectionChanged(HxNode*)), &scene, SLOT(update())));
    // String-based connections are matched at run time. Renaming a signal or changing its argument
    // type would still compile, and only the false result of connect() would reveal it.
    QVERIFY(QObject::connect(&scene, SIGNAL(skeletonRemoved(HxSkeleton*)), &scene, SLOT(update())));
    QVERIFY(QObject::connect(&scene, SIGNAL(sceneCleared()), &scene, SLOT(update())));
    QVERIFY(QObject::connect(&scene, SIGNAL(sceneLoadStarting()), &scene, SLOT(update())));
    QVERIFY(QObject::connect(&scene, SIGNAL(sceneLoaded()), &scene, SLOT(update())));
}

void TestScene::highlightNode()
{
    Fixture f;
    QSignalSpy spy(&f.scene, &HxScene::highlightNodeChanged);
    f.scene.setHighlightNode(f.b);
    QCOMPARE(f.scene.getHighlightNode(), f.b);
    // Setting the same node again is no change and sends nothing.
    f.scene.setHighlightNode(f.b);
    QCOMPARE(spy.count(), 1);
    delete f.a; // takes B with it
    QVERIFY(!f.scene.getHighlightNode());
    QCOMPARE(spy.count(), 2);
    HxNode loose;
    // A node outside the scene cannot be highlighted, so the highlight stays null.
    f.scene.setHighlightNode(&loose);
    QVERIFY(!f.scene.getHighlightNode());
}

void TestScene::findSkeleton()
{
    Fixture f;
    // Matches the label with exact case and considers skeletons only, so the bone labelled A is
    // not found.
    QCOMPARE(f.scene.findSkeletonByLabel(QStringLiteral("Fig")), f.figure);
    QVERIFY(!f.scene.findSkeletonByLabel(QStringLiteral("fig")));
    QVERIFY(!f.scene.findSkeletonByLabel(QStringLiteral("A")));
    QCOMPARE(f.scene.getSkeletons(), (QList<HxSkeleton *>{f.figure}));
    QVERIFY(f.scene.containsNode(f.b));
}

void TestScene::elementData()
{
    Fixture f;
    auto *first = new CountingData(QStringLiteral("Swayle"), true);
    QVERIFY(!first->getElement());
    f.b->addDataItem(first);
    QCOMPARE(first->getElement(), f.b);
    // Being attached counts as a change, so the first add calls elementChanged() once.
    QCOMPARE(first->changes, 1);
    QCOMPARE(f.b->findDataItem(QStringLiteral("Swayle")), first);
    QVERIFY(!f.b->findDataItem(QStringLiteral("swayle")));
    // CountingData does not override duplicate(), and the inherited one returns null.
    QVERIFY(!first->duplicate(f.c));
    QVERIFY(first->isPersistent());

    // Same name replaces (and deletes) the old item.
    QPointer<CountingData> firstGuard(first);
    auto *second = new CountingData(QStringLiteral("Swayle"), false);
    f.b->addDataItem(second);
    QVERIFY(!firstGuard);
    QCOMPARE(f.b->getNumDataItems(), 1);
    QCOMPARE(f.b->findDataItem(QStringLiteral("Swayle")), second);
    // The same object has to be recognised before the rule that a same-named item replaces the old
    // one, or the item would be deleted by its own add.
    f.b->addDataItem(second); // again: nothing happens
    QCOMPARE(second->changes, 1);

    // Moving to another element.
    f.c->addDataItem(second);
    QCOMPARE(f.b->getNumDataItems(), 0);
    QCOMPARE(second->getElement(), f.c);
    // Deleting an item removes it from its element; deleting the element deletes items.
    auto *other = new CountingData(QStringLiteral("Other"));
    f.c->addDataItem(other);
    delete other;
    QCOMPARE(f.c->getDataItems(), (QList<HxElementData *>{second}));
    QPointer<CountingData> secondGuard(second);
    delete f.c;
    QVERIFY(!secondGuard);
    // Removing a name that is not there reports false and does nothing else.
    QVERIFY(f.a->removeDataItem(QStringLiteral("none")) == false);
}

QTEST_GUILESS_MAIN(TestScene)
#include "tst_scene.moc"
