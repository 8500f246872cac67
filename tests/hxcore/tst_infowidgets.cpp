/*
 * Qt Test cases that drive the info-area widgets through their public calls and compare what the
 * getters, the widgets on screen and the warnings say afterwards. Functions ending in _data fill
 * tables, and the test of the same name runs once per row and takes its values with QFETCH. Tests
 * build their own widgets and temporary folders, so none needs another to have run first. Where a
 * default or restored state matters, the order inside a test is part of what it checks, such as an
 * index set before its tab exists.
 */
#include "hxapp.h"
#include "hxdynamictooltips.h"
#include "hxelidedlabel.h"
#include "hxguidepage.h"
#include "hxinfodivider.h"
#include "hxinfotabs.h"
#include "hxpane.h"

#include "specialfiles.h"
#include "warningcollector.h"

#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QHelpEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

// Qt Test finds the private slots through the meta-object, so a new test must be declared here and
// the class needs Q_OBJECT. A slot ending in _data is not run as a test itself.
class TestInfoWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dividerRoundTrip_data();
    void dividerRoundTrip();
    void dividerToggleButton();
    void dividerParts();
    void tabsRememberIndex();
    void tipScript();
    void toolTips_data();
    void toolTips();
    void toolTipsIgnoreOtherEvents();
    void guidePage();
    void elidedLabel();
};

void TestInfoWidgets::dividerRoundTrip_data()
{
    QTest::addColumn<int>("extent");
    QTest::addColumn<int>("toggle");
    QTest::addColumn<int>("tab");

    QTest::newRow("defaults the pane restores") << 250 << 0 << 0;
    QTest::newRow("folded, second tab") << 120 << 1 << 1;
    QTest::newRow("zero extent") << 0 << 0 << 0;
    // The setters must neither clamp nor reject: -5, 7 and 9 have to come back as -5, 7 and 9.
    QTest::newRow("numbers the divider has no use for") << -5 << 7 << 9;
}

// The pane stores what the getters give and restores through the setters;
// the round trip must give back each number as it was.
void TestInfoWidgets::dividerRoundTrip()
{
    QFETCH(int, extent);
    QFETCH(int, toggle);
    QFETCH(int, tab);

    // The divider becomes the owner of this label, so it is made with new and not deleted here.
    auto *main = new QLabel(QStringLiteral("main"));
    HxInfoDivider divider(main, nullptr, QString());
    // The spy has to exist before setToggleState, or the change would go uncounted.
    QSignalSpy toggles(&divider, &HxInfoDivider::toggleStateChanged);
    divider.setPreferredWidgetExtent(HxInfoDivider::InfoWidget, extent);
    divider.setToggleState(toggle);
    // No tab is added in this test, so the tab index is held as a plain number rather than as a
    // page on show.
    divider.getInfoTabs()->setCurrentTab(tab);
    QCOMPARE(divider.getPreferredWidgetExtent(), extent);
    QCOMPARE(divider.getPreferredWidgetExtent(HxInfoDivider::InfoWidget), extent);
    QCOMPARE(divider.toggleState(), toggle);
    QCOMPARE(divider.getInfoTabs()->currentTab(), tab);
    // A new divider starts at toggle state 0. Setting 0 again must emit nothing, while 1 or 7
    // emits once.
    QCOMPARE(toggles.count(), toggle == 0 ? 0 : 1);
    // State 0 means the area is shown; both 1 and 7 count as folded.
    QCOMPARE(divider.isInfoAreaShown(), toggle == 0);
    // Other widget types keep their own numbers.
    QCOMPARE(divider.getPreferredWidgetExtent(HxInfoDivider::MainWidget), 0);
    divider.setPreferredWidgetExtent(HxInfoDivider::MainWidget, 33);
    QCOMPARE(divider.getPreferredWidgetExtent(HxInfoDivider::MainWidget), 33);
    QCOMPARE(divider.getPreferredWidgetExtent(), extent);
}

