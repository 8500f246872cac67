#pragma once

#include "hxglobal.h"

// How a viewport draws one pass. Tools compare shadeStyle() with PickPass:
// in that pass every colour they emit is read back as an identifier, so
// they draw only their pickable parts, flat, in their identifying colours.
class HXCORE_EXPORT HxDrawStyle
{
public:
    enum ShadeStyle {
        WireFrame = 2, // the fast style while something is being manipulated
        SmoothShaded = 5, // the normal style
        PickPass = 11
    };

    constexpr HxDrawStyle() = default;
    constexpr explicit HxDrawStyle(int shadeStyle) : m_shadeStyle(shadeStyle) {}

    int shadeStyle() const { return m_shadeStyle; }
    void setShadeStyle(int shadeStyle) { m_shadeStyle = shadeStyle; }
    bool isPickPass() const { return m_shadeStyle == PickPass; }

    friend bool operator==(const HxDrawStyle &a, const HxDrawStyle &b) { return a.m_shadeStyle == b.m_shadeStyle; }
    friend bool operator!=(const HxDrawStyle &a, const HxDrawStyle &b) { return !(a == b); }

private:
    int m_shadeStyle = SmoothShaded;
};
