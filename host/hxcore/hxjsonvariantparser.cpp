/*
 * Assembles a tree of variants from start, add and finish calls, using a stack with one frame per
 * open object or array. Named calls pass a pointer to the name and unnamed ones null, and fits()
 * checks this against the top frame. A finished frame is moved into its parent, or becomes the
 * root if it has none. A refused call returns false and leaves the tree as it was.
 */
#include "hxjsonvariantparser.h"

#include <cmath>

HxJsonVariantParser::HxJsonVariantParser() = default;

HxJsonVariantParser::~HxJsonVariantParser() = default;

bool HxJsonVariantParser::fits(const QString *name) const
{
    // Once the root is closed nothing more is accepted, so there is exactly one root.
    if (m_complete)
        return false;
    if (m_stack.isEmpty())
        return name == nullptr;
    const Frame &frame = m_stack.last();
    // Objects need a name and arrays must not get one.
    if (frame.object != (name != nullptr))
        return false;
    return !name || !frame.map.contains(*name);
}

bool HxJsonVariantParser::open(const QString *name, bool object)
{
    if (!fits(name))
        return false;
    // The parent does not hold the name until close(), but no duplicate can slip in meanwhile,
    // since values go only to the top frame.
    m_stack.append(Frame{object, name ? *name : QString(), {}, {}});
    return true;
}

bool HxJsonVariantParser::close(bool object)
{
    if (m_stack.isEmpty() || m_stack.last().object != object)
        return false;
    // Taken off first, so that last() below is the parent.
    Frame frame = m_stack.takeLast();
    const QVariant done = object ? QVariant(frame.map) : QVariant(frame.list);
    if (m_stack.isEmpty()) {
        m_root = done;
        m_complete = true;
    } else if (m_stack.last().object) {
        m_stack.last().map.insert(frame.name, done);
    } else {
        m_stack.last().list.append(done);
    }
    return true;
}

bool HxJsonVariantParser::value(const QString *name, const QVariant &v)
{
    // fits() accepts an unnamed value on an empty stack, which is right for a container but not
    // for a scalar, hence the extra test.
    if (m_stack.isEmpty() || !fits(name))
        return false;
    if (name)
        m_stack.last().map.insert(*name, v);
    else
        m_stack.last().list.append(v);
    return true;
}

bool HxJsonVariantParser::number(const QString *name, double v)
{
    // JSON has no infinity or NaN, so these are refused before anything is stored.
    return std::isfinite(v) && value(name, v);
}

bool HxJsonVariantParser::startObject(bool) { return open(nullptr, true); }
bool HxJsonVariantParser::startArray(bool) { return open(nullptr, false); }
bool HxJsonVariantParser::startMemberObject(const QString &name) { return open(&name, true); }
bool HxJsonVariantParser::startMemberArray(const QString &name) { return open(&name, false); }
bool HxJsonVariantParser::finishObject() { return close(true); }
bool HxJsonVariantParser::finishArray() { return close(false); }

bool HxJsonVariantParser::addMember(const QString &name, const QString &v) { return value(&name, v); }
bool HxJsonVariantParser::addMember(const QString &name, bool v) { return value(&name, v); }
bool HxJsonVariantParser::addMember(const QString &name, int v) { return value(&name, v); }
bool HxJsonVariantParser::addMember(const QString &name, double v) { return number(&name, v); }
bool HxJsonVariantParser::addMember(const QString &name, float v) { return number(&name, floatAsDecimal(v)); }
bool HxJsonVariantParser::addMemberNull(const QString &name) { return value(&name, QVariant()); }

bool HxJsonVariantParser::addItem(const QString &v) { return value(nullptr, v); }
bool HxJsonVariantParser::addItem(bool v) { return value(nullptr, v); }
bool HxJsonVariantParser::addItem(int v) { return value(nullptr, v); }
bool HxJsonVariantParser::addItem(double v) { return number(nullptr, v); }
bool HxJsonVariantParser::addItem(float v) { return number(nullptr, floatAsDecimal(v)); }
bool HxJsonVariantParser::addItemNull() { return value(nullptr, QVariant()); }
