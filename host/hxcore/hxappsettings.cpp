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

bool readAll(const QString &path, QByteArray &bytes, bool &exists, QString *error)
{
    const QFileInfo info(path);
    exists = info.exists() || info.isSymLink();
    bytes.clear();
    if (!exists)
        return true;
    if (!HxFileReader::readFile(path, maxSettingsFileSize, &bytes)) {
        *error = QStringLiteral("cannot write %1: it is not a settings file that can be read").arg(path);
        return false;
    }
    return true;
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
    // The store read before may hold the file as it was.
    d->store->sync();
    return ok;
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

bool HxAppSettings::writeStore(const std::function<void(QSettings &)> &change, QString *error)
{
    QString message;
    if (!error)
        error = &message;
    error->clear();
    QString path;
    {
        const QScopedPointer<QSettings> store(createStore());
        path = store->fileName();
    }
    // QSettings replaces its file through a QSaveFile whose commit does not
    // see a failed buffered write: a full disk would leave an empty file, and
    // every setting lost with it. So the new contents are made in a scratch
    // copy by QSettings itself (the same text format) and only then written
    // over the file by the checked writer, or not at all when they are the
    // same.
    QByteArray before;
    bool existed = false;
    if (!readAll(path, before, existed, error))
        return false;
    const QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("settings.conf"));
    if (!scratch.isValid() || (existed && !HxFileWriter::writeFile(copy, before, error))) {
        *error = QStringLiteral("cannot write %1: no room for its new contents (%2)").arg(path, *error);
        return false;
    }
    QVariantMap intended;
    {
        QSettings store(copy, QSettings::IniFormat);
        change(store);
        store.sync();
        if (store.status() != QSettings::NoError) {
            *error = QStringLiteral("cannot write %1: no room for its new contents").arg(path);
            return false;
        }
        while (!store.group().isEmpty())
            store.endGroup();
        const QStringList keys = store.allKeys();
        for (const QString &key : keys)
            intended.insert(key, store.value(key));
    }
    QByteArray after;
    bool made = false;
    if (!readAll(copy, after, made, error))
        return false;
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
    const QString folder = QFileInfo(path).absolutePath();
    if (!HxFileWriter::makeFolder(folder, folder, error) || !HxFileWriter::writeFile(path, after, error))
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
