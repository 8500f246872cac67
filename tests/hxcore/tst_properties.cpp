/*
 * Checks numeric properties on their own and as parts of nodes, bones and morphs. The first half
 * sets values through the float and double interfaces and follows them through refusal, rounding,
 * clamping, change signals and alias forwarding. The second half builds small node trees and
 * checks how a property is named, found, listed and released along with its owner. Data tables
 * hold the cases where one input differs from the next only in an edge condition.
 */
#include <hxbone.h>
#include <hxfloatproperty.h>
#include <hxintproperty.h>
#include <hxmorph.h>
#include <hxnode.h>
#include <hxpropertygrouptree.h>
#include <hxpropertyhelper.h>
#include <hxskeleton.h>

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>

class TestProperties : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void floatClamping_data();
    void floatClamping();
    void clampTurnedOnMovesValue();
    void intRounding_data();
    void intRounding();
    void floatValuesAreSinglePrecision();
    void changeSignalOnlyOnChange();
    void aliasForwarding();
    void aliasRefusesCycles();
    void aliasOfDeletedTarget();
    void internalNameAndDisplayNode_data();
    void internalNameAndDisplayNode();
    void findOnNodeByInternalName();
    void groupTreeAndOwnList();
    void deletedPropertyLeavesOwner();
    void mappableFlag();
};

void TestProperties::floatClamping_data()
{
    // The columns are double although the property stores float. The finite limits and results in
    // the table are exactly representable as float, so they compare equal after the round trip.
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<bool>("clamped");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("clamped inside") << -180.0 << 180.0 << true << 45.0 << 45.0;
    QTest::newRow("clamped above") << -180.0 << 180.0 << true << 200.0 << 180.0;
    QTest::newRow("clamped below") << -30.0 << 90.0 << true << -45.0 << -30.0;
    QTest::newRow("clamped at the limit") << -30.0 << 90.0 << true << 90.0 << 90.0;
    QTest::newRow("unclamped above") << -180.0 << 180.0 << false << 200.0 << 200.0;
    QTest::newRow("unclamped far below") << 0.0 << 1.0 << false << -1e6 << -1e6;
    // Limits given in reverse still span -10 to 10, so 20 ends at 10. The getters must
    // nevertheless return 10 as minimum and -10 as maximum, as they were set.
    QTest::newRow("reversed range clamps") << 10.0 << -10.0 << true << 20.0 << 10.0;
    QTest::newRow("empty range clamps to it") << 5.0 << 5.0 << true << -3.0 << 5.0;
    // Refused means the earlier value stays: 0.25 is what floatClamping() sets before the tested
    // value.
    QTest::newRow("NaN is refused") << 0.0 << 1.0 << false << std::numeric_limits<double>::quiet_NaN() << 0.25;
    // Infinity is refused before clamping is considered. Were it clamped, the result would be 1,
    // not 0.25.
    QTest::newRow("infinity is refused") << 0.0 << 1.0 << true << std::numeric_limits<double>::infinity() << 0.25;
    // 1e300 is finite, so it is limited and not refused. A direct conversion of a double beyond
    // float's range is undefined in C++, so the limit has to be applied first.
    QTest::newRow("beyond float range") << 0.0 << 1.0 << false << 1e300 << double(FLT_MAX);
}

void TestProperties::floatClamping()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(bool, clamped);
    QFETCH(double, value);
    QFETCH(double, expected);
    HxFloatProperty p(QStringLiteral("p"), QStringLiteral("P"));
    p.setMinMax(float(min), float(max));
    // Set while clamping is still off. In the empty-range row, turning clamping on then moves this
    // value to 5 before the tested one arrives.
    p.setValue(0.25f);
    p.setIsClamped(clamped);
    QCOMPARE(p.isClamped(), clamped);
    p.setDoubleValue(value);
    QCOMPARE(p.getDoubleValue(), expected);
    // The limits must come back exactly as given, whatever the clamping did to the value.
    QCOMPARE(p.getDoubleMin(), min);
    QCOMPARE(p.getDoubleMax(), max);
}

void TestProperties::clampTurnedOnMovesValue()
{
    HxFloatProperty p;
    p.setMinMax(-10, 10);
    // Without clamping the range is only information: 50 stays 50 although the maximum is 10.
    // Turning clamping on applies the range at once.
    p.setValue(50);
    QCOMPARE(p.getValue(), 50.0f);
    p.setIsClamped(true);
    QCOMPARE(p.getValue(), 10.0f);
    // While clamping is on, a new range acts on the current value too, so 10 becomes 5.
    p.setMinMax(-5, 5);
    QCOMPARE(p.getValue(), 5.0f);
    // Turning clamping off does not bring back the 50 that was cut earlier, and the narrower range
    // that follows leaves the 5 alone.
    p.setIsClamped(false);
    p.setMinMax(0, 1);
    QCOMPARE(p.getValue(), 5.0f);
}

