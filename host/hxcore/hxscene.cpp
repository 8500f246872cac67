/*
 * Keeps the top-level nodes, the ordered selection and the highlight, and announces changes to
 * them through signals. Selection edits run between beginSelectionChange() and
 * endSelectionChange(), which compare the state before and after, so nested edits give one round
 * of signals. Removing a root goes through detachSubtree(), which clears selection and highlight
 * and emits the notices while the root is still listed; takeRoot() drops it afterwards. Node lists
 * are gathered afresh by walking the trees from the roots.
 */
#include "hxscene.h"

#include "hxnode.h"
#include "hxskeleton.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>

HxScene *hxScene = nullptr;

struct HxScene::Private
{
    QList<HxNode *> roots;
    // In order of selection; the primary is last.
    HxNodeList selection;
    // Turns null by itself when the node is destroyed, unlike the raw pointers in roots and
    // selection.
    QPointer<HxNode> highlight;
    // Depth of open begin/end pairs; the two fields below hold the snapshot taken when it leaves
    // zero.
    int selectionBatch = 0;
    HxNode *primaryBefore = nullptr;
    HxNodeList selectionBefore;
    int loadDepth = 0;
};

static void appendSubtree(HxNode *node, HxNodeList &list)
{
    list.append(node);
    for (int i = 0; i < node->getNumNodeChildren(); ++i)
        appendSubtree(node->getNodeChild(i), list);
}

HxScene::HxScene(QObject *parent) : QObject(parent), d(new Private)
{
    // Signal arguments must be known to the meta-type system for queued
    // connections, spies and scripts.
    qRegisterMetaType<HxNode *>("HxNode*");
    qRegisterMetaType<HxSkeleton *>("HxSkeleton*");
    qRegisterMetaType<HxNodeList>("HxNodeList");
    if (!hxScene)
        hxScene = this;
}

HxScene::~HxScene()
{
    // Must run while d exists: clear() and the signals it emits use it. Left to the QObject
    // destructor, the child nodes would be deleted after d.
    clear();
    if (hxScene == this)
        hxScene = nullptr;
    delete d;
}

void HxScene::addNode(HxNode *node)
{
    // A node that is already a root here is left alone, so it is not listed twice. A nested node
    // of this scene passes the test and is moved up to the roots.
    if (!node || (node->sceneOfRoot() == this && !node->getNodeParent()))
        return;
    if (HxNode *parent = node->getNodeParent())
        parent->takeNodeChild(node);
    else if (HxScene *other = node->sceneOfRoot())
        other->removeNode(node);
    d->roots.append(node);
    node->setSceneOfRoot(this);
    node->setParent(this);
    emit nodeAdded(node);
}

bool HxScene::removeNode(HxNode *node)
{
    if (!containsNode(node))
        return false;
    if (HxNode *parent = node->getNodeParent())
        return parent->takeNodeChild(node);
    // The notices go out while the node is still in roots, so slots still find it through
    // getAllNodes().
    detachSubtree(node);
    takeRoot(node);
    node->setSceneOfRoot(nullptr);
    node->setParent(nullptr);
    return true;
}

void HxScene::clear()
{
    // Emptying selection and highlight up front gives listeners one selection change instead of
    // one for each deleted node.
    beginSelectionChange();
    d->selection.clear();
    setHighlightNode(nullptr);
    endSelectionChange();
    // The list is read again on each pass because a deleted node takes itself out of roots; the
    // loop ends only through that.
    while (!d->roots.isEmpty())
        delete d->roots.last();
    emit sceneCleared();
}

void HxScene::detachSubtree(HxNode *node)
{
    HxNodeList subtree;
    appendSubtree(node, subtree);
    beginSelectionChange();
    for (HxNode *n : qAsConst(subtree))
        d->selection.removeOne(n);
    endSelectionChange();
    if (d->highlight && subtree.contains(d->highlight.data()))
        setHighlightNode(nullptr);
    // Sent once, for the top node of the subtree, while skeletonRemoved follows for each skeleton
    // at any depth in it.
    emit nodeAboutToBeRemoved(node);
    for (HxNode *n : qAsConst(subtree)) {
        if (HxSkeleton *skeleton = qobject_cast<HxSkeleton *>(n))
            emit skeletonRemoved(skeleton);
    }
}

void HxScene::takeRoot(HxNode *node)
{
    d->roots.removeOne(node);
}

int HxScene::getNumRootNodes() const
{
    return d->roots.size();
}

HxNode *HxScene::getRootNode(int index) const
{
    // value() answers nullptr for an index out of range.
    return d->roots.value(index, nullptr);
}

HxNodeList HxScene::getAllNodes() const
{
    HxNodeList list;
    for (HxNode *root : d->roots)
        appendSubtree(root, list);
    return list;
}

bool HxScene::containsNode(const HxNode *node) const
{
    return node && node->getScene() == this;
}

