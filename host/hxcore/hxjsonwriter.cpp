/*
 * Writes JSON straight into one byte buffer while a stack of frames tracks the open objects and
 * arrays. Scalars go through value() and containers through open(); both first call beginValue(),
 * which checks that the value is allowed and writes the comma, layout and name. close() pops the
 * frame, writes the bracket and marks the document complete when the stack runs empty. A call that
 * returns false has written nothing.
 */
#include "hxjsonwriter.h"

#include <QtCore/QLocale>

#include <cmath>

HxJsonWriter::HxJsonWriter(bool indented) : m_indented(indented) {}

HxJsonWriter::~HxJsonWriter() = default;

QByteArray HxJsonWriter::quoted(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (const char ch : utf8) {
        // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up could be negative
        // and be taken for control characters below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (c < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return out;
}

QByteArray HxJsonWriter::numberText(double value)
{
    // The empty result makes value() refuse the number.
    if (!std::isfinite(value))
        return QByteArray();
    // Whole numbers are written as plain digits, so 3.0 gives 3 and never an exponent. Below 1e15
    // the conversion to qint64 is exact.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QByteArray::number(qint64(value));
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

HxJsonWriter::State HxJsonWriter::saveState() const
{
    // Copies the stack with its sets of used names, so that a name written after this point can be
    // used again once the state is restored.
    return State{m_out.size(), m_stack, m_complete};
}

void HxJsonWriter::restoreState(const State &state)
{
    // Output is only ever cut back, so a state from beyond the present end is ignored.
    if (state.size > m_out.size())
        return;
    m_out.truncate(state.size);
    m_stack = state.stack;
    m_complete = state.complete;
}

void HxJsonWriter::newLine(int depth)
{
    if (!m_indented)
        return;
    m_out += '\n';
    m_out += QByteArray(2 * depth, ' ');
}

// Makes all its checks before it touches m_out, so a refused value leaves no stray comma or name
// behind.
bool HxJsonWriter::beginValue(const QString *name, bool container)
{
    if (m_complete)
        return false;
    if (m_stack.isEmpty()) {
        // Only an object or an array may be the root, and it has no name.
        return name == nullptr;
    }
    Frame &frame = m_stack.last();
    if (frame.object != (name != nullptr))
        return false;
    if (name) {
        if (frame.names.contains(*name))
            return false;
        // Recorded now, so a second member of the same name is refused even while this one is
        // still open.
        frame.names.insert(*name);
    }
    if (!frame.empty)
        m_out += ',';
    // Members go on lines of their own, and so do an array's objects and
    // arrays; plain items follow each other on one line.
    if (frame.object || container || frame.broken) {
        frame.broken = true;
        // The stack still holds only the enclosing containers, so its size is the depth of this
        // value.
        newLine(m_stack.size());
    } else if (!frame.empty && m_indented) {
        m_out += ' ';
    }
    frame.empty = false;
    if (name) {
        m_out += quoted(*name);
        m_out += m_indented ? ": " : ":";
    }
    return true;
}

bool HxJsonWriter::open(const QString *name, bool object)
{
    if (!beginValue(name, true))
        return false;
    m_out += object ? '{' : '[';
    m_stack.append(Frame{object, true, false, {}});
    return true;
}

bool HxJsonWriter::close(bool object)
{
    if (m_stack.isEmpty() || m_stack.last().object != object)
        return false;
    // Read before the frame goes; an empty container was never broken and closes on the same line,
    // as {}.
    const bool broken = m_stack.last().broken;
    m_stack.removeLast();
    // The frame is already gone, so the bracket is indented one level less than the contents.
    if (broken)
        newLine(m_stack.size());
    m_out += object ? '}' : ']';
    if (m_stack.isEmpty()) {
        m_complete = true;
        if (m_indented)
            m_out += '\n';
    }
    return true;
}

// The tests run from left to right: beginValue() writes to the buffer, so empty text and a missing
// container must be ruled out before it.
bool HxJsonWriter::value(const QString *name, const QByteArray &text)
{
    // A scalar cannot be the root.
    if (text.isEmpty() || m_stack.isEmpty() || !beginValue(name, false))
        return false;
    m_out += text;
    return true;
}

bool HxJsonWriter::startObject(bool) { return open(nullptr, true); }
bool HxJsonWriter::startArray(bool) { return open(nullptr, false); }
bool HxJsonWriter::startMemberObject(const QString &name) { return open(&name, true); }
bool HxJsonWriter::startMemberArray(const QString &name) { return open(&name, false); }
bool HxJsonWriter::finishObject() { return close(true); }
bool HxJsonWriter::finishArray() { return close(false); }

bool HxJsonWriter::addMember(const QString &name, const QString &v) { return value(&name, quoted(v)); }
bool HxJsonWriter::addMember(const QString &name, bool v) { return value(&name, v ? "true" : "false"); }
bool HxJsonWriter::addMember(const QString &name, int v) { return value(&name, QByteArray::number(v)); }
bool HxJsonWriter::addMember(const QString &name, double v) { return value(&name, numberText(v)); }
bool HxJsonWriter::addMember(const QString &name, float v) { return value(&name, numberText(floatAsDecimal(v))); }
bool HxJsonWriter::addMemberNull(const QString &name) { return value(&name, "null"); }

bool HxJsonWriter::addItem(const QString &v) { return value(nullptr, quoted(v)); }
bool HxJsonWriter::addItem(bool v) { return value(nullptr, v ? "true" : "false"); }
bool HxJsonWriter::addItem(int v) { return value(nullptr, QByteArray::number(v)); }
bool HxJsonWriter::addItem(double v) { return value(nullptr, numberText(v)); }
bool HxJsonWriter::addItem(float v) { return value(nullptr, numberText(floatAsDecimal(v))); }
bool HxJsonWriter::addItemNull() { return value(nullptr, "null"); }
