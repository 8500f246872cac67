/*
 * Keeps one pane's settings as a map in memory and moves them to and from a group of the
 * application's store. Edits touch only the map; save compares it with what is stored and rewrites
 * the whole group when they differ.
 */
#include "hxpanesettings.h"

#include "hxappsettings.h"

#include <QtCore/QScopedPointer>
#include <QtCore/QSettings>

HxPaneSettings::HxPaneSettings(const QVariantMap &values)
    : m_values(values)
{
}

HxPaneSettings::~HxPaneSettings() = default;

QVariant HxPaneSettings::getValue(const QString &key, const QVariant &def) const
{
    return m_values.value(key, def);
}

void HxPaneSettings::setValue(const QString &key, const QVariant &value)
{
    m_values.insert(key, value);
}

bool HxPaneSettings::contains(const QString &key) const
{
    return m_values.contains(key);
}

void HxPaneSettings::remove(const QString &key)
{
    m_values.remove(key);
}

QString HxPaneSettings::storeGroup(const QString &paneClassName)
{
    // A pane class named ViewPane, for example, gets the group Panes/ViewPane.
    return QStringLiteral("Panes/") + paneClassName;
}

void HxPaneSettings::load(const QString &paneClassName)
{
    // Clearing first makes this a replacement instead of a merge, and an empty class name leaves
    // the map empty.
    m_values.clear();
    if (paneClassName.isEmpty())
        return;
    QScopedPointer<QSettings> store(HxAppSettings::createStore());
    store->beginGroup(storeGroup(paneClassName));
    // allKeys also lists keys in subgroups, as paths relative to the open group, so nested keys
    // are loaded too.
    const QStringList keys = store->allKeys();
    for (const QString &key : keys)
        m_values.insert(key, store->value(key));
}

bool HxPaneSettings::save(const QString &paneClassName, QString *error) const
{
    if (paneClassName.isEmpty())
        return true;
    // At every shutdown each pane saves what it mostly loaded unchanged; the
    // store is left alone then.
    HxPaneSettings stored;
    stored.load(paneClassName);
    if (stored.m_values == m_values)
        return true;
    const QString group = storeGroup(paneClassName);
    const QVariantMap values = m_values;
    return HxAppSettings::writeStore(
        [&](QSettings &store) {
            // The group has to be open before the removal and the writes below, which are relative
            // to it and so stay within this pane class's keys.
            store.beginGroup(group);
            // Keys the pane no longer writes are dropped, not left behind.
            store.remove(QString());
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                store.setValue(it.key(), it.value());
        },
        error);
}
