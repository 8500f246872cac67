/*
 * Shows a node's filtered properties in a combo box and reports changes of the selected one. The
 * private struct keeps a list of entries parallel to the combo rows, and rebuild() refills both
 * whenever the node or a filter changes. Programmatic changes to the combo run with its signals
 * blocked, so a half-updated list is not reported; selectionMaybeChanged() then compares the
 * outcome with the last reported property and emits at most once. Deleted properties are taken out
 * singly by propertyDestroyed().
 */
#include "hxpropertyselectiondropdown.h"

#include "hxnode.h"
#include "hxnumericproperty.h"
#include "hxproperty.h"
#include "hxpropertygrouptree.h"
#include "hxuimetrics_p.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>

struct HxPropertySelectionDropDown::Private
{
    HxPropertySelectionDropDown *q = nullptr;
    QComboBox *combo = nullptr;
    QPointer<HxNode> node;
    bool transformOnly = false;
    bool numericOnly = false;
    bool publicOnly = false;
    // key identifies a property in destroyed(), when the guard has cleared;
    // it is taken while the property is alive and never cast back.
    struct Entry
    {
        const QObject *key = nullptr;
        QPointer<HxProperty> property;
    };
    // Entry i belongs to combo row i, so both must be changed together and in the same order.
    QList<Entry> entries;
    // The property last reported, kept as an address for comparison only and not dereferenced.
    const QObject *selected = nullptr;
    QMetaObject::Connection nodeConnection;

    static QString textOf(const HxProperty *property)
    {
        const QString label = property->getLabel();
        return label.isEmpty() ? property->getName() : label;
    }

    bool passes(const HxProperty *property) const
    {
        // The filters add up: a property must satisfy each one that is switched on.
        if (transformOnly && !property->isTransformControl())
            return false;
        if (numericOnly && !qobject_cast<const HxNumericProperty *>(property))
            return false;
        if (publicOnly && property->isHidden())
            return false;
        return true;
    }

    int indexOfKey(const QObject *key) const
    {
        for (int i = 0; i < entries.size(); ++i) {
            // A null key matches no entry, so rebuild(nullptr) ends with index -1, which is no
            // selection.
            if (key && entries.at(i).key == key)
                return i;
        }
        return -1;
    }

    HxProperty *currentProperty() const
    {
        const int i = combo->currentIndex();
        // The range check also covers -1, the combo box's index when nothing is current.
        return (i >= 0 && i < entries.size()) ? entries.at(i).property.data() : nullptr;
    }

    void selectionMaybeChanged()
    {
        const QObject *now = currentProperty();
        if (now == selected)
            return;
        // Stored before the signal, so a listener that changes the selection again is compared
        // with the new value.
        selected = now;
        Q_EMIT q->propertySelectionChanged();
    }

    void selectEntry(int index)
    {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(index);
    }

    void disconnectEntries()
    {
        // Cuts each connection from a listed property to the widget; otherwise a property listed
        // again after a rebuild would be connected twice.
        for (const Entry &entry : qAsConst(entries)) {
            if (entry.property)
                QObject::disconnect(entry.property.data(), nullptr, q, nullptr);
        }
    }

    void rebuild(const QObject *keep)
    {
        disconnectEntries();
        entries.clear();
        {
            const QSignalBlocker blocker(combo);
            combo->clear();
            if (node && node->getPropertyGroups()) {
                const QList<HxProperty *> all = node->getPropertyGroups()->collectAllProperties();
                for (HxProperty *property : all) {
                    // A property that occurs twice in the groups is listed once, since a key must
                    // lead to a single row.
                    if (!property || indexOfKey(property) >= 0 || !passes(property))
                        continue;
                    Entry entry;
                    entry.key = property;
                    entry.property = property;
                    entries.append(entry);
                    combo->addItem(textOf(property));
                    QObject::connect(property, &QObject::destroyed, q,
                                     [this](QObject *object) { propertyDestroyed(object); });
                    QObject::connect(property, &HxProperty::labelChanged, q, [this, property]() {
                        // The row is looked up at the time of the call because earlier deletions
                        // may have moved it.
                        const int i = indexOfKey(property);
                        if (i >= 0)
                            combo->setItemText(i, textOf(property));
                    });
                }
            }
        }
        // Adding the first item to an empty combo box makes it current, so the index is set even
        // when it is -1.
        selectEntry(indexOfKey(keep));
        selectionMaybeChanged();
    }