void TestProperties::intRounding_data()
{
    QTest::addColumn<bool>("clamped");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("down") << false << 2.4 << 2;
    // Halves go away from zero, as with std::lround: 2.5 gives 3 and -2.5 gives -3. Rounding to
    // even, the usual mode of std::rint, would give 2 and -2.
    QTest::newRow("half up") << false << 2.5 << 3;
    QTest::newRow("negative half away from zero") << false << -2.5 << -3;
    QTest::newRow("just below half") << false << -0.49 << 0;
    // 1e12 does not fit an int, so it saturates at INT_MAX even though clamping is off.
    QTest::newRow("huge unclamped") << false << 1e12 << INT_MAX;
    // 100.6 rounds to 101, which the range then cuts to 100.
    QTest::newRow("clamped above") << true << 100.6 << 100;
    QTest::newRow("clamped rounds before clamping") << true << -0.4 << 0;
}

void TestProperties::intRounding()
{
    QFETCH(bool, clamped);
    QFETCH(double, value);
    QFETCH(int, expected);
    HxIntProperty p(QStringLiteral("count"));
    p.setMinMax(0, 100);
    p.setIsClamped(clamped);
    p.setDoubleValue(value);
    QCOMPARE(p.getValue(), expected);
    // The double getter reports the stored integer, not the number passed in: after 2.4 it returns
    // 2.0.
    QCOMPARE(p.getDoubleValue(), double(expected));
    QCOMPARE(p.getMin(), 0);
    QCOMPARE(p.getMax(), 100);
}

void TestProperties::floatValuesAreSinglePrecision()
{
    HxFloatProperty p;
    p.setDoubleValue(0.1);
    // The double interface goes through a float, so 0.1 comes back as the double nearest to 0.1f,
    // slightly off from the literal 0.1. Comparing with 0.1 would fail.
    QCOMPARE(p.getDoubleValue(), double(0.1f));
    QCOMPARE(p.getValue(), 0.1f);
    p.setDefaultValue(0.3f);
    QCOMPARE(p.getDefaultValue(), 0.3f);
    QCOMPARE(p.getDoubleDefaultValue(), double(0.3f));
}

void TestProperties::changeSignalOnlyOnChange()
{
    HxFloatProperty p;
    QSignalSpy spy(&p, &HxProperty::currentValueChanged);
    p.setValue(0.5f);
    // Neither the repeated 0.5 nor the refused NaN changes the stored value, so the count stays at
    // one.
    p.setValue(0.5f);
    p.setDoubleValue(std::nan(""));
    QCOMPARE(spy.count(), 1);
    // With clamping off, 0.5 may lie above the new maximum of 0.25 without a signal. Turning
    // clamping on moves the value and gives the second one.
    p.setMinMax(0, 0.25f);
    QCOMPARE(spy.count(), 1);
    p.setIsClamped(true);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(p.getValue(), 0.25f);
}

void TestProperties::aliasForwarding()
{
    HxFloatProperty target(QStringLiteral("target"));
    target.setMinMax(-1, 2);
    target.setDefaultValue(0.5f);
    target.setIsClamped(true);
    target.setValue(1.0f);

    HxFloatProperty alias(QStringLiteral("alias"));
    QVERIFY(!alias.isAlias());
    alias.setAliasTarget(&target);
    QVERIFY(alias.isAlias());
    QCOMPARE(alias.getAliasTarget(), &target);
    QCOMPARE(alias.getNumericAliasTarget(), &target);

    // The alias was given no value, default, range or clamp flag of its own; all of these reads
    // are answered by the target.
    QCOMPARE(alias.getValue(), 1.0f);
    QCOMPARE(alias.getDefaultValue(), 0.5f);
    QCOMPARE(alias.getDoubleMin(), -1.0);
    QCOMPARE(alias.getDoubleMax(), 2.0);
    QVERIFY(alias.isClamped());

    QSignalSpy aliasSpy(&alias, &HxProperty::currentValueChanged);
    // The alias signals once, for the value the target ends with: 5 is cut to 2 first. Changes
    // made directly on the target must reach listeners of the alias as well.
    alias.setValue(5.0f);
    QCOMPARE(target.getValue(), 2.0f); // the target's clamp applies
    QCOMPARE(alias.getValue(), 2.0f);
    QCOMPARE(aliasSpy.count(), 1);
    target.setValue(-0.5f);
    QCOMPARE(alias.getValue(), -0.5f);
    QCOMPARE(aliasSpy.count(), 2);

    // An int alias of a float target forwards too.
    HxIntProperty intAlias;
    intAlias.setAliasTarget(&target);
    // Forwarding happens before any integer rounding, so the float target receives 1.4 and not 1.
    intAlias.setDoubleValue(1.4);
    QCOMPARE(target.getValue(), 1.4f);
}

