/*
 * Passes construction on to HxSkeleton and leaves the hierarchy on destruction.
 */
#include "hxlegacyfigure.h"

HxLegacyFigure::HxLegacyFigure(const QString &name, const QString &label) : HxSkeleton(name, label) {}

HxLegacyFigure::~HxLegacyFigure()
{
    // Runs while the object is still a whole HxLegacyFigure, before the base destructors.
    leaveHierarchy();
}
