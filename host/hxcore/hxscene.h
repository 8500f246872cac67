#pragma once

#include "hxglobal.h"
#include "hxnodelist.h"

#include <QtCore/QObject>
#include <QtCore/QString>

class HxNode;
class HxSkeleton;

// The scene: top-level nodes (owned) with their subtrees, the node
// selection and the highlight node. Signals are emitted synchronously.
//
// Selection keeps the order of selection; the primary selection is the most
// recently selected node still selected. primarySelectionChanged(HxNode*)
// fires once per change of the primary, whatever the number of nodes a call
// selects or deselects.
class HXCORE_EXPORT HxScene : public QObject
{
    Q_OBJECT
public:
    // The first scene made becomes hxScene until it is deleted.
    explicit HxScene(QObject *parent = nullptr);
    ~HxScene() override;

    // Adds a node as a top-level node, taking ownership; a node held by a
    // parent or another scene moves here.
    void addNode(HxNode *node);
    // Takes a top-level node (with its subtree) out of the scene: it leaves
    // the selection, a skeleton is announced with skeletonRemoved, and the
    // caller owns the node afterwards. Deleting a node does the same itself.
    bool removeNode(HxNode *node);
    // Deletes every node and emits sceneCleared().
    void clear();

    int getNumRootNodes() const;
    HxNode *getRootNode(int index) const;
    // Every node, depth first, a parent before its children.
    HxNodeList getAllNodes() const;
    bool containsNode(const HxNode *node) const;
    HxNodeListIterator nodeListIterator() const;
    QList<HxSkeleton *> getSkeletons() const;
    // The first skeleton (in getAllNodes order) with exactly that label.
    HxSkeleton *findSkeletonByLabel(const QString &label) const;

    // Selection
    HxNode *getPrimarySelection() const;
    int getNumSelectedNodes() const;
    HxNode *getSelectedNode(int index) const;
    // In the order of selection; the primary is last.
    HxNodeList getSelectedNodes() const;
    HxNodeListIterator selectedNodeListIterator() const;
    // Selecting an already selected node makes it the primary again.
    void selectNode(HxNode *node, bool selected = true);
    // true: every node in getAllNodes order (the last becomes primary);
    // false: none.
    void selectAllNodes(bool selected);
    // Exactly these nodes, in this order (nodes outside the scene are skipped).
    void setSelection(const HxNodeList &nodes);
    bool isNodeSelected(const HxNode *node) const;

    // The node under the mouse, set by the picking tool.
    HxNode *getHighlightNode() const;
    void setHighlightNode(HxNode *node);

    // "Name (2)" -> "Name": drops a trailing " (N)" instance number.
    static QString stripLabelNumber(const QString &label);

    // Loading bracket (nests): sceneLoadStarting() at the outermost begin,
    // sceneLoaded() at the outermost end.
    void beginLoad();
    void endLoad();
    bool isLoading() const;

public Q_SLOTS:
    // Asks every view to redraw.
    void update();

Q_SIGNALS:
    void primarySelectionChanged(HxNode *node);
    // Any change of the selected set or its order.
    void selectionChanged();
    void sceneCleared();
    void sceneLoadStarting();
    void sceneLoaded();
    void skeletonRemoved(HxSkeleton *skeleton);
    void nodeAdded(HxNode *node);
    // Emitted before the node (with its subtree) leaves the scene.
    void nodeAboutToBeRemoved(HxNode *node);
    // A node's channels or rest geometry changed.
    void nodeTransformChanged(HxNode *node);
    // A node's colour, visibility or label changed.
    void nodeDrawChanged(HxNode *node);
    void highlightNodeChanged(HxNode *node);
    void redrawRequested();

private:
    friend class HxNode;
    friend class HxSkeleton;
    friend class HxNodeSelectionHold;
    // Everything the scene must say and forget before a subtree leaves it.
    void detachSubtree(HxNode *node);
    void takeRoot(HxNode *node);
    void beginSelectionChange();
    void endSelectionChange();

    struct Private;
    Private *d;
};

HXCORE_EXPORT extern HxScene *hxScene;
