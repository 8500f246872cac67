/*
 * Checks the point records of a template and the TemplateData lists that hold them. The points are
 * reference counted: tests hold them in RefPtr, adding one to a template takes a further count,
 * and removing it gives that count back. The figure's nodes and properties are not counted but
 * watched, so a record must read as unbound once its node is deleted. The remaining tests cover
 * how labels are chosen, how a property is found from a stored key, what clearing a mouse control
 * changes for the different kinds of point, and the map a point is turned into.
 */
#include "templates/nodegrouppntdata.h"
#include "templates/nodepntdata.h"
#include "templates/propertypntdata.h"
#include "templates/templatedata.h"
#include "templates/templatekeys.h"
#include "templates/templatepntdata.h"

#include <hxfloatproperty.h>
#include <hxintproperty.h>
#include <hxnode.h>

#include <QtTest/QtTest>

#include <memory>

namespace {

// A node point that tells when it is destroyed.
class TrackedNodePoint : public NodePntData
{
public:
    // The flag belongs to the test and has to outlive the point, since the destructor writes
    // through this pointer. Tests set it to false first, because the class itself does not touch
    // it before that.
    explicit TrackedNodePoint(bool *destroyed) : m_destroyed(destroyed) {}
    ~TrackedNodePoint() override { *m_destroyed = true; }

private:
    bool *m_destroyed;
};

// Returns the new point held by a single count, as kinds() checks. The position (3, 4) is the one
// compared there, so the two have to change together.
RefPtr<BasePntData> makePoint(int type)
{
    switch (type) {
    case BasePntData::TemplatePnt:
        return RefPtr<BasePntData>(new TemplatePntData(QPoint(3, 4)));
    case BasePntData::NodePnt:
        return RefPtr<BasePntData>(new NodePntData(QPoint(3, 4)));
    case BasePntData::NodeGroupPnt:
        return RefPtr<BasePntData>(new NodeGroupPntData(QPoint(3, 4)));
    // A type that is none of the three above gives a property point, so a wrong number shows up as
    // a type mismatch and not as a null pointer.
    default:
        return RefPtr<BasePntData>(new PropertyPntData(QPoint(3, 4)));
    }
}

// Picks the typed add method from what getType() reports. The static_casts rely on that answer
// being the object's real class, which kinds() checks for the points made by makePoint().
bool addPoint(TemplateData &t, BasePntData *p)
{
    switch (p->getType()) {
    case BasePntData::TemplatePnt:
        t.addTemplatePoint(static_cast<TemplatePntData *>(p));
        return true;
    case BasePntData::NodePnt:
        t.addNodePoint(static_cast<NodePntData *>(p));
        return true;
    case BasePntData::NodeGroupPnt:
        t.addNodeGroupPoint(static_cast<NodeGroupPntData *>(p));
        return true;
    case BasePntData::PropertyPnt:
        t.addPropertyPoint(static_cast<PropertyPntData *>(p));
        return true;
    default:
        return false;
    }
}

int listSize(const TemplateData &t, int type)
{
    switch (type) {
    case BasePntData::TemplatePnt:
        return t.templatePoints.size();
    case BasePntData::NodePnt:
        return t.nodePoints.size();
    case BasePntData::NodeGroupPnt:
        return t.nodeGroupPoints.size();
    default:
        return t.propertyPoints.size();
    }
}

} // namespace

class tst_TemplatePoints : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data();
    void kinds();
    void nodeRecordDefaults();
    void templatePointLabel();
    void nodePointLabel();
    void findProperty_data();
    void findProperty();
    void findPropertyWithoutNode();
    void updateProperties();
    void addAndRemove_data();
    void addAndRemove();
    void removeByIdentity();
    void removeKeepsOtherHolders();
    void oneCountPerNodePoint();
    void clearControl_data();
    void clearControl();
    void jsonForm();
};

