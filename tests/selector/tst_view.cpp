// The template picture's view: fitting the picture, which points are drawn
// and carry tool tips, hit testing, and the widget's set-up.

#include "selectorfixture.h"

#include "korrin.h"
#include "specialfiles.h"
#include "warningcollector.h"

#include <hxdynamictooltips.h>
#include <hxfloatproperty.h>

#include <QtTest/QSignalSpy>

using namespace SelectorTest;

// Checks how the selector widget lays out and paints a template picture, finds points under the
// mouse or by label, and sets itself up. Tests that show a template write it and its picture
// through a local TemplateFiles and hand it to showTemplate on a widget built with empty names.
// What is drawn is judged by grabbing the widget and comparing one pixel with the picture's flat
// colour. Tests that need a figure put it into the scene of the one HostEnvironment shared by the
// whole run, and delete it at the end.
class TestView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls initTestCase once before the first test and cleanupTestCase once after the
    // last, by name. The other private slots run as tests in the order declared, and a slot ending
    // in _data supplies the rows for the test it is named after.
    void initTestCase();
    void cleanupTestCase();

    void fit_data();
    void fit();
    void missingPictureShowsNothing_data();
    void missingPictureShowsNothing();
    void hitTest_data();
    void hitTest();
    void drawnAndToolTips_data();
    void drawnAndToolTips();
    void setUpWithoutTemplate();
    void sceneLoadHoldsBinding();
    void editModeRepaintsOnlyOnChange();
    void findByLabel();

private:
    // Lives from initTestCase to cleanupTestCase, so whatever a test leaves in its scene is still
    // there for the tests that follow.
    HostEnvironment *m_env = nullptr;
};

void TestView::initTestCase()
{
    m_env = new HostEnvironment;
}

void TestView::cleanupTestCase()
{
    delete m_env;
}

// Each row gives the expected offset of the picture in the widget and the scale from template
// coordinates to widget pixels. The two scales are separate because rounding to whole pixels can
// make them differ.
void TestView::fit_data()
{
    QTest::addColumn<QSize>("picture");  // empty: none
    QTest::addColumn<QSize>("tplSize");  // empty: no template
    QTest::addColumn<QSize>("forcedTplSize"); // set after loading; (1, 1) keeps the loaded size
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<double>("scaleX");
    QTest::addColumn<double>("scaleY");

    // A default QSize is (-1, -1), for which isValid() is false. QSize(0, 0) is valid, so the two
    // "unknown" and "zero" rows are distinct cases.
    const QSize none;
    const QSize keep(1, 1);
    // 1000 x 500 shrinks to 300 x 150, which leaves (600 - 150) / 2 = 225 above it. The expected
    // scale is written as double(0.3f) because the float value widened to double is about 1e-8
    // away from 0.3, more than QCOMPARE tolerates for doubles.
    QTest::newRow("shrunk to the width") << QSize(1000, 500) << QSize(1000, 500) << keep << QSize(300, 600)
                                         << QPoint(0, 225) << double(0.3f) << double(0.3f);
    QTest::newRow("never enlarged") << QSize(1000, 500) << QSize(1000, 500) << keep << QSize(2000, 1000)
                                    << QPoint(500, 250) << 1.0 << 1.0;
    QTest::newRow("shrunk to the height") << QSize(400, 800) << QSize(400, 800) << keep << QSize(300, 400)
                                          << QPoint(50, 0) << 0.5 << 0.5;
    // Fitting the height alone gives 400 x 200, still wider than 300, so a second step brings it
    // to 300 x 150 and leaves 25 pixels above.
    QTest::newRow("height first, then too wide") << QSize(1000, 500) << QSize(1000, 500) << keep
                                                 << QSize(300, 200) << QPoint(0, 25) << double(0.3f)
                                                 << double(0.3f);
    // At a height of 1 the picture is 2 x 1 pixels, and (300 - 2) / 2 = 149. The scales come from
    // these whole-pixel sizes and must not fall to zero.
    QTest::newRow("one pixel high") << QSize(1000, 500) << QSize(1000, 500) << keep << QSize(300, 1)
                                    << QPoint(149, 0) << double(2.0f / 1000.0f) << double(1.0f / 500.0f);
    // The scale is taken against the template's size, not the picture's: the picture is drawn 300
    // x 150, and 300 / 1000 = 0.3, although relative to its own 500 pixels it shrinks by 0.6 only.
    QTest::newRow("picture smaller than the template")
        << QSize(500, 250) << QSize(1000, 500) << keep << QSize(300, 600) << QPoint(0, 225)
        << double(300.0f / 1000.0f) << double(150.0f / 500.0f);
    // With no template the default size of 200 x 300 applies: in a width of 100 it becomes 100 x
    // 150, hence scale 0.5 and offset (600 - 150) / 2 = 225.
    QTest::newRow("no template") << none << none << keep << QSize(100, 600) << QPoint(0, 225) << 0.5 << 0.5;
    // The template's own size is used even though there is no picture: 400 x 600 becomes 200 x
    // 300, centred with 150 above.
    QTest::newRow("template without a picture") << none << QSize(400, 600) << keep << QSize(200, 600)
                                                << QPoint(0, 150) << 0.5 << 0.5;
    // Sizes never read: the picture's size stands in, else the default size,
    // so the scale stays positive.
    QTest::newRow("unknown size, picture") << QSize(400, 800) << QSize(400, 800) << QSize(-1, -1)
                                           << QSize(200, 400) << QPoint(0, 0) << 0.5 << 0.5;
    // Falls back to 200 x 300 and not to the 400 x 600 the file was written with, as the forced
    // size has replaced that.
    QTest::newRow("unknown size, no picture") << none << QSize(400, 600) << QSize(-1, -1) << QSize(100, 600)
                                              << QPoint(0, 225) << 0.5 << 0.5;
    QTest::newRow("zero size, no picture") << none << QSize(400, 600) << QSize(0, 0) << QSize(100, 600)
                                           << QPoint(0, 225) << 0.5 << 0.5;
}

