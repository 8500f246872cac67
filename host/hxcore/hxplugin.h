#pragma once

#include "hxglobal.h"
#include "hxversion.h"

#include <QtCore/QList>
#include <QtCore/QString>

class HxClassFactory;
struct QMetaObject;

// A reader and writer class registered for one element-data type of the
// scene files.
struct HxIOClassRegistration
{
    QString type;
    const QMetaObject *ioClass = nullptr;
    const QMetaObject *dataClass = nullptr;
};

// What a plug-in tells the host about itself: name, version, the class
// factories in the order added and the IO-class registrations. Factories stay
// owned by the plug-in.
class HXCORE_EXPORT HxPlugin
{
public:
    HxPlugin(const QString &name, const QString &author, const QString &description,
             const HxVersion &version);
    ~HxPlugin();

    void setAuthor(const QString &author) { m_author = author; }
    void setVersion(int major, int minor, int revision, int build);
    void setDescription(const QString &description) { m_description = description; }
    void addClassFactory(HxClassFactory *factory);
    void addIOClassRegistration(const QString &type, const QMetaObject *ioClass,
                                const QMetaObject *dataClass);

    QString getName() const { return m_name; }
    QString getAuthor() const { return m_author; }
    QString getDescription() const { return m_description; }
    HxVersion getVersion() const { return m_version; }
    int getNumClassFactories() const { return m_factories.size(); }
    HxClassFactory *getClassFactory(int index) const;
    QList<HxClassFactory *> getClassFactories() const { return m_factories; }
    QList<HxIOClassRegistration> getIOClassRegistrations() const { return m_ioClasses; }

private:
    Q_DISABLE_COPY(HxPlugin)
    QString m_name;
    QString m_author;
    QString m_description;
    HxVersion m_version;
    QList<HxClassFactory *> m_factories;
    QList<HxIOClassRegistration> m_ioClasses;
};

// The two functions the host resolves in a plug-in library.
using HxGetSDKVersionFunction = HxVersion (*)();
using HxGetPluginDefinitionFunction = HxPlugin *(*)();
