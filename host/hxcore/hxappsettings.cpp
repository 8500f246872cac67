#include "hxappsettings.h"

#include "hxfilereader.h"
#include "hxfilewriter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QScopedPointer>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVector>

#include <algorithm>

#include <climits>

namespace {

// A settings file is a few kilobytes; one far larger is not read into memory.
constexpr qint64 maxSettingsFileSize = 16 * 1024 * 1024;

struct Change
{
    QString key;
    QVariant value;
    bool remove = false;
};

// Whether a removal of removedKey takes key with it (QSettings removes a key
// with its sub-keys, and the empty key removes the whole group).
bool removes(const QString &removedKey, const QString &key)
{
    return removedKey.isEmpty() || key == removedKey || key.startsWith(removedKey + QLatin1Char('/'));
}

// The store's file as the file reader takes it, remembered for the run once
// it was refused: nothing of the store touches such a file again.
struct StoreState
{
    QString ignoredPath;
    QString problem;
    bool reported = false;
};

StoreState &storeState()
{
    static StoreState state;
    return state;
}

// Reads the store's file through the file reader, which opens it without
// blocking and takes regular files only. A file that is there and is not
// taken (a FIFO, a device, a folder, a link to one or to nothing, one past the
// size limit, one that cannot be opened) makes the store ignored for the run.
// False then; exists tells whether there was a file at all.
bool readStoreFile(const QString &path, QByteArray *bytes, bool *exists)
{
    StoreState &state = storeState();
    if (bytes)
        bytes->clear();
    if (exists)
        *exists = false;
    if (!state.ignoredPath.isEmpty() && state.ignoredPath == path)
        return false;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    QString reason;
    if (HxFileReader::readFile(path, maxSettingsFileSize, bytes, &reason)) {
        if (exists)
            *exists = true;
        return true;
    }
    if (info.isSymLink() && !info.exists())
        reason = QStringLiteral("is a link that leads to no file");
    state.ignoredPath = path;
    state.problem = QStringLiteral("cannot read settings file %1: %2; it is left as it is and not used in this run")
                        .arg(path, reason);
    state.reported = false;
    return false;
}

// The one line about an ignored store, unless a caller of checkStore has
// said it already.
void reportIgnoredStore()
{
    StoreState &state = storeState();
    if (state.reported)
        return;
    state.reported = true;
    qWarning("%s", qPrintable(state.problem));
}

// Whether bytes, read as a settings file at path, give the values of intended.
bool sameSettings(const QString &path, const QByteArray &bytes, const QVariantMap &intended)
{
    if (!HxFileWriter::writeFile(path, bytes))
        return false;
    QSettings check(path, QSettings::IniFormat);
    if (check.status() != QSettings::NoError)
        return false;
    const QStringList keys = check.allKeys();
    if (keys.size() != intended.size())
        return false;
    for (const QString &key : keys) {
        const auto it = intended.constFind(key);
        if (it == intended.cend())
            return false;
        // The text form carries types a value gets back only from its
        // owner (an int reads back as text).
        const QVariant value = check.value(key);
        if (value != it.value() && value.toString() != it.value().toString())
            return false;
    }
    return true;
}

} // namespace

struct HxAppSettings::Private
{
    QString group;
    QSettings *store = nullptr;
    QVector<Change> pending;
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
    QString error;
    if (!sync(&error))
        qWarning("%s", qPrintable(QStringLiteral("Settings not saved: %1").arg(error)));
    delete d->store;
    delete d;
}

QString HxAppSettings::getGroup() const
{
    return d->group;
}

QVariant HxAppSettings::getValue(const QString &key, const QVariant &def) const
{
    for (int i = d->pending.size() - 1; i >= 0; --i) {
        const Change &change = d->pending.at(i);
        if (!change.remove && change.key == key)
            return change.value;
        if (change.remove && removes(change.key, key))
            return def;
    }
    return d->store->value(key, def);
}

void HxAppSettings::setValue(const QString &key, const QVariant &value)
{
    d->pending.append(Change{key, value, false});
}

