#pragma once

#include <hxrefcounteditem.h>

#include <QtCore/QPoint>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

class HxNode;
class IHxJsonIO;

// A control point on a template picture. The kinds below share this base;
// the count is a virtual base so that a node point, which is also a node
// record, carries a single count.
class BasePntData : public virtual HxRefCountedItem
{
public:
    enum PointType {
        BasePnt = 0,
        TemplatePnt = 1,
        NodePnt = 2,
        NodeGroupPnt = 3,
        PropertyPnt = 4
    };

    BasePntData() = default;
    explicit BasePntData(const QPoint &pos) : position(pos) {}
    ~BasePntData() override;

    // The label to show for the point.
    virtual QString getLabel() const;
    // Runs the point dialog for a template of the given size; true when it
    // was accepted and the point changed.
    virtual bool edit(const QSize &templateSize, const QPoint &pos) = 0;
    // Edits mouse control 1 to 4 of the point; true when the dialog was
    // accepted. node is the skeleton of the figure being posed.
    virtual bool editControl(int control, HxNode *node) = 0;
    // Empties mouse control 1 to 4; true when something was cleared.
    virtual bool clearControl(int control) = 0;
    // The point's members as a map, made through writeData; empty when that
    // fails.
    virtual QVariantMap toMap() const;
    // Writes the point's members: into a member object of that name, or,
    // with an empty name, into the object the writer has open.
    virtual bool writeData(IHxJsonIO *writer, const QString &memberName) const = 0;
    virtual PointType getType() const { return BasePnt; }

    QString label;
    QPoint position;
    // Run-time state of the template picture: never saved.
    bool hovered = false;
    int cursorShape = 0;

protected:
    // The frame of every kind's writeData: opens the named member object
    // and writes label and position; closes the object again.
    bool startData(IHxJsonIO *writer, const QString &memberName) const;
    bool finishData(IHxJsonIO *writer, const QString &memberName) const;

    BasePntData(const BasePntData &) = default;
    BasePntData &operator=(const BasePntData &) = default;
};
