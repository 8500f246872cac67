#pragma once

#include "hxsettings.h"

#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

// The settings of one pane, handed to the pane by value when it is restored and
// by reference when it saves. The pane manager loads and saves them in the
// application's settings store under the pane's class name.
class HXCORE_EXPORT HxPaneSettings : public HxSettings
{
public:
    HxPaneSettings() = default;
    explicit HxPaneSettings(const QVariantMap &values);
    HxPaneSettings(const HxPaneSettings &) = default;
    HxPaneSettings &operator=(const HxPaneSettings &) = default;
    ~HxPaneSettings() override;

    QVariant getValue(const QString &key, const QVariant &def = QVariant()) const override;
    void setValue(const QString &key, const QVariant &value) override;
    bool contains(const QString &key) const override;
    void remove(const QString &key) override;

    QStringList keys() const { return m_values.keys(); }
    bool isEmpty() const { return m_values.isEmpty(); }
    void clear() { m_values.clear(); }
    QVariantMap toMap() const { return m_values; }

    // Replaces the values with those stored for the pane class (none stored:
    // empty), and stores these values as the only ones of the pane class.
    // save writes nothing when the stored values are these already; false,
    // with error, when the store could not be written (it keeps what it had).
    void load(const QString &paneClassName);
    bool save(const QString &paneClassName, QString *error = nullptr) const;
    // The settings group a pane class's values live in.
    static QString storeGroup(const QString &paneClassName);

    bool operator==(const HxPaneSettings &other) const { return m_values == other.m_values; }
    bool operator!=(const HxPaneSettings &other) const { return m_values != other.m_values; }

private:
    QVariantMap m_values;
};