void tst_TemplatePoints::kinds_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("template") << int(BasePntData::TemplatePnt);
    QTest::newRow("node") << int(BasePntData::NodePnt);
    QTest::newRow("node group") << int(BasePntData::NodeGroupPnt);
    QTest::newRow("property") << int(BasePntData::PropertyPnt);
}

void tst_TemplatePoints::kinds()
{
    QFETCH(int, type);
    const RefPtr<BasePntData> point = makePoint(type);
    QCOMPARE(int(point->getType()), type);
    QCOMPARE(point->position, QPoint(3, 4));
    QVERIFY(point->label.isEmpty());
    QVERIFY(!point->hovered);
    QCOMPARE(point->cursorShape, 0);
    // The RefPtr holds the one count there is: the object starts without a count of its own. That
    // is why a fresh point can be passed straight to an add method and is still freed with the
    // template.
    QCOMPARE(point->getRefCount(), 1);
}

void tst_TemplatePoints::nodeRecordDefaults()
{
    const RefPtr<NodeBaseData> node(new NodeBaseData);
    QVERIFY(node->nodeName.isEmpty());
    QVERIFY(node->node.isNull());
    // Controls are numbered from 1, while startValues is an array from 0, hence the m - 1. The
    // same shift applies to controlLabels in the tests below.
    for (int m = MouseControl::LmbHoriz; m <= MouseControl::RmbVert; ++m) {
        QVERIFY(node->control(m).propertyName.isEmpty());
        QVERIFY(node->control(m).positive);
        QCOMPARE(node->control(m).size, -1);
        QVERIFY(node->control(m).property.isNull());
        QCOMPARE(node->startValues[m - 1], 0.0);
    }
    const RefPtr<PropertyPntData> property(new PropertyPntData);
    for (int m = MouseControl::LmbHoriz; m <= MouseControl::RmbVert; ++m) {
        QVERIFY(property->control(m).positive);
        QCOMPARE(property->control(m).size, -1);
    }
}

void tst_TemplatePoints::templatePointLabel()
{
    const RefPtr<TemplatePntData> point(new TemplatePntData);
    QCOMPARE(point->targetLabel, QStringLiteral("--None--"));
    QCOMPARE(point->getLabel(), QStringLiteral("--None--"));
    point->targetLabel = QStringLiteral("Hands");
    QCOMPARE(point->getLabel(), QStringLiteral("Hands"));
    point->label = QStringLiteral("To the hands");
    // The point's own label wins over targetLabel. A jump point without either still reads as
    // "--None--", because that is the initial targetLabel and not an empty text.
    QCOMPARE(point->getLabel(), QStringLiteral("To the hands"));
}

// Walks the label rule from its last choice to its first: the stored nodeName, then the label of
// the bound node, then the point's own label. The own label has to be cleared before the node is
// deleted, or it would hide the step back to nodeName.
void tst_TemplatePoints::nodePointLabel()
{
    const RefPtr<NodePntData> point(new NodePntData);
    point->nodeName = QStringLiteral("lHand");
    QCOMPARE(point->getLabel(), QStringLiteral("lHand"));
    auto *bone = new HxNode(QStringLiteral("lHand"), QStringLiteral("Left Hand"));
    point->node = bone;
    QCOMPARE(point->getLabel(), QStringLiteral("Left Hand"));
    point->label = QStringLiteral("Hand");
    QCOMPARE(point->getLabel(), QStringLiteral("Hand"));
    point->label.clear();
    delete bone;
    // A deleted node reads as unbound.
    QVERIFY(point->node.isNull());
    QCOMPARE(point->getLabel(), QStringLiteral("lHand"));
}

