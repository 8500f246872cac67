#include "hxappsettings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSettings>

struct HxAppSettings::Private
{
    QString group;
    QSettings *store = nullptr;
};

HxAppSettings::HxAppSettings(const QString &group)
    : d(new Private)
{
    d->group = group;
    d->store = createStore();
    if (!group.isEmpty())
        d->store->beginGroup(group);
}

HxAppSettings::~HxAppSettings()
{
    delete d->store;
    delete d;
}

QString HxAppSettings::getGroup() const
{
    return d->group;
}

QVariant HxAppSettings::getValue(const QString &key, const QVariant &def) const
{
    return d->store->value(key, def);
}

void HxAppSettings::setValue(const QString &key, const QVariant &value)
{
    d->store->setValue(key, value);
}

bool HxAppSettings::contains(const QString &key) const
{
    return d->store->contains(key);
}

void HxAppSettings::remove(const QString &key)
{
    d->store->remove(key);
}

QStringList HxAppSettings::keys() const
{
    return d->store->allKeys();
}

void HxAppSettings::sync()
{
    d->store->sync();
}

QSettings *HxAppSettings::createStore()
{
    QString organization = QCoreApplication::organizationName();
    if (organization.isEmpty())
        organization = QStringLiteral("hxhost");
    QString application = QCoreApplication::applicationName();
    if (application.isEmpty())
        application = QStringLiteral("hxhost");
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, organization, application);
}
