#pragma once

#include "hxglobal.h"

#include <QtCore/QString>

// A four-part version number. Kept trivially copyable: plug-ins return it by
// value from a C-linkage function.
struct HxVersion
{
    int m_major = 0;
    int m_minor = 0;
    int m_revision = 0;
    int m_build = 0;

    HxVersion() = default;
    constexpr HxVersion(int ma, int mi, int rev, int bld) : m_major(ma), m_minor(mi), m_revision(rev), m_build(bld) {}

    int getMajor() const { return m_major; }
    int getMinor() const { return m_minor; }
    int getRevision() const { return m_revision; }
    int getBuild() const { return m_build; }

    QString toString() const
    {
        return QStringLiteral("%1.%2.%3.%4").arg(m_major).arg(m_minor).arg(m_revision).arg(m_build);
    }

    friend bool operator==(const HxVersion &a, const HxVersion &b)
    {
        return a.m_major == b.m_major && a.m_minor == b.m_minor && a.m_revision == b.m_revision
            && a.m_build == b.m_build;
    }
    friend bool operator!=(const HxVersion &a, const HxVersion &b) { return !(a == b); }
};

// The SDK version this stand-in implements; plug-ins built for another
// major.minor are refused.
constexpr HxVersion HX_SDK_VERSION(4, 22, 0, 7);
