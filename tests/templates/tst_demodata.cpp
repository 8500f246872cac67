// The plug-in data folder and the demo figure's template set that the host
// program runs on.

#include "templates/templatekeys.h"
#include "templates/templatepaths.h"
#include "templates/templatesuitedata.h"

#include "templatetestutil.h"
#include "testsupport.h"

#include <hxapp.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRegExp>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <functional>
#include <memory>

namespace {

// The rows of the pose pane's bone alias table that the demo templates use.
const QMap<QString, QStringList> &aliases()
{
    // Maps a template's node name to wildcard patterns for bone labels. Finger names are not
    // listed; matchesAlias builds their patterns itself.
    static const QMap<QString, QStringList> table = {
        {"Hip", {"[hH]ip"}}, {"Abdomen", {"[aA]bdomen"}}, {"Chest", {"[cC]hest"}},
        {"Neck", {"[nN]eck", "[nN]eck*1"}}, {"Head", {"[hH]ead"}},
        {"lEye", {"[lL]*[eE]ye"}}, {"rEye", {"[rR]*[eE]ye"}},
        {"lCollar", {"[lL]*[cC]ollar"}}, {"rCollar", {"[rR]*[cC]ollar"}},
        {"lShldr", {"[lL]*[sS]h*ld*r"}}, {"rShldr", {"[rR]*[sS]h*ld*r"}},
        {"lForeArm", {"[lL]*[fF]ore[aA]rm"}}, {"rForeArm", {"[rR]*[fF]ore[aA]rm"}},
        {"lHand", {"[lL]*[hH]and"}}, {"rHand", {"[rR]*[hH]and"}},
        {"lThigh", {"[lL]*[tT]high"}}, {"rThigh", {"[rR]*[tT]high"}},
        {"lShin", {"[lL]*[sS]hin"}}, {"rShin", {"[rR]*[sS]hin"}},
        {"lFoot", {"[lL]*[fF]oot"}}, {"rFoot", {"[rR]*[fF]oot"}},
    };
    return table;
}

// Tells whether a template's node name stands for the bone with this label: the same text, a
// pattern from the alias table, or a pattern built for a finger name. The patterns are searched
// for anywhere in the label, so lThigh also finds "Left Thigh".
bool matchesAlias(const QString &name, const QString &label)
{
    if (label == name)
        return true;
    // A name the table lacks gives an empty list. Unless it is a finger name it then matches by
    // equality alone.
    QStringList patterns = aliases().value(name);
    static const QRegularExpression finger(QStringLiteral("^([lr])(Thumb|Index|Mid|Ring|Pinky)([123])$"));
    const QRegularExpressionMatch m = finger.match(name);
    if (m.hasMatch()) {
        const QString side = m.captured(1) == "l" ? "[lL]" : "[rR]";
        const QString f = m.captured(2);
        // For lThumb1 this gives [lL]*[tT]humb*1, which finds "Left Thumb 1".
        patterns << QStringLiteral("%1*[%2%3]%4*%5").arg(side, f.left(1).toLower(), f.left(1), f.mid(1), m.captured(3));
    }
    for (const QString &pattern : qAsConst(patterns)) {
        if (label.contains(QRegExp(pattern, Qt::CaseInsensitive, QRegExp::Wildcard)))
            return true;
    }
    return false;
}

} // namespace

// Checks the demo content against itself. initTestCase collects the bone labels and morph names of
// the figure once, and the later tests hold the templates and the stiffness file against those
// lists, so that a renamed bone or morph shows up as a template that points nowhere.
class tst_DemoData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void generatorIsCurrent();
    void suite();
    void mannequinSet();
    void mannequinTemplates_data();
    void mannequinTemplates();
    void allPointKinds();
    void resaveInPlace();
    void stiffnessFile();

private:
    std::unique_ptr<HxApp> m_app;
    QStringList m_boneLabels;
    QStringList m_morphs;
    QString setFolder() const
    {
        return KorrinTest::dataDir() + QStringLiteral("/content/Figures/Mannequin/Tools/Korrin");
    }
    // Gives a null pointer on failure, so callers check it before use. Sets and templates are
    // reached through plain pointers into the suite, which has to be held as long as they are
    // used.
    RefPtr<TemplateSuiteData> loadSuite();
};

