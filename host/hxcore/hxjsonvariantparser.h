#pragma once

#include "hxglobal.h"
#include "ihxjsonio.h"

#include <QtCore/QVariant>
#include <QtCore/QVector>

// Builds what a JSON writer is told as variants: objects become QVariantMap,
// arrays QVariantList, texts QString, numbers int or double (a float is kept
// as the double of its shortest decimal text), null an invalid QVariant.
class HXCORE_EXPORT HxJsonVariantParser : public IHxJsonIO
{
public:
    HxJsonVariantParser();
    ~HxJsonVariantParser() override;

    // The root once it is closed; an invalid QVariant before.
    QVariant getRoot() const { return m_complete ? m_root : QVariant(); }
    bool isComplete() const { return m_complete; }

    using IHxJsonIO::addItem;
    using IHxJsonIO::addMember;

    bool startObject(bool onNewLine) override;
    bool startArray(bool onNewLine) override;
    bool startMemberObject(const QString &name) override;
    bool startMemberArray(const QString &name) override;
    bool finishObject() override;
    bool finishArray() override;

    bool addMember(const QString &name, const QString &value) override;
    bool addMember(const QString &name, bool value) override;
    bool addMember(const QString &name, int value) override;
    bool addMember(const QString &name, double value) override;
    bool addMember(const QString &name, float value) override;
    bool addMemberNull(const QString &name) override;

    bool addItem(const QString &value) override;
    bool addItem(bool value) override;
    bool addItem(int value) override;
    bool addItem(double value) override;
    bool addItem(float value) override;
    bool addItemNull() override;

private:
    struct Frame
    {
        bool object;
        QString name; // under which the frame goes into its parent object
        QVariantMap map;
        QVariantList list;
    };

    bool fits(const QString *name) const;
    bool open(const QString *name, bool object);
    bool close(bool object);
    bool value(const QString *name, const QVariant &v);
    bool number(const QString *name, double v);

    QVector<Frame> m_stack;
    QVariant m_root;
    bool m_complete = false;
};
