/*
 * Typed reads and writes on top of a store that subclasses supply through getValue and setValue.
 * The reads ask for the raw QVariant with no default, then look at its type or at whether it
 * converts, and fall back to the caller's default themselves.
 */
#include "hxsettings.h"

HxSettings::~HxSettings() = default;

// Values come back from the settings file as text, so "false" and "0" must
// read as false while text that is no boolean at all gives the default.
bool HxSettings::getBoolValue(const QString &key, bool def) const
{
    const QVariant v = getValue(key);
    switch (v.userType()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return v.toLongLong() != 0;
    // Surrounding blanks are dropped first: " TRUE " and "1" read as true, while "yes" or "2" give
    // the default.
    case QMetaType::QString: {
        const QString text = v.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
            return false;
        return def;
    }
    default:
        return def;
    }
}

int HxSettings::getIntValue(const QString &key, int def) const
{
    const QVariant v = getValue(key);
    // QVariant would turn a bool into 0 or 1, so a bool is refused before the conversion.
    if (!v.isValid() || v.userType() == QMetaType::Bool)
        return def;
    bool ok = false;
    const int value = v.toInt(&ok);
    return ok ? value : def;
}

double HxSettings::getDoubleValue(const QString &key, double def) const
{
    const QVariant v = getValue(key);
    if (!v.isValid() || v.userType() == QMetaType::Bool)
        return def;
    bool ok = false;
    const double value = v.toDouble(&ok);
    return ok ? value : def;
}

QString HxSettings::getStringValue(const QString &key, const QString &def) const
{
    const QVariant v = getValue(key);
    // An invalid QVariant converts to nothing and gives the default; a stored number comes back as
    // its text.
    return v.canConvert<QString>() ? v.toString() : def;
}

void HxSettings::setBoolValue(const QString &key, bool value)
{
    setValue(key, value);
}

void HxSettings::setIntValue(const QString &key, int value)
{
    setValue(key, value);
}

void HxSettings::setDoubleValue(const QString &key, double value)
{
    setValue(key, value);
}

void HxSettings::setStringValue(const QString &key, const QString &value)
{
    setValue(key, value);
}