bool HxAppSettings::contains(const QString &key) const
{
    for (int i = d->pending.size() - 1; i >= 0; --i) {
        const Change &change = d->pending.at(i);
        if (!change.remove && change.key == key)
            return true;
        if (change.remove && removes(change.key, key))
            return false;
    }
    return d->store->contains(key);
}

void HxAppSettings::remove(const QString &key)
{
    d->pending.append(Change{key, QVariant(), true});
}

QStringList HxAppSettings::keys() const
{
    QStringList all = d->store->allKeys();
    for (const Change &change : qAsConst(d->pending)) {
        if (change.remove) {
            all.erase(std::remove_if(all.begin(), all.end(),
                                     [&](const QString &key) { return removes(change.key, key); }),
                      all.end());
        } else if (!all.contains(change.key)) {
            all.append(change.key);
        }
    }
    return all;
}

bool HxAppSettings::sync(QString *error)
{
    const QVector<Change> changes = d->pending;
    d->pending.clear();
    // Nothing is written for values the store holds already.
    bool changed = false;
    for (const Change &change : changes) {
        if (change.remove ? d->store->contains(change.key) || d->store->childGroups().contains(change.key)
                                || change.key.isEmpty()
                          : !d->store->contains(change.key) || d->store->value(change.key) != change.value) {
            changed = true;
            break;
        }
    }
    if (!changed)
        return true;
    const QString group = d->group;
    const bool ok = writeStore(
        [&](QSettings &store) {
            if (!group.isEmpty())
                store.beginGroup(group);
            for (const Change &change : changes) {
                if (change.remove)
                    store.remove(change.key);
                else
                    store.setValue(change.key, change.value);
            }
        },
        error);
    // The store read before holds the file as it was; the new one is read
    // under the same checks as the first.
    delete d->store;
    d->store = createStore();
    if (!group.isEmpty())
        d->store->beginGroup(group);
    return ok;
}

QString HxAppSettings::storeFile()
{
    QString organization = QCoreApplication::organizationName();
    if (organization.isEmpty())
        organization = QStringLiteral("hxhost");
    QString application = QCoreApplication::applicationName();
    if (application.isEmpty())
        application = QStringLiteral("hxhost");
    // Only QSettings knows the folder of its user scope (QSettings::setPath,
    // XDG_CONFIG_HOME), and it opens every file it names that is there as
    // soon as it is made: a FIFO under any name it looks up would block it
    // for good. So it is asked under an organisation name longer than any
    // path the system takes: every file it names is then too long even to
    // be looked up, and none is opened.
    const QString probeOrganization = QStringLiteral(".hxcore-") + QString(PATH_MAX, QLatin1Char('x'));
    const QSettings probe(QSettings::NativeFormat, QSettings::UserScope, probeOrganization, QStringLiteral("none"));
    const QString probeFile = probe.fileName();
    const int cut = probeFile.lastIndexOf(probeOrganization + QLatin1Char('/'));
    const int dot = probeFile.lastIndexOf(QLatin1Char('.'));
    if (cut < 0 || dot < cut)
        return QString();
    return probeFile.left(cut) + organization + QLatin1Char('/') + application + probeFile.mid(dot);
}

bool HxAppSettings::checkStore(QString *problem)
{
    const bool usable = readStoreFile(storeFile(), nullptr, nullptr);
    StoreState &state = storeState();
    if (problem)
        *problem = usable || state.reported ? QString() : state.problem;
    if (!usable && problem)
        state.reported = true;
    return usable;
}

QSettings *HxAppSettings::createStore()
{
    const QString path = storeFile();
    if (path.isEmpty() || !readStoreFile(path, nullptr, nullptr)) {
        if (!path.isEmpty())
            reportIgnoredStore();
        // Names no file: it reads as empty and, written to by nobody,
        // never writes.
        return new QSettings(QString(), QSettings::IniFormat);
    }
    // The one file the store writes is the one it reads: the organisation's
    // and the system's fallback files would be read unchecked.
    return new QSettings(path, QSettings::IniFormat);
}

