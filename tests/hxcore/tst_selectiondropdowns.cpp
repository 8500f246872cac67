/*
 * Drives the node and property drop-downs through scripted steps and checks how often they
 * announce a change, what ends up selected and what is listed. Each script is a list of short
 * strings that the test turns into calls, key presses or deletions, while a signal spy counts over
 * the whole run. The counts pin down the contract: a real change of selection is announced once,
 * and a repeat or a mere reordering is silent. Nodes and properties are also deleted while listed,
 * so the widgets must drop them without being told by the caller.
 */
#include "hxbone.h"
#include "hxfloatproperty.h"
#include "hxintproperty.h"
#include "hxmorph.h"
#include "hxnode.h"
#include "hxnodeselectiondropdown.h"
#include "hxproperty.h"
#include "hxpropertyselectiondropdown.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QComboBox>

#include <memory>

namespace {

// Plain nodes a and b, bones c and d.
struct Nodes
{
    // Each node has its own owner, so a test can destroy one while a drop-down still lists it.
    // Names are lower case and labels upper case, which keeps the two apart in the checks.
    std::unique_ptr<HxNode> a{new HxNode(QStringLiteral("a"), QStringLiteral("A"))};
    std::unique_ptr<HxNode> b{new HxNode(QStringLiteral("b"), QStringLiteral("B"))};
    std::unique_ptr<HxNode> c{new HxBone(QStringLiteral("c"), QStringLiteral("C"))};
    std::unique_ptr<HxNode> d{new HxBone(QStringLiteral("d"), QStringLiteral("D"))};

    // Returns the owning pointer itself, so the caller can reset it. A letter outside a to d, such
    // as the "-" step argument, gives null.
    std::unique_ptr<HxNode> *slot(QChar name)
    {
        switch (name.toLatin1()) {
        case 'a': return &a;
        case 'b': return &b;
        case 'c': return &c;
        case 'd': return &d;
        default: return nullptr;
        }
    }
    // Null both for an unknown letter and for a node that has already been deleted.
    HxNode *get(QChar name) { return slot(name) ? slot(name)->get() : nullptr; }
};

// Joins names, not display labels. They are one letter long, so no separator is needed and the
// length of the result is the number of nodes.
QString labels(const HxNodeList &nodes)
{
    QString result;
    for (HxNode *node : nodes)
        result += node->getName();
    return result;
}

// Property names are longer than one letter, so commas keep them apart.
QString labels(const QList<HxProperty *> &properties)
{
    QStringList result;
    for (HxProperty *property : properties)
        result.append(property->getName());
    return result.join(QLatin1Char(','));
}

} // namespace

class TestSelectionDropDowns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nodeSignals_data();
    void nodeSignals();
    void noneEntry();
    void nodeLabelFollows();
    void propertyFilters_data();
    void propertyFilters();
    void propertySignals_data();
    void propertySignals();
    void propertyNodeDeleted();
};

void TestSelectionDropDowns::nodeSignals_data()
{
    QTest::addColumn<QString>("nodeClass");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("signalCount");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("listed");

    // Steps: "nodes:abc" setNodes, "sel:a" setSelectedNode ("sel:-" null,
    // "sel:x" a node never listed), "down" the user's arrow key, "del:a"
    // deletes node a. Every step is watched.
    QTest::newRow("listing selects nothing") << "HxNode" << QStringList{"nodes:ab"} << 0 << "" << "ab";
    QTest::newRow("programmatic selection announces")
        << "HxNode" << QStringList{"nodes:ab", "sel:b"} << 1 << "b" << "ab";
    QTest::newRow("selecting the selected node again is silent")
        << "HxNode" << QStringList{"nodes:ab", "sel:b", "sel:b"} << 1 << "b" << "ab";
    // Node d exists but isn't in the list. Selecting a is the first signal and falling back to no
    // selection is the second.
    QTest::newRow("an unlisted node clears the selection")
        << "HxNode" << QStringList{"nodes:ab", "sel:a", "sel:d"} << 2 << "" << "ab";
    QTest::newRow("null clears the selection")
        << "HxNode" << QStringList{"nodes:ab", "sel:a", "sel:-"} << 2 << "" << "ab";
    // Node a moves from row 0 to row 2, yet the count stays at 1: the selection follows the node
    // and not the row, and relisting it isn't a change.
    QTest::newRow("relisting keeps the selected node")
        << "HxNode" << QStringList{"nodes:ab", "sel:a", "nodes:bca"} << 1 << "a" << "bca";
    QTest::newRow("relisting without it clears")
        << "HxNode" << QStringList{"nodes:ab", "sel:a", "nodes:bc"} << 2 << "" << "bc";
    // Nothing is selected at first, so the first key press lands on a and the second on b, with a
    // signal each.
    QTest::newRow("user pick announces")
        << "HxNode" << QStringList{"nodes:ab", "down", "down"} << 2 << "b" << "ab";
    QTest::newRow("deleting the selected node announces")
        << "HxNode" << QStringList{"nodes:abc", "sel:b", "del:b"} << 2 << "" << "ac";
    // Deleting a moves c up from row 2 to row 1. The row changes but the selected node doesn't, so
    // there is no second signal.
    QTest::newRow("deleting another node keeps the selection")
        << "HxNode" << QStringList{"nodes:abc", "sel:c", "del:a"} << 1 << "c" << "bc";
    // The filter leaves the bones c and d in their given order. Node a isn't listed, and as
    // nothing was selected before, asking for it changes nothing.
    QTest::newRow("class filter") << "HxBone" << QStringList{"nodes:acbd", "sel:a"} << 0 << "" << "cd";
    // The second a is dropped and the first keeps its place.
    QTest::newRow("repeats and unknown class names")
        << "HxNode" << QStringList{"nodes:aba"} << 0 << "" << "ab";
}

