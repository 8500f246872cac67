// Binding template points to a figure: the bone alias table, the walk in
// which the last match wins, the "Figure" point, node groups, property
// points on standard figures and morph aliases on legacy figures.

#include "selectorfixture.h"

#include "korrin.h"
#include "poseeditor/poseeditor.h"
#include "testsupport.h"

#include <hxfigurefile.h>
#include <hxfloatproperty.h>
#include <hxintproperty.h>
#include <hxlegacyfigure.h>
#include <hxmorph.h>

using namespace SelectorTest;

// Binds small templates to figures and checks which node or property each point ends up holding.
// Most tests go through bind(), which writes the points to a template file, shows that file in the
// shared widget and then sets the figure; the results are read from the template it returns. The
// two name tables call the widget's matching functions directly instead. Environment, files and
// widget last for the whole run, while each test deletes the figures it made, after which the
// points' references to them read as null.
class TestBinding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void aliasTable_data();
    void aliasTable();
    void nodePoints_data();
    void nodePoints();
    void figurePoint();
    void geometryList_data();
    void geometryList();
    void firstMatchingPointPerNode();
    void cursorShapes_data();
    void cursorShapes();
    void nodeGroups();
    void standardProperties_data();
    void standardProperties();
    void legacyMatchNames_data();
    void legacyMatchNames();
    void legacyMorphs();
    void demoFigures();
    void sceneLoadRebindsPropertiesOnly();
    void nullFigureUnbinds();
    void pinsReadOnlyWithThePage();

private:
    // Shows a template made by build, binds it to figure and returns it.
    RefPtr<TemplateData> bind(const std::function<void(TemplateData *)> &build, HxSkeleton *figure,
                              const QStringList &geometries = QStringList());

    HostEnvironment *m_env = nullptr;
    TemplateFiles *m_files = nullptr;
    HxKorrinSelectorWidget *m_widget = nullptr;
};

void TestBinding::initTestCase()
{
    // The environment comes first because it creates the template keys, the application object and
    // its style before the widget is built.
    m_env = new HostEnvironment;
    m_files = new TemplateFiles;
    m_widget = new HxKorrinSelectorWidget(QString(), QString());
}

void TestBinding::cleanupTestCase()
{
    // Reverse order of creation: the widget must be gone before the application object and the
    // scene are.
    delete m_widget;
    delete m_files;
    delete m_env;
}

RefPtr<TemplateData> TestBinding::bind(const std::function<void(TemplateData *)> &build, HxSkeleton *figure,
                                       const QStringList &geometries)
{
    // The points that build adds belong to a source template that is saved and dropped. The one
    // returned knows only its label and file and gets its points when it is shown, so every test
    // also covers writing and reading them. The fixed name means each call overwrites the previous
    // file.
    RefPtr<TemplateData> tpl = m_files->writeTemplate(QStringLiteral("T"), QString(), 200, 300,
                                                      [&](TemplateData *t) {
        t->geometries = geometries;
        build(t);
    });
    m_widget->showTemplate(tpl.get());
    // Set after the template is shown, so that the points to bind are already loaded.
    m_widget->setFigure(figure);
    return tpl;
}

