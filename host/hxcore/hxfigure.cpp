/*
 * A skeleton that carries an asset URI and takes itself out of the hierarchy on destruction.
 */
#include "hxfigure.h"

HxFigure::HxFigure(const QString &name, const QString &label) : HxSkeleton(name, label) {}

HxFigure::~HxFigure()
{
    leaveHierarchy();
}

HxUri HxFigure::getAssetUri() const
{
    return m_assetUri;
}

void HxFigure::setAssetUri(const HxUri &uri)
{
    m_assetUri = uri;
}