void TestProperties::aliasRefusesCycles()
{
    HxFloatProperty a, b;
    a.setAliasTarget(&b);
    // Would close the loop a to b to a, in which a read would never reach a stored value. The call
    // is refused and b stays a plain property.
    b.setAliasTarget(&a);
    QVERIFY(!b.isAlias());
    // A refused target leaves the existing one in place: a still forwards to b.
    a.setAliasTarget(&a);
    QCOMPARE(a.getAliasTarget(), &b);
    a.setValue(0.75f);
    QCOMPARE(b.getValue(), 0.75f);
}

void TestProperties::aliasOfDeletedTarget()
{
    HxFloatProperty alias;
    // This value stays stored beneath the alias. It is hidden while the target lives and shows
    // again once the target is gone.
    alias.setValue(0.125f);
    {
        HxFloatProperty target;
        target.setValue(0.5f);
        alias.setAliasTarget(&target);
        QCOMPARE(alias.getValue(), 0.5f);
    }
    // The target died at the end of the block without being unset, so the alias must have noticed
    // by itself. From here on it reads and writes its own value.
    QVERIFY(!alias.getAliasTarget());
    QCOMPARE(alias.getValue(), 0.125f);
    alias.setValue(0.25f);
    QCOMPARE(alias.getValue(), 0.25f);
}

void TestProperties::internalNameAndDisplayNode_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("internalName");
    QTest::addColumn<QString>("displayNode");
    QTest::newRow("node channel") << "channel" << "xRotate" << "lHand";
    QTest::newRow("node's own property") << "own" << "Curl" << "lHand";
    // A morph's value property goes by the morph's name, not its label, and its display node is
    // the node that carries the morph.
    QTest::newRow("morph value on the skeleton") << "morph" << "PHMSmile" << "Figure";
    QTest::newRow("morph value on a bone") << "boneMorph" << "PHMFist" << "lHand";
    // An alias is described by its own name and owner. Following the target would give PHMSmile
    // and Figure instead.
    QTest::newRow("alias on a bone") << "alias" << "SmileAlias" << "lHand";
    QTest::newRow("no owner") << "loose" << "Loose" << "";
    QTest::newRow("null") << "null" << "" << "";
}

void TestProperties::internalNameAndDisplayNode()
{
    QFETCH(QString, which);
    HxSkeleton figure(QStringLiteral("Figure_1"), QStringLiteral("Figure"));
    auto *hand = new HxBone(QStringLiteral("lHand"), QStringLiteral("lHand"));
    figure.addNodeChild(hand);
    auto *own = new HxFloatProperty(QStringLiteral("Curl"), QStringLiteral("Curl"));
    hand->addProperty(own);
    auto *smile = new HxMorph(QStringLiteral("PHMSmile"), QStringLiteral("CTRLSmile_Head"));
    figure.addModifier(smile);
    auto *fist = new HxMorph(QStringLiteral("PHMFist"), QStringLiteral("Fist"));
    hand->addModifier(fist);
    auto *alias = new HxFloatProperty(QStringLiteral("SmileAlias"), QStringLiteral("Smile"));
    alias->setAliasTarget(smile->getValueControl());
    hand->addProperty(alias);
    HxFloatProperty loose(QStringLiteral("Loose"));

    // Stays null for the row named null, so both helpers are also called with no property at all.
    HxProperty *p = nullptr;
    if (which == QLatin1String("channel"))
        p = hand->getXRotControl();
    else if (which == QLatin1String("own"))
        p = own;
    else if (which == QLatin1String("morph"))
        p = smile->getValueControl();
    else if (which == QLatin1String("boneMorph"))
        p = fist->getValueControl();
    else if (which == QLatin1String("alias"))
        p = alias;
    else if (which == QLatin1String("loose"))
        p = &loose;

    QTEST(HxPropertyHelper::getInternalName(p), "internalName");
    HxNode *display = HxPropertyHelper::getDisplayNode(p);
    // No display node is turned into an empty string, which is what the rows for the unowned and
    // the null property expect.
    QTEST(display ? display->getLabel() : QString(), "displayNode");
}