void TestBinding::aliasTable_data()
{
    QTest::addColumn<QString>("nodeName");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("matches");

    QTest::newRow("equal label") << "lThigh" << "lThigh" << true;
    QTest::newRow("pattern inside the label") << "lThigh" << "lThighBend" << true;
    QTest::newRow("pattern spans words") << "lThigh" << "Left Thigh" << true;
    // "Right Thigh" has no l at all, while "Left Thigh" offers one ahead of "Thigh".
    QTest::newRow("other side") << "lThigh" << "Right Thigh" << false;
    QTest::newRow("pattern ignores case") << "Hip" << "HIP" << true;
    // Two rules meet here: the node name must equal a row name exactly, and only the patterns of
    // that row ignore case. "hip" finds no row and does not equal "Hip" either.
    QTest::newRow("row names are case-sensitive") << "hip" << "Hip" << false;
    QTest::newRow("neck, first pattern") << "Neck" << "NeckLower" << true;
    QTest::newRow("neck, numbered") << "Neck" << "neck1" << true;
    QTest::newRow("shoulder spelled out") << "lShldr" << "Left Shoulder" << true;
    // The label does contain an l, but only after "Shou"; the side letter has to come before the
    // shoulder part.
    QTest::newRow("shoulder of the other side") << "lShldr" << "Right Shoulder" << false;
    QTest::newRow("forearm") << "rForeArm" << "Right Forearm" << true;
    QTest::newRow("finger joint") << "lIndex2" << "Left Index 2" << true;
    QTest::newRow("finger joint needs its digit") << "lIndex1" << "Left Index 2" << false;
    // The r of "Ring" cannot serve as the side letter as well. "Right Ring 1" has one r for each.
    QTest::newRow("right ring needs two r") << "rRing1" << "Left Ring 1" << false;
    QTest::newRow("right ring") << "rRing1" << "Right Ring 1" << true;
    QTest::newRow("eye") << "rEye" << "Right Eye" << true;
    QTest::newRow("Figure has no patterns") << "Figure" << "Body" << false;
    QTest::newRow("Figure by equality") << "Figure" << "Figure" << true;
    QTest::newRow("name outside the table, equal") << "Tail" << "Tail" << true;
    // Names outside the table have equality as their only way to match, so a longer label is
    // refused where "lThighBend" was accepted for "lThigh".
    QTest::newRow("name outside the table, longer") << "Tail" << "Tail1" << false;
    QTest::newRow("empty label") << "Hip" << "" << false;
}

void TestBinding::aliasTable()
{
    QFETCH(QString, nodeName);
    QFETCH(QString, label);
    QFETCH(bool, matches);
    // The bone's own name is "b" in every row, so a match can only come from its label.
    HxBone bone(QStringLiteral("b"), label);
    QCOMPARE(HxKorrinSelectorWidget::nodeMatchesLabel(nodeName, &bone), matches);
    // A null node matches no name, and callers may pass one.
    QVERIFY(!HxKorrinSelectorWidget::nodeMatchesLabel(nodeName, nullptr));
}

// Depth first, the node's own points before its children's; a point stays
// with the last node that matched it.
void TestBinding::nodePoints_data()
{
    QTest::addColumn<QStringList>("bones");
    QTest::addColumn<QString>("nodeName");
    QTest::addColumn<QString>("bound"); // label, empty for none

    QTest::newRow("last match wins") << QStringList{"lThighBend", "lThighTwist"} << "lThigh" << "lThighTwist";
    QTest::newRow("exact label") << QStringList{"lThigh", "/rThigh"} << "lThigh" << "lThigh";
    // The leading '/' makes the second bone a child of the skeleton, so this row has two branches
    // where the first row has one chain. The later branch is walked last and wins.
    QTest::newRow("later sibling branch wins") << QStringList{"lThighBend", "/lThighTwist"} << "lThigh"
                                               << "lThighTwist";
    QTest::newRow("neck anywhere") << QStringList{"chest", "neck1"} << "Neck" << "neck1";
    QTest::newRow("no match") << QStringList{"chest"} << "Tail" << "";
}

void TestBinding::nodePoints()
{
    QFETCH(QStringList, bones);
    QFETCH(QString, nodeName);
    QFETCH(QString, bound);

    HxSkeleton *figure = makeFigure(QStringLiteral("Fig_1"), QStringLiteral("Fig"), bones);
    RefPtr<TemplateData> tpl = bind([&](TemplateData *t) { t->addNodePoint(nodePoint({}, nodeName).get()); },
                                    figure);
    const NodePntData *p = tpl->nodePoints.first().get();
    // An unbound point is read as an empty string, which lets the "no match" row use the same
    // comparison.
    QCOMPARE(p->node ? p->node->getLabel() : QString(), bound);
    // The control properties are resolved at selection, never here.
    for (const NodeControl &c : p->controls)
        QVERIFY(!c.property);
    delete figure;
    // The template outlives the figure, so the point must lose its node by itself when the bone is
    // destroyed.
    QVERIFY(!p->node);
}

