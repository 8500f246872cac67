// The editing operations of the four point kinds. Editing a point or one of
// its controls runs the pose pane's point and control dialogs; while those
// dialogs are not part of the library the edits change nothing and report
// so. Clearing a control needs no dialog.

#include "nodegrouppntdata.h"
#include "nodepntdata.h"
#include "propertypntdata.h"
#include "templatepntdata.h"

bool TemplatePntData::edit(const QSize &, const QPoint &)
{
    return false;
}

bool TemplatePntData::editControl(int, HxNode *)
{
    return false;
}

bool TemplatePntData::clearControl(int)
{
    return false;
}

bool NodePntData::edit(const QSize &, const QPoint &)
{
    return false;
}

bool NodePntData::editControl(int, HxNode *)
{
    return false;
}

bool NodePntData::clearControl(int m)
{
    if (!MouseControl::isValid(m))
        return false;
    NodeControl &c = control(m);
    if (c.propertyName.isEmpty())
        return false;
    c.propertyName.clear();
    c.size = -1;
    return true;
}

bool NodeGroupPntData::edit(const QSize &, const QPoint &)
{
    return false;
}

bool NodeGroupPntData::editControl(int, HxNode *)
{
    return false;
}

bool NodeGroupPntData::clearControl(int m)
{
    if (!MouseControl::isValid(m))
        return false;
    bool cleared = false;
    for (const RefPtr<NodeBaseData> &member : qAsConst(members)) {
        NodeControl &c = member->control(m);
        if (c.propertyName.isEmpty())
            continue;
        c.propertyName.clear();
        c.size = -1;
        cleared = true;
    }
    controlLabels[m - 1].clear();
    return cleared;
}

bool PropertyPntData::edit(const QSize &, const QPoint &)
{
    return false;
}

bool PropertyPntData::editControl(int, HxNode *)
{
    return false;
}

bool PropertyPntData::clearControl(int m)
{
    if (!MouseControl::isValid(m))
        return false;
    PropertyControl &c = control(m);
    controlLabels[m - 1].clear();
    c.nodeLabel.clear();
    c.propertyName.clear();
    c.size = -1;
    c.property.clear();
    return true;
}
