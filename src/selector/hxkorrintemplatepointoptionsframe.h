#pragma once

#include "selector/hxkorrinpointoptionsframe.h"

// The template point's options: the template of the selected set that the
// point leads to.
class HxKorrinTemplatePointOptionsFrame : public HxKorrinPointOptionsFrame
{
    Q_OBJECT
public:
    explicit HxKorrinTemplatePointOptionsFrame(BasePntData *point = nullptr, QWidget *parent = nullptr);
    ~HxKorrinTemplatePointOptionsFrame() override;

public Q_SLOTS:
    int minimumLabelColumnWidth() const override;
    void setLabelColumnWidth(int width) override;

    QString getTemplateLabel() const;
    // Makes the entry with exactly that text current; without one the
    // current entry stays.
    void setTemplateLabel(const QString &label);

private:
    struct Private;
    Private *d;
};