void TestBinding::figurePoint()
{
    HxSkeleton *figure = makeFigure(QStringLiteral("Fig_1"), QStringLiteral("Figure"), {QStringLiteral("Hip")});
    RefPtr<TemplateData> tpl = bind([](TemplateData *t) {
        t->addNodePoint(nodePoint({}, QStringLiteral("Figure")).get());
        t->addNodePoint(nodePoint({}, QStringLiteral("Figure")).get());
    }, figure);
    // The casts give both sides the same pointer type, which QCOMPARE requires.
    QCOMPARE(tpl->nodePoints.at(0)->node.data(), static_cast<HxNode *>(figure));
    // The second is matched by label equality in the walk ("Figure" is the
    // skeleton's label here) but only the first is the figure point.
    QCOMPARE(tpl->nodePoints.at(1)->node.data(), static_cast<HxNode *>(nullptr));
    delete figure;
}

void TestBinding::geometryList_data()
{
    QTest::addColumn<QString>("figureName");
    QTest::addColumn<QStringList>("geometries");
    QTest::addColumn<bool>("bound");

    QTest::newRow("named") << "FigureA" << QStringList{"FigureA"} << true;
    // One equal entry anywhere in the list is enough, and an empty list accepts every figure. The
    // comparison is case-sensitive, unlike the patterns for bone labels.
    QTest::newRow("named among others") << "FigureA" << QStringList{"FigureB", "FigureA"} << true;
    QTest::newRow("case differs") << "figurea" << QStringList{"FigureA"} << false;
    QTest::newRow("empty list") << "Anything" << QStringList() << true;
}

void TestBinding::geometryList()
{
    QFETCH(QString, figureName);
    QFETCH(QStringList, geometries);
    QFETCH(bool, bound);

    // The label is "Fig" in every row, so the list is shown to be compared with the figure's name
    // and not with its label.
    HxSkeleton *figure = makeFigure(figureName, QStringLiteral("Fig"), {QStringLiteral("Hip")});
    figure->addProperty(new HxFloatProperty(QStringLiteral("Smile"), QStringLiteral("Smile")));
    RefPtr<TemplateData> tpl = bind([](TemplateData *t) {
        t->addNodePoint(nodePoint({}, QStringLiteral("Hip")).get());
        t->addNodePoint(nodePoint({}, QStringLiteral("Figure")).get());
        t->addNodeGroupPoint(groupPoint({}, QStringLiteral("G"), {QStringLiteral("Hip")}).get());
        t->addPropertyPoint(propertyPoint({}, QStringLiteral("Smile")).get());
    }, figure, geometries);
    QCOMPARE(!tpl->nodePoints.at(0)->node.isNull(), bound);
    QCOMPARE(!tpl->nodePoints.at(1)->node.isNull(), bound);
    QCOMPARE(!tpl->nodeGroupPoints.at(0)->members.at(0)->node.isNull(), bound);
    // A refused figure leaves all four kinds of point unbound: bone, figure, group member and
    // property. None of them may slip past the list.
    QCOMPARE(!tpl->propertyPoints.at(0)->control(MouseControl::LmbHoriz).property.isNull(), bound);
    delete figure;
}

// A node binds at most one node point: the first in list order.
void TestBinding::firstMatchingPointPerNode()
{
    HxSkeleton *figure = makeFigure(QStringLiteral("Fig_1"), QStringLiteral("Fig"),
                                    {QStringLiteral("lHand"), QStringLiteral("/Left Hand")});
    RefPtr<TemplateData> tpl = bind([](TemplateData *t) {
        t->addNodePoint(nodePoint({}, QStringLiteral("lHand")).get());
        // Same name as the first point, so nothing but the order in the list can tell the two
        // apart.
        t->addNodePoint(nodePoint({}, QStringLiteral("lHand")).get());
    }, figure);
    // Both bones match the first point, which ends with the later one; the
    // second point is never reached.
    QCOMPARE(tpl->nodePoints.at(0)->node->getLabel(), QStringLiteral("Left Hand"));
    QVERIFY(!tpl->nodePoints.at(1)->node);
    delete figure;
}

