/*
 * Checks how undo holds turn property and node changes into steps on the one global undo stack. A
 * hold opens when constructed, covers the changes made while it is open, and ends by accept,
 * cancel or destruction, each with its own effect on values and stack. steps() runs a table of
 * such endings, then undoes and redoes the result. The slots share hxUndoStack(), so a step left
 * behind would upset the counts of the next.
 */
#include <hxfloatproperty.h>
#include <hxnode.h>
#include <hxundostack.h>
#include <hxundostackhold.h>

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

namespace {

enum Scenario {
    AcceptTwoChanges,
    AcceptNoChange,
    Cancel,
    DeleteUnaccepted,
    NestedAccept,
    NestedInnerCancel,
    NestedInnerDeleted,
    RepeatedChanges,
    OutsideAnyHold,
    ClampedValueWritesBack,
};

} // namespace

// Lets QFETCH carry the enum through a QVariant; the specialisation has to stand at global scope
// and before its first use below.
Q_DECLARE_METATYPE(Scenario)

class TestUndo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void steps_data();
    void steps();
    void deletedPropertyIsSkipped();
    void undoIsNotRecordedIntoOpenHold();
    void nodeTransformsAreRecorded();
    void acceptTwiceIsOneStep();
};

void TestUndo::init()
{
    // Runs before each slot and each data row, because a failed check returns early and skips the
    // clear at the end of a slot.
    hxUndoStack()->clear();
    QCOMPARE(hxUndoStack()->getNumOpenHolds(), 0);
}

void TestUndo::steps_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPointF>("after");  // (a, b) when the scenario ends
    QTest::addColumn<QPointF>("undone"); // after one undo (when there is a step)
    QTest::addColumn<QPointF>("redone"); // after the redo

    QTest::newRow("accept with two changes")
        << AcceptTwoChanges << 1 << "Two" << QPointF(1, 2) << QPointF(0, 0) << QPointF(1, 2);
    // An accepted hold without changes still makes a step, whose undo and redo leave both values
    // alone.
    QTest::newRow("accept with no change")
        << AcceptNoChange << 1 << "Nothing" << QPointF(0, 0) << QPointF(0, 0) << QPointF(0, 0);
    QTest::newRow("cancel restores, no step") << Cancel << 0 << "" << QPointF(0, 0) << QPointF() << QPointF();
    QTest::newRow("delete unaccepted keeps values, no step")
        << DeleteUnaccepted << 0 << "" << QPointF(1, 0) << QPointF() << QPointF();
    QTest::newRow("nested accept is one outer step")
        << NestedAccept << 1 << "Outer" << QPointF(2, 3) << QPointF(0, 0) << QPointF(2, 3);
    QTest::newRow("nested inner cancel")
        << NestedInnerCancel << 1 << "Outer" << QPointF(1, 0) << QPointF(0, 0) << QPointF(1, 0);
    QTest::newRow("nested inner deleted hands records on")
        << NestedInnerDeleted << 1 << "Outer" << QPointF(1, 3) << QPointF(0, 0) << QPointF(1, 3);
    QTest::newRow("first old value kept")
        << RepeatedChanges << 1 << "Many" << QPointF(3, 0) << QPointF(0, 0) << QPointF(3, 0);
    QTest::newRow("outside any hold nothing is recorded")
        << OutsideAnyHold << 0 << "" << QPointF(7, 0) << QPointF() << QPointF();
    QTest::newRow("clamped change undone exactly")
        << ClampedValueWritesBack << 1 << "Clamp" << QPointF(10, 0) << QPointF(0, 0) << QPointF(10, 0);
}

