/*
 * Mirrors the scene's node tree in a tree widget and keeps the two selections in step. Scene
 * signals rebuild the tree, drop one subtree or refresh a label, while item selection goes back to
 * the scene through applySelection(). Two hashes, one per direction, tie nodes to items and must
 * be changed together. The flags syncing and applying break the loop that the two selection
 * signals would otherwise form.
 */
#include "nodelist.h"

#include "hxnode.h"
#include "hxscene.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QHeaderView>

struct NodeList::Private
{
    explicit Private(NodeList *list) : q(list) {}

    NodeList *q;
    QPointer<HxScene> scene;
    struct Entry
    {
        // Kept as a plain address because node turns null when the object dies, and the entry in
        // items must still be found then. It is only compared, not dereferenced.
        const HxNode *key;
        QPointer<HxNode> node;
    };
    QHash<const HxNode *, QTreeWidgetItem *> items;
    QHash<const QTreeWidgetItem *, Entry> nodes;
    // Set while the list changes its own items, so that the item selection
    // changes this causes are not taken for the user's.
    bool syncing = false;
    // Set while the user's selection is handed to the scene, so that the
    // scene's answer does not come back into the list.
    bool applying = false;

    void addSubtree(HxNode *node, QTreeWidgetItem *parent);
    void forgetItem(QTreeWidgetItem *item);
    void forgetAll();
    void removeNode(const HxNode *node);
    void followSelection();
    void applySelection();
    void updateLabel(HxNode *node);
};

void NodeList::Private::addSubtree(HxNode *node, QTreeWidgetItem *parent)
{
    // A null node or one already listed is skipped, so a node has one item at most and null is not
    // a key in items.
    if (!node || items.contains(node))
        return;
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(q);
    // Both hashes are filled before updateLabel(), which finds the item through them.
    items.insert(node, item);
    nodes.insert(item, Entry{node, node});
    updateLabel(node);
    // Nodes can go without their scene noticing (a bone deleted on its own):
    // the item must not outlive its node.
    QObject::connect(node, &QObject::destroyed, q, [this, node]() { removeNode(node); });
    for (int i = 0; i < node->getNumNodeChildren(); ++i)
        addSubtree(node->getNodeChild(i), item);
}

// Clears the hash entries of an item and everything below it but leaves the items themselves; the
// caller deletes them afterwards.
void NodeList::Private::forgetItem(QTreeWidgetItem *item)
{
    for (int i = 0; i < item->childCount(); ++i)
        forgetItem(item->child(i));
    const Entry entry = nodes.take(item);
    items.remove(entry.key);
    // When the node is being destroyed the QPointer is already null, so there is nothing to
    // disconnect.
    if (entry.node)
        QObject::disconnect(entry.node, &QObject::destroyed, q, nullptr);
}

void NodeList::Private::forgetAll()
{
    for (auto it = nodes.constBegin(); it != nodes.constEnd(); ++it) {
        if (it.value().node)
            QObject::disconnect(it.value().node, &QObject::destroyed, q, nullptr);
    }
    // The old value is restored rather than false, because rebuild() calls this with syncing
    // already set and goes on changing items afterwards.
    const bool wasSyncing = syncing;
    syncing = true;
    q->clear();
    syncing = wasSyncing;
    items.clear();
    nodes.clear();
}

// Reached from the scene's removal signal and from the node's own destroyed signal. Whichever
// comes second finds no item and returns. In the destroyed case the node is half gone, so it
// serves as a hash key only.
void NodeList::Private::removeNode(const HxNode *node)
{
    QTreeWidgetItem *item = items.value(node);
    if (!item)
        return;
    const bool wasSyncing = syncing;
    syncing = true;
    forgetItem(item);
    // Deletes the child items as well, which is why forgetItem() has to walk them first.
    delete item;
    syncing = wasSyncing;
}