void TestBinding::cursorShapes_data()
{
    QTest::addColumn<int>("controlA");
    // 0 here means that the row uses no second control.
    QTest::addColumn<int>("controlB");
    QTest::addColumn<int>("shape");

    QTest::newRow("left horizontal") << int(MouseControl::LmbHoriz) << 0 << int(Qt::SizeHorCursor);
    QTest::newRow("right horizontal") << int(MouseControl::RmbHoriz) << 0 << int(Qt::SizeHorCursor);
    QTest::newRow("left vertical") << int(MouseControl::LmbVert) << 0 << int(Qt::SizeVerCursor);
    QTest::newRow("right vertical") << int(MouseControl::RmbVert) << 0 << int(Qt::SizeVerCursor);
    // One horizontal and one vertical control are enough for the four-way shape, even when they
    // belong to different mouse buttons.
    QTest::newRow("both") << int(MouseControl::RmbHoriz) << int(MouseControl::LmbVert) << int(Qt::SizeAllCursor);
}

void TestBinding::cursorShapes()
{
    QFETCH(int, controlA);
    QFETCH(int, controlB);
    QFETCH(int, shape);

    HxSkeleton *figure = makeFigure(QStringLiteral("Fig_1"), QStringLiteral("Fig"), {QStringLiteral("Hip")});
    RefPtr<TemplateData> tpl = bind([&](TemplateData *t) {
        auto p = nodePoint({}, QStringLiteral("Hip"));
        // The channel name plays no part in the shape. "left vertical" puts xRot on a vertical
        // control and still expects the vertical cursor.
        p->control(controlA).propertyName = QStringLiteral("xRot");
        if (controlB)
            p->control(controlB).propertyName = QStringLiteral("yRot");
        t->addNodePoint(p.get());
        auto g = groupPoint({}, QStringLiteral("G"), {QStringLiteral("Hip")});
        g->members.at(0)->control(controlA).propertyName = QStringLiteral("xRot");
        if (controlB)
            g->members.at(0)->control(controlB).propertyName = QStringLiteral("yRot");
        t->addNodeGroupPoint(g.get());
    }, figure);
    QCOMPARE(tpl->nodePoints.at(0)->cursorShape, shape);
    QCOMPARE(tpl->nodeGroupPoints.at(0)->cursorShape, shape);

    // Binding never resets a shape: without a figure it stays.
    m_widget->setFigure(nullptr);
    QCOMPARE(tpl->nodePoints.at(0)->cursorShape, shape);
    delete figure;
}

void TestBinding::nodeGroups()
{
    HxSkeleton *figure = makeFigure(QStringLiteral("Fig_1"), QStringLiteral("Fig"),
                                    {QStringLiteral("lHand"), QStringLiteral("/rHand")});
    RefPtr<TemplateData> tpl = bind([](TemplateData *t) {
        auto g = groupPoint({}, QStringLiteral("Hands"), {QStringLiteral("lHand"), QStringLiteral("rHand")});
        // The two members use different axes so that the group's shape tells which was bound last;
        // lHand in that place would give SizeHorCursor.
        g->members.at(0)->control(MouseControl::LmbHoriz).propertyName = QStringLiteral("xRot");
        g->members.at(1)->control(MouseControl::LmbVert).propertyName = QStringLiteral("xRot");
        t->addNodeGroupPoint(g.get());
        // A second group sharing a member: the walk does not stop at a match.
        t->addNodeGroupPoint(groupPoint({}, QStringLiteral("Left"), {QStringLiteral("lHand")}).get());
    }, figure);
    const NodeGroupPntData *hands = tpl->nodeGroupPoints.at(0).get();
    QCOMPARE(hands->members.at(0)->node->getLabel(), QStringLiteral("lHand"));
    QCOMPARE(hands->members.at(1)->node->getLabel(), QStringLiteral("rHand"));
    // The shape comes from the member bound last (rHand: vertical).
    QCOMPARE(hands->cursorShape, int(Qt::SizeVerCursor));
    QCOMPARE(tpl->nodeGroupPoints.at(1)->members.at(0)->node->getLabel(), QStringLiteral("lHand"));
    delete figure;
}

