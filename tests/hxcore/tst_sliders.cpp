/*
 * Runs HxIntSlider and HxFloatSlider through short text scripts and checks the emitted values, the
 * final value and the text in the field. The data functions declare their columns with addRows(),
 * runStep() carries out one step on either slider type, and spied() turns the recorded signals
 * into strings to compare with the row. Separate tests cover sliders with one or both bounds open,
 * and when the text field is visible and editable.
 */
#include "hxfloatslider.h"
#include "hxintslider.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

#include <limits>

namespace {

// One step of a slider script:
//   set:V      setValue(V)             dset:V    setDoubleValue(V)
//   range:A,B  setRange(A, B)          min:A / max:B   one bound
//   clamp / unclamp                    open      clearRange()
//   editable   setTextEditable(true)   type:T    the user types T and Enter
//   track:P    the user moves the track to position P (0..steps)
//   indet:T    setIndeterminate(true, T)   det   setIndeterminate(false)
template <typename Slider>
void runStep(Slider &slider, const QString &step)
{
    // Everything after the first colon; for steps without one it is empty, and both numbers below
    // become 0 and go unused.
    const QString arg = step.section(QLatin1Char(':'), 1);
    const double a = arg.section(QLatin1Char(','), 0, 0).toDouble();
    const double b = arg.section(QLatin1Char(','), 1, 1).toDouble();
    if (step.startsWith(QLatin1String("set:")))
        slider.setValue(decltype(slider.getValue())(a));
    else if (step.startsWith(QLatin1String("dset:")))
        slider.setDoubleValue(a);
    else if (step.startsWith(QLatin1String("range:")))
        slider.setRange(decltype(slider.getValue())(a), decltype(slider.getValue())(b));
    else if (step.startsWith(QLatin1String("min:")))
        slider.setMin(decltype(slider.getValue())(a));
    else if (step.startsWith(QLatin1String("max:")))
        slider.setMax(decltype(slider.getValue())(a));
    else if (step == QLatin1String("clamp"))
        slider.setClamped(true);
    else if (step == QLatin1String("unclamp"))
        slider.setClamped(false);
    else if (step == QLatin1String("open"))
        slider.clearRange();
    else if (step == QLatin1String("editable"))
        slider.setTextEditable(true);
    else if (step.startsWith(QLatin1String("type:"))) {
        // With the old text selected, the first typed character replaces it; otherwise the new
        // characters would be added to what the field shows. Return then commits the entry.
        slider.textField()->selectAll();
        QTest::keyClicks(slider.textField(), arg);
        QTest::keyClick(slider.textField(), Qt::Key_Return);
    } else if (step.startsWith(QLatin1String("track:")))
        slider.trackWidget()->setValue(int(a));
    else if (step.startsWith(QLatin1String("indet:")))
        slider.setIndeterminate(true, arg);
    else if (step == QLatin1String("det"))
        slider.setIndeterminate(false);
    else
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
}

// The value type is taken from getValue() without creating a slider. QString::number() prints a
// float with six significant digits, so 0.1f, which is not exactly 0.1, still becomes "0.1".
template <typename Slider>
QStringList spied(const QSignalSpy &spy)
{
    QStringList result;
    for (const QList<QVariant> &args : spy)
        result.append(QString::number(args.at(0).value<decltype(std::declval<Slider>().getValue())>()));
    return result;
}

// The column names and types must match the QFETCH lines in intSlider() and floatSlider(), and the
// columns must exist before the first newRow().
void addRows()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("emitted");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
}

} // namespace

class TestSliders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void intSlider_data();
    void intSlider();
    void floatSlider_data();
    void floatSlider();
    void openBounds();
    void textVisibility_data();
    void textVisibility();
};

