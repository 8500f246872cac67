#pragma once

#include "hxglobal.h"

#include <QtWidgets/QUndoStack>

class HxNumericProperty;
class HxUndoStackHold;

// The application's undo stack. Property changes are gathered by undo holds
// (HxUndoStackHold) and pushed as one step per accepted outermost hold; the
// stack is a QUndoStack, so undo/redo actions and views work on it directly.
//
// Undo and redo write the recorded values with recording suspended. A
// recorded property that has been deleted is skipped.
class HXCORE_EXPORT HxUndoStack : public QUndoStack
{
    Q_OBJECT
public:
    explicit HxUndoStack(QObject *parent = nullptr);
    ~HxUndoStack() override;

    // The process-wide stack every property records into; made on first use,
    // needs no application object.
    static HxUndoStack *instance();

    // The number of holds currently open on this stack.
    int getNumOpenHolds() const;
    // True while a hold is open and recording is not suspended.
    bool isRecording() const;
    // Suspends recording while writes that must not become undo records run
    // (nests).
    void suspendRecording();
    void resumeRecording();

    // Called by numeric properties on every actual change of their value.
    void recordValueChange(HxNumericProperty *property, double oldValue, double newValue);

Q_SIGNALS:
    // An undo or redo wrote recorded values.
    void valuesRestored();

private:
    friend class HxUndoStackHold;
    friend class HxValueChangeCommand;
    void openHold(HxUndoStackHold *hold);
    void acceptHold(HxUndoStackHold *hold, const QString &caption);
    void cancelHold(HxUndoStackHold *hold);
    void abandonHold(HxUndoStackHold *hold);
    static void writeRecordedValue(HxNumericProperty *property, double value);

    struct Private;
    Private *d;
};

// Shorthand for HxUndoStack::instance().
HXCORE_EXPORT HxUndoStack *hxUndoStack();
