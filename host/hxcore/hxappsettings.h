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

    // The store every HxAppSettings and the pane settings use: the
    // application's organisation and name as QSettings sees them.
    static QSettings *createStore();
    // Applies change to the store's contents and replaces the store's file
    // with the result through the checked file writer; nothing is written
    // when the contents stay the same. False, with error, when the file
    // could not be written completely; it then holds what it held.
    static bool writeStore(const std::function<void(QSettings &)> &change, QString *error = nullptr);

private:
    Q_DISABLE_COPY(HxAppSettings)
    struct Private;
    Private *d;
};
