#pragma once

#include <QtWidgets/QTreeWidget>

class HxNode;
class HxScene;

// The scene's nodes as a tree (a skeleton with its bones below it), labelled
// as the user knows them. The list follows the scene's selection, and
// selecting items in it selects their nodes (the current item becomes the
// primary selection).
class NodeList : public QTreeWidget
{
    Q_OBJECT
public:
    // Lists hxScene; null when there is no scene yet (see setScene).
    explicit NodeList(QWidget *parent = nullptr);
    ~NodeList() override;

    HxScene *scene() const;
    void setScene(HxScene *scene);

    QTreeWidgetItem *itemForNode(const HxNode *node) const;
    // Null for an item whose node has gone.
    HxNode *nodeForItem(const QTreeWidgetItem *item) const;

public Q_SLOTS:
    // Lists the scene's nodes anew.
    void rebuild();

private:
    struct Private;
    Private *d;
};