void TestSliders::intSlider_data()
{
    addRows();
    QTest::newRow("no range holds 300") << QStringList{"set:300"} << QStringList{"300"} << 300.0 << "300";
    QTest::newRow("no range holds 300 then 400")
        << QStringList{"set:300", "set:400"} << QStringList{"300", "400"} << 400.0 << "400";
    QTest::newRow("no range holds negatives") << QStringList{"set:-7"} << QStringList{"-7"} << -7.0 << "-7";
    // Without a range the bounds are the limits of the type, so clamping has nothing to cut off.
    QTest::newRow("clamped without a range holds anything")
        << QStringList{"clamp", "set:5000"} << QStringList{"5000"} << 5000.0 << "5000";
    QTest::newRow("same value is silent") << QStringList{"set:3", "set:3"} << QStringList{"3"} << 3.0 << "3";
    // Two signals are expected: the starting value lies below 1, so "clamp" moves it to 1, and
    // then 300 is cut to 100. Setting the range alone emits nothing, as the next row shows.
    QTest::newRow("clamped range") << QStringList{"range:1,100", "clamp", "set:300"} << QStringList{"1", "100"}
                                   << 100.0 << "100";
    QTest::newRow("unclamped range keeps outside values")
        << QStringList{"range:1,100", "set:300"} << QStringList{"300"} << 300.0 << "300";
    QTest::newRow("clamping moves the value in")
        << QStringList{"range:1,100", "set:300", "clamp"} << QStringList{"300", "100"} << 100.0 << "100";
    // The bounds are swapped into 1 to 100. "clamp" emits 1; "set:0" is cut to 1 again, which is
    // no change and so stays silent.
    QTest::newRow("reversed range") << QStringList{"range:100,1", "clamp", "set:0"} << QStringList{"1"} << 1.0 << "1";
    // setDoubleValue() rounds to the nearest whole number; cutting off the fraction would give 2.
    QTest::newRow("whole numbers") << QStringList{"dset:2.6"} << QStringList{"3"} << 3.0 << "3";
    // The track of this int slider counts whole steps from the minimum, so position 49 means 1 +
    // 49 = 50.
    QTest::newRow("track moves the value")
        << QStringList{"range:1,100", "track:49"} << QStringList{"50"} << 50.0 << "50";
    QTest::newRow("typed value") << QStringList{"editable", "type:42"} << QStringList{"42"} << 42.0 << "42";
    // The only signal comes from "set:5"; after the refused entry the field shows the value again,
    // not the typed text.
    QTest::newRow("typed garbage is refused")
        << QStringList{"set:5", "editable", "type:abc"} << QStringList{"5"} << 5.0 << "5";
    QTest::newRow("typed value is clamped")
        << QStringList{"range:1,100", "clamp", "editable", "type:1000"} << QStringList{"1", "100"} << 100.0 << "100";
}

void TestSliders::intSlider()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, emitted);
    QFETCH(double, value);
    QFETCH(QString, text);

    HxIntSlider slider(nullptr, QStringLiteral("SizeSldr"));
    QCOMPARE(slider.objectName(), QStringLiteral("SizeSldr"));
    // Attached after construction and before the first step, so the list holds the signals of the
    // script only.
    QSignalSpy spy(&slider, &HxIntSlider::valueChanged);
    for (const QString &step : steps)
        runStep(slider, step);
    // Comparing the whole list checks the order as well as the number of signals, so a repeated or
    // extra one fails the row.
    QCOMPARE(spied<HxIntSlider>(spy), emitted);
    QCOMPARE(slider.getValue(), int(value));
    QCOMPARE(slider.textField()->text(), text);
}

void TestSliders::floatSlider_data()
{
    addRows();
    QTest::newRow("no range holds the value") << QStringList{"set:300.5"} << QStringList{"300.5"} << 300.5 << "300.5";
    // The second 0.1 becomes the same float as the first, so it is not a change. The expected
    // double is widened from 0.1f and therefore converts back to exactly that float.
    QTest::newRow("single precision set twice is one change")
        << QStringList{"set:0.1", "set:0.1"} << QStringList{"0.1"} << double(0.1f) << "0.1";
    QTest::newRow("clamped range")
        << QStringList{"range:0.001,200", "clamp", "set:0"} << QStringList{"0.001"} << double(0.001f) << "0.001";
    // Position 1000 is the end of the float track and must give 200, although the range starts at
    // the uneven 0.001.
    QTest::newRow("track end reaches the maximum")
        << QStringList{"range:0.001,200", "track:1000"} << QStringList{"200"} << 200.0 << "200";
    QTest::newRow("typed value") << QStringList{"editable", "type:2.5"} << QStringList{"2.5"} << 2.5 << "2.5";
    // The indeterminate state affects only the field: it emits nothing, and getValue() still
    // returns 4.
    QTest::newRow("indeterminate shows its text and keeps the value")
        << QStringList{"set:4", "indet:many"} << QStringList{"4"} << 4.0 << "many";
    // A new value is stored and announced as usual, but the field keeps the indeterminate text
    // until the state ends.
    QTest::newRow("setValue while indeterminate keeps the text")
        << QStringList{"indet:", "set:4"} << QStringList{"4"} << 4.0 << "";
    QTest::newRow("determinate again shows the value")
        << QStringList{"set:4", "indet:", "det"} << QStringList{"4"} << 4.0 << "4";
    // An entry by the user ends the state without "det", so the field shows 7.
    QTest::newRow("typing ends indeterminate")
        << QStringList{"editable", "indet:", "type:7"} << QStringList{"7"} << 7.0 << "7";
    // The float track has 1000 steps, so position 500 on 0 to 100 is 50. Moving it also replaces
    // the indeterminate text.
    QTest::newRow("the track ends indeterminate")
        << QStringList{"range:0,100", "indet:x", "track:500"} << QStringList{"50"} << 50.0 << "50";
}

