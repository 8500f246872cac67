/*
 * Saves the open scene to bytes or a file and loads it back, in a JSON or a binary format. Saving
 * first gathers the figures into plain states and then hands them to the writer of the chosen
 * format; loading tells the format from the first bytes, reads everything into a LoadResult and
 * commits that to the scene if the read succeeded. Both directions share a Registry of what the
 * plug-ins offer and a Warnings log, made afresh for one call. The IO objects a load uses belong
 * to the Registry, so it has to outlive the LoadResult and the commit.
 */
#include "hxscenefile.h"

#include "hxclassfactory.h"
#include "hxelementdata.h"
#include "hxextraelementdataio.h"
#include "hxfilewriter.h"
#include "hxinfile.h"
#include "hxscene.h"
#include "hxscenefile_p.h"
#include "hxskeleton.h"
#include "hxundostack.h"

#include <QtCore/QDebug>
#include "hxfilereader.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMetaObject>

#include <cmath>

namespace HxSceneFileInternal {

QByteArray binaryMagic()
{
    return QByteArrayLiteral("HXSCNB\r\n");
}

// Null plug-ins and null factories are skipped. The order of the list matters: it decides which
// plug-in keeps a contested identifier or class, and the registrations are searched in the same
// order.
Registry::Registry(const QList<HxPlugin *> &plugins)
{
    for (HxPlugin *plugin : plugins) {
        if (!plugin)
            continue;
        for (HxClassFactory *factory : plugin->getClassFactories()) {
            if (!factory)
                continue;
            // The first plug-in to claim an identifier or a class keeps it.
            if (!factory->getClassID().isNull() && !m_byId.contains(factory->getClassID()))
                m_byId.insert(factory->getClassID(), factory);
            if (factory->getMetaObject() && !m_byClass.contains(factory->getMetaObject()))
                m_byClass.insert(factory->getMetaObject(), factory);
        }
        m_registrations += plugin->getIOClassRegistrations();
    }
}

// Gives up the one reference ioFor() took on each IO object it made.
Registry::~Registry()
{
    for (const auto &made : qAsConst(m_made))
        made.second->unref();
}

HxClassFactory *Registry::factoryForClassId(const HxGuid &classId) const
{
    return m_byId.value(classId);
}

HxClassFactory *Registry::factoryForClass(const QMetaObject *metaObject) const
{
    return m_byClass.value(metaObject);
}

const HxIOClassRegistration *Registry::registrationForData(const QMetaObject *metaObject) const
{
    // The class loop is the outer one, so a nearer base wins over an earlier registration. If C
    // derives from B and B from A, with A registered before B, an item of class C gets the
    // registration of B.
    for (const QMetaObject *m = metaObject; m; m = m->superClass()) {
        for (const HxIOClassRegistration &registration : m_registrations) {
            if (registration.dataClass == m)
                return &registration;
        }
    }
    return nullptr;
}

const HxIOClassRegistration *Registry::registrationForType(const QString &type) const
{
    for (const HxIOClassRegistration &registration : m_registrations) {
        if (registration.type == type)
            return &registration;
    }
    return nullptr;
}

// The result is cached by type, null included, so a failed attempt is not repeated for the next
// item. It also means that a type's definition and its instances go through the same IO object,
// which can carry what it read from one to the other.
HxExtraElementDataIO *Registry::ioFor(const HxIOClassRegistration *registration)
{
    if (!registration)
        return nullptr;
    if (m_ios.contains(registration->type))
        return m_ios.value(registration->type);
    HxExtraElementDataIO *io = nullptr;
    if (HxClassFactory *factory = factoryForClass(registration->ioClass)) {
        QObject *object = factory->createObject();
        io = qobject_cast<HxExtraElementDataIO *>(object);
        if (io) {
            io->ref();
            m_made.append(qMakePair(registration->type, io));
        } else {
            // The factory made something that is not an element-data IO. It was never referenced
            // or listed in m_made, so it has to be deleted here.
            delete object;
        }
    }
    m_ios.insert(registration->type, io);
    return io;
}

Warnings::Warnings(const QString &filePath) : m_filePath(filePath) {}

// With 13 messages added, 10 were logged as they came and this reports 3 more.
Warnings::~Warnings()
{
    const int limit = 10;
    if (m_count > limit)
        qWarning().noquote() << QStringLiteral("%1: %2 more passed over").arg(m_filePath).arg(m_count - limit);
}

void Warnings::add(const QString &message)
{
    ++m_count;
    // The count has already gone up, so a message dropped here still shows in the total. The bound
    // must match the limit in the destructor.
    if (m_messages.size() >= 10)
        return;
    m_messages.append(message);
    qWarning().noquote() << (m_filePath.isEmpty() ? message : m_filePath + QStringLiteral(": ") + message);
}

LoadResult::LoadResult() = default;

// Members are destroyed in reverse order of declaration, which would take binaryFile before
// skeletons; clearing the vector here turns that round.
LoadResult::~LoadResult()
{
    // Uncommitted figures go first: their items may still point at the file.
    skeletons.clear();
}

} // namespace HxSceneFileInternal

using namespace HxSceneFileInternal;

namespace {

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Puts what was read in the open scene's place.
void commit(LoadResult &result)
{
    // Runs after a complete read, as nothing here can be undone. The old content goes first, then
    // the new figures pass to the scene, and the items are told last, when their figures are
    // already in it. Items are held through QPointer, so one deleted in the meantime is skipped.
    hxScene->clear();
    for (auto &skeleton : result.skeletons)
        hxScene->addNode(skeleton.release());
    result.skeletons.clear();
    // Steps recorded on the figures that just went are of no use any more.
    hxUndoStack()->clear();
    for (const QPointer<HxElementData> &item : qAsConst(result.loadedItems)) {
        if (item && result.binaryFile)
            item->postLoadFile(*result.binaryFile);
    }
    for (const auto &made : qAsConst(result.createdItems)) {
        if (made.first)
            made.second->finalizeInstance(made.first);
    }
}

} // namespace

