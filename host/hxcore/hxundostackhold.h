#pragma once

#include "hxglobal.h"
#include "hxundostack.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

// Gathers the property changes made while it is open into one undo step.
//
// - accept(caption) on the outermost open hold pushes exactly one step named
//   caption, also when nothing changed. Accepting an inner hold hands its
//   records to the hold it is nested in.
// - cancel() puts the recorded properties back to the values they had when
//   the hold first saw them and pushes nothing.
// - Deleting a hold that was neither accepted nor cancelled keeps the values:
//   an inner hold hands its records on, the outermost drops them.
// For each property the first old value seen is kept.
class HXCORE_EXPORT HxUndoStackHold
{
public:
    // Opens on the application's stack (HxUndoStack::instance()), the one
    // every property records into.
    HxUndoStackHold();
    ~HxUndoStackHold();
    HxUndoStackHold(const HxUndoStackHold &) = delete;
    HxUndoStackHold &operator=(const HxUndoStackHold &) = delete;

    void accept(const QString &caption);
    void cancel();
    // False after accept or cancel.
    bool isOpen() const { return m_open; }
    HxUndoStack *getStack() const;

private:
    friend class HxUndoStack;
    QPointer<HxUndoStack> m_stack;
    bool m_open = true;
};
