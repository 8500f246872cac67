#pragma once

#include "hxglobal.h"
#include "hxskeleton.h"

// A figure of the older kind: its bones carry alias properties that stand for
// morph values.
class HXCORE_EXPORT HxLegacyFigure : public HxSkeleton
{
    Q_OBJECT
public:
    explicit HxLegacyFigure(const QString &name = QString(), const QString &label = QString());
    ~HxLegacyFigure() override;
};