// Property controls bind to the last matching numeric property, nodes in
// the order skeleton then bones; a morph's value answers to the morph's name.
void TestBinding::standardProperties_data()
{
    QTest::addColumn<QString>("propertyName");
    QTest::addColumn<QString>("nodeLabel");
    QTest::addColumn<QString>("boundOn"); // label of the owning node, empty: unbound

    // Both the skeleton and the head can answer to this name, the head through its morph. The head
    // comes later in the walk, so it keeps the point.
    QTest::newRow("any node, last wins") << "smile" << "" << "Head";
    // "Figure" as a node label stands for the skeleton, although its real label here is "Fig".
    QTest::newRow("on the figure") << "Smile" << "Figure" << "Fig";
    QTest::newRow("figure by its label") << "Smile" << "fig" << "Fig";
    QTest::newRow("named bone, any case") << "SMILE" << "head" << "Head";
    // The skeleton and the head do have such a property, but a point that names a node never falls
    // back to another one.
    QTest::newRow("bone without it") << "Smile" << "Hip" << "";
    QTest::newRow("morph by its name") << "Blink" << "" << "Hip";
    QTest::newRow("integer property") << "Count" << "" << "Hip";
    QTest::newRow("non-numeric is skipped") << "Note" << "" << "";
    QTest::newRow("channel by name") << "xRotate" << "Head" << "Head";
}

void TestBinding::standardProperties()
{
    QFETCH(QString, propertyName);
    QFETCH(QString, nodeLabel);
    QFETCH(QString, boundOn);

    HxSkeleton *figure = makeFigure(QStringLiteral("Fig_1"), QStringLiteral("Fig"),
                                    {QStringLiteral("Hip"), QStringLiteral("Head")});
    HxNode *hip = figure->getNodeChild(0);
    HxNode *head = hip->getNodeChild(0);
    figure->addProperty(new HxFloatProperty(QStringLiteral("Smile"), QStringLiteral("Smile")));
    // Name and label differ on purpose: "smile" can be found only if the morph's name is used, not
    // the label "Smile morph".
    head->addModifier(new HxMorph(QStringLiteral("smile"), QStringLiteral("Smile morph")));
    hip->addModifier(new HxMorph(QStringLiteral("Blink"), QStringLiteral("Blink")));
    hip->addProperty(new HxIntProperty(QStringLiteral("Count"), QStringLiteral("Count")));
    // A plain HxProperty is not numeric, so it must be passed over even though its name fits.
    hip->addProperty(new HxProperty(QStringLiteral("Note"), QStringLiteral("Note")));

    RefPtr<TemplateData> tpl = bind([&](TemplateData *t) {
        t->addPropertyPoint(propertyPoint({}, propertyName, nodeLabel).get());
        // No node has this property. The point shows that a control left unbound keeps the cursor
        // shape at 0.
        t->addPropertyPoint(propertyPoint({}, QStringLiteral("Nothing")).get());
    }, figure);
    const PropertyPntData *p = tpl->propertyPoints.at(0).get();
    HxNumericProperty *bound = p->control(MouseControl::LmbHoriz).property.data();
    QString owner;
    if (bound) {
        HxElement *e = bound->getOwner();
        // A morph's value belongs to the modifier and not to the node, so one more step is needed
        // to reach the node whose label the row names.
        if (auto *m = qobject_cast<HxModifier *>(e))
            e = m->getNode();
        owner = e->getLabel();
    }
    QCOMPARE(owner, boundOn);
    // A bound property point gets the four-way shape although only a horizontal control is set;
    // node points take theirs from the axes in use.
    QCOMPARE(p->cursorShape, boundOn.isEmpty() ? 0 : int(Qt::SizeAllCursor));
    QCOMPARE(tpl->propertyPoints.at(1)->cursorShape, 0);
    delete figure;
    QVERIFY(!p->control(MouseControl::LmbHoriz).property);
}

void TestBinding::legacyMatchNames_data()
{
    QTest::addColumn<QString>("morph");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("name");

    // The prefix "CTRL" is taken off and the rest is cut at "_" plus the node's label:
    // "CTRLSmile_Head" on "Head" leaves "Smile".
    QTest::newRow("control prefix and bone") << "CTRLSmile_Head" << "Head" << "Smile";
    QTest::newRow("prefix ignores case") << "ctrlSmile_Head" << "Head" << "Smile";
    QTest::newRow("scale prefix, no bone suffix") << "SCLNoseWidth" << "Face" << "NoseWidth";
    // "_head" is not "_Head", so nothing is cut and the suffix stays in the result.
    QTest::newRow("bone suffix is case-sensitive") << "CTRLSmile_head" << "Head" << "Smile_head";
    // After the prefix, "A_Head_B_Head" is cut at the first "_Head", which leaves "A"; what
    // follows that cut is lost, not joined on.
    QTest::newRow("cut at the first suffix") << "CTRLA_Head_B_Head" << "Head" << "A";
    // An empty result means the morph offers no name to bind. A missing prefix gives it, and so
    // does a prefix with nothing between it and the suffix.
    QTest::newRow("no prefix") << "Smile" << "Head" << "";
    QTest::newRow("prefix and bone only") << "CTRL_Head" << "Head" << "";
}