void tst_DemoData::initTestCase()
{
    // The settings are isolated before the host application object is created, and a failure
    // anywhere in this function keeps the test functions from running.
    KorrinTest::isolateSettings();
    m_app = std::make_unique<HxApp>();
    m_app->setShowPrompts(false);
    // The data folder's layout is the built plug-ins folder's.
    m_app->setPluginsPath(KorrinTest::dataDir());

    QFile figure(KorrinTest::dataDir() + "/content/Figures/Mannequin/mannequin.hxfig");
    QVERIFY(figure.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(figure.readAll()).object();
    QCOMPARE(root.value("name").toString(), QStringLiteral("Mannequin_1"));
    // A std::function, because a lambda held in an auto variable cannot call itself. Each bone's
    // label is added before those of its children.
    std::function<void(const QJsonObject &)> walk = [&](const QJsonObject &bone) {
        m_boneLabels << bone.value("label").toString();
        for (const QJsonValue &child : bone.value("children").toArray())
            walk(child.toObject());
    };
    for (const QJsonValue &bone : root.value("bones").toArray())
        walk(bone.toObject());
    for (const QJsonValue &morph : root.value("morphs").toArray())
        m_morphs << morph.toObject().value("name").toString();
    // An empty list would let the loop in stiffnessFile pass without checking anything.
    QVERIFY(m_boneLabels.size() >= 60);
}

void tst_DemoData::cleanupTestCase()
{
    m_app.reset();
}

RefPtr<TemplateSuiteData> tst_DemoData::loadSuite()
{
    RefPtr<TemplateSuiteData> suite(new TemplateSuiteData(QStringLiteral("Templates.qpf")));
    // The general suite comes first and the figure's own set file is merged into it, so lookups
    // see the default set as well as the Mannequin one.
    if (!suite->load(QString(), true) || !suite->mergeSetFile(setFolder() + "/Templates.qpf"))
        return RefPtr<TemplateSuiteData>();
    return suite;
}

void tst_DemoData::generatorIsCurrent()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    QProcess process;
    process.start(python, {KorrinTest::dataDir() + "/tools/make_templates.py", "--check"});
    // False when the script cannot be started or takes longer than two minutes; the exit code
    // means something only after it has finished.
    QVERIFY(process.waitForFinished(120000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
}

void tst_DemoData::suite()
{
    // Loaded without the Mannequin set file, unlike loadSuite, so these answers come from the
    // general suite alone.
    const RefPtr<TemplateSuiteData> suite(new TemplateSuiteData(QStringLiteral("Templates.qpf")));
    QVERIFY(suite->load(QString(), true));
    QCOMPARE(suite->getDefaultSetName(), QStringLiteral("Default"));
    QCOMPARE(suite->getDefaultTemplateLabel(), QStringLiteral("Body"));
    QVERIFY(QFileInfo(suite->getDefaultDynamicsFile()).isFile());
    QCOMPARE(QFileInfo(suite->getDefaultDynamicsFile()).fileName(), QStringLiteral("bipedDynamics.qpf"));
    // A figure no set lists gets the default set's body template.
    const QString body = suite->getTemplateFileForGeometry("Unknown", "Body");
    QVERIFY(QFileInfo(body).isFile());
    RefPtr<TemplateData> t(new TemplateData);
    // load reads the file named in this member, so it has to be set first.
    t->file = body;
    QVERIFY(t->load(false));
    QVERIFY(QFileInfo(t->bgFile).isFile());
    QVERIFY(!t->nodePoints.isEmpty());
}

void tst_DemoData::mannequinSet()
{
    const RefPtr<TemplateSuiteData> suite = loadSuite();
    QVERIFY(suite);
    QCOMPARE(suite->getTemplateSetNameForGeometry("Mannequin"), QStringLiteral("Mannequin"));
    QCOMPARE(suite->getTemplateLabelsForGeometry("Mannequin"), QStringList({"Body", "Hands", "Face"}));
    QCOMPARE(suite->getTemplateFileForGeometry("Mannequin", "Hands"),
             cleanAbsolutePath(setFolder() + "/Mannequin/Hands.qpf"));
    // A label the set does not have falls back to the set's Body template, not to the default set.
    QCOMPARE(suite->getTemplateFileForGeometry("Mannequin", "Missing"),
             cleanAbsolutePath(setFolder() + "/Mannequin/Body.qpf"));
    QCOMPARE(suite->getDynamicsFileForGeometry("Mannequin"), suite->getDefaultDynamicsFile());
}

void tst_DemoData::mannequinTemplates_data()
{
    QTest::addColumn<QString>("label");
    QTest::newRow("Body") << "Body";
    QTest::newRow("Hands") << "Hands";
    QTest::newRow("Face") << "Face";
}

// Every point lies on the picture and names what the figure has.
void tst_DemoData::mannequinTemplates()
{
    QFETCH(QString, label);
    const RefPtr<TemplateSuiteData> suite = loadSuite();
    QVERIFY(suite);
    TemplateData *t = suite->findTemplateSet("Mannequin")->findTemplateByLabel(label);
    QVERIFY(t);
    QVERIFY(t->load(false));
    const QImage picture(t->bgFile);
    QVERIFY2(!picture.isNull(), qPrintable(t->bgFile));
    // Positions are compared with the picture below, so its size has to equal the one the template
    // states.
    QCOMPARE(picture.size(), QSize(t->width, t->height));
    // QRect counts its edges as inside: for a width of 640, x may run from 0 to 639.
    const QRect area(QPoint(0, 0), picture.size());
    const QStringList labels = suite->getTemplateLabels("Mannequin");

    for (const RefPtr<TemplatePntData> &p : t->templatePoints) {
        QVERIFY(area.contains(p->position));
        QVERIFY2(labels.contains(p->targetLabel), qPrintable(p->targetLabel));
    }
    // Shared by single nodes and group members. The node has to be the figure itself or match at
    // least one bone label, and a control may leave its property empty but not name an unknown
    // one. A failed check returns from the lambda only, yet Qt Test has recorded it and the test
    // fails.
    const auto checkNode = [&](const NodeBaseData *node) {
        bool bound = node->nodeName == QLatin1String("Figure");
        for (const QString &bone : qAsConst(m_boneLabels))
            bound = bound || matchesAlias(node->nodeName, bone);
        QVERIFY2(bound, qPrintable(node->nodeName));
        for (const NodeControl &c : node->controls)
            QVERIFY2(c.propertyName.isEmpty() || TemplateKeys::isNodeControlKey(c.propertyName),
                     qPrintable(c.propertyName));
    };
    for (const RefPtr<NodePntData> &p : t->nodePoints) {
        QVERIFY(area.contains(p->position));
        checkNode(p.get());
    }
    for (const RefPtr<NodeGroupPntData> &p : t->nodeGroupPoints) {
        QVERIFY(area.contains(p->position));
        QVERIFY(p->members.size() >= 2);
        for (const RefPtr<NodeBaseData> &member : p->members)
            checkNode(member.get());
    }
    for (const RefPtr<PropertyPntData> &p : t->propertyPoints) {
        QVERIFY(area.contains(p->position));
        for (const PropertyControl &c : p->controls) {
            if (c.propertyName.isEmpty())
                continue;
            // Morph names and bone labels are compared exactly here; the aliases apply to node
            // names only.
            QVERIFY2(m_morphs.contains(c.propertyName), qPrintable(c.propertyName));
            QVERIFY(c.nodeLabel.isEmpty() || c.nodeLabel == "Figure" || m_boneLabels.contains(c.nodeLabel));
        }
    }
}

void tst_DemoData::allPointKinds()
{
    const RefPtr<TemplateSuiteData> suite = loadSuite();
    QVERIFY(suite);
    // Indexed by point kind and summed over the templates of the set: each kind has to occur
    // somewhere in the set, not in every template. The loop below needs the kinds to be
    // consecutive and below 5.
    int kinds[5] = {};
    for (const RefPtr<TemplateData> &t : suite->findTemplateSet("Mannequin")->templates) {
        QVERIFY(t->load(false));
        kinds[BasePntData::TemplatePnt] += t->templatePoints.size();
        kinds[BasePntData::NodePnt] += t->nodePoints.size();
        kinds[BasePntData::NodeGroupPnt] += t->nodeGroupPoints.size();
        kinds[BasePntData::PropertyPnt] += t->propertyPoints.size();
    }
    for (int kind = BasePntData::TemplatePnt; kind <= BasePntData::PropertyPnt; ++kind)
        QVERIFY2(kinds[kind] > 0, qPrintable(QString::number(kind)));
}

// The demo set is laid out as the writer writes: saved into its own folder
// it comes out byte for byte the same.
void tst_DemoData::resaveInPlace()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = cleanAbsolutePath(dir.filePath("Figures/Mannequin/Tools/Korrin"));
    // Maps relative file names to contents. The comparison at the end therefore also fails on a
    // file that was added or lost, not just on a changed one.
    const QMap<QString, QByteArray> original = TemplateTest::snapshot(setFolder());
    for (auto it = original.begin(); it != original.end(); ++it)
        QVERIFY(TemplateTest::writeFile(copy + "/" + it.key(), it.value()));

    // loadSuite would merge the set from the source folder; here it has to come from the copy that
    // is saved over.
    RefPtr<TemplateSuiteData> suite(new TemplateSuiteData(QStringLiteral("Templates.qpf")));
    QVERIFY(suite->load(QString(), true));
    QVERIFY(suite->mergeSetFile(copy + "/Templates.qpf"));
    const TemplateSetData *set = suite->findTemplateSet("Mannequin");
    // The set's own name and default label are handed back unchanged, which leaves the writer as
    // the one possible cause of a difference.
    QCOMPARE(suite->saveSet(copy + "/Templates.qpf", false, "Mannequin", set->name, set->name, set->defaultLabel,
                            false),
             int(SaveOk));
    QCOMPARE(TemplateTest::snapshot(copy), original);
}

void tst_DemoData::stiffnessFile()
{
    QFile file(KorrinTest::dataDir() + "/Korrin/bipedDynamics.qpf");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&file));
    const QDomElement root = document.documentElement();
    bool ok = false;
    // The left side runs first and sets ok before it is read. A missing element has empty text,
    // which converts to 0 with ok false.
    QVERIFY(root.firstChildElement("def_stiff").text().toFloat(&ok) > 0 && ok);
    // One dynamics_data element: a base name looked for inside the label, and further wildcard
    // patterns.
    struct Entry
    {
        QString base;
        QStringList patterns;
    };
    QVector<Entry> entries;
    for (QDomElement e = root.firstChildElement("dynamics_data"); !e.isNull();
         e = e.nextSiblingElement("dynamics_data")) {
        Entry entry{e.firstChildElement("base_name").text(), {}};
        // An entry without a name would match every label.
        QVERIFY(!entry.base.isEmpty());
        QVERIFY(e.firstChildElement("stiffness").text().toFloat(&ok) > 0 && ok);
        // Without this element the loop below does not run, and the entry has its base name alone.
        const QDomElement reg = e.firstChildElement("reg_exp");
        for (QDomElement p = reg.firstChildElement("exprn"); !p.isNull(); p = p.nextSiblingElement("exprn"))
            entry.patterns << p.text();
        entries.append(entry);
    }
    // Every bone of the demo figure has a stiffness of its own.
    for (const QString &label : qAsConst(m_boneLabels)) {
        bool found = false;
        for (const Entry &entry : qAsConst(entries)) {
            // Assigned afresh for each entry; the patterns can then only turn it true. The default
            // stiffness does not count, so a bone that no entry matches fails.
            found = label.contains(entry.base, Qt::CaseInsensitive);
            for (const QString &p : entry.patterns)
                found = found || label.contains(QRegExp(p, Qt::CaseInsensitive, QRegExp::Wildcard));
            if (found)
                break;
        }
        QVERIFY2(found, qPrintable(label));
    }
}

QTEST_MAIN(tst_DemoData)
#include "tst_demodata.moc"