void TestSelectionDropDowns::nodeSignals()
{
    QFETCH(QString, nodeClass);
    QFETCH(QStringList, steps);
    QFETCH(int, signalCount);
    QFETCH(QString, selected);
    QFETCH(QString, listed);

    // Declared before the drop-down and so destroyed after it: the remaining nodes outlive the
    // widget that lists them.
    Nodes nodes;
    HxNodeSelectionDropDown dropDown(nodeClass, false, nullptr);
    QSignalSpy spy(&dropDown, &HxNodeSelectionDropDown::nodeSelectionChanged);
    for (const QString &step : steps) {
        // Everything after the first colon; empty for "down", which has no argument.
        const QString arg = step.section(QLatin1Char(':'), 1);
        if (step.startsWith(QLatin1String("nodes:"))) {
            HxNodeList list;
            for (QChar c : arg)
                list.append(nodes.get(c));
            dropDown.setNodes(list);
        } else if (step.startsWith(QLatin1String("sel:"))) {
            dropDown.setSelectedNode(nodes.get(arg.at(0)));
        } else if (step == QLatin1String("down")) {
            // The key goes to the combo box itself, so this follows the user's path and not
            // setSelectedNode.
            QTest::keyClick(dropDown.comboBox(), Qt::Key_Down);
        } else if (step.startsWith(QLatin1String("del:"))) {
            // Destroys the node while it may still be listed or selected. No call tells the
            // drop-down, which has to notice by itself.
            nodes.slot(arg.at(0))->reset();
        }
    }
    // The total over the whole script, so a stray signal from any step shows up here.
    QCOMPARE(spy.count(), signalCount);
    HxNode *node = dropDown.getSelectedNode();
    QCOMPARE(node ? node->getName() : QString(), selected);
    QCOMPARE(labels(dropDown.getNodes()), listed);
    // Without a "None" entry, rows and nodes match one to one.
    QCOMPARE(dropDown.comboBox()->count(), listed.size());
}

void TestSelectionDropDowns::noneEntry()
{
    Nodes nodes;
    HxNodeSelectionDropDown dropDown(QStringLiteral("HxNode"), true, nullptr);
    dropDown.setNodes({nodes.a.get(), nodes.b.get()});
    // Two nodes plus the "None" entry, which takes row 0 and moves a to row 1 and b to row 2.
    QCOMPARE(dropDown.comboBox()->count(), 3);
    // With a "None" entry, having no selection is shown as row 0.
    QCOMPARE(dropDown.comboBox()->currentIndex(), 0);
    QSignalSpy spy(&dropDown, &HxNodeSelectionDropDown::nodeSelectionChanged);
    dropDown.setSelectedNode(nodes.b.get());
    QCOMPARE(dropDown.comboBox()->currentIndex(), 2);
    // Picking "None" is picking no node.
    QTest::keyClick(dropDown.comboBox(), Qt::Key_Home);
    QCOMPARE(dropDown.getSelectedNode(), nullptr);
    // One signal for b and one for the return to "None". The spy was attached after setNodes, so
    // listing isn't part of this count.
    QCOMPARE(spy.count(), 2);
}

void TestSelectionDropDowns::nodeLabelFollows()
{
    Nodes nodes;
    HxNodeSelectionDropDown dropDown;
    dropDown.setNodes({nodes.a.get(), nodes.b.get()});
    // Changed after listing, so the row text must be updated in place. Node b sits in row 1, which
    // also shows that the default constructor adds no "None" entry.
    nodes.b->setLabel(QStringLiteral("Renamed"));
    QCOMPARE(dropDown.comboBox()->itemText(1), QStringLiteral("Renamed"));
}

