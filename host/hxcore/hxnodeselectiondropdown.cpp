/*
 * Offers a list of nodes in a combo box, filtered by class name, and signals when the chosen node
 * changes. The entries run parallel to the combo items, shifted by one if there is a "None" item.
 * A user's choice arrives through the combo's signal; changes made in code block that signal,
 * finish their work and then compare the current node with the last announced one. Labels are
 * followed live, and a destroyed node drops out by itself.
 */
#include "hxnodeselectiondropdown.h"

#include "hxnode.h"
#include "hxuimetrics_p.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>

struct HxNodeSelectionDropDown::Private
{
    HxNodeSelectionDropDown *q = nullptr;
    QComboBox *combo = nullptr;
    QString className;
    bool showNoneItem = false;
    // One per combo entry after the optional "None" entry. key identifies a
    // node in destroyed(), when the guard has cleared already; it is taken
    // while the node is alive and never cast back.
    struct Entry
    {
        const QObject *key = nullptr;
        QPointer<HxNode> node;
    };
    QList<Entry> entries;
    // The node last announced, kept only for comparing addresses and not dereferenced.
    const QObject *selected = nullptr;

    // Combo index minus offset is the entry index: with a "None" item, combo index 3 is entry 2.
    int offset() const { return showNoneItem ? 1 : 0; }

    static QString textOf(const HxNode *node)
    {
        const QString label = node->getLabel();
        return label.isEmpty() ? node->getName() : label;
    }

    int indexOf(const HxNode *node) const
    {
        for (int i = 0; i < entries.size(); ++i) {
            if (node && entries.at(i).key == static_cast<const QObject *>(node))
                return i;
        }
        return -1;
    }

    // "None" and an empty choice both give a negative index here, and so null.
    HxNode *currentNode() const
    {
        const int i = combo->currentIndex() - offset();
        return (i >= 0 && i < entries.size()) ? entries.at(i).node.data() : nullptr;
    }

    // The one place a change of the selection is noticed and announced.
    void selectionMaybeChanged()
    {
        const QObject *now = currentNode();
        if (now == selected)
            return;
        // Stored before the signal, so a handler that changes the selection again is compared with
        // the new state.
        selected = now;
        Q_EMIT q->nodeSelectionChanged();
    }

    // Silent by design: callers announce the change themselves when their state is consistent. -1
    // means "None", or no choice if there is no such item.
    void selectEntry(int entryIndex)
    {
        const QSignalBlocker blocker(combo);
        if (entryIndex >= 0)
            combo->setCurrentIndex(entryIndex + offset());
        else
            combo->setCurrentIndex(showNoneItem ? 0 : -1);
    }

    void rebuild(const HxNodeList &nodes, const QObject *keep)
    {
        // Drops the destroyed and labelChanged connections of the old entries; a node listed again
        // would otherwise be connected twice.
        for (const Entry &entry : qAsConst(entries)) {
            if (entry.node)
                QObject::disconnect(entry.node.data(), nullptr, q, nullptr);
        }
        entries.clear();
        const QByteArray cls = className.toLatin1();
        {
            // A combo box changes its current index by itself while it is cleared and filled;
            // blocked, these steps do not look like choices of the user.
            const QSignalBlocker blocker(combo);
            combo->clear();
            if (showNoneItem)
                combo->addItem(HxNodeSelectionDropDown::tr("None"));
            for (HxNode *node : nodes) {
                // Skips nulls, duplicates and nodes of other classes, so an entry's key is unique
                // and indexOf has one answer.
                if (!node || indexOf(node) >= 0 || !node->inherits(cls.constData()))
                    continue;
                Entry entry;
                entry.key = node;
                entry.node = node;
                entries.append(entry);
                combo->addItem(textOf(node));
                QObject::connect(node, &QObject::destroyed, q, [this](QObject *object) { nodeDestroyed(object); });
                QObject::connect(node, &HxElement::labelChanged, q, [this, node]() {
                    const int i = indexOf(node);
                    if (i >= 0)
                        combo->setItemText(i + offset(), textOf(node));
                });
            }
        }
        int keepIndex = -1;
        for (int i = 0; i < entries.size(); ++i) {
            if (keep && entries.at(i).key == keep)
                keepIndex = i;
        }
        // If the kept node is no longer listed, keepIndex is still -1 and the next call announces
        // the loss once.
        selectEntry(keepIndex);
        selectionMaybeChanged();
    }

    void nodeDestroyed(QObject *object)
    {
        // Runs backwards so that a removal does not shift the entries still to be visited.
        for (int i = entries.size() - 1; i >= 0; --i) {
            if (entries.at(i).key != object)
                continue;
            entries.removeAt(i);
            // Removing the current item can make the combo box move on to a neighbour; selectEntry
            // below corrects that before anyone is told.
            const QSignalBlocker blocker(combo);
            combo->removeItem(i + offset());
        }
        if (selected == object) {
            // The guard of the entry is gone; the node is no longer anyone's.
            selected = nullptr;
            selectEntry(-1);
            Q_EMIT q->nodeSelectionChanged();
        }
    }
};

HxNodeSelectionDropDown::HxNodeSelectionDropDown(const QString &nodeClassName, bool showNoneItem, QWidget *parent)
    : QWidget(parent)
    , d(new Private)
{
    d->q = this;
    d->className = nodeClassName.isEmpty() ? QStringLiteral("HxNode") : nodeClassName;
    d->showNoneItem = showNoneItem;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    d->combo = new QComboBox(this);
    d->combo->setObjectName(QStringLiteral("HxNodeSelectionCombo"));
    d->combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the size policy above, the width follows these eight characters and not the longest
    // label.
    d->combo->setMinimumContentsLength(8);
    d->combo->setMinimumHeight(HxUiMetrics::controlHeight(this));
    layout->addWidget(d->combo);
    setFocusProxy(d->combo);
    setSizePolicy(d->combo->sizePolicy());
    // Added before the signal is connected; the selection starts as null, so there is nothing to
    // announce.
    if (showNoneItem)
        d->combo->addItem(tr("None"));
    connect(d->combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this]() { d->selectionMaybeChanged(); });
}

HxNodeSelectionDropDown::~HxNodeSelectionDropDown()
{
    // The combo box is a child widget and outlives d, and the connected lambdas reach into d, so
    // both the combo and the nodes are disconnected first.
    d->combo->disconnect(this);
    for (const Private::Entry &entry : qAsConst(d->entries)) {
        if (entry.node)
            disconnect(entry.node.data(), nullptr, this, nullptr);
    }
    delete d;
}

QString HxNodeSelectionDropDown::getNodeClassName() const
{
    return d->className;
}

// The previous choice survives if the new list still contains that node.
void HxNodeSelectionDropDown::setNodes(const HxNodeList &nodes)
{
    d->rebuild(nodes, d->selected);
}

HxNodeList HxNodeSelectionDropDown::getNodes() const
{
    HxNodeList result;
    for (const Private::Entry &entry : qAsConst(d->entries)) {
        if (entry.node)
            result.append(entry.node.data());
    }
    return result;
}

// Null or a node that is not listed selects "None", or nothing if that item is absent.
void HxNodeSelectionDropDown::setSelectedNode(HxNode *node)
{
    d->selectEntry(d->indexOf(node));
    d->selectionMaybeChanged();
}

HxNode *HxNodeSelectionDropDown::getSelectedNode() const
{
    return d->currentNode();
}

QComboBox *HxNodeSelectionDropDown::comboBox() const
{
    return d->combo;
}
