#pragma once

#include "selector/hxkorrinpointoptionsframe.h"

// The property point's options: only a note; its controls are set one by
// one from the posing page.
class HxKorrinPropertyPointOptionsFrame : public HxKorrinPointOptionsFrame
{
    Q_OBJECT
public:
    explicit HxKorrinPropertyPointOptionsFrame(BasePntData *point = nullptr, QWidget *parent = nullptr);
    ~HxKorrinPropertyPointOptionsFrame() override;

public Q_SLOTS:
    int minimumLabelColumnWidth() const override;
    void setLabelColumnWidth(int width) override;

private:
    struct Private;
    Private *d;
};