void TestBinding::legacyMatchNames()
{
    QFETCH(QString, morph);
    QFETCH(QString, node);
    QFETCH(QString, name);
    QCOMPARE(HxKorrinSelectorWidget::legacyMorphMatchName(morph, node), name);
}

void TestBinding::legacyMorphs()
{
    auto *figure = new HxLegacyFigure(QStringLiteral("Legacy_1"), QStringLiteral("Legacy"));
    auto *head = new HxBone(QStringLiteral("head"), QStringLiteral("Head"));
    figure->addNodeChild(head);
    // Builds the pair the legacy rule looks for: a morph on the figure, and on the head a float
    // property that is an alias of the morph's value. The alias has a name of its own, such as
    // "SmileAlias", so a match can only come from the morph and the label of the bone that holds
    // the alias.
    auto addAlias = [&](const QString &morphLabel, const QString &aliasName) {
        auto *morph = new HxMorph(morphLabel, morphLabel);
        figure->addModifier(morph);
        auto *alias = new HxFloatProperty(aliasName, aliasName);
        alias->setAliasTarget(morph->getValueControl());
        head->addProperty(alias);
        return alias;
    };
    HxFloatProperty *smile = addAlias(QStringLiteral("CTRLSmile_Head"), QStringLiteral("SmileAlias"));
    HxFloatProperty *nose = addAlias(QStringLiteral("SCLNoseWidth"), QStringLiteral("NoseAlias"));
    // Without a known prefix the derived name is empty, so the point asking for "Frown" stays
    // unbound.
    addAlias(QStringLiteral("Frown"), QStringLiteral("FrownAlias"));
    addAlias(QStringLiteral("CTRL_Head"), QStringLiteral("EmptyAlias"));
    // A plain float property of the same name is no alias and binds nothing.
    head->addProperty(new HxFloatProperty(QStringLiteral("Wink"), QStringLiteral("Wink")));

    RefPtr<TemplateData> tpl = bind([](TemplateData *t) {
        // Written in lower case and with a label no node has: the name is compared without regard
        // to case and the node label is not consulted.
        auto smileA = propertyPoint({}, QStringLiteral("smile"), QStringLiteral("Elsewhere"));
        // This name would fit the smile alias as well, which makes the check on the second control
        // meaningful.
        smileA->control(MouseControl::RmbHoriz).propertyName = QStringLiteral("Smile");
        t->addPropertyPoint(smileA.get());
        t->addPropertyPoint(propertyPoint({}, QStringLiteral("Smile")).get());
        t->addPropertyPoint(propertyPoint({}, QStringLiteral("NoseWidth")).get());
        t->addPropertyPoint(propertyPoint({}, QStringLiteral("Frown")).get());
        t->addPropertyPoint(propertyPoint({}, QStringLiteral("Wink")).get());
        // A point with no control-1 property must not catch an alias whose
        // derived name is empty.
        RefPtr<PropertyPntData> empty(new PropertyPntData);
        empty->control(MouseControl::RmbVert).propertyName = QStringLiteral("Other");
        t->addPropertyPoint(empty.get());
    }, figure);

    // Points are addressed by the order in which they were added above: 0 and 1 ask for the smile,
    // 2 for NoseWidth, 3 for Frown, 4 for Wink, and 5 has an empty first control.
    auto bound = [&](int point, int control) {
        return tpl->propertyPoints.at(point)->control(control).property.data();
    };
    // The first point with the name takes it, whatever its node label; only
    // control 1 is ever bound.
    QCOMPARE(bound(0, MouseControl::LmbHoriz), static_cast<HxNumericProperty *>(smile));
    QVERIFY(!bound(0, MouseControl::RmbHoriz));
    QVERIFY(!bound(1, MouseControl::LmbHoriz));
    QCOMPARE(bound(2, MouseControl::LmbHoriz), static_cast<HxNumericProperty *>(nose));
    QVERIFY(!bound(3, MouseControl::LmbHoriz));
    QVERIFY(!bound(4, MouseControl::LmbHoriz));
    for (int m = MouseControl::LmbHoriz; m <= MouseControl::RmbVert; ++m)
        QVERIFY(!bound(5, m));
    // The legacy rule leaves cursor shapes alone.
    QCOMPARE(tpl->propertyPoints.at(0)->cursorShape, 0);
    delete figure;
}

