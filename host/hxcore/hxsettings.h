#pragma once

#include "hxglobal.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

// Named values with typed reads. A stored value that does not convert to the
// type asked for reads as the default, as an absent one does.
class HXCORE_EXPORT HxSettings
{
public:
    virtual ~HxSettings();

    virtual QVariant getValue(const QString &key, const QVariant &def = QVariant()) const = 0;
    virtual void setValue(const QString &key, const QVariant &value) = 0;
    virtual bool contains(const QString &key) const = 0;
    virtual void remove(const QString &key) = 0;

    bool getBoolValue(const QString &key, bool def) const;
    int getIntValue(const QString &key, int def) const;
    double getDoubleValue(const QString &key, double def) const;
    QString getStringValue(const QString &key, const QString &def = QString()) const;

    void setBoolValue(const QString &key, bool value);
    void setIntValue(const QString &key, int value);
    void setDoubleValue(const QString &key, double value);
    void setStringValue(const QString &key, const QString &value);

protected:
    HxSettings() = default;
    HxSettings(const HxSettings &) = default;
    HxSettings &operator=(const HxSettings &) = default;
};
