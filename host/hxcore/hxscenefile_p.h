#pragma once

// Internal to the scene files (hxscenefile.cpp and its two formats): not part
// of the SDK surface.

#include "hxguid.h"
#include "hxplugin.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

#include <memory>
#include <vector>

class HxClassFactory;
class HxElementData;
class HxExtraElementDataIO;
class HxInFile;
class HxMorph;
class HxNode;
class HxSkeleton;
struct QMetaObject;

namespace HxSceneFileInternal {

constexpr int FormatVersion = 1;

// What the loaded plug-ins offer the scene files: class factories by class
// identifier and by class, IO registrations by type and by data class, and
// one IO object per registration for the length of one read or write.
class Registry
{
public:
    explicit Registry(const QList<HxPlugin *> &plugins);
    ~Registry();
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    HxClassFactory *factoryForClassId(const HxGuid &classId) const;
    HxClassFactory *factoryForClass(const QMetaObject *metaObject) const;
    // The registration whose data class is the class or its nearest base.
    const HxIOClassRegistration *registrationForData(const QMetaObject *metaObject) const;
    const HxIOClassRegistration *registrationForType(const QString &type) const;
    // Made through the IO class's factory on first use; null when no factory
    // makes an HxExtraElementDataIO of that class.
    HxExtraElementDataIO *ioFor(const HxIOClassRegistration *registration);

private:
    QHash<HxGuid, HxClassFactory *> m_byId;
    QHash<const QMetaObject *, HxClassFactory *> m_byClass;
    QList<HxIOClassRegistration> m_registrations;
    QHash<QString, HxExtraElementDataIO *> m_ios;
    QList<QPair<QString, HxExtraElementDataIO *>> m_made;
};

// Messages about content a read or write passed over. The first few go to
// the warning log, the rest are counted.
class Warnings
{
public:
    explicit Warnings(const QString &filePath);
    ~Warnings();
    void add(const QString &message);
    QStringList messages() const { return m_messages; }

private:
    QString m_filePath;
    QStringList m_messages;
    int m_count = 0;
};

struct PropertyValue
{
    QString name;
    double value;
    bool isFloat;
};

// One node of a figure as the writers see it: the values that differ from
// the figure's defaults and the persistent data items.
struct NodeState
{
    QString name; // empty for the figure's own node
    QVector<PropertyValue> properties;
    QList<HxElementData *> items;
};

struct FigureState
{
    HxSkeleton *skeleton = nullptr;
    // The figure in the figure-file format, checked to read back.
    QJsonObject description;
    QVector<PropertyValue> morphs;
    QVector<NodeState> nodes;
};

// Every top-level node of the scene as a figure; false, with the reason, when
// one cannot be written.
bool gatherScene(QVector<FigureState> &figures, QString *error);

// A figure being read: the skeleton made from its description (owned until
// released) with its nodes and morphs by name.
class FigureBuilder
{
public:
    FigureBuilder();
    ~FigureBuilder();
    FigureBuilder(const FigureBuilder &) = delete;
    FigureBuilder &operator=(const FigureBuilder &) = delete;

    bool build(const QByteArray &description, QString *error);
    HxSkeleton *skeleton() const { return m_skeleton.get(); }
    std::unique_ptr<HxSkeleton> release();

    // The figure's own node for an empty name, else the bone of that name.
    HxNode *node(const QString &name) const;
    void setProperty(HxNode *node, const QString &name, double value, Warnings &warnings) const;
    void setMorph(const QString &name, double value, Warnings &warnings) const;

private:
    std::unique_ptr<HxSkeleton> m_skeleton;
    QHash<QString, HxNode *> m_nodes;
    QHash<QString, HxMorph *> m_morphs;
};

// What one read made, committed to the scene only when the whole file was
// read. Uncommitted figures go with it.
struct LoadResult
{
    LoadResult();
    ~LoadResult();

    std::vector<std::unique_ptr<HxSkeleton>> skeletons;
    // Binary reads: the file and the items it loaded, told postLoadFile after
    // the commit.
    std::unique_ptr<HxInFile> binaryFile;
    QList<QPointer<HxElementData>> loadedItems;
    // JSON reads: items made by an IO object, told finalizeInstance after the
    // commit.
    QList<QPair<QPointer<HxElementData>, HxExtraElementDataIO *>> createdItems;
};

bool writeBinary(const QVector<FigureState> &figures, Registry &registry, Warnings &warnings, QByteArray &out,
                 QString *error);
bool readBinary(const QByteArray &data, const QString &filePath, Registry &registry, Warnings &warnings,
                LoadResult &result, QString *error);
bool writeJson(const QVector<FigureState> &figures, Registry &registry, Warnings &warnings,
               const QString &filePath, QByteArray &out, QString *error);
bool readJson(const QByteArray &data, const QString &filePath, Registry &registry, Warnings &warnings,
              LoadResult &result, QString *error);

// The magic bytes that open a binary scene file.
QByteArray binaryMagic();

} // namespace HxSceneFileInternal
