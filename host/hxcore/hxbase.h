#pragma once

#include "hxglobal.h"

#include <QtCore/QObject>
#include <QtCore/QString>

class HxInFile;
class HxOutFile;

// Root of the SDK's object model: a named QObject with the hooks the older
// scene-file format calls while loading and saving.
class HXCORE_EXPORT HxBase : public QObject
{
    Q_OBJECT
public:
    explicit HxBase(QObject *parent = nullptr);
    ~HxBase() override;

    QString getName() const { return m_name; }
    virtual void setName(const QString &name);

    // Loading: startLoad, then loadSection once per stored section (the base
    // skips the section and returns true), then finishLoad and postLoadFile.
    virtual void startLoad(HxInFile &file);
    virtual bool loadSection(HxInFile &file, int section);
    virtual void finishLoad(HxInFile &file);
    virtual void postLoadFile(HxInFile &file);
    virtual void save(HxOutFile &file) const;

Q_SIGNALS:
    void nameChanged(const QString &name);

private:
    QString m_name;
};