// The demo figures from the data folder.
void TestBinding::demoFigures()
{
    QString error;
    HxSkeleton *mannequin = HxFigureFile::load(
        KorrinTest::dataDir() + QStringLiteral("/content/Figures/Mannequin/mannequin.hxfig"), &error);
    QVERIFY2(mannequin, qPrintable(error));
    const QStringList names = {"Hip",   "lThigh", "rThigh", "lShldr", "rShldr", "lIndex2",
                               "Neck",  "Head",   "rEye",   "lToe",   "Figure", "Tail"};
    // Entry i is the label expected for names[i], so both lists must keep the same length and
    // order. "Figure" leads to the skeleton's own label, and the empty last entry says that "Tail"
    // binds nothing.
    const QStringList labels = {"Hip",  "Left Thigh", "Right Thigh", "Left Shoulder", "Right Shoulder",
                                "Left Index 2", "Neck", "Head", "Right Eye", "Left Toe", "Mannequin", ""};
    RefPtr<TemplateData> tpl = bind([&](TemplateData *t) {
        for (const QString &n : names)
            t->addNodePoint(nodePoint({}, n).get());
        t->addPropertyPoint(propertyPoint({}, QStringLiteral("Breathe"), QStringLiteral("Chest")).get());
    }, mannequin);
    for (int i = 0; i < names.size(); ++i) {
        const NodePntData *p = tpl->nodePoints.at(i).get();
        QCOMPARE(p->node ? p->node->getLabel() : QString(), labels.at(i));
    }
    QVERIFY(tpl->propertyPoints.at(0)->control(MouseControl::LmbHoriz).property);
    delete mannequin;

    HxSkeleton *legacy = HxFigureFile::load(
        KorrinTest::dataDir() + QStringLiteral("/content/Figures/Legacy/legacy.hxfig"), &error);
    QVERIFY2(legacy, qPrintable(error));
    // Checked before binding, because the alias rule belongs to this class; a figure loaded as a
    // plain skeleton would be bound by the standard rule.
    QVERIFY(qobject_cast<HxLegacyFigure *>(legacy));
    tpl = bind([](TemplateData *t) {
        t->addPropertyPoint(propertyPoint({}, QStringLiteral("Smile")).get());
        t->addPropertyPoint(propertyPoint({}, QStringLiteral("NoseWidth")).get());
        t->addPropertyPoint(propertyPoint({}, QStringLiteral("Breathe")).get());
        t->addNodePoint(nodePoint({}, QStringLiteral("lShin")).get());
    }, legacy);
    for (int i = 0; i < 3; ++i) {
        const HxNumericProperty *p = tpl->propertyPoints.at(i)->control(MouseControl::LmbHoriz).property.data();
        // A bound property is not enough. It must be the alias on the bone, since that is what the
        // legacy rule hands out.
        QVERIFY2(p && p->isAlias(), qPrintable(tpl->propertyPoints.at(i)->control(1).propertyName));
    }
    QCOMPARE(tpl->nodePoints.at(0)->node->getLabel(), QStringLiteral("lShin"));
    delete legacy;
}