bool HxAppSettings::writeStore(const std::function<void(QSettings &)> &change, QString *error)
{
    QString message;
    if (!error)
        error = &message;
    error->clear();
    const QString path = storeFile();
    if (path.isEmpty()) {
        *error = QStringLiteral("cannot write the settings: the settings folder is unknown");
        return false;
    }
    // QSettings replaces its file through a QSaveFile whose commit does not
    // see a failed buffered write: a full disk would leave an empty file, and
    // every setting lost with it. So the new contents are made in a scratch
    // copy by QSettings itself (the same text format) and only then written
    // over the file by the checked writer, or not at all when they are the
    // same.
    QByteArray before;
    bool existed = false;
    if (!readStoreFile(path, &before, &existed)) {
        // Said once for the run; the file is not ours to replace.
        reportIgnoredStore();
        return true;
    }
    if (!HxFileWriter::checkTarget(path, QString(), error))
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    if (!HxFileWriter::makeFolder(folder, folder, error))
        return false;
    // The scratch copies live beside the file, in a hidden folder of their
    // own that takes along what QSettings puts beside them (its lock file and
    // temporary file) on every way out: the temporary folder may be full,
    // missing or on another disk while the settings folder has room.
    const QTemporaryDir scratch(folder + QStringLiteral("/.") + QFileInfo(path).fileName() + QStringLiteral("-XXXXXX"));
    if (!scratch.isValid()) {
        *error = QStringLiteral("cannot write %1: no scratch copy can be made beside it: %2")
                     .arg(path, scratch.errorString());
        return false;
    }
    const QString copy = scratch.filePath(QStringLiteral("settings.conf"));
    QString copyError;
    if (existed && !HxFileWriter::writeFile(copy, before, &copyError)) {
        *error = QStringLiteral("cannot write %1: its scratch copy cannot be written (%2)").arg(path, copyError);
        return false;
    }
    QVariantMap intended;
    {
        QSettings store(copy, QSettings::IniFormat);
        // QSettings reads a section only when it is first asked for: a fault
        // inside one shows only after every section has been read.
        store.allKeys();
        if (store.status() == QSettings::FormatError) {
            *error = QStringLiteral("cannot write %1: its contents are not in the settings format, so it is left "
                                    "as it is")
                         .arg(path);
            return false;
        }
        change(store);
        store.sync();
        if (store.status() != QSettings::NoError) {
            *error = QStringLiteral("cannot write %1: its new contents cannot be written to a scratch copy beside it")
                         .arg(path);
            return false;
        }
        while (!store.group().isEmpty())
            store.endGroup();
        const QStringList keys = store.allKeys();
        for (const QString &key : keys)
            intended.insert(key, store.value(key));
    }
    QByteArray after;
    const bool made = QFileInfo::exists(copy);
    if (made && !HxFileReader::readFile(copy, maxSettingsFileSize, &after, &copyError)) {
        *error = QStringLiteral("cannot write %1: its scratch copy cannot be read back: %2").arg(path, copyError);
        return false;
    }
    // The scratch copy went through the same unchecked commit: read back
    // under a name QSettings has never seen (it would answer from what it
    // meant to write), it must hold every value that was meant.
    if (!sameSettings(scratch.filePath(QStringLiteral("check.conf")), after, intended)) {
        *error = QStringLiteral("cannot write %1: its new contents could not be made completely").arg(path);
        return false;
    }
    if (after == before && made == existed)
        return true;

    const QDateTime lastWrite = QFileInfo(path).lastModified();
    if (!HxFileWriter::writeFile(path, after, error))
        return false;
    // QSettings keeps files it has read and reads one again only when its
    // size or time has changed: a rewrite of the same size within the same
    // millisecond would go unseen by the next settings object.
    if (existed && QFileInfo(path).lastModified() == lastWrite) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            file.setFileTime(lastWrite.addMSecs(1), QFileDevice::FileModificationTime);
    }
    return true;
}