bool HxSceneFile::isStorableValue(double value)
{
    // The limit itself is allowed: -1000000 passes and -1000000.5 does not. NaN and the infinities
    // fail the first test.
    return std::isfinite(value) && std::fabs(value) <= MaxValueMagnitude;
}

QString HxSceneFile::jsonSuffix()
{
    return QStringLiteral("hxscene");
}

QString HxSceneFile::binarySuffix()
{
    return QStringLiteral("hxsbin");
}

HxSceneFile::Format HxSceneFile::formatForPath(const QString &path)
{
    // Just the part after the last dot counts, in any case: "a.HXSBIN" is binary, while
    // "a.hxsbin.bak" and a name without a suffix are JSON.
    return QFileInfo(path).suffix().compare(binarySuffix(), Qt::CaseInsensitive) == 0 ? BinaryFormat : JsonFormat;
}

QStringList HxSceneFile::nameFilters()
{
    return {QStringLiteral("Scene files (*.%1 *.%2)").arg(jsonSuffix(), binarySuffix()),
            QStringLiteral("JSON scene files (*.%1)").arg(jsonSuffix()),
            QStringLiteral("Binary scene files (*.%1)").arg(binarySuffix())};
}

HxSceneFile::Format HxSceneFile::formatOfData(const QByteArray &data)
{
    if (data.startsWith(binaryMagic()))
        return BinaryFormat;
    // Looks at the first byte that is not JSON white space: "\n {" is taken as JSON, "[1]" as
    // neither format. This is a guess from one byte; the JSON reader still checks the "format"
    // member.
    for (const char c : data) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        return c == '{' ? JsonFormat : AutoFormat;
    }
    return AutoFormat;
}

// An empty array is the sign of failure, with the reason in error. Skipped element data does not
// count as failure and shows up in the warnings alone.
QByteArray HxSceneFile::saveToData(Format format, const QList<HxPlugin *> &plugins, QString *error,
                                   const QString &filePath)
{
    if (!hxScene) {
        fail(error, QStringLiteral("there is no scene to save"));
        return QByteArray();
    }
    if (format == AutoFormat)
        format = filePath.isEmpty() ? JsonFormat : formatForPath(filePath);
    QVector<FigureState> figures;
    if (!gatherScene(figures, error))
        return QByteArray();
    Registry registry(plugins);
    Warnings warnings(filePath);
    QByteArray out;
    const bool ok = format == BinaryFormat ? writeBinary(figures, registry, warnings, out, error)
                                           : writeJson(figures, registry, warnings, filePath, out, error);
    if (!ok)
        return QByteArray();
    if (error)
        error->clear();
    return out;
}

bool HxSceneFile::save(const QString &path, const QList<HxPlugin *> &plugins, QString *error, Format format)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("no scene file given"));
    if (format == AutoFormat)
        format = formatForPath(path);
    QString message;
    // The reason is collected in a local string, so that the path can be put in front of it even
    // though the caller's error may be null.
    const QByteArray data = saveToData(format, plugins, &message, path);
    if (data.isEmpty())
        return fail(error, path + QStringLiteral(": ") + message);
    QString writeError;
    if (!HxFileWriter::writeFile(path, data, &writeError))
        return fail(error, writeError);
    if (error)
        error->clear();
    return true;
}

bool HxSceneFile::loadFromData(const QByteArray &data, const QList<HxPlugin *> &plugins, QString *error,
                               const QString &filePath)
{
    if (!hxScene)
        return fail(error, QStringLiteral("there is no scene to load into"));
    // A size of exactly MaxFileSize is accepted. load() has this limit applied while reading the
    // file; the test here covers data that came from elsewhere.
    if (data.size() > MaxFileSize)
        return fail(error, QStringLiteral("larger than %1 MiB").arg(MaxFileSize / (1024 * 1024)));
    const Format format = formatOfData(data);
    if (format == AutoFormat)
        return fail(error, data.trimmed().isEmpty() ? QStringLiteral("the file is empty")
                                                    : QStringLiteral("not a scene file"));

    // The refusals above return before this call. From here on there must be no early return, or
    // endLoad() would be missed and the scene left in its loading state.
    hxScene->beginLoad();
    bool ok = false;
    {
        // The inner block ends the life of these objects before endLoad(). They are destroyed from
        // the bottom up: the result with any uncommitted figures first, the registry with its IO
        // objects last.
        Registry registry(plugins);
        Warnings warnings(filePath);
        LoadResult result;
        QString message;
        ok = format == BinaryFormat ? readBinary(data, filePath, registry, warnings, result, &message)
                                    : readJson(data, filePath, registry, warnings, result, &message);
        if (ok)
            commit(result);
        else
            fail(error, message.isEmpty() ? QStringLiteral("unreadable scene") : message);
    }
    hxScene->endLoad();
    if (ok && error)
        error->clear();
    return ok;
}

bool HxSceneFile::load(const QString &path, const QList<HxPlugin *> &plugins, QString *error)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("no scene file given"));
    QByteArray data;
    QString reason;
    if (!HxFileReader::readFile(path, MaxFileSize, &data, &reason))
        return fail(error, path + QStringLiteral(": ") + reason);
    QString message;
    if (!loadFromData(data, plugins, &message, path))
        return fail(error, path + QStringLiteral(": ") + message);
    if (error)
        error->clear();
    return true;
}