void TestUndo::steps()
{
    QFETCH(Scenario, scenario);
    HxFloatProperty a(QStringLiteral("a")), b(QStringLiteral("b"));
    // Wide enough for the values 1 to 7 that most scenarios set, so no limit plays a part; the
    // clamping case narrows the range itself.
    a.setMinMax(-100, 100);
    b.setMinMax(-100, 100);

    switch (scenario) {
    case AcceptTwoChanges: {
        HxUndoStackHold hold;
        a.setValue(1);
        b.setValue(2);
        hold.accept(QStringLiteral("Two"));
        break;
    }
    case AcceptNoChange: {
        HxUndoStackHold hold;
        hold.accept(QStringLiteral("Nothing"));
        break;
    }
    case Cancel: {
        HxUndoStackHold hold;
        a.setValue(1);
        b.setValue(2);
        // A second write to a in the same hold: cancel has to go back to 0, the value before the
        // first write, not to 1.
        a.setValue(5);
        hold.cancel();
        break;
    }
    case DeleteUnaccepted: {
        auto hold = std::make_unique<HxUndoStackHold>();
        a.setValue(1);
        // Destroying an open outermost hold neither restores nor records: a stays 1 and the stack
        // stays empty.
        hold.reset();
        break;
    }
    case NestedAccept: {
        HxUndoStackHold outer;
        a.setValue(1);
        {
            HxUndoStackHold inner;
            a.setValue(2);
            b.setValue(3);
            inner.accept(QStringLiteral("Inner"));
        }
        // The inner accept puts nothing on the stack while the outer hold is open; the step made
        // later is called "Outer", not "Inner".
        QCOMPARE(hxUndoStack()->count(), 0);
        outer.accept(QStringLiteral("Outer"));
        break;
    }
    case NestedInnerCancel: {
        HxUndoStackHold outer;
        a.setValue(1);
        {
            HxUndoStackHold inner;
            a.setValue(5);
            b.setValue(3);
            inner.cancel();
        }
        // The inner cancel goes back to the values at its own start, so a returns to 1, not to 0.
        QCOMPARE(a.getValue(), 1.0f);
        QCOMPARE(b.getValue(), 0.0f);
        outer.accept(QStringLiteral("Outer"));
        break;
    }
    case NestedInnerDeleted: {
        HxUndoStackHold outer;
        a.setValue(1);
        {
            HxUndoStackHold inner;
            b.setValue(3);
        }
        // The inner hold has died without accept or cancel; its record of b now belongs to the
        // outer one, so one undo resets both a and b.
        outer.accept(QStringLiteral("Outer"));
        break;
    }
    case RepeatedChanges: {
        HxUndoStackHold hold;
        a.setValue(1);
        a.setValue(2);
        a.setValue(3);
        hold.accept(QStringLiteral("Many"));
        break;
    }
    case OutsideAnyHold:
        a.setValue(7);
        break;
    case ClampedValueWritesBack: {
        a.setMinMax(-10, 10);
        // Limits are set before the hold opens. setValue(50) then ends up as 10, and undo has to
        // give exactly 0, the old value.
        a.setIsClamped(true);
        HxUndoStackHold hold;
        a.setValue(50);
        hold.accept(QStringLiteral("Clamp"));
        break;
    }
    }

    QCOMPARE(hxUndoStack()->getNumOpenHolds(), 0);
    QFETCH(int, steps);
    QCOMPARE(hxUndoStack()->count(), steps);
    QFETCH(QPointF, after);
    QCOMPARE(a.getValue(), float(after.x()));
    QCOMPARE(b.getValue(), float(after.y()));
    if (steps == 0)
        return;
    QFETCH(QString, caption);
    QCOMPARE(hxUndoStack()->text(hxUndoStack()->count() - 1), caption);
    QCOMPARE(hxUndoStack()->undoText(), caption);

    QSignalSpy restored(hxUndoStack(), &HxUndoStack::valuesRestored);
    hxUndoStack()->undo();
    QFETCH(QPointF, undone);
    QCOMPARE(a.getValue(), float(undone.x()));
    QCOMPARE(b.getValue(), float(undone.y()));
    hxUndoStack()->redo();
    QFETCH(QPointF, redone);
    QCOMPARE(a.getValue(), float(redone.x()));
    QCOMPARE(b.getValue(), float(redone.y()));
    QCOMPARE(restored.count(), 2);
    hxUndoStack()->clear();
}

