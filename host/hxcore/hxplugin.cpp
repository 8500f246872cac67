/*
 * Stores what a plug-in declares about itself as plain values and two lists that grow by
 * appending.
 */
#include "hxplugin.h"

#include "hxclassfactory.h"

HxPlugin::HxPlugin(const QString &name, const QString &author, const QString &description,
                   const HxVersion &version)
    : m_name(name), m_author(author), m_description(description), m_version(version)
{
}

HxPlugin::~HxPlugin() = default;

void HxPlugin::setVersion(int major, int minor, int revision, int build)
{
    m_version = HxVersion(major, minor, revision, build);
}

void HxPlugin::addClassFactory(HxClassFactory *factory)
{
    // Null is dropped here, so getNumClassFactories() counts real entries only.
    if (factory)
        m_factories.append(factory);
}

void HxPlugin::addIOClassRegistration(const QString &type, const QMetaObject *ioClass,
                                      const QMetaObject *dataClass)
{
    m_ioClasses.append(HxIOClassRegistration{type, ioClass, dataClass});
}

HxClassFactory *HxPlugin::getClassFactory(int index) const
{
    // With two factories, 0 and 1 give an entry, while -1 and 2 give null.
    return index >= 0 && index < m_factories.size() ? m_factories.at(index) : nullptr;
}
