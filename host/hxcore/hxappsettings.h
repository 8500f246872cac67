#pragma once

#include "hxsettings.h"

#include <functional>

class QSettings;

// Application settings of one group, kept in the application's QSettings
// store. Made for a read or a write and dropped again; values written are
// stored when the object goes (or at sync()), through writeStore.
class HXCORE_EXPORT HxAppSettings : public HxSettings
{
public:
    explicit HxAppSettings(const QString &group);
    ~HxAppSettings() override;

    QString getGroup() const;

    QVariant getValue(const QString &key, const QVariant &def = QVariant()) const override;
    void setValue(const QString &key, const QVariant &value) override;
    bool contains(const QString &key) const override;
    void remove(const QString &key) override;
    QStringList keys() const;

    // Writes pending values now; false, with error, when the store could not
    // be written (it then holds what it held).
    bool sync(QString *error = nullptr);

    // The file of the store every HxAppSettings and the pane settings use:
    // the application's organisation and name as QSettings names them (in
    // the folder QSettings::setPath or XDG_CONFIG_HOME give), found without
    // opening any file.
    static QString storeFile();
    // Checks the store's file before anything reads it. The store takes its
    // file only as the file reader reads it; one that is there and is not
    // taken (a FIFO, a device, a folder, a link to one or to nothing, one
    // past 16 MiB, one that cannot be opened) is left as it is and ignored
    // for the rest of the run: the store reads as empty, and writes leave the
    // file alone and succeed. False then, with the line that says so in
    // problem (empty when it has been said); without a caller that took that
    // line, the store warns with it itself. Either way it is said once.
    static bool checkStore(QString *problem = nullptr);
    // The store, for reading: its file after the check above (none while
    // it is ignored). Every write goes through writeStore.
    static QSettings *createStore();
    // Applies change to the store's contents and replaces the store's file
    // with the result through the checked file writer; nothing is written
    // when the contents stay the same. The new contents are made in a hidden
    // scratch folder beside the file, removed again on every way out. False,
    // with error, when the file could not be written completely; it then
    // holds what it held. A file whose contents are not in the settings
    // format is not replaced.
    static bool writeStore(const std::function<void(QSettings &)> &change, QString *error = nullptr);

private:
    Q_DISABLE_COPY(HxAppSettings)
    struct Private;
    Private *d;
};