void TestUndo::deletedPropertyIsSkipped()
{
    HxFloatProperty kept;
    auto *gone = new HxFloatProperty;
    {
        HxUndoStackHold hold;
        kept.setValue(0.5f);
        gone->setValue(0.75f);
        hold.accept(QStringLiteral("Both"));
    }
    // The accepted step still covers this property; undo and redo have to pass over it and restore
    // kept alone.
    delete gone;
    hxUndoStack()->undo();
    QCOMPARE(kept.getValue(), 0.0f);
    hxUndoStack()->redo();
    QCOMPARE(kept.getValue(), 0.5f);

    // Deleted while the hold is open, then a new property at possibly the same address.
    HxUndoStackHold hold;
    auto *first = new HxFloatProperty;
    first->setValue(0.25f);
    delete first;
    auto *second = new HxFloatProperty;
    second->setValue(0.5f);
    hold.accept(QStringLiteral("Reused"));
    hxUndoStack()->undo();
    // The old value must be the one second started with, even if it took over the address of
    // first, which died while the hold was open.
    QCOMPARE(second->getValue(), 0.0f);
    delete second;
    hxUndoStack()->clear();
}

void TestUndo::undoIsNotRecordedIntoOpenHold()
{
    HxFloatProperty p;
    {
        HxUndoStackHold hold;
        p.setValue(0.5f);
        hold.accept(QStringLiteral("Set"));
    }
    {
        HxUndoStackHold hold;
        QVERIFY(hxUndoStack()->isRecording());
        hxUndoStack()->undo();
        QCOMPARE(p.getValue(), 0.0f);
        hold.cancel(); // would put 0.5 back if the undo had been recorded
    }
    QCOMPARE(p.getValue(), 0.0f);
    QVERIFY(!hxUndoStack()->isRecording());
    hxUndoStack()->clear();
}

void TestUndo::nodeTransformsAreRecorded()
{
    HxNode node;
    {
        HxUndoStackHold hold;
        node.beginEdit();
        node.setWSPos(HxVec3(1, 2, 3));
        node.setWSRot(HxQuat(HxVec3(0, 0, 1), 0.5f));
        node.finishEdit();
        hold.accept(QStringLiteral("Drag"));
    }
    QVERIFY(node.getWSPos().equals(HxVec3(1, 2, 3), 1e-5f));
    QCOMPARE(hxUndoStack()->count(), 1);
    hxUndoStack()->undo();
    QVERIFY(node.getWSPos().equals(HxVec3(), 1e-6f));
    QVERIFY(node.getWSRot().equalsRotation(HxQuat(), 1e-6f));

    // A drag cancelled: the node's cancelEdit and the hold's cancel together.
    {
        HxUndoStackHold hold;
        node.beginEdit();
        node.setWSPos(HxVec3(4, 5, 6));
        // Puts the node back first; the hold's cancel must then leave it at the same place, the
        // origin.
        node.cancelEdit();
        hold.cancel();
    }
    QVERIFY(node.getWSPos().equals(HxVec3(), 1e-6f));
    // The undone Drag step is still there to redo; a step recorded from the cancelled drag would
    // have moved the index to 1.
    QCOMPARE(hxUndoStack()->index(), 0);
    hxUndoStack()->clear();
}

void TestUndo::acceptTwiceIsOneStep()
{
    HxFloatProperty p;
    HxUndoStackHold hold;
    p.setValue(0.5f);
    hold.accept(QStringLiteral("Once"));
    // The first accept closes the hold. The second accept and the cancel then do nothing: one
    // step, and p keeps 0.5.
    hold.accept(QStringLiteral("Twice"));
    hold.cancel();
    QVERIFY(!hold.isOpen());
    QCOMPARE(hxUndoStack()->count(), 1);
    QCOMPARE(p.getValue(), 0.5f);
    hxUndoStack()->clear();
}

QTEST_GUILESS_MAIN(TestUndo)
#include "tst_undo.moc"
