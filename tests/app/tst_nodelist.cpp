/*
 * Checks that the NodeList tree widget and the scene stay in step in both directions: nodes and
 * labels show up as items, and selecting on either side selects on the other. Qt Test runs init
 * and cleanup around each test and data row, so each starts from a new scene, a new list and one
 * loaded figure. The tests change one side and read the other through itemForNode and nodeForItem,
 * without asking the list to refresh first. nodesGoing takes away a bone, the figure or the scene
 * and checks that no items are left over.
 */
#include "nodelist.h"

#include "hxbone.h"
#include "hxfigurefile.h"
#include "hxscene.h"
#include "hxskeleton.h"

#include "testsupport.h"

#include <QtCore/QDir>
#include <QtTest/QtTest>

#include <memory>

namespace {

HxBone *boneByName(const HxSkeleton *skeleton, const QString &name)
{
    for (HxBone *bone : skeleton->getAllBones()) {
        if (bone->getName() == name)
            return bone;
    }
    return nullptr;
}

// Counts the item itself and, by recursion, its descendants: a leaf gives 1, an item with two
// leaves under it 3. The item must not be null.
int countItems(const QTreeWidgetItem *item)
{
    int count = 1;
    for (int i = 0; i < item->childCount(); ++i)
        count += countItems(item->child(i));
    return count;
}

} // namespace

class tst_NodeList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsTheTree();
    void followsTheScene();
    void setsTheScene();
    void nodesGoing_data();
    void nodesGoing();
    void labelChange();

private:
    std::unique_ptr<HxScene> m_scene;
    std::unique_ptr<NodeList> m_list;
    // Cleanup only clears this pointer; once added, the figure goes with the scene, unless a test
    // deletes it or takes it out.
    HxSkeleton *m_figure = nullptr;
};

void tst_NodeList::initTestCase()
{
    KorrinTest::isolateSettings();
}

void tst_NodeList::init()
{
    m_scene.reset(new HxScene);
    m_list.reset(new NodeList);
    QCOMPARE(m_list->topLevelItemCount(), 0);
    QString error;
    m_figure = HxFigureFile::load(
        QDir(KorrinTest::dataDir()).filePath(QStringLiteral("content/Figures/Mannequin/mannequin.hxfig")), &error);
    QVERIFY2(m_figure, qPrintable(error));
    // Added after the list exists: the list picks it up.
    m_scene->addNode(m_figure);
}

void tst_NodeList::cleanup()
{
    m_list.reset();
    m_scene.reset();
    m_figure = nullptr;
}

void tst_NodeList::listsTheTree()
{
    QCOMPARE(m_list->topLevelItemCount(), 1);
    QTreeWidgetItem *top = m_list->topLevelItem(0);
    QCOMPARE(m_list->nodeForItem(top), static_cast<HxNode *>(m_figure));
    QCOMPARE(top->text(0), QStringLiteral("Mannequin"));
    // One item for the figure plus one per bone, so a bone listed twice or left out would break
    // the sum.
    QCOMPARE(countItems(top), 1 + m_figure->getAllBones().size());

    // Every item sits under its node's parent, in child order.
    for (HxBone *bone : m_figure->getAllBones()) {
        QTreeWidgetItem *item = m_list->itemForNode(bone);
        QVERIFY(item);
        QCOMPARE(m_list->nodeForItem(item), static_cast<HxNode *>(bone));
        QCOMPARE(item->text(0), bone->getLabel());
        QCOMPARE(item->parent(), m_list->itemForNode(bone->getNodeParent()));
        // The position is read from the tree and looked up in the scene, so a list that sorted its
        // items would fail here.
        const int index = item->parent()->indexOfChild(item);
        QCOMPARE(bone->getNodeParent()->getNodeChild(index), static_cast<HxNode *>(bone));
    }
}