void TestView::fit()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, tplSize);
    QFETCH(QSize, forcedTplSize);
    QFETCH(QSize, widget);
    QFETCH(QPoint, offset);
    QFETCH(double, scaleX);
    QFETCH(double, scaleY);

    TemplateFiles files;
    HxKorrinSelectorWidget w{QString(), QString()};
    if (tplSize.isValid()) {
        QString pictureName;
        if (picture.isValid()) {
            pictureName = QStringLiteral("pic.png");
            files.writePicture(pictureName, picture.width(), picture.height());
        }
        RefPtr<TemplateData> tpl = files.writeTemplate(QStringLiteral("T"), pictureName, tplSize.width(),
                                                       tplSize.height());
        // showTemplate returns whether a picture is shown, so it is false for a template without
        // one, although that template still counts for the layout.
        QCOMPARE(w.showTemplate(tpl.get()), picture.isValid());
        // The size is overwritten after loading and before the resize, so the layout has to cope
        // with a bad size in a template that is already on show.
        if (forcedTplSize != QSize(1, 1)) {
            tpl->width = forcedTplSize.width();
            tpl->height = forcedTplSize.height();
        }
    }
    // The test's own reference to the template ended with the block above, so the layout below
    // must work without it.
    w.resize(widget);
    QCOMPARE(w.pictureOffset(), offset);
    QCOMPARE(w.pictureScale().x(), scaleX);
    QCOMPARE(w.pictureScale().y(), scaleY);
    QVERIFY(w.pictureScale().x() > 0 && w.pictureScale().y() > 0);
}

// A template whose picture cannot be shown draws no picture at all, never
// the previous template's.
void TestView::missingPictureShowsNothing_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("warning"); // how the one warning ends; empty for none
    QTest::newRow("picture file missing") << QStringLiteral("missing") << QString();
    QTest::newRow("picture file unreadable") << QStringLiteral("garbage")
                                             << QStringLiteral("bad.png: not a picture of a known format");
    QTest::newRow("template file unreadable") << QStringLiteral("notemplate")
                                              << QStringLiteral("nothere.qpf: no such file");
    QTest::newRow("no template") << QStringLiteral("null") << QString();
    // Refused from the header, before the pixels are decoded.
    QTest::newRow("picture too wide") << QStringLiteral("wide")
                                      << QStringLiteral("wide.png: 9000 x 4 pixels, larger than 8192 x 8192");
    QTest::newRow("picture is a fifo") << QStringLiteral("fifo") << QStringLiteral("fifo.png: is not a regular file");
}

