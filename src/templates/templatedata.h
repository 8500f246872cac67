#pragma once

#include "refptr.h"
#include "templateiobase.h"

#include <QtCore/QVector>

class BasePntData;
class NodeGroupPntData;
class NodePntData;
class PropertyPntData;
class TemplatePntData;
class TemplateSaveJournal;

using TemplatePointList = QVector<RefPtr<TemplatePntData>>;
using NodePointList = QVector<RefPtr<NodePntData>>;
using NodeGroupPointList = QVector<RefPtr<NodeGroupPntData>>;
using PropertyPointList = QVector<RefPtr<PropertyPntData>>;

// One template: a picture of a figure with its four lists of control points,
// read on demand from its template file.
class TemplateData : public TemplateIOBase
{
public:
    TemplateData();
    ~TemplateData() override;

    bool writeData(IHxJsonIO *writer, const QString &memberName) const override;

    // Append a point of the kind to its list, unless that very object is
    // already there.
    void addTemplatePoint(TemplatePntData *point);
    void addNodePoint(NodePntData *point);
    void addNodeGroupPoint(NodeGroupPntData *point);
    void addPropertyPoint(PropertyPntData *point);
    // Take the point out of that list (by identity) and release it; false
    // when the list does not hold it.
    bool removeTemplatePoint(BasePntData *point);
    bool removeNodePoint(BasePntData *point);
    bool removeNodeGroupPoint(BasePntData *point);
    bool removePropertyPoint(BasePntData *point);
    // Removes the point from the list of its kind.
    bool removePoint(BasePntData *point);

    bool hasPoints() const;
    void clearPoints();

    // Reads the template file into the template: points, geometries and, per
    // version and unless skipped, picture and size. False, the template
    // unchanged, when the file cannot be read.
    bool load(bool skipBackground);
    // Builds the version 3 form into the (empty) document. storedBgFile is
    // the picture as the file stores it, relative to folder, the folder the
    // template file is written to; a size not yet known is taken from the
    // picture there.
    void writeDocument(const QString &folder, int version, const QString &storedBgFile);
    // Writes the template file of the template, whose own file is file, and
    // a copy of its picture into a save of a template set in folder; every
    // write stays inside within (folder when empty), links resolved. A
    // result other than SaveOk or SaveDeclined means something it was asked
    // to write was not written; when the picture copy failed, the template
    // file is not written either. Enciphered, it also replaces the plain
    // file of the same name, which readers would take instead (asked about
    // after the file written; a "no" to either leaves both). A journal
    // keeps what the writes replace.
    int save(const QString &folder, bool isAddOn, const QString &geometry, const QString &file, bool encrypt,
             const QString &within = QString(), TemplateSaveJournal *journal = nullptr);
    // The files save() would write, picture copy first, and the plain file
    // an enciphered save replaces; reads the template file first when save()
    // would.
    QStringList saveTargets(const QString &folder, bool isAddOn, const QString &geometry, const QString &file,
                            bool encrypt);

    // Steps of load.
    void readGeometries(const QDomElement &root, int version);
    void readTemplatePoints(const QDomElement &root, int version);
    void readNodePoints(const QDomElement &root, int version);
    void readNodeGroupPoints(const QDomElement &root, int version);
    void readPropertyPoints(const QDomElement &root, int version);
    void readTemplatePoint(const QDomElement &element, int version);
    void readNodePoint(const QDomElement &element, int version);
    void readNodeGroupPoint(const QDomElement &element, int version);
    void readPropertyPoint(const QDomElement &element, int version);
    void readGroupMembers(const QDomElement &element, int version, NodeGroupPntData *group);

    // Steps of writeDocument.
    void writeTemplatePoints(QDomElement &root);
    void writeNodePoints(QDomElement &root);
    void writeNodeGroupPoints(QDomElement &root);
    void writePropertyPoints(QDomElement &root);
    void writeTemplatePoint(const TemplatePntData *point, QDomNode &parent);
    void writeNodePoint(const NodePntData *point, QDomNode &parent);
    void writeNodeGroupPoint(const NodeGroupPntData *point, QDomNode &parent);
    void writePropertyPoint(const PropertyPntData *point, QDomNode &parent);

    QString label;
    // The template file, an absolute path.
    QString file;
    // The figure names its points may bind to; empty for any figure.
    QStringList geometries;
    // The picture, an absolute path.
    QString bgFile;
    // The texts the set file stored for file and the template file for
    // bgFile. A save that puts a file back where its text names stores that
    // text again, so saving a set in place reproduces its files.
    QString fileText;
    QString bgFileText;
    // The picture's size in pixels, -1 until known.
    int width = -1;
    int height = -1;
    TemplatePointList templatePoints;
    NodePointList nodePoints;
    NodeGroupPointList nodeGroupPoints;
    PropertyPointList propertyPoints;
    // Whether the lists hold the template's points: they were read from the
    // file or changed through the add and remove operations. A save reads
    // the file first only when they were not, so a template whose every
    // point was deleted is saved without points.
    bool pointsLoaded = false;
};