void TestInfoWidgets::dividerToggleButton()
{
    HxInfoDivider divider(new QLabel(QStringLiteral("main")), nullptr, QStringLiteral("Info"));
    divider.resize(300, 600);
    divider.show();
    // isVisible and the heights below mean something only once the window is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&divider));
    auto *button = divider.getDividerBar()->findChild<QToolButton *>();
    QVERIFY(button);
    // The area that folds is the parent of the tabs, and it is reached that way here. Moving the
    // tabs into another container would change what these checks look at.
    QWidget *area = divider.getInfoTabs()->parentWidget();
    QVERIFY(area->isVisible());
    button->click();
    QCOMPARE(divider.toggleState(), 1);
    QVERIFY(!area->isVisible());
    button->click();
    QCOMPARE(divider.toggleState(), 0);
    QVERIFY(area->isVisible());

    // Dragging the bar up by 40 pixels gives the info area 40 more.
    const int before = divider.getPreferredWidgetExtent();
    QWidget *bar = divider.getDividerBar();
    const QPoint start(5, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, start);
    // A drag's move event names no button as its cause but lists the left one as held, which is
    // how Qt reports it. The point is relative to the bar and may be negative: with a bar 20 high
    // it goes from y 10 to y -30.
    QMouseEvent move(QEvent::MouseMove, start - QPoint(0, 40), bar->mapToGlobal(start - QPoint(0, 40)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent hands the event to the bar at once, although the point may lie outside it, and
    // returns before the local event goes out of scope.
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, start - QPoint(0, 40));
    // Both the remembered number and the real height must follow the drag, for only the former is
    // what a pane would store.
    QCOMPARE(divider.getPreferredWidgetExtent(), before + 40);
    QCOMPARE(area->height(), before + 40);
}

void TestInfoWidgets::dividerParts()
{
    // A QPointer turns null when its object is destroyed, which lets the checks after the inner
    // block see who deleted the labels.
    QPointer<QLabel> main = new QLabel(QStringLiteral("main"));
    QPointer<QLabel> second = new QLabel(QStringLiteral("second"));
    {
        HxInfoDivider divider(main, second, QStringLiteral("Caption"));
        QCOMPARE(divider.getMainWidget(), main.data());
        QCOMPARE(divider.getSecondWidget(), second.data());
        QCOMPARE(divider.getText(), QStringLiteral("Caption"));
        QVERIFY(divider.isAncestorOf(main));
        QVERIFY(divider.isAncestorOf(second));
        QVERIFY(divider.isAncestorOf(divider.getDividerBar()));
        QVERIFY(divider.isAncestorOf(divider.getInfoTabs()));
    }
    // The divider took both widgets.
    QVERIFY(!main);
    QVERIFY(!second);
}

void TestInfoWidgets::tabsRememberIndex()
{
    HxInfoTabs tabs;
    QSignalSpy spy(&tabs, &HxInfoTabs::currentTabChanged);
    // A restored index comes before the tabs exist.
    tabs.setCurrentTab(2);
    QCOMPARE(tabs.currentTab(), 2);
    tabs.addTab(new QLabel(QStringLiteral("0")), QStringLiteral("Zero"));
    tabs.addTab(new QLabel(QStringLiteral("1")), QStringLiteral("One"));
    // With two tabs the widget cannot be at index 2, and Qt has made the first tab current by
    // itself. The wanted index must survive that.
    QCOMPARE(tabs.currentTab(), 2);
    tabs.addTab(new QLabel(QStringLiteral("2")), QStringLiteral("Two"));
    // The third tab makes index 2 possible, so the waiting index is applied now.
    QCOMPARE(tabs.tabWidget()->currentIndex(), 2);
    QCOMPARE(tabs.currentTab(), 2);
    // One signal for the whole restore: Qt's own step to the first tab while index 2 was pending
    // must not be reported as a change.
    QCOMPARE(spy.count(), 1);
    // The user's click counts.
    tabs.tabWidget()->setCurrentIndex(0);
    QCOMPARE(tabs.currentTab(), 0);
    QCOMPARE(spy.count(), 2);
}

void TestInfoWidgets::tipScript()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Default.js"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("// Drag a point to pose.\n");
    // Closing flushes the text to disk before the tabs read the file by its path.
    out.close();

    HxInfoTabs tabs;
    tabs.setCurrentTab(0);
    tabs.setTipUIScript(file);
    QCOMPARE(tabs.getTipUIScript(), file);
    QCOMPARE(tabs.count(), 1);
    QCOMPARE(tabs.tabWidget()->tabText(0), QStringLiteral("Tips"));
    QVERIFY(tabs.tipText().contains(QStringLiteral("Drag a point to pose.")));
    // A second script reuses the tab; a missing one is no fault.
    {
        // The collector lives in its own block, so it is gone before the loop below makes its own.
        KorrinTest::WarningCollector warnings;
        tabs.setTipUIScript(dir.filePath(QStringLiteral("missing.js")));
        QCOMPARE(tabs.count(), 1);
        QCOMPARE(tabs.tipText(), QString());
        QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.text()));
    }
    // A FIFO or a device is not read (it would block or never end), nor a
    // page past its size limit; each says so once, naming the file.
    const QString oversized = dir.filePath(QStringLiteral("large.js"));
    QFile large(oversized);
    QVERIFY(large.open(QIODevice::WriteOnly));
    // The size is 4194305 bytes, one more than 4 MiB. resize lengthens the file without the test
    // writing that much data.
    QVERIFY(large.resize(4 * 1024 * 1024 + 1));
    large.close();
    // The oversized case is added to the list, so the loop has work even if there are no special
    // kinds.
    QStringList refused = KorrinTest::specialFileKinds();
    refused << QStringLiteral("oversized");
    for (const QString &kind : refused) {
        // Going back to the good script first gives the tab some text again. The empty text
        // checked below is then the result of the refused file and not a leftover of the previous
        // round.
        tabs.setTipUIScript(file);
        const QString special = kind == QLatin1String("oversized")
            ? oversized
            : KorrinTest::makeSpecialFile(dir.path(), QStringLiteral("special.js"), kind);
        QVERIFY(!special.isEmpty());
        KorrinTest::WarningCollector warnings;
        tabs.setTipUIScript(special);
        QVERIFY2(tabs.tipText().isEmpty(), qPrintable(kind));
        QCOMPARE(warnings.warnings().size(), 1);
        QVERIFY2(warnings.warnings().constFirst().contains(special), qPrintable(warnings.text()));
    }
}