namespace {

// A node with its channels plus: "extra" (float, public), "secret" (float,
// hidden), "count" (int), "tag" (not numeric), and a morph "smile".
std::unique_ptr<HxNode> propertyNode()
{
    std::unique_ptr<HxNode> node(new HxNode(QStringLiteral("n"), QStringLiteral("N")));
    node->addProperty(new HxFloatProperty(QStringLiteral("extra"), QStringLiteral("Extra")));
    auto *secret = new HxFloatProperty(QStringLiteral("secret"), QStringLiteral("Secret"));
    // Hidden is what the public filter goes by; the property is otherwise like "extra".
    secret->setHidden(true);
    node->addProperty(secret);
    node->addProperty(new HxIntProperty(QStringLiteral("count"), QStringLiteral("Count")));
    // A plain HxProperty has no number behind it, so the numeric filter must drop it.
    node->addProperty(new HxProperty(QStringLiteral("tag"), QStringLiteral("Tag")));
    // Added as a modifier and not as a property, yet the drop-down is expected to list it too,
    // after the node's own properties.
    node->addModifier(new HxMorph(QStringLiteral("smile"), QStringLiteral("Smile")));
    return node;
}

// Asks the node for its transform channels, so the tests don't depend on their names or number.
// Their order is that of getProperties.
QStringList channelNames(HxNode *node)
{
    QStringList names;
    const QList<HxProperty *> all = node->getProperties();
    for (HxProperty *property : all) {
        if (property->isTransformControl())
            names.append(property->getName());
    }
    return names;
}

} // namespace

void TestSelectionDropDowns::propertyFilters_data()
{
    QTest::addColumn<bool>("transformOnly");
    QTest::addColumn<bool>("numericOnly");
    QTest::addColumn<bool>("publicOnly");
    QTest::addColumn<QStringList>("extras"); // besides the channels, in order
    QTest::addColumn<bool>("channels");

    // Gives the full order: channels first, then the added properties as they were added, then the
    // morph. The other rows leave entries out without reordering.
    QTest::newRow("everything") << false << false << false
                                << QStringList{"extra", "secret", "count", "tag", "smile"} << true;
    // The hidden "secret" stays, since being numeric and being public are separate tests. The
    // morph counts as numeric.
    QTest::newRow("numeric") << false << true << false << QStringList{"extra", "secret", "count", "smile"} << true;
    QTest::newRow("public numeric") << false << true << true << QStringList{"extra", "count", "smile"} << true;
    // The transform filter leaves just the channels. Added properties fall out even when they are
    // numeric and public.
    QTest::newRow("transform") << true << false << true << QStringList{} << true;
    QTest::newRow("public") << false << false << true << QStringList{"extra", "count", "tag", "smile"} << true;
}

void TestSelectionDropDowns::propertyFilters()
{
    QFETCH(bool, transformOnly);
    QFETCH(bool, numericOnly);
    QFETCH(bool, publicOnly);
    QFETCH(QStringList, extras);
    QFETCH(bool, channels);

    std::unique_ptr<HxNode> node = propertyNode();
    QStringList expected = channels ? channelNames(node.get()) : QStringList();
    // Guards the comparison below: without channels, the "transform" row would expect an empty
    // list and pass on a drop-down that shows nothing.
    QVERIFY(!expected.isEmpty());
    expected += extras;

    HxPropertySelectionDropDown dropDown;
    // Here the filters are set before the node, while propertySignals turns them on with a node
    // already listed. Both orders must work.
    dropDown.setTransformOnly(transformOnly);
    dropDown.setNumericOnly(numericOnly);
    dropDown.setPublicOnly(publicOnly);
    dropDown.setNode(node.get());
    QCOMPARE(labels(dropDown.getProperties()), expected.join(QLatin1Char(',')));
    // Filling the list must not pick its first entry.
    QCOMPARE(dropDown.getSelectedProperty(), nullptr);
}