HxNodeListIterator HxScene::nodeListIterator() const
{
    return HxNodeListIterator(getAllNodes());
}

QList<HxSkeleton *> HxScene::getSkeletons() const
{
    QList<HxSkeleton *> skeletons;
    const HxNodeList all = getAllNodes();
    for (HxNode *n : all) {
        if (HxSkeleton *s = qobject_cast<HxSkeleton *>(n))
            skeletons.append(s);
    }
    return skeletons;
}

HxSkeleton *HxScene::findSkeletonByLabel(const QString &label) const
{
    const QList<HxSkeleton *> skeletons = getSkeletons();
    for (HxSkeleton *s : skeletons) {
        if (s->getLabel() == label)
            return s;
    }
    return nullptr;
}

// Selection

HxNode *HxScene::getPrimarySelection() const
{
    return d->selection.isEmpty() ? nullptr : d->selection.last();
}

int HxScene::getNumSelectedNodes() const
{
    return d->selection.size();
}

HxNode *HxScene::getSelectedNode(int index) const
{
    return d->selection.value(index, nullptr);
}

HxNodeList HxScene::getSelectedNodes() const
{
    return d->selection;
}

HxNodeListIterator HxScene::selectedNodeListIterator() const
{
    return HxNodeListIterator(d->selection);
}

bool HxScene::isNodeSelected(const HxNode *node) const
{
    return node && d->selection.contains(const_cast<HxNode *>(node));
}

void HxScene::selectNode(HxNode *node, bool selected)
{
    if (!containsNode(node))
        return;
    beginSelectionChange();
    // Removing first keeps entries unique and moves a reselected node to the end: with A, B, C
    // selected, selecting A again gives B, C, A.
    d->selection.removeOne(node);
    if (selected)
        d->selection.append(node);
    endSelectionChange();
}

void HxScene::selectAllNodes(bool selected)
{
    beginSelectionChange();
    d->selection = selected ? getAllNodes() : HxNodeList();
    endSelectionChange();
}

void HxScene::setSelection(const HxNodeList &nodes)
{
    beginSelectionChange();
    d->selection.clear();
    for (HxNode *n : nodes) {
        if (containsNode(n)) {
            // A node listed twice keeps its later place: A, B, A gives the selection B, A with A
            // as primary.
            d->selection.removeOne(n);
            d->selection.append(n);
        }
    }
    endSelectionChange();
}

void HxScene::beginSelectionChange()
{
    // Only the outermost begin takes the snapshot; inner ones just raise the depth.
    if (d->selectionBatch++ == 0) {
        d->primaryBefore = getPrimarySelection();
        d->selectionBefore = d->selection;
    }
}

void HxScene::endSelectionChange()
{
    if (--d->selectionBatch > 0)
        return;
    d->selectionBatch = 0;
    const bool primaryChanged = getPrimarySelection() != d->primaryBefore;
    // List comparison, so a new order of the same nodes counts as a change. A node removed and put
    // back in its place within one batch does not.
    const bool setChanged = d->selection != d->selectionBefore;
    // The batch is fully closed before the signals go out, so a slot that changes the selection
    // opens a new batch with its own snapshot.
    d->primaryBefore = nullptr;
    d->selectionBefore.clear();
    if (primaryChanged)
        emit primarySelectionChanged(getPrimarySelection());
    if (setChanged)
        emit selectionChanged();
}

HxNode *HxScene::getHighlightNode() const
{
    return d->highlight.data();
}

void HxScene::setHighlightNode(HxNode *node)
{
    // A node outside this scene is treated as null and so clears the highlight.
    if (node && !containsNode(node))
        node = nullptr;
    if (d->highlight.data() == node)
        return;
    d->highlight = node;
    emit highlightNodeChanged(node);
}

QString HxScene::stripLabelNumber(const QString &label)
{
    // The first group must end in a non-space, so blanks before the number are dropped and a label
    // that is just "(2)" stays whole. Only the last number goes: "Arm (1) (2)" becomes "Arm (1)".
    static const QRegularExpression instanceNumber(QStringLiteral("^(.*\\S)\\s*\\(\\d+\\)$"));
    const QRegularExpressionMatch match = instanceNumber.match(label);
    return match.hasMatch() ? match.captured(1) : label;
}

void HxScene::beginLoad()
{
    // The depth changes before the signal here and in endLoad(), so isLoading() is already true in
    // slots of sceneLoadStarting() and already false in those of sceneLoaded().
    if (d->loadDepth++ == 0)
        emit sceneLoadStarting();
}

void HxScene::endLoad()
{
    // An end with no open begin is ignored, which keeps the depth from going negative.
    if (d->loadDepth == 0)
        return;
    if (--d->loadDepth == 0)
        emit sceneLoaded();
}

bool HxScene::isLoading() const
{
    return d->loadDepth > 0;
}

void HxScene::update()
{
    emit redrawRequested();
}
