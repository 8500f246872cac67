#pragma once

#include "refptr.h"
#include "templateiobase.h"
#include "templatesetdata.h"

#include <QtCore/QVector>

class TemplateSaveJournal;

using TemplateSetList = QVector<RefPtr<TemplateSetData>>;

// The template suite: the main suite file's header and every template set
// read from it and merged in from the figures' set files.
//
// Set names are unique ignoring case: a set read under the name of one the
// suite holds takes its place, and every lookup by set name ignores case
// too. A listing set of a geometry is a set whose geometries hold that name,
// ignoring case. Template labels and files compare exactly.
class TemplateSuiteData : public TemplateIOBase
{
public:
    explicit TemplateSuiteData(const QString &fileName = QString());
    ~TemplateSuiteData() override;

    bool writeData(IHxJsonIO *writer, const QString &memberName) const override;

    // filePath := the plug-in data folder and fileName; empty without a name.
    void updateFilePath();

    QString getFileName() const { return fileName; }
    QString getFilePath() const { return filePath; }
    QString getDefaultSetName() const { return defaultSet; }
    QString getDefaultTemplateLabel() const { return defaultLabel; }
    QString getDefaultDynamicsFile() const { return defaultDynamicsFile; }

    TemplateSetData *findTemplateSet(const QString &name) const;
    // The last listing set's name, else the default set's.
    QString getTemplateSetNameForGeometry(const QString &geometry) const;
    // The file of the set's first template with that label; empty when either
    // is missing.
    QString getTemplateFile(const QString &setName, const QString &label) const;
    // The label of the set's first template with that file, else defaultLabel.
    QString getTemplateLabel(const QString &setName, const QString &file) const;
    QStringList getTemplateLabels(const QString &setName) const;
    // The label of the first template with that file in the last listing set
    // that has one, else defaultLabel.
    QString getTemplateLabelForGeometry(const QString &geometry, const QString &file) const;
    // The last listing set's stiffness file when it names one, else the
    // default stiffness file.
    QString getDynamicsFileForGeometry(const QString &geometry) const;
    // The last listing set's labels, else the default set's.
    QStringList getTemplateLabelsForGeometry(const QString &geometry) const;
    // The template file to show for a geometry and a wanted label.
    QString getTemplateFileForGeometry(const QString &geometry, const QString &label) const;
    // The template whose file getTemplateFileForGeometry gives, and in holder
    // the set it belongs to: the set to show it in. Null, with holder null,
    // when there is none.
    TemplateData *findTemplateForGeometry(const QString &geometry, const QString &label,
                                          TemplateSetData **holder = nullptr) const;

    // Reads the main suite (an empty path reads filePath). False, with the
    // suite unchanged, when the file cannot be read or is no suite file.
    bool load(const QString &path, bool clearSets);
    // Merges the sets of a figure's set file. False, with the suite
    // unchanged, when the file cannot be read or is no suite file. merged,
    // when given, receives the sets the file brought, in list order: a set
    // that replaced one of its name stands where that one stood, so its
    // place does not tell that it came from this file.
    bool mergeSetFile(const QString &path, TemplateSetList *merged = nullptr);
    // The last set of the list that serves the geometry, the one the
    // geometry look-ups take; null when none does.
    static TemplateSetData *lastListingSet(const TemplateSetList &list, const QString &geometry);

    // Steps of reading; folder is the folder of the file read.
    void readSuiteElement(const QDomElement &root, const QString &folder, bool isMainSuite);
    void readTemplateSets(const QDomElement &parent, const QString &folder, int version);
    void readTemplateSet(const QDomElement &element, const QString &folder, int version, TemplateSetList &list);
    void readSetGeometries(const QDomElement &element, int version, QStringList &list);
    void readTemplates(const QDomElement &parent, const QString &folder, int version, TemplateSetData *set);
    void readTemplate(const QDomElement &element, const QString &folder, int version, TemplateList &list);

    // Builds the set file of the set currentSetName, to be written in folder,
    // into the (empty) document: under currentSetName for an add-on, else
    // under name, serving geometryList (the set's own geometries when it is
    // empty), with defaultLabel when it is not empty.
    void writeSuiteDocument(const QString &name, const QString &folder, bool isAddOn, const QString &geometry,
                            const QString &currentSetName, const QStringList &geometryList,
                            const QString &defaultLabel);
    void writeTemplateSet(const QString &name, const QString &folder, bool isAddOn, const QString &geometry,
                          const QString &currentSetName, const QStringList &geometryList,
                          const QString &defaultLabel, QDomNode &setElement);
    void writeTemplates(const QString &folder, bool isAddOn, const QString &geometry, const TemplateSetData *set,
                        QDomNode &setElement);
    void writeTemplateElement(const QString &folder, bool isAddOn, const QString &geometry,
                              const TemplateData *templateData, QDomNode &parent);

    // Writes the set currentSetName as a set file at path (its extension
    // follows encrypt) and, into that file's folder, its template files and
    // copies of their pictures and of its stiffness file. SaveNoPath without
    // a path; SaveDeclined when the user declined to replace the set file
    // (asked first; nothing is written); SaveOpenFailed when anything due was
    // not written; else SaveOk. Every file stays, links resolved, inside
    // within (the set file's folder when empty); when any would not, or would
    // replace something that is not a regular file, nothing is written. The
    // set file is written last; a save that fails on the way puts back every
    // file it replaced and removes the files and the (empty) folders it made,
    // so the folder keeps its old set. An enciphered save also replaces the
    // plain files readers would take in place of the files it writes: the
    // set file's under any case of its name, each template file's under
    // exactly the name the set file stores; each is asked about after the
    // file it gives way to, and a "no" counts as a "no" for that file.
    // error, when given, receives the reason of a failure, naming the file.
    int saveSet(const QString &path, bool isAddOn, const QString &geometry, const QString &name,
                const QString &currentSetName, const QString &defaultLabel, bool encrypt,
                const QString &within = QString(), QString *error = nullptr);
    // The stiffness file copy and the template files of a set save; false,
    // at the first thing due that was not written. journal, when given,
    // keeps what the writes replace.
    bool saveSetTemplates(const QString &folder, bool isAddOn, const QString &geometry,
                          const QString &currentSetName, bool encrypt, const QString &within = QString(),
                          TemplateSaveJournal *journal = nullptr);
    // The copies and template files a set save into folder would write, and
    // the plain template files an enciphered one would replace.
    QStringList saveTargets(const QString &folder, bool isAddOn, const QString &geometry,
                            const QString &currentSetName, bool encrypt);

    QString title;
    QString fileName;
    QString filePath;
    QString defaultSet;
    QString defaultLabel;
    // The stiffness file of the default set, an absolute path.
    QString defaultDynamicsFile;
    TemplateSetList sets;

};