void TestInfoWidgets::toolTips_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QString>("tip");

    QTest::newRow("first rectangle") << QPoint(5, 5) << "Hip";
    // The point (15, 15) is inside both rectangles, 0 to 19 and 10 to 29, and the one added later
    // wins.
    QTest::newRow("overlap: the later one") << QPoint(15, 15) << "Chest";
    QTest::newRow("second rectangle") << QPoint(25, 25) << "Chest";
    // This point would hit the rectangle at x 100 to 119 if remove had left it in place.
    QTest::newRow("removed rectangle") << QPoint(105, 5) << "";
    QTest::newRow("outside") << QPoint(200, 200) << "";
}

void TestInfoWidgets::toolTips()
{
    QFETCH(QPoint, pos);
    QFETCH(QString, tip);

    QWidget widget;
    widget.resize(300, 300);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    HxDynamicToolTips tips;
    tips.add(QRect(0, 0, 20, 20), QStringLiteral("Old"));
    tips.add(QRect(0, 0, 20, 20), QStringLiteral("Hip")); // replaces
    tips.add(QRect(10, 10, 20, 20), QStringLiteral("Chest"));
    tips.add(QRect(100, 0, 20, 20), QStringLiteral("Gone"));
    tips.remove(QRect(100, 0, 20, 20));
    // Four calls to add, less one that replaced an equal rectangle and one removed, leave 2.
    QCOMPARE(tips.count(), 2);
    QCOMPARE(tips.tipAt(pos), tip);

    QHelpEvent event(QEvent::ToolTip, pos, widget.mapToGlobal(pos));
    // event returns true just when it has a tip for the position, so the widget can tell whether
    // the event was used.
    QCOMPARE(tips.event(&event), !tip.isEmpty());
    if (!tip.isEmpty())
        QCOMPARE(QToolTip::text(), tip);
    else
        QVERIFY(!QToolTip::isVisible());
    // The tip window is shared by the whole application, so it is told to hide before the next row
    // looks at it.
    QToolTip::hideText();
    tips.clear();
    QCOMPARE(tips.count(), 0);
}

