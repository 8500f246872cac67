#pragma once

#include "hxsettings.h"

class QSettings;

// Application settings of one group, kept in the application's QSettings
// store. Made for a read or a write and dropped again; values written are
// stored when the object goes.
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

    // Writes pending values now.
    void sync();

    // The store every HxAppSettings and the pane settings use: the
    // application's organisation and name as QSettings sees them.
    static QSettings *createStore();

private:
    Q_DISABLE_COPY(HxAppSettings)
    struct Private;
    Private *d;
};
