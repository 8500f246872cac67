#pragma once

#include "basepntdata.h"

// A point that switches the view to another template.
class TemplatePntData : public BasePntData
{
public:
    TemplatePntData();
    explicit TemplatePntData(const QPoint &pos);
    ~TemplatePntData() override;

    // The label, or the target's label while the point has none.
    QString getLabel() const override;
    bool edit(const QSize &templateSize, const QPoint &pos) override;
    bool editControl(int control, HxNode *node) override;
    bool clearControl(int control) override;
    bool writeData(IHxJsonIO *writer, const QString &memberName) const override;
    PointType getType() const override { return TemplatePnt; }

    // The label of the template the point leads to; "--None--" for none.
    QString targetLabel;
};