// The widget hands all its events over; only tool tips are the object's.
void TestInfoWidgets::toolTipsIgnoreOtherEvents()
{
    QPointer<HxDynamicToolTips> tips = new HxDynamicToolTips;
    tips->add(QRect(0, 0, 10, 10), QStringLiteral("tip"));
    // QObject::event deletes its object on DeferredDelete. Passing a widget's event on to the base
    // class would therefore destroy the tips.
    QEvent deferred(QEvent::DeferredDelete);
    QVERIFY(!tips->event(&deferred));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(!tips->event(&press));
    // This also runs any deletion that was merely posted, so a deleteLater would show up in the
    // next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(tips);
    QCOMPARE(tips->count(), 1);
    // The object has no parent and a QPointer does not own, so it is deleted by hand.
    delete tips.data();
}

void TestInfoWidgets::guidePage()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    HxApp app;
    // The resources path must be set before the default path is asked for, since that path is
    // built on it.
    app.setResourcesPath(dir.path() + QStringLiteral("/"));
    const QString path = HxGuidePage::standardGuideDefaultPath(QStringLiteral("HxTestPane"));
    QCOMPARE(path, dir.path() + QStringLiteral("/guides/HxTestPane.html"));
    // QFile::open does not create folders, so guides has to exist first.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("guides"))));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("<p>Select a figure.</p><a href=\"hx:page\">Go</a>");
    out.close();

    // The pane on the stack owns the QStackedWidget, which in turn owns the pages added to it;
    // nothing here needs a delete.
    HxPane pane(QStringLiteral("Test"));
    auto *stack = new QStackedWidget(&pane);
    auto *page = new QLabel(QStringLiteral("page"));
    stack->addWidget(page);
    auto *guide = new HxGuidePage(stack, page, &pane, path);
    stack->addWidget(guide);
    stack->setCurrentWidget(guide);
    QCOMPARE(guide->getStack(), stack);
    QCOMPARE(guide->getPage(), page);
    QCOMPARE(guide->getPane(), &pane);
    QVERIFY(guide->guideText().contains(QStringLiteral("Select a figure.")));
    guide->showPage();
    QCOMPARE(stack->currentWidget(), page);

    // Without the file the page still says something useful.
    guide->setPath(dir.filePath(QStringLiteral("none.html")));
    QVERIFY(guide->guideText().contains(QStringLiteral("Test")));
    // So it does for a FIFO or a device, which it does not read.
    for (const QString &kind : KorrinTest::specialFileKinds()) {
        // Loading the real guide between kinds puts back a text without the phrase checked below,
        // so a fallback from the last round cannot pass.
        guide->setPath(path);
        const QString special = KorrinTest::makeSpecialFile(dir.path(), QStringLiteral("special.html"), kind);
        QVERIFY(!special.isEmpty());
        guide->setPath(special);
        QVERIFY2(guide->guideText().contains(QStringLiteral("Select an item in the scene")), qPrintable(kind));
    }
}

void TestInfoWidgets::elidedLabel()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    const QString text = QStringLiteral("Left button, horizontal: rotate the upper arm about its long axis");
    auto *label = new HxElidedLabel(text);
    layout->addWidget(label);
    window.resize(80, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The label does not widen its layout, and keeps the whole text.
    QCOMPARE(label->text(), text);
    // The layout can shrink the label only because its minimum width is less than the full text
    // needs.
    QVERIFY(label->minimumSizeHint().width() < label->fontMetrics().horizontalAdvance(text));
    QVERIFY(label->isElided());
    // 0x2026 is the single ellipsis character, not three dots.
    QVERIFY(label->displayedText().endsWith(QChar(0x2026)));
    window.resize(2000, 40);
    // The resize leaves the layout to run later; activate makes it run now, so the label has its
    // new width for the checks.
    layout->activate();
    QVERIFY(!label->isElided());
    QCOMPARE(label->displayedText(), text);
}

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestInfoWidgets)
#include "tst_infowidgets.moc"