void tst_TemplatePoints::findProperty_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // the property's label, empty for null

    QTest::newRow("xRot") << "xRot" << "x rot";
    QTest::newRow("capitals") << "XROT" << "x rot";
    QTest::newRow("small letters") << "xrot" << "x rot";
    QTest::newRow("zRot") << "zRot" << "z rot";
    // The test gives the node the rotation order YZX, so first, second and third mean y, z and x.
    // A lookup that took them as x, y and z would find "x rot" here.
    QTest::newRow("firstRot follows the order") << "firstRot" << "y rot";
    QTest::newRow("secondRot") << "secondRot" << "z rot";
    QTest::newRow("thirdRot") << "thirdRot" << "x rot";
    QTest::newRow("xTran") << "xTran" << "x tran";
    // Translation has no such order: first, second and third are x, y and z, whatever the rotation
    // order of the node.
    QTest::newRow("firstTran is x") << "firstTran" << "x tran";
    QTest::newRow("secondTran is y") << "secondTran" << "y tran";
    QTest::newRow("thirdTran is z") << "thirdTran" << "z tran";
    QTest::newRow("thirdScale is z") << "thirdScale" << "z scale";
    QTest::newRow("Scale") << "Scale" << "scale";
    QTest::newRow("float property by label") << "Bend" << "Bend";
    // The key words match in any case, but a property label has to match exactly. The property's
    // internal name is "bend", so this row also shows that the name is not searched.
    QTest::newRow("label compares exactly") << "bend" << "";
    QTest::newRow("not mappable") << "Hidden" << "";
    QTest::newRow("integer property") << "Count" << "";
    QTest::newRow("unknown") << "Twist" << "";
    QTest::newRow("empty") << "" << "";
}

void tst_TemplatePoints::findProperty()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);

    auto node = std::make_unique<HxNode>(QStringLiteral("bone"), QStringLiteral("Bone"));
    node->setRotationOrder(HxRotationOrder::YZX);
    // The labels are set to texts that differ from one another and from the keys, so that the
    // label of the property found tells which control the lookup returned.
    node->getXRotControl()->setLabel(QStringLiteral("x rot"));
    node->getYRotControl()->setLabel(QStringLiteral("y rot"));
    node->getZRotControl()->setLabel(QStringLiteral("z rot"));
    node->getXPosControl()->setLabel(QStringLiteral("x tran"));
    node->getYPosControl()->setLabel(QStringLiteral("y tran"));
    node->getZPosControl()->setLabel(QStringLiteral("z tran"));
    node->getZScaleControl()->setLabel(QStringLiteral("z scale"));
    node->getScaleControl()->setLabel(QStringLiteral("scale"));
    node->addProperty(new HxFloatProperty(QStringLiteral("bend"), QStringLiteral("Bend")));
    auto *hidden = new HxFloatProperty(QStringLiteral("hidden"), QStringLiteral("Hidden"));
    hidden->setIsMappable(false);
    node->addProperty(hidden);
    // An integer property is present under the label "Count", but the lookup returns float
    // properties, so the row for it expects null.
    node->addProperty(new HxIntProperty(QStringLiteral("count"), QStringLiteral("Count")));

    const RefPtr<NodeBaseData> record(new NodeBaseData);
    record->node = node.get();
    const HxFloatProperty *found = record->findProperty(key);
    // A null result is turned into an empty text, which lets the rows state "nothing found" in the
    // same column.
    QCOMPARE(found ? found->getLabel() : QString(), expected);
}

void tst_TemplatePoints::findPropertyWithoutNode()
{
    const RefPtr<NodeBaseData> record(new NodeBaseData);
    QVERIFY(!record->findProperty(QStringLiteral("xRot")));
    auto *node = new HxNode(QStringLiteral("bone"), QStringLiteral("Bone"));
    record->node = node;
    QVERIFY(record->findProperty(QStringLiteral("xRot")));
    delete node;
    // The lookup follows the node at the time of the call. Once the node is gone it gives null
    // again rather than a pointer into the deleted object.
    QVERIFY(!record->findProperty(QStringLiteral("xRot")));
}

