/*
 * Runs a custom style through its life inside an application: it is installed, asked for metrics
 * and icons by number, then replaced. The slots share m_app and m_style, which initTestCase
 * creates once, and QtTest runs slots in the order they are declared. The last slot installs
 * another style, which deletes the shared one, so slots that read m_style have to stay before it.
 */
#include "hxapp.h"
#include "hxstyle.h"

#include <QtCore/QPointer>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOptionButton>

class TestStyle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void metricsThroughWidgets_data();
    void metricsThroughWidgets();
    void pointIcons_data();
    void pointIcons();
    void mouseIcons();
    void actionIcons();
    void styleReplacedByApplication();

private:
    HxApp *m_app = nullptr;
    // The guard turns null when the style object dies, which is how styleReplacedByApplication
    // sees that the application deleted it.
    QPointer<HxStyle> m_style;
};

void TestStyle::initTestCase()
{
    m_app = new HxApp;
    QSignalSpy changed(m_app, &HxApp::styleChanged);
    m_style = new HxStyle;
    m_app->setStyle(m_style);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<HxStyle *>(), m_style.data());
    QCOMPARE(m_app->getStyle(), m_style.data());
    QCOMPARE(QApplication::style(), static_cast<QStyle *>(m_style.data()));
}

void TestStyle::cleanupTestCase()
{
    delete m_app;
}

// Widgets read the host metrics from their own style(), by number.
void TestStyle::metricsThroughWidgets_data()
{
    QTest::addColumn<quint32>("metric");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");

    QTest::newRow("layout margin and spacing") << quint32(0xF0000000) << 1 << 12;
    QTest::newRow("control height") << quint32(0xF0000001) << 18 << 26;
    // Both bounds are inclusive. 23 is the last index of a 24 pixel icon; metricsThroughWidgets
    // also holds these two rows strictly below the real tool bar icon size.
    QTest::newRow("cursor hot spot x") << quint32(0xF000003D) << 0 << 23;
    QTest::newRow("cursor hot spot y") << quint32(0xF000003E) << 0 << 23;
}

void TestStyle::metricsThroughWidgets()
{
    QFETCH(quint32, metric);
    QFETCH(int, low);
    QFETCH(int, high);
    QLabel label;
    // A label without a style of its own falls back to the application's, so the value must match
    // what m_style gives directly below.
    const int value = label.style()->pixelMetric(QStyle::PixelMetric(metric));
    QVERIFY2(value >= low && value <= high, qPrintable(QString::number(value)));
    QCOMPARE(m_style->pixelMetric(QStyle::PixelMetric(metric)), value);
    // The cursor's hot spot lies on the tool icon.
    if (metric >= 0xF000003D)
        QVERIFY(value < m_style->pixelMetric(QStyle::PM_ToolBarIconSize));
}

void TestStyle::pointIcons_data()
{
    QTest::addColumn<quint32>("id");
    // The six ids run without a gap from 0xF00000B7 to 0xF00000BC; pointIcons loops over that same
    // range, so a new kind has to extend both.
    QTest::newRow("template") << quint32(0xF00000B7);
    QTest::newRow("node") << quint32(0xF00000B8);
    QTest::newRow("pinned") << quint32(0xF00000B9);
    QTest::newRow("pinned drag") << quint32(0xF00000BA);
    QTest::newRow("group") << quint32(0xF00000BB);
    QTest::newRow("property") << quint32(0xF00000BC);
}