void TestProperties::findOnNodeByInternalName()
{
    HxSkeleton figure(QStringLiteral("Figure_1"), QStringLiteral("Figure"));
    auto *smile = new HxMorph(QStringLiteral("PHMSmile"), QStringLiteral("Smile"));
    figure.addModifier(smile);
    QCOMPARE(HxPropertyHelper::findPropertyOnNodeByInternalName(&figure, QStringLiteral("PHMSmile")),
             smile->getValueControl());
    // The same lookup covers built-in channels, here by the internal name yTranslate.
    QCOMPARE(HxPropertyHelper::findPropertyOnNodeByInternalName(&figure, QStringLiteral("yTranslate")),
             figure.getYPosControl());
    // Names are matched by exact case, and a null node gives no result.
    QVERIFY(!HxPropertyHelper::findPropertyOnNodeByInternalName(&figure, QStringLiteral("phmsmile")));
    QVERIFY(!HxPropertyHelper::findPropertyOnNodeByInternalName(nullptr, QStringLiteral("PHMSmile")));
    // Renaming the morph renames its value property.
    smile->setName(QStringLiteral("PHMGrin"));
    QCOMPARE(smile->getValueControl()->getName(), QStringLiteral("PHMGrin"));
    QCOMPARE(HxPropertyHelper::findPropertyOnNodeByInternalName(&figure, QStringLiteral("PHMGrin")),
             smile->getValueControl());
}

void TestProperties::groupTreeAndOwnList()
{
    HxNode node(QStringLiteral("n"), QStringLiteral("N"));
    auto *extra = new HxIntProperty(QStringLiteral("Count"), QStringLiteral("Count"));
    node.addProperty(extra);
    auto *morph = new HxMorph(QStringLiteral("M"), QStringLiteral("M"));
    node.addModifier(morph);
    QCOMPARE(morph->getNode(), &node);

    // The order counts: channels take positions 0 to 9, added properties follow, and modifier
    // properties come last.
    const QList<HxProperty *> all = node.getPropertyGroups()->collectAllProperties();
    QCOMPARE(all.size(), 12); // ten channels, the own property, the morph value
    QCOMPARE(all.first(), node.getXPosControl());
    QCOMPARE(all.at(10), extra);
    QCOMPARE(all.last(), morph->getValueControl());

    QList<HxProperty *> own;
    // The iterator covers just what the node itself owns, so it gives 11 where the group tree
    // gives 12. The morph value belongs to the morph, as the last check confirms.
    HxPropertyListIterator it = node.propertyListIterator();
    while (it.hasNext())
        own.append(it.next());
    QCOMPARE(own.size(), 11);
    QVERIFY(!own.contains(morph->getValueControl()));
    // Labels are used here, not internal names: X Rotate finds the channel whose internal name is
    // xRotate.
    QCOMPARE(node.findPropertyByLabel(QStringLiteral("Count")), extra);
    QCOMPARE(node.findPropertyByLabel(QStringLiteral("X Rotate")), node.getXRotControl());
    QVERIFY(!node.findPropertyByLabel(QStringLiteral("count")));
    QCOMPARE(extra->getOwner(), &node);
    QCOMPARE(morph->getValueControl()->getOwner(), morph);
}

void TestProperties::deletedPropertyLeavesOwner()
{
    HxNode node;
    auto *p = new HxFloatProperty(QStringLiteral("Temp"), QStringLiteral("Temp"));
    node.addProperty(p);
    const int before = node.getNumProperties();
    QPointer<HxFloatProperty> guard(p);
    // Taken before the deletion on purpose. The walk must skip the dead entry and return one
    // property fewer than before, without handing out a null.
    HxPropertyListIterator it = node.propertyListIterator();
    delete p;
    QVERIFY(!guard);
    QCOMPARE(node.getNumProperties(), before - 1);
    QVERIFY(!node.findPropertyByLabel(QStringLiteral("Temp")));
    int seen = 0;
    while (it.hasNext()) {
        QVERIFY(it.next());
        ++seen;
    }
    QCOMPARE(seen, before - 1);

    // Properties go with their element.
    auto *owned = new HxFloatProperty(QStringLiteral("Owned"));
    QPointer<HxFloatProperty> ownedGuard(owned);
    {
        // Adding a property passes its ownership to the node, so the end of this block deletes it.
        HxNode scoped;
        scoped.addProperty(owned);
    }
    QVERIFY(!ownedGuard);
}

void TestProperties::mappableFlag()
{
    HxFloatProperty p;
    QVERIFY(p.isMappable());
    // Being mappable is the default and can be switched off per property. Being a transform
    // control is a separate trait, which the rotation channel has and a free property does not.
    p.setIsMappable(false);
    QVERIFY(!p.isMappable());
    HxNode node;
    QVERIFY(node.getXRotControl()->isTransformControl());
    QVERIFY(!p.isTransformControl());
}

// Creates only a QCoreApplication, so nothing exercised here may depend on widgets or a display.
QTEST_GUILESS_MAIN(TestProperties)
#include "tst_properties.moc"