void tst_TemplatePoints::updateProperties()
{
    auto node = std::make_unique<HxNode>(QStringLiteral("bone"), QStringLiteral("Bone"));
    const RefPtr<NodePntData> point(new NodePntData);
    point->control(MouseControl::LmbHoriz).propertyName = QStringLiteral("yRot");
    point->control(MouseControl::RmbVert).propertyName = QStringLiteral("nothing");
    // Without a node there is nothing to search, so the call must leave the properties null and do
    // no harm. It has to be repeated after the node is bound; binding alone resolves nothing that
    // this test relies on.
    point->updateProperties();
    QVERIFY(point->control(MouseControl::LmbHoriz).property.isNull());
    point->node = node.get();
    point->updateProperties();
    QCOMPARE(point->control(MouseControl::LmbHoriz).property.data(), node->getYRotControl());
    QVERIFY(point->control(MouseControl::LmbVert).property.isNull());
    // "nothing" is no key and no label of the node, so its control stays unresolved while the one
    // beside it is found.
    QVERIFY(point->control(MouseControl::RmbVert).property.isNull());
    node.reset();
    // The resolved property pointers are watched as well: destroying the node clears them without
    // another call of updateProperties().
    QVERIFY(point->control(MouseControl::LmbHoriz).property.isNull());
}

void tst_TemplatePoints::addAndRemove_data()
{
    kinds_data();
}

// Adding the same object twice leaves one entry; removing it succeeds once;
// removePoint finds the list by the point's kind.
void tst_TemplatePoints::addAndRemove()
{
    QFETCH(int, type);
    const RefPtr<TemplateData> t(new TemplateData);
    QCOMPARE(t->width, -1);
    QCOMPARE(t->height, -1);
    QVERIFY(!t->hasPoints());
    const RefPtr<BasePntData> point = makePoint(type);
    QVERIFY(addPoint(*t, point.get()));
    QVERIFY(addPoint(*t, point.get()));
    QCOMPARE(listSize(*t, type), 1);
    // One count is held by the test and one by the list. A second entry, or a count taken by the
    // repeated add, would make this 3.
    QCOMPARE(point->getRefCount(), 2);
    // The loop relies on the four kinds having consecutive numbers from TemplatePnt to
    // PropertyPnt.
    for (int other = BasePntData::TemplatePnt; other <= BasePntData::PropertyPnt; ++other) {
        if (other != type)
            QCOMPARE(listSize(*t, other), 0);
    }
    QVERIFY(t->removePoint(point.get()));
    QVERIFY(!t->removePoint(point.get()));
    QCOMPARE(listSize(*t, type), 0);
    QCOMPARE(point->getRefCount(), 1);
    QVERIFY(!t->removePoint(nullptr));
}

void tst_TemplatePoints::removeByIdentity()
{
    const RefPtr<TemplateData> t(new TemplateData);
    const RefPtr<NodePntData> held(new NodePntData(QPoint(1, 2)));
    held->nodeName = QStringLiteral("Hip");
    t->addNodePoint(held.get());
    const RefPtr<NodePntData> twin(new NodePntData(QPoint(1, 2)));
    twin->nodeName = QStringLiteral("Hip");
    // The twin has the same position and node name but is another object. Points are told apart by
    // address, so two equal points in one template can be removed separately.
    QVERIFY(!t->removePoint(twin.get()));
    // The node list does not hold template points, whatever the call.
    QVERIFY(!t->removeTemplatePoint(held.get()));
    QCOMPARE(t->nodePoints.size(), 1);
    QVERIFY(t->removeNodePoint(held.get()));
}

void tst_TemplatePoints::removeKeepsOtherHolders()
{
    bool destroyed = false;
    const RefPtr<TemplateData> t(new TemplateData);
    {
        RefPtr<NodePntData> mine(new TrackedNodePoint(&destroyed));
        t->addNodePoint(mine.get());
        const RefPtr<NodePntData> other = mine;
        // Leaves two holders, the list and other. After the removal other has to be the last one,
        // and the point must live until the block ends.
        mine.reset();
        QVERIFY(t->removeNodePoint(other.get()));
        QVERIFY(!destroyed);
        QCOMPARE(other->getRefCount(), 1);
        other->nodeName = QStringLiteral("still usable");
    }
    QVERIFY(destroyed);

    // The template releases its lists when it goes.
    destroyed = false;
    RefPtr<TemplateData> owner(new TemplateData);
    // The template is the one holder of this point, so releasing the template has to destroy it.
    owner->addNodePoint(new TrackedNodePoint(&destroyed));
    owner.reset();
    QVERIFY(destroyed);
}