// After a scene load the node points wait for the next figure; property
// points are bound again at once.
void TestBinding::sceneLoadRebindsPropertiesOnly()
{
    HxSkeleton *figure = makeFigure(QStringLiteral("Fig_1"), QStringLiteral("Fig"), {QStringLiteral("Hip")});
    figure->addProperty(new HxFloatProperty(QStringLiteral("Smile"), QStringLiteral("Smile")));
    // The figure is put into the scene here, while the other tests in this class bind figures that
    // are in no scene.
    m_env->scene->addNode(figure);
    RefPtr<TemplateData> tpl = bind([](TemplateData *t) {
        t->addNodePoint(nodePoint({}, QStringLiteral("Hip")).get());
        t->addNodeGroupPoint(groupPoint({}, QStringLiteral("G"), {QStringLiteral("Hip")}).get());
        t->addPropertyPoint(propertyPoint({}, QStringLiteral("Smile")).get());
    }, figure);
    QVERIFY(tpl->nodePoints.at(0)->node);

    m_env->scene->beginLoad();
    // Cleared by hand in the middle of the load, so that a property found afterwards proves a new
    // binding and not one left over from before.
    tpl->propertyPoints.at(0)->control(MouseControl::LmbHoriz).property.clear();
    m_env->scene->endLoad();
    // The figure still exists, so these nulls come from the load and not from a destroyed bone.
    QVERIFY(!tpl->nodePoints.at(0)->node);
    QVERIFY(!tpl->nodeGroupPoints.at(0)->members.at(0)->node);
    QVERIFY(tpl->propertyPoints.at(0)->control(MouseControl::LmbHoriz).property);
    // The widget keeps its figure across the load, which is what gives the property points
    // something to bind to again.
    QCOMPARE(m_widget->getFigure(), figure);
    delete figure;
}

void TestBinding::nullFigureUnbinds()
{
    HxSkeleton *figure = makeFigure(QStringLiteral("Fig_1"), QStringLiteral("Fig"), {QStringLiteral("Hip")});
    figure->addProperty(new HxFloatProperty(QStringLiteral("Smile"), QStringLiteral("Smile")));
    RefPtr<TemplateData> tpl = bind([](TemplateData *t) {
        t->addNodePoint(nodePoint({}, QStringLiteral("Hip")).get());
        t->addNodePoint(nodePoint({}, QStringLiteral("Figure")).get());
        t->addNodeGroupPoint(groupPoint({}, QStringLiteral("G"), {QStringLiteral("Hip")}).get());
        t->addPropertyPoint(propertyPoint({}, QStringLiteral("Smile")).get());
    }, figure);
    // Without this check the nulls below could pass on points that were never bound.
    QVERIFY(tpl->nodePoints.at(0)->node && tpl->nodePoints.at(1)->node);

    // The figure is deleted only at the end, so the references must be cleared by the widget and
    // not by the bones going away.
    m_widget->setFigure(nullptr);
    QVERIFY(!tpl->nodePoints.at(0)->node);
    QVERIFY(!tpl->nodePoints.at(1)->node);
    QVERIFY(!tpl->nodeGroupPoints.at(0)->members.at(0)->node);
    QVERIFY(!tpl->propertyPoints.at(0)->control(MouseControl::LmbHoriz).property);
    delete figure;
}

// Pins are read from the posing tool only while the posing page exists; with
// no posing tool every bone reads as not pinned.
void TestBinding::pinsReadOnlyWithThePage()
{
    QVERIFY(!posingToolInstance);
    HxSkeleton *figure = makeFigure(QStringLiteral("Fig_1"), QStringLiteral("Fig"), {QStringLiteral("Hip")});
    RefPtr<TemplateData> tpl = bind([](TemplateData *t) {
        t->addNodePoint(nodePoint({}, QStringLiteral("Hip")).get());
    }, figure);
    NodePntData *hip = tpl->nodePoints.at(0).get();
    // A marker set by hand: no tool pinned this bone. It survives setFigure as long as pins are
    // not read and turns false as soon as they are.
    hip->pinned = true;
    m_widget->setFigure(figure);
    QVERIFY(hip->pinned);
    {
        // Braces are needed here; with round brackets the line would declare a function instead of
        // creating the page.
        HxKorrinEditorWidget page{QString(), QString()};
        QCOMPARE(editorWidgetInstance, &page);
        // With the page there the pins are read, and the missing tool makes the answer false,
        // which overwrites the marker.
        m_widget->setFigure(figure);
        QVERIFY(!hip->pinned);
    }
    // The page lets go of the global pointer when its scope ends, so pins would be left alone
    // again from here.
    QVERIFY(!editorWidgetInstance);
    delete figure;
}

// The .moc include below has to stay: the Q_OBJECT class is declared in a .cpp file, and its
// meta-object code reaches the program only this way.
QTEST_MAIN(TestBinding)
#include "tst_binding.moc"