void tst_NodeList::followsTheScene()
{
    HxBone *head = boneByName(m_figure, QStringLiteral("head"));
    HxBone *hand = boneByName(m_figure, QStringLiteral("rHand"));
    m_scene->setSelection(HxNodeList{head, hand});
    QCOMPARE(m_list->selectedItems().size(), 2);
    QVERIFY(m_list->itemForNode(head)->isSelected());
    QVERIFY(m_list->itemForNode(hand)->isSelected());
    QCOMPARE(m_list->currentItem(), m_list->itemForNode(hand));

    m_scene->selectNode(head, false);
    QCOMPARE(m_list->selectedItems(), QList<QTreeWidgetItem *>{m_list->itemForNode(hand)});
    m_scene->selectAllNodes(false);
    QVERIFY(m_list->selectedItems().isEmpty());
    // Following the scene does not echo back into it.
    QCOMPARE(m_scene->getNumSelectedNodes(), 0);
}

void tst_NodeList::setsTheScene()
{
    HxBone *thigh = boneByName(m_figure, QStringLiteral("lThigh"));
    HxBone *chest = boneByName(m_figure, QStringLiteral("chest"));
    QSignalSpy primary(m_scene.get(), &HxScene::primarySelectionChanged);

    QTreeWidgetItem *thighItem = m_list->itemForNode(thigh);
    m_list->setCurrentItem(thighItem);
    QCOMPARE(m_scene->getSelectedNodes(), HxNodeList{thigh});
    QCOMPARE(primary.count(), 1);

    // Adding an item with the keyboard's "select too" makes it the primary.
    QTreeWidgetItem *chestItem = m_list->itemForNode(chest);
    m_list->setCurrentItem(chestItem, 0, QItemSelectionModel::Select);
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma between the braces.
    QCOMPARE(m_scene->getSelectedNodes(), (HxNodeList{thigh, chest}));
    QCOMPARE(m_scene->getPrimarySelection(), static_cast<HxNode *>(chest));

    // Choosing the figure itself selects the skeleton node.
    m_list->setCurrentItem(m_list->itemForNode(m_figure));
    QCOMPARE(m_scene->getSelectedNodes(), HxNodeList{m_figure});
    m_list->clearSelection();
    QCOMPARE(m_scene->getNumSelectedNodes(), 0);
}

void tst_NodeList::nodesGoing_data()
{
    // The numbers are the case labels in nodesGoing, so a new row needs a case there; without one
    // the figure stays listed and the final count fails.
    QTest::addColumn<int>("how");
    QTest::newRow("bone deleted") << 0;
    QTest::newRow("figure deleted") << 1;
    QTest::newRow("figure taken out") << 2;
    QTest::newRow("scene cleared") << 3;
    QTest::newRow("scene deleted") << 4;
}

void tst_NodeList::nodesGoing()
{
    QFETCH(int, how);
    HxBone *hand = boneByName(m_figure, QStringLiteral("lHand"));
    m_scene->setSelection(HxNodeList{hand});
    const int before = countItems(m_list->topLevelItem(0));
    const int handItems = countItems(m_list->itemForNode(hand));
    QVERIFY(handItems > 10);

    // Declared ahead of the switch, since a case label may not jump past its initialization, and
    // kept to the end so that the figure is still alive while the list is checked.
    std::unique_ptr<HxSkeleton> takenOut;
    switch (how) {
    case 0:
        delete hand;
        QCOMPARE(countItems(m_list->topLevelItem(0)), before - handItems);
        QVERIFY(m_list->selectedItems().isEmpty());
        return;
    case 1:
        delete m_figure;
        break;
    case 2:
        QVERIFY(m_scene->removeNode(m_figure));
        takenOut.reset(m_figure);
        break;
    case 3:
        m_scene->clear();
        break;
    case 4:
        m_scene.reset();
        QVERIFY(!m_list->scene());
        break;
    }
    m_figure = nullptr;
    QCOMPARE(m_list->topLevelItemCount(), 0);
    // The bone may be gone by now, so hand serves just as a key to ask for a leftover entry.
    QVERIFY(!m_list->itemForNode(hand));
    // A full rebuild must not bring items back, even in the row where no scene is left.
    m_list->rebuild();
    QCOMPARE(m_list->topLevelItemCount(), 0);
}

void tst_NodeList::labelChange()
{
    HxBone *head = boneByName(m_figure, QStringLiteral("head"));
    head->setLabel(QStringLiteral("Skull"));
    QCOMPARE(m_list->itemForNode(head)->text(0), QStringLiteral("Skull"));
}

QTEST_MAIN(tst_NodeList)
#include "tst_nodelist.moc"
