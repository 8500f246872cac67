#pragma once

#include "hxbase.h"
#include "hxglobal.h"
#include "hxpropertylistiterator.h"

#include <QtCore/QList>

class HxElementData;
class HxProperty;
class HxPropertyGroupTree;

// A scene element: a labelled object with its own property list and extra
// data items. It owns both and deletes them with itself.
class HXCORE_EXPORT HxElement : public HxBase
{
    Q_OBJECT
public:
    explicit HxElement(const QString &name = QString(), const QString &label = QString());
    ~HxElement() override;

    // The user-visible label (the name is the internal one).
    QString getLabel() const;
    virtual void setLabel(const QString &label);

    // Takes ownership and sets the property's owner. A property held by
    // another element moves here.
    void addProperty(HxProperty *property);
    // Takes the property out of the list; the caller owns it.
    bool takeProperty(HxProperty *property);
    int getNumProperties() const;
    HxProperty *getProperty(int index) const;
    QList<HxProperty *> getProperties() const;
    // Own properties by internal name / by label (exact, case-sensitive).
    HxProperty *findProperty(const QString &name) const;
    HxProperty *findPropertyByLabel(const QString &label) const;
    // Over the own property list, in order of addition.
    HxPropertyListIterator propertyListIterator() const;
    // Every property the element shows; a node adds its modifiers' ones.
    HxPropertyGroupTree *getPropertyGroups() const;

    // The data item of that name, or null.
    HxElementData *findDataItem(const QString &name) const;
    // Takes ownership, sets the item's element and calls its elementChanged().
    // An item of the same name already held is deleted and replaced.
    void addDataItem(HxElementData *item);
    // Takes the item out; the caller owns it.
    bool takeDataItem(HxElementData *item);
    // Deletes the item of that name; false when there is none.
    bool removeDataItem(const QString &name);
    int getNumDataItems() const;
    HxElementData *getDataItem(int index) const;
    QList<HxElementData *> getDataItems() const;

Q_SIGNALS:
    void labelChanged(const QString &label);

protected:
    // Appends the properties of the element's groups; the base appends the
    // own property list.
    virtual void appendGroupProperties(QList<HxProperty *> &list) const;

private:
    friend class HxPropertyGroupTree;
    friend class HxElementData;
    friend class HxProperty;
    void propertyDestroyed(HxProperty *property);
    void dataItemDestroyed(HxElementData *item);

    struct Private;
    Private *d;
};