void NodeList::Private::updateLabel(HxNode *node)
{
    QTreeWidgetItem *item = items.value(node);
    if (!item)
        return;
    const QString label = node->getLabel();
    item->setText(0, label.isEmpty() ? node->getName() : label);
    item->setToolTip(0, node->getName());
}

void NodeList::Private::followSelection()
{
    // The scene is answering a selection made in this list, so the items already show it.
    if (applying)
        return;
    const bool wasSyncing = syncing;
    syncing = true;
    q->clearSelection();
    if (scene) {
        const HxNodeList selected = scene->getSelectedNodes();
        for (HxNode *node : selected) {
            if (QTreeWidgetItem *item = items.value(node))
                item->setSelected(true);
        }
        if (QTreeWidgetItem *item = items.value(scene->getPrimarySelection())) {
            // NoUpdate moves the current item without touching the selection just set.
            q->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            q->scrollToItem(item);
        }
    }
    syncing = wasSyncing;
}

// Hands the selected items to the scene with the current one last. With A, B and C selected and B
// current, the scene gets A, C, B. If the current item is not selected, the order of
// selectedItems() stands.
void NodeList::Private::applySelection()
{
    if (syncing || !scene)
        return;
    HxNodeList selection;
    const QList<QTreeWidgetItem *> selected = q->selectedItems();
    HxNode *current = nullptr;
    for (QTreeWidgetItem *item : selected) {
        HxNode *node = nodes.value(item).node;
        if (!node)
            continue;
        if (item == q->currentItem())
            current = node;
        else
            selection.append(node);
    }
    // The item the user acted on last becomes the primary selection.
    if (current)
        selection.append(current);
    applying = true;
    scene->setSelection(selection);
    applying = false;
}

NodeList::NodeList(QWidget *parent)
    : QTreeWidget(parent)
    , d(new Private(this))
{
    setColumnCount(1);
    setHeaderLabels({tr("Node")});
    header()->hide();
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this]() { d->applySelection(); });
    setScene(hxScene);
}

NodeList::~NodeList()
{
    // Nothing may reach the private part once it is gone: neither the nodes'
    // connections nor the selection signals the items' removal emits.
    disconnect(this, nullptr, this, nullptr);
    d->forgetAll();
    delete d;
}

HxScene *NodeList::scene() const
{
    return d->scene;
}

void NodeList::setScene(HxScene *scene)
{
    if (d->scene == scene)
        return;
    // Drops the old scene's signals; the connections to its nodes go in rebuild(), through
    // forgetAll().
    if (d->scene)
        disconnect(d->scene, nullptr, this, nullptr);
    d->scene = scene;
    if (scene) {
        connect(scene, &HxScene::selectionChanged, this, [this]() { d->followSelection(); });
        connect(scene, &HxScene::nodeAdded, this, &NodeList::rebuild);
        connect(scene, &HxScene::sceneLoaded, this, &NodeList::rebuild);
        connect(scene, &HxScene::sceneCleared, this, &NodeList::rebuild);
        connect(scene, &HxScene::nodeAboutToBeRemoved, this, [this](HxNode *node) { d->removeNode(node); });
        connect(scene, &HxScene::nodeDrawChanged, this, [this](HxNode *node) { d->updateLabel(node); });
    }
    rebuild();
}

QTreeWidgetItem *NodeList::itemForNode(const HxNode *node) const
{
    return d->items.value(node);
}

HxNode *NodeList::nodeForItem(const QTreeWidgetItem *item) const
{
    return d->nodes.value(item).node;
}

void NodeList::rebuild()
{
    const bool wasSyncing = d->syncing;
    d->syncing = true;
    // Forgetting comes first, since addSubtree() skips nodes that are still in the hash.
    d->forgetAll();
    if (d->scene) {
        for (int i = 0; i < d->scene->getNumRootNodes(); ++i)
            d->addSubtree(d->scene->getRootNode(i), nullptr);
    }
    // Figures and their root bones open; the rest stays folded.
    expandToDepth(1);
    d->syncing = wasSyncing;
    d->followSelection();
}
