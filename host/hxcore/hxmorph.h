#pragma once

#include "hxglobal.h"
#include "hxmodifier.h"

#include "hxfloatproperty.h"

#include <QtCore/QPointer>

// A shape morph: a modifier with one value property (range [0, 1] unless
// set otherwise). The value property carries the morph's name and label and
// follows them when they change.
class HXCORE_EXPORT HxMorph : public HxModifier
{
    Q_OBJECT
public:
    explicit HxMorph(const QString &name = QString(), const QString &label = QString());
    ~HxMorph() override;

    HxFloatProperty *getValueControl() const;

    void setName(const QString &name) override;
    void setLabel(const QString &label) override;

private:
    QPointer<HxFloatProperty> m_value;
};
