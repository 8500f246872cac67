#pragma once

#include "hxglobal.h"
#include "ihxjsonio.h"

#include <QtCore/QByteArray>
#include <QtCore/QSet>
#include <QtCore/QVector>

// Writes one JSON document as UTF-8 text, members in the order they are
// added. Indented with two spaces per level unless made compact; arrays of
// plain values stay on one line.
class HXCORE_EXPORT HxJsonWriter : public IHxJsonIO
{
public:
    explicit HxJsonWriter(bool indented = true);
    ~HxJsonWriter() override;

    // The text written so far; a whole document once isComplete().
    QByteArray getData() const { return m_out; }
    // The root value has been written and closed.
    bool isComplete() const { return m_complete; }
    // Objects and arrays open now.
    int depth() const { return m_stack.size(); }

    // Where the writer stands, to go back to when a value written after it
    // turns out not to be wanted.
    struct State;
    State saveState() const;
    void restoreState(const State &state);

    using IHxJsonIO::addItem;
    using IHxJsonIO::addMember;

    bool startObject(bool onNewLine) override;
    bool startArray(bool onNewLine) override;
    bool startMemberObject(const QString &name) override;
    bool startMemberArray(const QString &name) override;
    bool finishObject() override;
    bool finishArray() override;

    bool addMember(const QString &name, const QString &value) override;
    bool addMember(const QString &name, bool value) override;
    bool addMember(const QString &name, int value) override;
    bool addMember(const QString &name, double value) override;
    bool addMember(const QString &name, float value) override;
    bool addMemberNull(const QString &name) override;

    bool addItem(const QString &value) override;
    bool addItem(bool value) override;
    bool addItem(int value) override;
    bool addItem(double value) override;
    bool addItem(float value) override;
    bool addItemNull() override;

    static QByteArray quoted(const QString &text);
    // Shortest text that reads back as the same double; empty when not finite.
    static QByteArray numberText(double value);

private:
    struct Frame
    {
        bool object;
        bool empty;
        bool broken; // spread over lines
        QSet<QString> names;
    };

    // Where a member of that name (or, with a null name, an item) may go:
    // writes the separator, the indent and the name.
    bool beginValue(const QString *name, bool container);
    bool open(const QString *name, bool object);
    bool close(bool object);
    bool value(const QString *name, const QByteArray &text);
    void newLine(int depth);

    QByteArray m_out;
    QVector<Frame> m_stack;
    bool m_indented;
    bool m_complete = false;
};

struct HxJsonWriter::State
{
    int size = 0;
    QVector<Frame> stack;
    bool complete = false;
};
