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

    // Gives the template a new label and makes the set follow it: template
    // points that led to the old label and the default label take the new
    // one. Templates whose points were never read are read first, so that a
    // later save does not bring the old target back from their files.
    void renameTemplate(TemplateData *templateData, const QString &label);
    // Takes the template out of the set; template points that led to its
    // label lead nowhere ("--None--") unless another template still carries
    // that label. False when the set does not hold it.
    bool removeTemplate(TemplateData *templateData);

    QString name;
    // The folder of the set file the set was read from; the names of the
    // set's template files are relative to it.
    QString folder;
    // The set's stiffness file, an absolute path, and the text the set file
    // stored for it.
    QString dynamicsFile;
    QString dynamicsFileText;
    // The geometry names the set serves (a figure's name up to its last "_").
    QStringList geometries;
    QString defaultLabel;
    TemplateList templates;
};