// A node point is a node record and a point, counted once.
void tst_TemplatePoints::oneCountPerNodePoint()
{
    bool destroyed = false;
    auto *point = new TrackedNodePoint(&destroyed);
    {
        const RefPtr<BasePntData> asPoint(point);
        const RefPtr<NodeBaseData> asNode(point);
        // Both base types share one counter. With a counter in each of them, either pointer would
        // see a count of 1 and the point would be deleted twice at the end of the block.
        QCOMPARE(point->getRefCount(), 2);
        // Going up to the counted base from both sides must reach the same sub-object, so the
        // addresses are compared and not just the numbers.
        QCOMPARE(static_cast<const HxRefCountedItem *>(asPoint.get()),
                 static_cast<const HxRefCountedItem *>(asNode.get()));
    }
    QVERIFY(destroyed);
}

void tst_TemplatePoints::clearControl_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("control");
    QTest::addColumn<bool>("named"); // the control names a property before
    QTest::addColumn<bool>("expected");
    // A template point has no mouse controls, so clearing gives false even for a valid number.
    QTest::newRow("template") << int(BasePntData::TemplatePnt) << 1 << true << false;
    QTest::newRow("node, named") << int(BasePntData::NodePnt) << 2 << true << true;
    QTest::newRow("node, empty") << int(BasePntData::NodePnt) << 2 << false << false;
    QTest::newRow("node, out of range") << int(BasePntData::NodePnt) << 5 << true << false;
    QTest::newRow("group, named") << int(BasePntData::NodeGroupPnt) << 3 << true << true;
    QTest::newRow("group, empty") << int(BasePntData::NodeGroupPnt) << 3 << false << false;
    QTest::newRow("group, out of range") << int(BasePntData::NodeGroupPnt) << 0 << true << false;
    QTest::newRow("property, named") << int(BasePntData::PropertyPnt) << 4 << true << true;
    // A property point answers true for a control in range even if it names nothing, where a node
    // or a group answers false.
    QTest::newRow("property, empty") << int(BasePntData::PropertyPnt) << 4 << false << true;
    QTest::newRow("property, out of range") << int(BasePntData::PropertyPnt) << 5 << true << false;
}

