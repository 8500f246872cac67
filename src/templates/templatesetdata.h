#pragma once

#include "refptr.h"
#include "templatedata.h"
#include "templateiobase.h"

#include <QtCore/QVector>

using TemplateList = QVector<RefPtr<TemplateData>>;

// A template set: the templates that serve a list of geometries, with a
// default template and a stiffness file.
class TemplateSetData : public TemplateIOBase
{
public:
    TemplateSetData();
    ~TemplateSetData() override;

    bool writeData(IHxJsonIO *writer, const QString &memberName) const override;

    // The first template in list order with that label and file, that label,
    // or that file (all compared exactly); null when there is none.
    TemplateData *findTemplate(const QString &label, const QString &file) const;
    TemplateData *findTemplateByLabel(const QString &label) const;
    TemplateData *findTemplateByFile(const QString &file) const;

    QString name;
    // The set's stiffness file, an absolute path, and the text the set file
    // stored for it.
    QString dynamicsFile;
    QString dynamicsFileText;
    // The geometry names the set serves (a figure's name up to its last "_").
    QStringList geometries;
    QString defaultLabel;
    TemplateList templates;
};
