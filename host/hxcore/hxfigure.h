#pragma once

#include "hxglobal.h"
#include "hxskeleton.h"
#include "hxuri.h"

// A figure loaded from an asset file; it knows where its asset lives.
class HXCORE_EXPORT HxFigure : public HxSkeleton
{
    Q_OBJECT
public:
    explicit HxFigure(const QString &name = QString(), const QString &label = QString());
    ~HxFigure() override;

    // The content-relative asset file the figure was made from.
    HxUri getAssetUri() const;
    void setAssetUri(const HxUri &uri);

private:
    HxUri m_assetUri;
};
