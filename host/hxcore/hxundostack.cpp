/*
 * Collects numeric property changes while holds are open and turns them into undo steps. A change
 * goes to the innermost hold; accepting or abandoning a nested hold merges its records into the
 * enclosing one, and accepting the outermost pushes a single command. Cancelling writes the old
 * values back instead. Undo, redo and cancel suspend recording while they write, so restoring
 * values does not create new records.
 */
#include "hxundostack.h"

#include "hxnumericproperty.h"
#include "hxundostackhold.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QVector>

namespace {

struct ValueRecord
{
    // Guarded, so a property deleted after the change reads as null and is skipped when values are
    // restored.
    QPointer<HxNumericProperty> property;
    double oldValue;
    double newValue;
};

// The changes one open hold has seen, in order of first change.
struct HoldRecords
{
    HxUndoStackHold *hold = nullptr;
    QVector<ValueRecord> records;
    // Maps a property's address to its position in records. Positions stay valid because records
    // are only appended or replaced in place.
    QHash<HxNumericProperty *, int> indexOf;

    void add(HxNumericProperty *property, double oldValue, double newValue)
    {
        auto it = indexOf.find(property);
        // A dead entry at the same address belongs to a deleted property.
        if (it != indexOf.end() && records[it.value()].property) {
            // Only the new value moves on: changes 1 to 2 and then 2 to 5 leave one record, 1 to
            // 5.
            records[it.value()].newValue = newValue;
            return;
        }
        if (it != indexOf.end()) {
            records[it.value()] = ValueRecord{property, oldValue, newValue};
            return;
        }
        indexOf.insert(property, records.size());
        records.append(ValueRecord{property, oldValue, newValue});
    }

    // Hands the records to the enclosing hold: its old values win, the newest
    // values win.
    void mergeInto(HoldRecords &outer) const
    {
        for (const ValueRecord &r : records) {
            if (r.property)
                outer.add(r.property.data(), r.oldValue, r.newValue);
        }
    }
};

} // namespace

// One undo step: the values a hold recorded.
class HxValueChangeCommand : public QUndoCommand
{
public:
    HxValueChangeCommand(const QString &caption, const QVector<ValueRecord> &records, HxUndoStack *stack)
        : QUndoCommand(caption), m_records(records), m_stack(stack)
    {
    }

    void undo() override
    {
        m_stack->suspendRecording();
        // Goes backwards, so properties are restored in the reverse order of their first change.
        for (int i = m_records.size() - 1; i >= 0; --i) {
            if (HxNumericProperty *p = m_records.at(i).property.data())
                HxUndoStack::writeRecordedValue(p, m_records.at(i).oldValue);
        }
        m_stack->resumeRecording();
        // Emitted after recording has resumed, so listeners see the stack in its usual state.
        emit m_stack->valuesRestored();
    }

    void redo() override
    {
        // The first redo comes from push(), when the values are already there.
        if (m_first) {
            m_first = false;
            return;
        }
        m_stack->suspendRecording();
        for (const ValueRecord &r : qAsConst(m_records)) {
            if (HxNumericProperty *p = r.property.data())
                HxUndoStack::writeRecordedValue(p, r.newValue);
        }
        m_stack->resumeRecording();
        emit m_stack->valuesRestored();
    }

private:
    QVector<ValueRecord> m_records;
    HxUndoStack *m_stack;
    bool m_first = true;
};

struct HxUndoStack::Private
{
    QList<HoldRecords> holds;
    // A counter, not a flag, so suspensions can nest; recording resumes when the last one ends.
    int suspended = 0;

    int indexOf(const HxUndoStackHold *hold) const
    {
        for (int i = 0; i < holds.size(); ++i) {
            if (holds.at(i).hold == hold)
                return i;
        }
        return -1;
    }
};

// Created on first use and destroyed at program exit.
Q_GLOBAL_STATIC(HxUndoStack, s_applicationStack)

HxUndoStack::HxUndoStack(QObject *parent) : QUndoStack(parent), d(new Private) {}

HxUndoStack::~HxUndoStack()
{
    // Holds still open outlive the stack; they find it gone through their guard.
    for (HoldRecords &h : d->holds)
        h.hold->m_open = false;
    delete d;
}

HxUndoStack *HxUndoStack::instance()
{
    return s_applicationStack();
}

HxUndoStack *hxUndoStack()
{
    return HxUndoStack::instance();
}

int HxUndoStack::getNumOpenHolds() const
{
    return d->holds.size();
}

bool HxUndoStack::isRecording() const
{
    return !d->holds.isEmpty() && d->suspended == 0;
}

void HxUndoStack::suspendRecording()
{
    ++d->suspended;
}

void HxUndoStack::resumeRecording()
{
    // An extra resume has no effect, so the count cannot fall below zero and upset a later
    // suspension.
    if (d->suspended > 0)
        --d->suspended;
}

void HxUndoStack::recordValueChange(HxNumericProperty *property, double oldValue, double newValue)
{
    if (!property || !isRecording())
        return;
    d->holds.last().add(property, oldValue, newValue);
}

void HxUndoStack::openHold(HxUndoStackHold *hold)
{
    HoldRecords h;
    h.hold = hold;
    // The newest hold is last, so a hold's enclosing one is at the index before it. The stack does
    // not own the holds.
    d->holds.append(h);
}

void HxUndoStack::acceptHold(HxUndoStackHold *hold, const QString &caption)
{
    // A hold that is not in the list, such as one already closed, is ignored.
    const int i = d->indexOf(hold);
    if (i < 0)
        return;
    const HoldRecords h = d->holds.takeAt(i);
    // Holds may close out of order. After takeAt(i), the enclosing hold is still at i - 1.
    if (i > 0) {
        h.mergeInto(d->holds[i - 1]);
        return;
    }
    QVector<ValueRecord> alive;
    for (const ValueRecord &r : h.records) {
        if (r.property)
            alive.append(r);
    }
    // push() takes ownership of the command and calls its redo() at once, which the command's
    // first-run flag turns into a no-op.
    push(new HxValueChangeCommand(caption, alive, this));
}

void HxUndoStack::cancelHold(HxUndoStackHold *hold)
{
    const int i = d->indexOf(hold);
    if (i < 0)
        return;
    const HoldRecords h = d->holds.takeAt(i);
    suspendRecording();
    // Nothing is merged outwards, since the values return to what the enclosing hold last saw:
    // with 1 to 2 outside and 2 to 5 inside, cancelling writes 2.
    for (int n = h.records.size() - 1; n >= 0; --n) {
        if (HxNumericProperty *p = h.records.at(n).property.data())
            writeRecordedValue(p, h.records.at(n).oldValue);
    }
    resumeRecording();
}

// Closes a hold without writing values or pushing a step. For an outermost hold the records are
// dropped, so its changes cannot be undone from here.
void HxUndoStack::abandonHold(HxUndoStackHold *hold)
{
    const int i = d->indexOf(hold);
    if (i < 0)
        return;
    const HoldRecords h = d->holds.takeAt(i);
    // The values stay; an enclosing hold must still be able to undo them.
    if (i > 0)
        h.mergeInto(d->holds[i - 1]);
}

// The single place where undo, redo and cancel write to a property.
void HxUndoStack::writeRecordedValue(HxNumericProperty *property, double value)
{
    property->writeValue(value, false);
}
