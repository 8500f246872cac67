#pragma once

#include "hxbase.h"
#include "hxglobal.h"

class HxElement;

// A named, labelled value of a scene element. The name (getName) is the
// internal name; the label is what the user sees. An element owns the
// properties added to it and deletes them with itself.
//
// An alias property stands for another property (its target) and forwards to
// it; the alias may sit on another element than its target.
class HXCORE_EXPORT HxProperty : public HxBase
{
    Q_OBJECT
public:
    explicit HxProperty(const QString &name = QString(), const QString &label = QString());
    ~HxProperty() override;

    QString getLabel() const;
    void setLabel(const QString &label);

    // The element whose property list holds this property; null until added.
    HxElement *getOwner() const;

    bool isAlias() const;
    // Null when the property is no alias or its target has been deleted.
    HxProperty *getAliasTarget() const;
    virtual void setAliasTarget(HxProperty *target);

    bool isHidden() const;
    void setHidden(bool hidden);
    // The node channels (translate, rotate, scale) answer true.
    bool isTransformControl() const;
    void setIsTransformControl(bool transformControl);

Q_SIGNALS:
    // The current value changed (also emitted by an alias when its target's
    // value changes).
    void currentValueChanged();
    void labelChanged(const QString &label);

private:
    friend class HxElement;
    void setOwner(HxElement *owner);

    struct Private;
    Private *d;
};