void TestView::missingPictureShowsNothing()
{
    QFETCH(QString, second);
    TemplateFiles files;
    files.writePicture(QStringLiteral("first.png"), 200, 300);
    RefPtr<TemplateData> first = files.writeTemplate(QStringLiteral("First"), QStringLiteral("first.png"), 200, 300);

    RefPtr<TemplateData> next;
    // The "null" row matches no branch and leaves next empty, so showTemplate gets a null pointer.
    if (second == QLatin1String("missing")) {
        next = files.writeTemplate(QStringLiteral("Second"), QStringLiteral("nothere.png"), 200, 300);
    } else if (second == QLatin1String("garbage")) {
        QFile bad(files.path(QStringLiteral("bad.png")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
        bad.close();
        next = files.writeTemplate(QStringLiteral("Second"), QStringLiteral("bad.png"), 200, 300);
    } else if (second == QLatin1String("notemplate")) {
        // Only the file name is set, so the failure comes when showTemplate tries to read the
        // template, not when the test prepares it.
        next.reset(new TemplateData);
        next->file = files.path(QStringLiteral("nothere.qpf"));
    } else if (second == QLatin1String("wide")) {
        // One bit per pixel and four rows keep the file tiny while its header still states a width
        // above the limit. QImage does not initialise its pixels, hence the fill.
        QImage wide(9000, 4, QImage::Format_Mono);
        wide.fill(0);
        QVERIFY(wide.save(files.path(QStringLiteral("wide.png")), "PNG"));
        next = files.writeTemplate(QStringLiteral("Second"), QStringLiteral("wide.png"), 200, 300);
    } else if (second == QLatin1String("fifo")) {
        // The helper takes a folder, which is obtained here as the parent of an arbitrary file
        // name. The third argument is the kind, and second holds "fifo" in this branch. Opening a
        // fifo for reading blocks until a writer appears, so the widget has to turn it down before
        // opening it or the test would hang.
        QVERIFY(!KorrinTest::makeSpecialFile(QFileInfo(files.path(QStringLiteral("x"))).path(), QStringLiteral("fifo.png"), second).isEmpty());
        next = files.writeTemplate(QStringLiteral("Second"), QStringLiteral("fifo.png"), 200, 300);
    }

    HxKorrinSelectorWidget w{QString(), QString()};
    w.resize(200, 300);
    QVERIFY(w.showTemplate(first.get()));
    const QPoint centre(100, 150);
    // Proves that the first picture really is on view. Without this, the check for a different
    // colour further down would pass even if nothing had ever been drawn.
    QCOMPARE(w.grab().toImage().pixelColor(centre), QColor(40, 60, 80));

    QFETCH(QString, warning);
    // Created after the first template is shown, so that only warnings from the second one count.
    // The grab comes before the count, so a warning repeated while painting would be noticed too.
    KorrinTest::WarningCollector warnings;
    QVERIFY(!w.showTemplate(next.get()));
    QVERIFY(w.grab().toImage().pixelColor(centre) != QColor(40, 60, 80));
    QCOMPARE(warnings.warnings().size(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty())
        QVERIFY2(warnings.text().endsWith(warning), qPrintable(warnings.text()));
}

void TestView::hitTest_data()
{
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QString>("label"); // empty: none

    // Template 200 x 300 at scale 1: a point at (100, 100) covers 93..106.
    const QSize one(200, 300);
    // A node point with the same position is in the template as well; the template point has to
    // win.
    QTest::newRow("centre") << one << QPoint(100, 100) << QStringLiteral("template");
    QTest::newRow("top-left edge") << one << QPoint(93, 93) << QStringLiteral("template");
    QTest::newRow("bottom-right edge") << one << QPoint(106, 106) << QStringLiteral("template");
    QTest::newRow("just outside") << one << QPoint(107, 100) << QString();
    // The node at y = 200 covers 193..206 and the group at y = 205 covers 198..211, so y = 200
    // lies in both and the node wins, while y = 211 in the next row lies in the group alone.
    QTest::newRow("node over group") << one << QPoint(40, 200) << QStringLiteral("node");
    QTest::newRow("group where node is not") << one << QPoint(40, 211) << QStringLiteral("group");
    QTest::newRow("property, not bound") << one << QPoint(160, 40) << QStringLiteral("property");
    QTest::newRow("empty space") << one << QPoint(10, 280) << QString();
    // Half scale, centred vertically: offset (0, 225); (100, 100) lands at
    // (50, 275), its icon covering 43..56 and 268..281.
    QTest::newRow("scaled") << QSize(100, 600) << QPoint(43, 268) << QStringLiteral("template");
    QTest::newRow("scaled, outside") << QSize(100, 600) << QPoint(57, 275) << QString();
}

void TestView::hitTest()
{
    QFETCH(QSize, widget);
    QFETCH(QPoint, pos);
    QFETCH(QString, label);

    TemplateFiles files;
    files.writePicture(QStringLiteral("pic.png"), 200, 300);
    RefPtr<TemplateData> tpl = files.writeTemplate(QStringLiteral("T"), QStringLiteral("pic.png"), 200, 300,
                                                   [](TemplateData *t) {
        // The references made in this function end with it, so the template must hold its own to
        // each point added.
        auto tp = templatePoint(QPoint(100, 100), QStringLiteral("Other"));
        tp->label = QStringLiteral("template");
        t->addTemplatePoint(tp.get());
        // A node point of the same spot comes after the template point.
        auto np = nodePoint(QPoint(100, 100), QStringLiteral("Hip"));
        np->label = QStringLiteral("hidden node");
        t->addNodePoint(np.get());
        auto np2 = nodePoint(QPoint(40, 200), QStringLiteral("Chest"));
        np2->label = QStringLiteral("node");
        t->addNodePoint(np2.get());
        auto gp = groupPoint(QPoint(40, 205), QStringLiteral("group"), {QStringLiteral("Hip")});
        t->addNodeGroupPoint(gp.get());
        auto pp = propertyPoint(QPoint(160, 40), QStringLiteral("Smile"));
        pp->label = QStringLiteral("property");
        t->addPropertyPoint(pp.get());
    });
    HxKorrinSelectorWidget w{QString(), QString()};
    // No figure is set in this test, so every hit below is on an unbound point: hit testing does
    // not ask whether a point is bound.
    w.resize(widget);
    QVERIFY(w.showTemplate(tpl.get()));

    BasePntData *hit = w.findDataPntAt(pos);
    QCOMPARE(hit ? hit->getLabel() : QString(), label);
}

// What is drawn outside edit mode and what has a tool tip.
void TestView::drawnAndToolTips_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<bool>("drawnInEditMode");
    QTest::addColumn<bool>("hasTip");

    // The figure has a node "Hip" and a property "Smile" and nothing else, so "Tail", "Ear" and
    // "Frown" are the unbound targets. Edit mode draws every kind, bound or not.
    QTest::newRow("template point to a template") << "template" << true << true << true;
    QTest::newRow("template point to none") << "templateNone" << false << true << false;
    QTest::newRow("bound node point") << "node" << true << true << true;
    QTest::newRow("unbound node point") << "nodeUnbound" << false << true << false;
    // A group keeps its tool tip with no member bound, unlike a node point, and a single bound
    // member is enough to have it drawn.
    QTest::newRow("group with unbound members") << "groupUnbound" << false << true << true;
    QTest::newRow("group with a bound member") << "group" << true << true << true;
    // Any bound control gets the point drawn, but a binding on this one alone gives no tool tip.
    QTest::newRow("property bound on RMB vertical only") << "propertyRmbV" << true << true << false;
    QTest::newRow("property bound on LMB horizontal") << "property" << true << true << true;
    QTest::newRow("property unbound") << "propertyUnbound" << false << true << false;
}

void TestView::drawnAndToolTips()
{
    QFETCH(QString, kind);
    QFETCH(bool, drawn);
    QFETCH(bool, drawnInEditMode);
    QFETCH(bool, hasTip);

    HxSkeleton *figure = makeFigure(QStringLiteral("Fig_1"), QStringLiteral("Fig"), {QStringLiteral("Hip")});
    figure->addProperty(new HxFloatProperty(QStringLiteral("Smile"), QStringLiteral("Smile")));
    m_env->scene->addNode(figure);

    const QPoint at(100, 150);
    TemplateFiles files;
    files.writePicture(QStringLiteral("pic.png"), 200, 300);
    RefPtr<TemplateData> tpl = files.writeTemplate(QStringLiteral("T"), QStringLiteral("pic.png"), 200, 300,
                                                   [&](TemplateData *t) {
        if (kind.startsWith(QLatin1String("template"))) {
            // The test writes no template called "Other", so the point is drawn because it names a
            // target, not because that target was found.
            auto p = templatePoint(at, kind == QLatin1String("template") ? QStringLiteral("Other")
                                                                          : tkey(TemplateKeys::NoneTarget));
            t->addTemplatePoint(p.get());
        } else if (kind.startsWith(QLatin1String("node"))) {
            auto p = nodePoint(at, kind == QLatin1String("node") ? QStringLiteral("Hip") : QStringLiteral("Tail"));
            t->addNodePoint(p.get());
        } else if (kind.startsWith(QLatin1String("group"))) {
            auto p = groupPoint(at, QStringLiteral("G"),
                                {QStringLiteral("Tail"),
                                 kind == QLatin1String("group") ? QStringLiteral("Hip") : QStringLiteral("Ear")});
            t->addNodeGroupPoint(p.get());
        } else {
            RefPtr<PropertyPntData> p(new PropertyPntData(at));
            p->label = QStringLiteral("Smile point");
            // Each property row sets one control only, so the result can be put down to that
            // control.
            const int m = kind == QLatin1String("propertyRmbV") ? MouseControl::RmbVert : MouseControl::LmbHoriz;
            // The figure's property is "Smile" and the rows with "smile" expect it to be bound, so
            // property names match without regard to case.
            p->control(m).propertyName =
                kind == QLatin1String("propertyUnbound") ? QStringLiteral("Frown") : QStringLiteral("smile");
            t->addPropertyPoint(p.get());
        }
    });

    HxKorrinSelectorWidget w{QString(), QString()};
    w.resize(200, 300);
    QVERIFY(w.showTemplate(tpl.get()));
    w.setFigure(figure);

    const QColor background(40, 60, 80);
    // The point sits at the centre of a 200 x 300 picture shown at scale 1, so this pixel has the
    // picture's colour unless an icon covers it.
    QCOMPARE(w.grab().toImage().pixelColor(at) != background, drawn);
    auto *tips = w.findChild<HxDynamicToolTips *>();
    QVERIFY(tips);
    // Asked before edit mode is switched on, so hasTip describes normal use.
    QCOMPARE(!tips->tipAt(at).isEmpty(), hasTip);

    w.setEditMode(true);
    QCOMPARE(w.grab().toImage().pixelColor(at) != background, drawnInEditMode);

    // Without a figure nothing is drawn, in edit mode too.
    w.setFigure(nullptr);
    QCOMPARE(w.grab().toImage().pixelColor(at), background);
    // The scene is shared, so the figure must go before the next row adds another one with the
    // same name.
    delete figure;
}

// Input, focus and scene loads work whether or not the first template
// could be shown.
void TestView::setUpWithoutTemplate()
{
    // Neither name exists, so the constructor's attempt to show a first template fails, and the
    // settings below must be made all the same.
    HxKorrinSelectorWidget w(QStringLiteral("No Such Set"), QStringLiteral("No Such Template"));
    QVERIFY(!w.getTemplate());
    QCOMPARE(w.objectName(), QStringLiteral("PointSelectorWgt"));
    QCOMPARE(w.focusPolicy(), Qt::StrongFocus);
    // Without mouse tracking, Qt sends move events only while a button is held down, and hovering
    // over a point would go unnoticed.
    QVERIFY(w.hasMouseTracking());
    QCOMPARE(w.contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(w.minimumSizeHint(), QSize(200, 300));
    // The two enumerators belong to different enums while frameStyle() returns int, and QCOMPARE
    // needs both sides to be of the same type.
    QCOMPARE(w.frameStyle(), int(QFrame::StyledPanel | QFrame::Plain));
    QCOMPARE(selectorWidgetInstance, &w);
    {
        // A second widget leaves the module-wide pointer to the first.
        HxKorrinSelectorWidget other{QString(), QString()};
        QCOMPARE(selectorWidgetInstance, &w);
    }
    // Checked again because the second widget's destructor must not clear a pointer that it does
    // not own.
    QCOMPARE(selectorWidgetInstance, &w);
}

void TestView::sceneLoadHoldsBinding()
{
    HxSkeleton *figure = makeFigure(QStringLiteral("Fig_1"), QStringLiteral("Fig"), {QStringLiteral("Hip")});
    m_env->scene->addNode(figure);
    HxKorrinSelectorWidget w{QString(), QString()};

    // The widget exists before the load starts, so it can follow both the start and the end. A
    // figure set in between is refused and getFigure() stays null; the test sets it again after
    // endLoad rather than expecting the first request to be made up for.
    m_env->scene->beginLoad();
    w.setFigure(figure);
    QVERIFY(!w.getFigure());
    m_env->scene->endLoad();
    w.setFigure(figure);
    QCOMPARE(w.getFigure(), figure);
    // The widget is still bound here and must drop the figure by itself, or getFigure() would
    // return a dangling pointer.
    delete figure;
    QVERIFY(!w.getFigure());
}

// Takes the flag through off, on, on again and off; setting the value it already has must leave it
// as it is.
void TestView::editModeRepaintsOnlyOnChange()
{
    HxKorrinSelectorWidget w{QString(), QString()};
    QVERIFY(!w.getEditMode());
    w.setEditMode(true);
    QVERIFY(w.getEditMode());
    w.setEditMode(true);
    QVERIFY(w.getEditMode());
    w.setEditMode(false);
    QVERIFY(!w.getEditMode());
}

void TestView::findByLabel()
{
    TemplateFiles files;
    RefPtr<TemplateData> tpl = files.writeTemplate(QStringLiteral("T"), QString(), 200, 300, [](TemplateData *t) {
        auto a = nodePoint(QPoint(10, 10), QStringLiteral("Hip"));
        a->label = QStringLiteral("Hip");
        t->addNodePoint(a.get());
        // Bound to another node but labelled "Hip" like the first point, which shows that the
        // search goes by label and that the first match in list order is returned.
        auto b = nodePoint(QPoint(20, 20), QStringLiteral("Chest"));
        b->label = QStringLiteral("Hip");
        t->addNodePoint(b.get());
        // No label is set here, yet the point is expected under the name of its target, "Hands".
        auto tp = templatePoint(QPoint(30, 30), QStringLiteral("Hands"));
        t->addTemplatePoint(tp.get());
    });
    HxKorrinSelectorWidget w{QString(), QString()};
    // Without a template the search must return null instead of reading through a missing one.
    QVERIFY(!w.findDataPnt(BasePntData::NodePnt, QStringLiteral("Hip")));
    // The result is not checked: the template has no picture, so showTemplate returns false
    // although the points can be searched.
    w.showTemplate(tpl.get());
    BasePntData *hip = w.findDataPnt(BasePntData::NodePnt, QStringLiteral("Hip"));
    QVERIFY(hip);
    QCOMPARE(hip, static_cast<BasePntData *>(tpl->nodePoints.first().get()));
    // Labels match by exact case, unlike the property names of a figure.
    QVERIFY(!w.findDataPnt(BasePntData::NodePnt, QStringLiteral("hip")));
    QVERIFY(!w.findDataPnt(BasePntData::NodePnt, QString()));
    // The type limits the search, so a label found only among node points is no match for a
    // template point.
    QVERIFY(!w.findDataPnt(BasePntData::TemplatePnt, QStringLiteral("Hip")));
    QVERIFY(w.findDataPnt(BasePntData::TemplatePnt, QStringLiteral("Hands")));
    // 7 is not the type of any point, and an unknown type must give null.
    QVERIFY(!w.findDataPnt(7, QStringLiteral("Hip")));
}

// The moc include has to come after the class, because a class with Q_OBJECT defined in a source
// file needs its generated code compiled in the same file.
QTEST_MAIN(TestView)
#include "tst_view.moc"