void TestSliders::floatSlider()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, emitted);
    QFETCH(double, value);
    QFETCH(QString, text);

    HxFloatSlider slider;
    QSignalSpy spy(&slider, &HxFloatSlider::valueChanged);
    for (const QString &step : steps)
        runStep(slider, step);
    QCOMPARE(spied<HxFloatSlider>(spy), emitted);
    // QCOMPARE allows floats a small relative difference, so this is not a bit by bit comparison.
    QCOMPARE(slider.getValue(), float(value));
    QCOMPARE(slider.textField()->text(), text);
}

// A single bound leaves the other side open; clamping to the reported
// bounds of an open side changes nothing.
void TestSliders::openBounds()
{
    HxFloatSlider slider;
    // An open lower side reports minus the largest float; numeric_limits<float>::min() would be
    // the smallest positive normal number instead.
    QCOMPARE(slider.getMin(), -std::numeric_limits<float>::max());
    QCOMPARE(slider.getMax(), std::numeric_limits<float>::max());
    QVERIFY(!slider.hasRange());
    slider.setClamped(true);
    // Clamping is already on, so the new minimum pulls the starting value up to 2 at once.
    slider.setMin(2.0f);
    QCOMPARE(slider.getMin(), 2.0f);
    QCOMPARE(slider.getMax(), std::numeric_limits<float>::max());
    QCOMPARE(slider.getValue(), 2.0f);
    // The maximum is still open, so even a large value is kept while clamped.
    slider.setValue(1e6f);
    QCOMPARE(slider.getValue(), 1e6f);
    slider.setMax(1.0f); // passes the minimum, which follows it down
    QCOMPARE(slider.getMin(), 1.0f);
    QCOMPARE(slider.getMax(), 1.0f);
    // The value follows the new upper bound, from 1e6 down to 1.
    QCOMPARE(slider.getValue(), 1.0f);
    QVERIFY(slider.hasRange());
    // Clamping stays on, but with both sides open again -3 is accepted.
    slider.clearRange();
    slider.setValue(-3.0f);
    QCOMPARE(slider.getValue(), -3.0f);

    HxIntSlider ints;
    // For int, unlike float, numeric_limits min() is the lowest value.
    QCOMPARE(ints.getMin(), std::numeric_limits<int>::min());
    QCOMPARE(ints.getMax(), std::numeric_limits<int>::max());
}

void TestSliders::textVisibility_data()
{
    QTest::addColumn<bool>("showLabel");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("default readout") << true << false << true << true;
    // Hiding the readout does not make the field writable; read-only depends on the editable flag
    // alone.
    QTest::newRow("hidden") << false << false << false << true;
    QTest::newRow("editable") << true << true << true << false;
    // An editable value stays reachable although the readout is off.
    QTest::newRow("editable, label off") << false << true << true << false;
}

void TestSliders::textVisibility()
{
    QFETCH(bool, showLabel);
    QFETCH(bool, editable);
    QFETCH(bool, visible);
    QFETCH(bool, readOnly);

    QWidget window;
    // The window owns the slider and deletes it when the test ends.
    auto *slider = new HxIntSlider(&window);
    slider->setShowLabel(showLabel);
    slider->setTextEditable(editable);
    // isVisible() is false for any child of a window that is not shown, so the window has to be
    // shown before the check.
    window.show();
    QCOMPARE(slider->textField()->isVisible(), visible);
    QCOMPARE(slider->textField()->isReadOnly(), readOnly);
    // Both getters return the flags as they were set, not the outcome: with the label off and
    // editing on, isLabelShown() is false while the field is visible.
    QCOMPARE(slider->isLabelShown(), showLabel);
    QCOMPARE(slider->isTextEditable(), editable);
}

// Widgets need a QApplication, which this macro creates, so the guiless variant would not do here.
QTEST_MAIN(TestSliders)
#include "tst_sliders.moc"