void tst_TemplatePoints::clearControl()
{
    QFETCH(int, type);
    QFETCH(int, control);
    QFETCH(bool, named);
    QFETCH(bool, expected);

    const RefPtr<BasePntData> point = makePoint(type);
    // For a number out of range the test fills LmbVert instead, to show that a refused call leaves
    // the existing controls alone.
    const int m = MouseControl::isValid(control) ? control : MouseControl::LmbVert;
    const QString name = named ? QStringLiteral("xRot") : QString();
    auto *node = dynamic_cast<NodePntData *>(point.get());
    auto *group = dynamic_cast<NodeGroupPntData *>(point.get());
    auto *property = dynamic_cast<PropertyPntData *>(point.get());
    if (node) {
        // The values differ from the defaults (positive, size -1), so that a reset can be seen.
        node->control(m) = {name, false, 120, {}};
    } else if (group) {
        for (int i = 0; i < 2; ++i) {
            RefPtr<NodeBaseData> member(new NodeBaseData);
            member->control(m) = {name, false, 120, {}};
            // A second control of the same member must survive: it is 2 when m is 1, and 1
            // otherwise.
            member->control(m == 1 ? 2 : 1).propertyName = QStringLiteral("kept");
            group->members.append(member);
        }
        group->controlLabels[m - 1] = QStringLiteral("Curl");
    } else if (property) {
        property->controlLabels[m - 1] = QStringLiteral("Smile");
        property->control(m) = {QStringLiteral("Head"), name, false, 120, {}};
    }

    QCOMPARE(point->clearControl(control), expected);

    const bool inRange = MouseControl::isValid(control);
    if (node) {
        QCOMPARE(node->control(m).propertyName.isEmpty(), inRange || !named);
        // The size goes back to -1 only together with a name. In the row "node, empty" the call
        // gives false and the size stays at 120.
        QCOMPARE(node->control(m).size, inRange && named ? -1 : 120);
        // Clearing does not touch the direction: it was set to false above and is still false
        // afterwards.
        QVERIFY(!node->control(m).positive);
    } else if (group) {
        for (const RefPtr<NodeBaseData> &member : qAsConst(group->members)) {
            QCOMPARE(member->control(m).propertyName.isEmpty(), inRange || !named);
            QCOMPARE(member->control(m).size, inRange && named ? -1 : 120);
            QCOMPARE(member->control(m == 1 ? 2 : 1).propertyName, QStringLiteral("kept"));
        }
        // The group's label goes for a control in range even when no member named a property. In
        // the row "group, empty" the call therefore gives false although the label has been
        // cleared.
        QCOMPARE(group->controlLabels[m - 1].isEmpty(), inRange);
    } else if (property) {
        QCOMPARE(property->controlLabels[m - 1].isEmpty(), inRange);
        QCOMPARE(property->control(m).nodeLabel.isEmpty(), inRange);
        // Unlike a node, a property point resets its size for a control in range whether or not it
        // had a name.
        QCOMPARE(property->control(m).size, inRange ? -1 : 120);
        QVERIFY(!property->control(m).positive);
    }
}

void tst_TemplatePoints::jsonForm()
{
    const RefPtr<NodePntData> node(new NodePntData(QPoint(7, 8)));
    node->label = QStringLiteral("Hip");
    node->nodeName = QStringLiteral("hip");
    node->control(MouseControl::RmbHoriz) = {QStringLiteral("yRot"), false, 90, {}};
    QVariantMap map = node->toMap();
    QCOMPARE(map.value("label").toString(), QStringLiteral("Hip"));
    QCOMPARE(map.value("position").toMap().value("x").toInt(), 7);
    QCOMPARE(map.value("position").toMap().value("y").toInt(), 8);
    QCOMPARE(map.value("node_label").toString(), QStringLiteral("hip"));
    // In the map a node point's property key stands under the _label word, while a property point
    // below has its property under _prop and its node under _node.
    QCOMPARE(map.value("rmb_horiz_label").toString(), QStringLiteral("yRot"));
    QCOMPARE(map.value("rmb_horiz_sign").toBool(), false);
    QCOMPARE(map.value("rmb_horiz_size").toInt(), 90);
    QCOMPARE(map.value("lmb_horiz_size").toInt(), -1);

    const RefPtr<TemplatePntData> jump(new TemplatePntData);
    QCOMPARE(jump->toMap().value("tpl_label").toString(), QStringLiteral("--None--"));

    const RefPtr<PropertyPntData> property(new PropertyPntData);
    property->control(MouseControl::LmbVert) = {QStringLiteral("Figure"), QStringLiteral("Smile"), true, -1, {}};
    map = property->toMap();
    QCOMPARE(map.value("lmb_vert_node").toString(), QStringLiteral("Figure"));
    QCOMPARE(map.value("lmb_vert_prop").toString(), QStringLiteral("Smile"));

    const RefPtr<NodeGroupPntData> group(new NodeGroupPntData);
    group->controlLabels[0] = QStringLiteral("Curl");
    group->members.append(RefPtr<NodeBaseData>(new NodeBaseData));
    map = group->toMap();
    QCOMPARE(map.value("lmb_horiz_label").toString(), QStringLiteral("Curl"));
    // The map has the group's own labels but not its members, although the group holds one here.
    QVERIFY(!map.contains("members"));
}

QTEST_MAIN(tst_TemplatePoints)
#include "tst_templatepoints.moc"