void TestStyle::pointIcons()
{
    QFETCH(quint32, id);
    const auto sp = QStyle::StandardPixmap(id);
    QLabel widget;
    const QPixmap plain = hxApp->getStyle()->standardPixmap(sp, nullptr, nullptr);

    QStyleOptionButton option;
    option.initFrom(&widget);
    // Replaces the whole state that initFrom filled in, so the highlight is asked for by State_On
    // and the default button feature alone.
    option.state = QStyle::State_On;
    option.features = QStyleOptionButton::DefaultButton;
    const QPixmap highlighted = hxApp->getStyle()->standardPixmap(sp, &option, nullptr);

    QVERIFY(!plain.isNull());
    QVERIFY(!highlighted.isNull());
    // Images of different sizes compare unequal too, so equal sizes make the next check speak
    // about the pixels.
    QCOMPARE(highlighted.size(), plain.size());
    QVERIFY(plain.toImage() != highlighted.toImage());
    // Other states of the option do not highlight.
    option.state = QStyle::State_Enabled;
    // DefaultButton is still set here, which shows that the feature without State_On leaves the
    // icon plain.
    QCOMPARE(hxApp->getStyle()->standardPixmap(sp, &option, nullptr).toImage(), plain.toImage());

    // Every point kind looks different from every other.
    for (quint32 other = 0xF00000B7; other <= 0xF00000BC; ++other) {
        if (other != id)
            QVERIFY(m_style->standardPixmap(QStyle::StandardPixmap(other), nullptr).toImage() != plain.toImage());
    }
}

void TestStyle::mouseIcons()
{
    const QList<quint32> ids = {0xF00000C4, 0xF00000C5, 0xF00000CA, 0xF00000CB};
    QList<QImage> images;
    for (quint32 id : ids) {
        const QPixmap pixmap = m_style->standardPixmap(QStyle::StandardPixmap(id), nullptr);
        QVERIFY(!pixmap.isNull());
        images << pixmap.toImage();
    }
    for (int i = 0; i < images.size(); ++i) {
        QCOMPARE(images.at(i).size(), images.at(0).size());
        for (int j = 0; j < i; ++j)
            QVERIFY(images.at(i) != images.at(j));
    }
}

void TestStyle::actionIcons()
{
    const QIcon icon = m_style->actionIcon(QStringLiteral("HxEasyPosingToolAction"));
    QVERIFY(!icon.isNull());
    // Asked the way the posing tool builds its cursor.
    const int size = m_style->pixelMetric(QStyle::PM_ToolBarIconSize);
    const QPixmap cursor = icon.pixmap(size, size, QIcon::Disabled, QIcon::Off);
    QVERIFY(!cursor.isNull());
    // QIcon may hand out a smaller pixmap than asked for, so a non-null result does not yet prove
    // the size.
    QCOMPARE(cursor.size(), QSize(size, size));

    QVERIFY(m_style->actionIcon(QStringLiteral("HxUnknownAction")).isNull());
    QVERIFY(m_style->actionIcon(QString()).isNull());

    QPixmap red(16, 16);
    red.fill(Qt::red);
    m_style->setActionIcon(QStringLiteral("KorrinPinAction"), QIcon(red));
    QVERIFY(!m_style->actionIcon(QStringLiteral("KorrinPinAction")).isNull());
    // Storing a null icon under a name makes the lookup answer null again, as for a name that was
    // not set.
    m_style->setActionIcon(QStringLiteral("KorrinPinAction"), QIcon());
    QVERIFY(m_style->actionIcon(QStringLiteral("KorrinPinAction")).isNull());
}

// The application owns the installed style; replacing it must not leave
// hxApp pointing at a deleted style.
void TestStyle::styleReplacedByApplication()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QVERIFY(m_style.isNull());
    QCOMPARE(m_app->getStyle(), static_cast<HxStyle *>(nullptr));

    // Made after the switch to Fusion, so the two counted signals are the install of the new style
    // and its removal by nullptr.
    QSignalSpy changed(m_app, &HxApp::styleChanged);
    auto *style = new HxStyle;
    m_app->setStyle(style);
    m_app->setStyle(nullptr);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(m_app->getStyle(), static_cast<HxStyle *>(nullptr));
    QVERIFY(!qobject_cast<HxStyle *>(QApplication::style()));
}

QTEST_MAIN(TestStyle)
#include "tst_style.moc"