void TestSelectionDropDowns::propertySignals_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("signalCount");
    QTest::addColumn<QString>("selected");

    // Steps: "node" setNode(n), "node2" setNode(another node), "sel:P"
    // setSelectedProperty (P a property name of n, "-" null), "clear",
    // "numeric" / "transform" turns that filter on, "down" the user's key,
    // "del:P" deletes property P.
    QTest::newRow("setNode selects nothing") << QStringList{"node"} << 0 << "";
    QTest::newRow("programmatic selection announces") << QStringList{"node", "sel:extra"} << 1 << "extra";
    QTest::newRow("same again is silent") << QStringList{"node", "sel:extra", "sel:extra"} << 1 << "extra";
    QTest::newRow("clear announces") << QStringList{"node", "sel:extra", "clear"} << 2 << "";
    QTest::newRow("clear of nothing is silent") << QStringList{"node", "clear"} << 0 << "";
    // The second signal comes from the transform filter dropping "extra". Selecting "tag"
    // afterwards finds it unlisted with nothing selected, so it is silent.
    QTest::newRow("unlisted property clears") << QStringList{"node", "sel:extra", "transform", "sel:tag"} << 2 << "";
    // Unlike relisting in the node drop-down, setting even the same node again drops the selection
    // and announces it.
    QTest::newRow("setNode again leaves nothing selected")
        << QStringList{"node", "sel:extra", "node"} << 2 << "";
    QTest::newRow("another node leaves nothing selected")
        << QStringList{"node", "sel:extra", "node2"} << 2 << "";
    // "extra" is numeric, so refiltering rebuilds the list around it without a signal. In the next
    // row "tag" fails the filter, which adds a second one.
    QTest::newRow("filter keeps a passing selection")
        << QStringList{"node", "sel:extra", "numeric"} << 1 << "extra";
    QTest::newRow("filter drops a failing selection") << QStringList{"node", "sel:tag", "numeric"} << 2 << "";
    // The name in brackets stands for whatever channel the node lists first, and the test fills it
    // in.
    QTest::newRow("user pick announces") << QStringList{"node", "down"} << 1 << "<first channel>";
    QTest::newRow("deleting the selected property announces")
        << QStringList{"node", "sel:extra", "del:extra"} << 2 << "";
    // "count" comes after "extra" and moves up a row when that is deleted, but remains the
    // selected property.
    QTest::newRow("deleting another keeps the selection")
        << QStringList{"node", "sel:count", "del:extra"} << 1 << "count";
}

void TestSelectionDropDowns::propertySignals()
{
    QFETCH(QStringList, steps);
    QFETCH(int, signalCount);
    QFETCH(QString, selected);

    std::unique_ptr<HxNode> node = propertyNode();
    std::unique_ptr<HxNode> other(new HxNode(QStringLiteral("o"), QStringLiteral("O")));
    HxPropertySelectionDropDown dropDown;
    QSignalSpy spy(&dropDown, &HxPropertySelectionDropDown::propertySelectionChanged);
    for (const QString &step : steps) {
        const QString arg = step.section(QLatin1Char(':'), 1);
        if (step == QLatin1String("node"))
            dropDown.setNode(node.get());
        else if (step == QLatin1String("node2"))
            dropDown.setNode(other.get());
        else if (step.startsWith(QLatin1String("sel:")))
            dropDown.setSelectedProperty(node->findProperty(arg));
        else if (step == QLatin1String("clear"))
            dropDown.clearPropertySelection();
        else if (step == QLatin1String("numeric"))
            dropDown.setNumericOnly(true);
        else if (step == QLatin1String("transform"))
            dropDown.setTransformOnly(true);
        else if (step == QLatin1String("down"))
            QTest::keyClick(dropDown.comboBox(), Qt::Key_Down);
        else if (step.startsWith(QLatin1String("del:")))
            delete node->findProperty(arg);
    }
    QCOMPARE(spy.count(), signalCount);
    // The node's real first channel replaces the marker; selected is a local copy, so the data row
    // is unaffected.
    if (selected == QLatin1String("<first channel>"))
        selected = channelNames(node.get()).value(0);
    HxProperty *property = dropDown.getSelectedProperty();
    QCOMPARE(property ? property->getName() : QString(), selected);
    QCOMPARE(dropDown.comboBox()->count(), dropDown.getProperties().size());
}

void TestSelectionDropDowns::propertyNodeDeleted()
{
    std::unique_ptr<HxNode> node = propertyNode();
    HxPropertySelectionDropDown dropDown;
    dropDown.setNode(node.get());
    dropDown.setSelectedProperty(node->findProperty(QStringLiteral("extra")));
    // Attached after the selection is made, so just the signals from the deletion are counted.
    QSignalSpy spy(&dropDown, &HxPropertySelectionDropDown::propertySelectionChanged);
    // The node goes with a property of it selected. The whole teardown must give one signal, not
    // one for the property and another for the node.
    node.reset();
    QCOMPARE(spy.count(), 1);
    // The drop-down must forget the node as well as the property, or getNode would return a
    // dangling pointer.
    QCOMPARE(dropDown.getNode(), nullptr);
    QCOMPARE(dropDown.getSelectedProperty(), nullptr);
    QCOMPARE(dropDown.comboBox()->count(), 0);
}

// Combo boxes and key clicks need a QApplication, which this main creates.
QTEST_MAIN(TestSelectionDropDowns)
#include "tst_selectiondropdowns.moc"