    void propertyDestroyed(QObject *object)
    {
        // With A, B and C listed and C selected, deleting A moves C from row 2 to row 1; C stays
        // selected and no signal is emitted.
        const int i = indexOfKey(object);
        if (i >= 0) {
            entries.removeAt(i);
            const QSignalBlocker blocker(combo);
            combo->removeItem(i);
        }
        if (selected == object) {
            selected = nullptr;
            // Removing the current row can make a neighbour current, so the selection is cleared
            // explicitly.
            selectEntry(-1);
            Q_EMIT q->propertySelectionChanged();
        }
    }
};

HxPropertySelectionDropDown::HxPropertySelectionDropDown(QWidget *parent)
    : QWidget(parent)
    , d(new Private)
{
    d->q = this;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    d->combo = new QComboBox(this);
    d->combo->setObjectName(QStringLiteral("HxPropertySelectionCombo"));
    d->combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    d->combo->setMinimumContentsLength(8);
    d->combo->setMinimumHeight(HxUiMetrics::controlHeight(this));
    layout->addWidget(d->combo);
    setFocusProxy(d->combo);
    setSizePolicy(d->combo->sizePolicy());
    connect(d->combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this]() { d->selectionMaybeChanged(); });
}

HxPropertySelectionDropDown::~HxPropertySelectionDropDown()
{
    // The handlers use d, while the combo box, a child widget, lives until the QWidget base is
    // destroyed. All connections must therefore be cut before d is deleted.
    d->combo->disconnect(this);
    d->disconnectEntries();
    disconnect(d->nodeConnection);
    delete d;
}

void HxPropertySelectionDropDown::setNode(HxNode *node)
{
    // Otherwise the former node's destruction would later reset d->node although it already points
    // to another node.
    disconnect(d->nodeConnection);
    d->node = node;
    if (node) {
        // The node's properties go with it; the entries drop out one by one
        // as they are destroyed, and the node is forgotten here.
        d->nodeConnection = connect(node, &QObject::destroyed, this, [this]() { d->node = nullptr; });
    }
    d->rebuild(nullptr);
}

HxNode *HxPropertySelectionDropDown::getNode() const
{
    return d->node.data();
}

void HxPropertySelectionDropDown::setTransformOnly(bool on)
{
    if (on == d->transformOnly)
        return;
    d->transformOnly = on;
    // If the selected property no longer passes, its key is not found, and rebuild() clears the
    // selection and emits the change.
    d->rebuild(d->selected);
}

bool HxPropertySelectionDropDown::isTransformOnly() const
{
    return d->transformOnly;
}

void HxPropertySelectionDropDown::setNumericOnly(bool on)
{
    if (on == d->numericOnly)
        return;
    d->numericOnly = on;
    d->rebuild(d->selected);
}

bool HxPropertySelectionDropDown::isNumericOnly() const
{
    return d->numericOnly;
}

void HxPropertySelectionDropDown::setPublicOnly(bool on)
{
    if (on == d->publicOnly)
        return;
    d->publicOnly = on;
    d->rebuild(d->selected);
}

bool HxPropertySelectionDropDown::isPublicOnly() const
{
    return d->publicOnly;
}

QList<HxProperty *> HxPropertySelectionDropDown::getProperties() const
{
    QList<HxProperty *> result;
    for (const Private::Entry &entry : qAsConst(d->entries)) {
        // The guard can already be null while the entry still waits for its destroyed() signal.
        if (entry.property)
            result.append(entry.property.data());
    }
    return result;
}

void HxPropertySelectionDropDown::setSelectedProperty(HxProperty *property)
{
    // The combo box stays silent here, so the next call does the reporting; choosing the property
    // already selected emits nothing.
    d->selectEntry(d->indexOfKey(property));
    d->selectionMaybeChanged();
}

void HxPropertySelectionDropDown::clearPropertySelection()
{
    d->selectEntry(-1);
    d->selectionMaybeChanged();
}

HxProperty *HxPropertySelectionDropDown::getSelectedProperty() const
{
    return d->currentProperty();
}

QComboBox *HxPropertySelectionDropDown::comboBox() const
{
    return d->combo;
}
