/*
 * Checks the template suite model: lookups by set name and by geometry, reading both layouts of
 * the XML suite file, merging one suite into another, and writing a set back as XML or JSON. A
 * test either builds its suite in memory with makeSet or writes a small file and loads it, then
 * compares members and lookup results. Files go into a temporary folder that init replaces before
 * every test function and data row. The same folder is the application's plugins path, so default
 * paths resolve inside it, and init has to run before path() or folder() can be used. The
 * application object is shared by the whole run.
 */
#include "templates/templatepaths.h"
#include "templates/templatesuitedata.h"

#include "templatetestutil.h"
#include "testsupport.h"

#include <hxapp.h>
#include <hxjsonvariantparser.h>

#include <QtTest/QtTest>

#include <memory>

namespace {

// One label and file pair in the brace lists handed to makeSet, which turns it into a TemplateData
// of its own.
struct TemplateEntry
{
    QString label;
    QString file;
};

// Fills the members directly, so paths stay exactly as given and no step of the file reader, such
// as resolving a path or replacing a set of the same name, takes part. Entries keep their order
// and duplicates are kept, which lets a test address a template by its index.
RefPtr<TemplateSetData> makeSet(const QString &name, const QStringList &geometries,
                                const QVector<TemplateEntry> &templates, const QString &defaultLabel = QString(),
                                const QString &dynamicsFile = QString())
{
    RefPtr<TemplateSetData> set(new TemplateSetData);
    set->name = name;
    set->geometries = geometries;
    set->defaultLabel = defaultLabel;
    set->dynamicsFile = dynamicsFile;
    for (const TemplateEntry &entry : templates) {
        // A new object per entry keeps two templates with the same label apart, so lookups can be
        // checked by comparing pointers.
        RefPtr<TemplateData> t(new TemplateData);
        t->label = entry.label;
        t->file = entry.file;
        set->templates.append(t);
    }
    return set;
}

// Keeps list order, repeats and empty names, so one comparison checks the number, the order and
// the spelling of the sets together.
QStringList setNames(const TemplateSuiteData &suite)
{
    QStringList names;
    for (const RefPtr<TemplateSetData> &set : suite.sets)
        names.append(set->name);
    return names;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data supplies the rows for
// the slot without that ending, and init runs again before each row, so no row sees files written
// by an earlier one.
class tst_TemplateSuite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void filePath();
    void lookupsBySetName();
    void listingSets();
    void templateFileForGeometry_data();
    void templateFileForGeometry();
    void dynamicsAndLabelsForGeometry();

    void readVersion2();
    void readVersion1();
    void versionText_data();
    void versionText();
    void geometriesTwice();
    void setNamesIgnoreCase();
    void mergeReplacesDefaultSet();
    void mergeReportsItsSets();
    void encipheredTwin_data();
    void encipheredTwin();
    void hostileStoredPaths();
    void wrongRoot();
    void failedReadsChangeNothing();
    void loadDefaultPath();
    void buildSetFile_data();
    void buildSetFile();
    void buildSetFileForMissingSet();
    void jsonForm();

private:
    std::unique_ptr<HxApp> m_app;
    // QTemporaryDir deletes its folder when destroyed, so assigning a new one in init also removes
    // what the test before it left on disk.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Paths read from a file are compared as plain strings, so expectations start from this
    // cleaned absolute form of the folder and not from the raw path.
    QString folder() const { return cleanAbsolutePath(m_dir->path()); }
};

void tst_TemplateSuite::initTestCase()
{
    // Comes before the application object is made, so that the object already starts out under
    // isolated settings.
    KorrinTest::isolateSettings();
    m_app = std::make_unique<HxApp>();
    // A message box would wait for a click that never comes in an unattended run.
    m_app->setShowPrompts(false);
}

void tst_TemplateSuite::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // If this fails, Qt Test does not run the test function that init was called for.
    QVERIFY(m_dir->isValid());
    // Has to be repeated for each new folder, because the suite's default path and
    // getKorrinDataPath are built from the plugins path.
    m_app->setPluginsPath(m_dir->path());
}

void tst_TemplateSuite::cleanupTestCase()
{
    m_app.reset();
}

// A suite without a file name has an empty path, not the bare data folder. Otherwise the path is
// the plugins path, then /Korrin/, then the name. getKorrinDataPath ends in a slash, so a file
// name can be appended to it directly.
void tst_TemplateSuite::filePath()
{
    const RefPtr<TemplateSuiteData> none(new TemplateSuiteData(QString()));
    QVERIFY(none->getFilePath().isEmpty());
    const RefPtr<TemplateSuiteData> suite(new TemplateSuiteData(QStringLiteral("Templates.qpf")));
    QCOMPARE(suite->getFileName(), QStringLiteral("Templates.qpf"));
    QCOMPARE(suite->getFilePath(), m_dir->path() + QStringLiteral("/Korrin/Templates.qpf"));
    QCOMPARE(getKorrinDataPath(), m_dir->path() + QStringLiteral("/Korrin/"));
}

// Set names compare ignoring case everywhere, as the reader that keeps them
// unique does; labels and files compare exactly.
void tst_TemplateSuite::lookupsBySetName()
{
    TemplateSuiteData suite;
    suite.defaultLabel = QStringLiteral("Body");
    // The label Body occurs twice on purpose: a lookup by label returns the first one,
    // /d/Body.qpf, while the list of labels shows both.
    suite.sets.append(makeSet("Default", {}, {{"Body", "/d/Body.qpf"}, {"Hands", "/d/Hands.qpf"}, {"Body", "/d/B2.qpf"}}));
    QCOMPARE(suite.findTemplateSet("Default"), suite.sets.first().get());
    QCOMPARE(suite.findTemplateSet("default"), suite.sets.first().get());
    QVERIFY(!suite.findTemplateSet("Other"));
    QCOMPARE(suite.getTemplateFile("DEFAULT", "Body"), QStringLiteral("/d/Body.qpf"));
    QCOMPARE(suite.getTemplateFile("Default", "body"), QString());
    QCOMPARE(suite.getTemplateFile("Other", "Body"), QString());
    QCOMPARE(suite.getTemplateLabel("Default", "/d/Hands.qpf"), QStringLiteral("Hands"));
    // An unknown file or an unknown set yields the suite's default label, here Body.
    // getTemplateFile differs: it returns an empty string when it finds nothing.
    QCOMPARE(suite.getTemplateLabel("Default", "/d/missing.qpf"), QStringLiteral("Body"));
    QCOMPARE(suite.getTemplateLabel("Other", "/d/Hands.qpf"), QStringLiteral("Body"));
    QCOMPARE(suite.getTemplateLabels("default"), QStringList({"Body", "Hands", "Body"}));
    QVERIFY(suite.getTemplateLabels("Other").isEmpty());

    const TemplateSetData *set = suite.sets.first().get();
    QCOMPARE(set->findTemplateByLabel("Body")->file, QStringLiteral("/d/Body.qpf"));
    // The label alone would stop at the first Body. Only label and file together reach the third
    // entry.
    QCOMPARE(set->findTemplate("Body", "/d/B2.qpf"), set->templates.at(2).get());
    // Both values exist in the set but in different templates, and a pair has to match within one
    // template.
    QVERIFY(!set->findTemplate("Hands", "/d/Body.qpf"));
    QCOMPARE(set->findTemplateByFile("/d/Hands.qpf"), set->templates.at(1).get());
    QVERIFY(!set->findTemplateByFile("/D/Hands.qpf"));
}

// Two sets list the same geometry in different case, so these lookups show both that case is
// ignored and that the later set wins. A geometry that no set lists falls back to the set named by
// defaultSet.
void tst_TemplateSuite::listingSets()
{
    TemplateSuiteData suite;
    suite.defaultSet = QStringLiteral("Default");
    suite.sets.append(makeSet("Default", {}, {{"Body", "/d/Body.qpf"}}));
    suite.sets.append(makeSet("Upper", {"ATLAS"}, {{"Body", "/u/Body.qpf"}}));
    suite.sets.append(makeSet("Lower", {"atlas", "Other"}, {{"Face", "/l/Face.qpf"}}));
    // AtLas matches ATLAS in Upper and atlas in Lower. Lower stands later in the list and is the
    // answer.
    QCOMPARE(suite.getTemplateSetNameForGeometry("AtLas"), QStringLiteral("Lower"));
    QCOMPARE(suite.getTemplateSetNameForGeometry("Other"), QStringLiteral("Lower"));
    QCOMPARE(suite.getTemplateSetNameForGeometry("Nobody"), QStringLiteral("Default"));
    QCOMPARE(suite.getTemplateLabelsForGeometry("atlas"), QStringList("Face"));
    QCOMPARE(suite.getTemplateLabelsForGeometry("Nobody"), QStringList("Body"));
}

// The geometries and labels in these rows refer to the sets that templateFileForGeometry builds,
// so the two functions have to be changed together.
void tst_TemplateSuite::templateFileForGeometry_data()
{
    QTest::addColumn<QString>("geometry");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exact in the only listing set") << "Solo" << "Face" << "/s/Face.qpf";
    // First and Second both list Atlas. First has Hands and gives /a/Hands.qpf. Second has no
    // Hands, but its own default label Body gives /b/Body.qpf, which takes the place of the
    // earlier result.
    QTest::newRow("later set's default replaces an exact match") << "Atlas" << "Hands" << "/b/Body.qpf";
    QTest::newRow("later set's exact match") << "Atlas" << "Body" << "/b/Body.qpf";
    // Blank has a template labelled Face, but its file is empty, which counts as nothing found.
    // The default set has no Face either, so the suite's default label Body leads to /d/Body.qpf.
    QTest::newRow("empty file falls back to the default set's default") << "Blank" << "Face" << "/d/Body.qpf";
    QTest::newRow("no listing set, default set has it") << "Nobody" << "Hands" << "/d/Hands.qpf";
    // Unlike the Blank row, no set lists this geometry. The default set is then asked for Face
    // itself, and the missing label gives an empty result with no step to Body.
    QTest::newRow("no listing set, default set lacks it") << "Nobody" << "Face" << "";
    // Bare holds just Face and has no default label, so it contributes nothing and the requested
    // Hands is taken from the default set.
    QTest::newRow("listing set without match or default") << "Bare" << "Hands" << "/d/Hands.qpf";
}

void tst_TemplateSuite::templateFileForGeometry()
{
    QFETCH(QString, geometry);
    QFETCH(QString, label);
    QFETCH(QString, expected);
    TemplateSuiteData suite;
    suite.defaultSet = QStringLiteral("Default");
    suite.defaultLabel = QStringLiteral("Body");
    // The order of the sets is part of the test: First has to stand before Second for the Atlas
    // rows to show a later set replacing an earlier match.
    suite.sets.append(makeSet("Default", {}, {{"Body", "/d/Body.qpf"}, {"Hands", "/d/Hands.qpf"}}));
    suite.sets.append(makeSet("First", {"Atlas"}, {{"Hands", "/a/Hands.qpf"}}));
    suite.sets.append(makeSet("Second", {"Atlas"}, {{"Body", "/b/Body.qpf"}}, "Body"));
    suite.sets.append(makeSet("Solo", {"Solo"}, {{"Face", "/s/Face.qpf"}}));
    suite.sets.append(makeSet("Blank", {"Blank"}, {{"Face", ""}}));
    suite.sets.append(makeSet("Bare", {"Bare"}, {{"Face", "/x/Face.qpf"}}));
    QCOMPARE(suite.getTemplateFileForGeometry(geometry, label), expected);
}

void tst_TemplateSuite::dynamicsAndLabelsForGeometry()
{
    TemplateSuiteData suite;
    suite.defaultLabel = QStringLiteral("Body");
    suite.defaultDynamicsFile = QStringLiteral("/k/bipedDynamics.qpf");
    // One has a stiffness file and Two, which also lists Atlas and comes later, has none. The
    // answer for atlas is therefore the suite's default file and not /1/stiff.qpf. The empty
    // braces stand for the default label, which has to be passed to reach the last argument.
    suite.sets.append(makeSet("One", {"Atlas"}, {{"Hands", "/1/Hands.qpf"}}, {}, "/1/stiff.qpf"));
    suite.sets.append(makeSet("Two", {"Atlas"}, {{"Face", "/2/Face.qpf"}}));
    suite.sets.append(makeSet("Three", {"Hero"}, {{"Face", "/3/Face.qpf"}}, {}, "/3/stiff.qpf"));
    // The last listing set decides, with no fallback to earlier ones.
    QCOMPARE(suite.getDynamicsFileForGeometry("atlas"), QStringLiteral("/k/bipedDynamics.qpf"));
    QCOMPARE(suite.getDynamicsFileForGeometry("Hero"), QStringLiteral("/3/stiff.qpf"));
    QCOMPARE(suite.getDynamicsFileForGeometry("Nobody"), QStringLiteral("/k/bipedDynamics.qpf"));
    // The label lookup takes the last listing set that has the file.
    QCOMPARE(suite.getTemplateLabelForGeometry("Atlas", "/1/Hands.qpf"), QStringLiteral("Hands"));
    // The file exists in the suite, but in Three, which does not list Atlas. Sets that do not list
    // the geometry are passed over, so the default label comes back.
    QCOMPARE(suite.getTemplateLabelForGeometry("Atlas", "/3/Face.qpf"), QStringLiteral("Body"));
}

// Covers the layout with template_sets and template_set elements. Repeated template_sets and
// templates blocks add up, so two sets and two templates result, while a tplset element among the
// sets is skipped.
void tst_TemplateSuite::readVersion2()
{
    QVERIFY(TemplateTest::writeFile(path("stiff.qpf"), "<dynamics/>"));
    // Body.qpf is created and Face.qpf is not, yet both are expected as full paths below: a
    // missing file does not empty a stored path.
    QVERIFY(TemplateTest::writeFile(path("Atlas/Body.qpf"), "<template_file/>"));
    QVERIFY(TemplateTest::writeFile(path("Templates.qpf"),
        "<template_suite>\n"
        " <version>2</version>\n"
        " <title>Suite</title>\n"
        " <default_set>Default</default_set>\n"
        " <default_label>Body</default_label>\n"
        " <template_sets>\n"
        "  <template_set>\n"
        "   <name>Default</name>\n"
        "   <dynamics_file>stiff.qpf</dynamics_file>\n"
        "   <geometries><name>Atlas</name><name>Hero</name></geometries>\n"
        "   <templates><template><label>Body</label><file>Atlas/Body.qpf</file></template></templates>\n"
        "   <default_label>Body</default_label>\n"
        "   <templates><template><label>Face</label><file>/Atlas/Face.qpf</file></template></templates>\n"
        "  </template_set>\n"
        "  <tplset><name>ignored</name></tplset>\n"
        " </template_sets>\n"
        " <template_sets>\n"
        "  <template_set><name>Extra</name><dynamics_file></dynamics_file></template_set>\n"
        " </template_sets>\n"
        "</template_suite>\n"));
    const RefPtr<TemplateSuiteData> suite(new TemplateSuiteData(QStringLiteral("Templates.qpf")));
    QVERIFY(suite->load(path("Templates.qpf"), true));
    QCOMPARE(suite->title, QStringLiteral("Suite"));
    QCOMPARE(suite->getDefaultSetName(), QStringLiteral("Default"));
    QCOMPARE(suite->getDefaultTemplateLabel(), QStringLiteral("Body"));
    // The file has no suite-wide stiffness element. The value comes from the set that default_set
    // names.
    QCOMPARE(suite->getDefaultDynamicsFile(), folder() + "/stiff.qpf");
    QCOMPARE(setNames(*suite), QStringList({"Default", "Extra"}));
    const TemplateSetData *set = suite->sets.first().get();
    QCOMPARE(set->dynamicsFile, folder() + "/stiff.qpf");
    QCOMPARE(set->geometries, QStringList({"Atlas", "Hero"}));
    QCOMPARE(set->defaultLabel, QStringLiteral("Body"));
    QCOMPARE(set->templates.size(), 2);
    QCOMPARE(set->templates.at(0)->label, QStringLiteral("Body"));
    QCOMPARE(set->templates.at(0)->file, folder() + "/Atlas/Body.qpf");
    // Stored as /Atlas/Face.qpf. The leading slash does not make it a path from the root; it is
    // resolved below the suite file's folder like the one without a slash.
    QCOMPARE(set->templates.at(1)->file, folder() + "/Atlas/Face.qpf");
    // An empty element stays empty and does not resolve to the folder itself.
    QVERIFY(suite->sets.at(1)->dynamicsFile.isEmpty());
    // Loading leaves the document member null. It is writeSuiteDocument that fills it.
    QVERIFY(suite->document.isNull());
}

// Without a version the older layout applies: tplset elements directly below the root, with
// geometry and template elements directly inside them. The template_sets block, which the newer
// layout would read, is ignored here.
void tst_TemplateSuite::readVersion1()
{
    QVERIFY(TemplateTest::writeFile(path("Templates.qpf"),
        "<template_suite>\n"
        " <title>Old</title>\n"
        " <tplset>\n"
        "  <name>Old</name>\n"
        "  <geometry><name>Atlas</name></geometry>\n"
        "  <default_label>Body</default_label>\n"
        "  <template><label>Body</label><file>Body.qpf</file></template>\n"
        "  <templates><template><label>Nested</label></template></templates>\n"
        " </tplset>\n"
        " <template_sets><template_set><name>ignored</name></template_set></template_sets>\n"
        "</template_suite>\n"));
    TemplateSuiteData suite;
    QVERIFY(suite.load(path("Templates.qpf"), true));
    QCOMPARE(setNames(suite), QStringList("Old"));
    const TemplateSetData *set = suite.sets.first().get();
    QCOMPARE(set->geometries, QStringList("Atlas"));
    // The file does hold a default_label in the set, but the older layout does not take it over.
    QVERIFY(set->defaultLabel.isEmpty());
    // The template inside the nested templates element is not counted; only the direct child is.
    QCOMPARE(set->templates.size(), 1);
    QCOMPARE(set->templates.first()->file, folder() + "/Body.qpf");
}

void tst_TemplateSuite::versionText_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("expected"); // the set read
    QTest::newRow("2") << "<version>2</version>" << "New";
    // A number above 2 is read in the newer layout as well.
    QTest::newRow("7") << "<version>7</version>" << "New";
    // The text has to be a whole number. 2.0 is not one and is treated like a missing version,
    // which selects the older layout.
    QTest::newRow("2.0") << "<version>2.0</version>" << "Old";
    QTest::newRow("empty") << "<version></version>" << "Old";
    QTest::newRow("missing") << "" << "Old";
    QTest::newRow("0") << "<version>0</version>" << "Old";
    QTest::newRow("-4") << "<version>-4</version>" << "Old";
}

// The file holds one set in each layout, Old and New, so the name that turns up tells which layout
// was chosen. Comparing the whole list also shows that the other set was not read along with it.
void tst_TemplateSuite::versionText()
{
    QFETCH(QString, version);
    QFETCH(QString, expected);
    QVERIFY(TemplateTest::writeFile(path("s.qpf"),
                                    QStringLiteral("<template_suite>%1<tplset><name>Old</name></tplset>"
                                                   "<template_sets><template_set><name>New</name></template_set>"
                                                   "</template_sets></template_suite>")
                                        .arg(version)
                                        .toUtf8()));
    TemplateSuiteData suite;
    QVERIFY(suite.load(path("s.qpf"), true));
    QCOMPARE(setNames(suite), QStringList(expected));
}

// Within one block a repeated name is kept and an empty one is dropped, which gives A, A. The
// second geometries block is not read, so B is missing, although repeated templates blocks do add
// up.
void tst_TemplateSuite::geometriesTwice()
{
    QVERIFY(TemplateTest::writeFile(path("s.qpf"),
        "<template_suite><version>2</version><template_sets><template_set><name>S</name>"
        "<geometries><name>A</name><name>A</name><name/></geometries><geometries><name>B</name></geometries>"
        "</template_set></template_sets></template_suite>"));
    TemplateSuiteData suite;
    QVERIFY(suite.load(path("s.qpf"), true));
    QCOMPARE(suite.sets.first()->geometries, QStringList({"A", "A"}));
}

// A file holding Base and then BASE ends with one set, BASE, in the place of
// Base; a merged set replaces a held one of the same name in any case.
void tst_TemplateSuite::setNamesIgnoreCase()
{
    QVERIFY(TemplateTest::writeFile(path("s.qpf"),
        "<template_suite><version>2</version><template_sets>"
        "<template_set><name>First</name></template_set>"
        "<template_set><name>Base</name></template_set>"
        "<template_set><name>Last</name></template_set>"
        "<template_set><name>BASE</name><geometries><name>Atlas</name></geometries></template_set>"
        "<template_set></template_set>"
        "<template_set><name/><geometries><name>Unnamed</name></geometries></template_set>"
        "</template_sets></template_suite>"));
    TemplateSuiteData suite;
    QVERIFY(suite.load(path("s.qpf"), true));
    // BASE replaces Base at index 1 and so stands before Last. The two sets without a name end up
    // as a single entry with an empty name, and the geometry checked next shows that it is the
    // later one.
    QCOMPARE(setNames(suite), QStringList({"First", "BASE", "Last", ""}));
    QCOMPARE(suite.sets.at(3)->geometries, QStringList("Unnamed"));
    QCOMPARE(suite.findTemplateSet("base")->geometries, QStringList("Atlas"));
}

// Merging a set named default while the default set is Default: the set
// takes Default's place, stays findable under the default set's name, and
// its stiffness file becomes the default one.
void tst_TemplateSuite::mergeReplacesDefaultSet()
{
    // This is the place where a suite named Templates.qpf looks when load gets an empty path, so
    // the call below reads it without naming it.
    QVERIFY(TemplateTest::writeFile(path("Korrin/Templates.qpf"),
        "<template_suite><version>2</version><default_set>Default</default_set><default_label>Body</default_label>"
        "<template_sets><template_set><name>Default</name><dynamics_file>old.qpf</dynamics_file>"
        "<templates><template><label>Body</label><file>Body.qpf</file></template></templates>"
        "</template_set><template_set><name>Other</name></template_set></template_sets></template_suite>"));
    // Both the title and the default set in the merged file differ from the suite's, to show that
    // a merge takes over sets and leaves these two alone.
    QVERIFY(TemplateTest::writeFile(path("Figure/Templates.qpf"),
        "<template_suite><version>2</version><default_set>Ignored</default_set><title>Ignored</title>"
        "<template_sets><template_set><name>default</name><dynamics_file>new.qpf</dynamics_file>"
        "<templates><template><label>Body</label><file>Mine.qpf</file></template></templates>"
        "</template_set></template_sets></template_suite>"));
    const RefPtr<TemplateSuiteData> suite(new TemplateSuiteData(QStringLiteral("Templates.qpf")));
    QVERIFY(suite->load(QString(), true));
    // Checked before the merge as well, so the later change to new.qpf can be put down to the
    // merge.
    QCOMPARE(suite->getDefaultDynamicsFile(), folder() + "/Korrin/old.qpf");
    QVERIFY(suite->mergeSetFile(path("Figure/Templates.qpf")));
    QCOMPARE(setNames(*suite), QStringList({"default", "Other"}));
    // The suite keeps its own spelling Default although the set is now called default. The lookup
    // below still finds the set because names are compared without regard to case.
    QCOMPARE(suite->getDefaultSetName(), QStringLiteral("Default"));
    QVERIFY(suite->title.isEmpty());
    QCOMPARE(suite->getTemplateFile(suite->getDefaultSetName(), "Body"), folder() + "/Figure/Mine.qpf");
    QCOMPARE(suite->getTemplateFileForGeometry("Nobody", "Body"), folder() + "/Figure/Mine.qpf");
    QCOMPARE(suite->getDefaultDynamicsFile(), folder() + "/Figure/new.qpf");
    // An empty path fails here, whereas load takes it to mean the suite's own file.
    QVERIFY(!suite->mergeSetFile(QString()));
}

// The sets a merge brought are reported in list order, a replacing set
// among them where the one it replaced stood; a merge that reads nothing
// reports none.
void tst_TemplateSuite::mergeReportsItsSets()
{
    TemplateSuiteData suite;
    // First is held only to show that an untouched set is not reported. The file lists Added
    // before base, but base takes the place of Base at index 1 and Added goes to the end, so the
    // report runs base, Added.
    suite.sets.append(makeSet("First", {}, {}));
    suite.sets.append(makeSet("Base", {}, {}));
    const QByteArray file =
        "<template_suite><version>2</version><template_sets><template_set><name>Added</name></template_set>"
        "<template_set><name>base</name></template_set></template_sets></template_suite>";
    QVERIFY(TemplateTest::writeFile(path("set.qpf"), file));
    TemplateSetList merged;
    QVERIFY(suite.mergeSetFile(path("set.qpf"), &merged));
    QCOMPARE(setNames(suite), QStringList({"First", "base", "Added"}));
    QCOMPARE(merged.size(), 2);
    // Compares the pointers: the report refers to the very sets the suite now holds, not to copies
    // of them.
    QVERIFY(merged.at(0) == suite.sets.at(1));
    QVERIFY(merged.at(1) == suite.sets.at(2));

    // Merged again: the new sets, not the ones they replaced.
    const TemplateSetList before = suite.sets;
    QVERIFY(suite.mergeSetFile(path("set.qpf"), &merged));
    QCOMPARE(setNames(suite), QStringList({"First", "base", "Added"}));
    QCOMPARE(merged.size(), 2);
    // The list saved in before keeps references to the replaced sets. They stay alive, so a new
    // set cannot reuse an old address and make the inequality meaningless.
    QVERIFY(merged.at(0) == suite.sets.at(1) && merged.at(0) != before.at(1));
    QVERIFY(merged.at(1) == suite.sets.at(2) && merged.at(1) != before.at(2));

    QVERIFY(TemplateTest::writeFile(path("t.qpf"), "<template_file><title>x</title></template_file>"));
    QVERIFY(!suite.mergeSetFile(path("t.qpf"), &merged));
    // The list still held two sets from the merge before, so this shows that a refused file
    // empties it.
    QVERIFY(merged.isEmpty());
    // Fills the list again, so that the missing file, too, has something to clear.
    QVERIFY(suite.mergeSetFile(path("set.qpf"), &merged));
    QVERIFY(!suite.mergeSetFile(path("missing.qpf"), &merged));
    QVERIFY(merged.isEmpty());
}

// The stored name is Front.qpf in all rows; what varies is which files exist on disk. The stored
// ending wins if its file exists, the qpe file is taken if it is the only one, and with neither
// the stored name is kept.
void tst_TemplateSuite::encipheredTwin_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");
    QTest::newRow("only qpe") << QStringList("Front.qpe") << "Front.qpe";
    QTest::newRow("both") << QStringList({"Front.qpf", "Front.qpe"}) << "Front.qpf";
    QTest::newRow("neither") << QStringList() << "Front.qpf";
}

// Only the existence of the files counts here, so their content is a single letter. The second
// template has an empty file entry, which has to stay empty and not pick up a file of its own.
void tst_TemplateSuite::encipheredTwin()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    for (const QString &name : existing)
        QVERIFY(TemplateTest::writeFile(path(name), "x"));
    QVERIFY(TemplateTest::writeFile(path("s.qpf"),
        "<template_suite><version>2</version><template_sets><template_set><name>S</name><templates>"
        "<template><label>A</label><file>Front.qpf</file></template><template><label>B</label><file></file></template>"
        "</templates></template_set></template_sets></template_suite>"));
    TemplateSuiteData suite;
    QVERIFY(suite.load(path("s.qpf"), true));
    QCOMPARE(suite.sets.first()->templates.at(0)->file, folder() + "/" + expected);
    QVERIFY(suite.sets.first()->templates.at(1)->file.isEmpty());
}

// Stored paths that climb out of the file's folder name no file.
void tst_TemplateSuite::hostileStoredPaths()
{
    // This file really exists one level above the suite file, so the empty results below come from
    // the form of the stored path and not from a missing file.
    QVERIFY(TemplateTest::writeFile(path("outside.qpf"), "x"));
    QVERIFY(TemplateTest::writeFile(path("in/s.qpf"),
        "<template_suite><version>2</version><default_set>S</default_set><template_sets><template_set><name>S</name>"
        "<dynamics_file>../outside.qpf</dynamics_file><templates>"
        "<template><label>A</label><file>../outside.qpf</file></template>"
        "<template><label>B</label><file>C:\\outside.qpf</file></template>"
        "<template><label>C</label><file>~/outside.qpf</file></template>"
        "<template><label>D</label><file>/etc/passwd</file></template>"
        "</templates></template_set></template_sets></template_suite>"));
    TemplateSuiteData suite;
    QVERIFY(suite.load(path("in/s.qpf"), true));
    const TemplateSetData *set = suite.sets.first().get();
    QVERIFY(set->dynamicsFile.isEmpty());
    // The default stiffness file comes from set S, so it is empty as well once that set's path has
    // been dropped.
    QVERIFY(suite.getDefaultDynamicsFile().isEmpty());
    // Only the path is emptied. The template stays in the list, and the later entries keep their
    // index.
    QVERIFY(set->templates.at(0)->file.isEmpty());
    QVERIFY(set->templates.at(1)->file.isEmpty());
    QVERIFY(set->templates.at(2)->file.isEmpty());
    // A leading slash is normal: the path stays below the folder.
    QCOMPARE(set->templates.at(3)->file, folder() + "/in/etc/passwd");
}

// A readable file that is no suite file is refused and changes nothing.
void tst_TemplateSuite::wrongRoot()
{
    TemplateSuiteData suite;
    suite.title = QStringLiteral("kept");
    suite.sets.append(makeSet("Held", {}, {}));
    // Well-formed XML with a title of its own, so parsing succeeds and the root element is the
    // only ground for refusing it. The title x must not reach the suite.
    QVERIFY(TemplateTest::writeFile(path("t.qpf"), "<template_file><title>x</title></template_file>"));
    QVERIFY(!suite.load(path("t.qpf"), true));
    QVERIFY(!suite.mergeSetFile(path("t.qpf")));
    QCOMPARE(setNames(suite), QStringList("Held"));
    QCOMPARE(suite.title, QStringLiteral("kept"));
}

void tst_TemplateSuite::failedReadsChangeNothing()
{
    TemplateSuiteData suite;
    suite.defaultSet = QStringLiteral("kept");
    suite.sets.append(makeSet("Held", {}, {}));
    // The root element is never closed, so the parser reports an error after it has already passed
    // the title.
    QVERIFY(TemplateTest::writeFile(path("bad.qpf"), "<template_suite><title>x</title>"));
    QVERIFY(!suite.load(path("bad.qpf"), true));
    QVERIFY(!suite.load(path("missing.qpf"), true));
    QVERIFY(!suite.mergeSetFile(path("bad.qpf")));
    QCOMPARE(setNames(suite), QStringList("Held"));
    QCOMPARE(suite.defaultSet, QStringLiteral("kept"));

    // Without clearSets the sets read are added to the held ones.
    QVERIFY(TemplateTest::writeFile(path("good.qpf"),
        "<template_suite><version>2</version><template_sets><template_set><name>New</name></template_set>"
        "</template_sets></template_suite>"));
    QVERIFY(suite.load(path("good.qpf"), false));
    QCOMPARE(setNames(suite), QStringList({"Held", "New"}));
    QVERIFY(suite.load(path("good.qpf"), true));
    QCOMPARE(setNames(suite), QStringList("New"));
    // The file has no default_set. Passing true clears the sets alone, so the suite keeps the name
    // it held before.
    QCOMPARE(suite.defaultSet, QStringLiteral("kept"));
}

void tst_TemplateSuite::loadDefaultPath()
{
    TemplateSuiteData none;
    // With neither a path nor a file name there is nothing to open, and load reports failure.
    QVERIFY(!none.load(QString(), true));
    const RefPtr<TemplateSuiteData> suite(new TemplateSuiteData(QStringLiteral("Templates.qpf")));
    // The name now leads to a default path, but the file has not been written yet.
    QVERIFY(!suite->load(QString(), true));
    QVERIFY(TemplateTest::writeFile(path("Korrin/Templates.qpf"), "<template_suite><title>T</title></template_suite>"));
    // A suite without any sets still counts as read; success depends on the file and not on how
    // many sets it holds.
    QVERIFY(suite->load(QString(), true));
    QCOMPARE(suite->title, QStringLiteral("T"));
}

void tst_TemplateSuite::buildSetFile_data()
{
    QTest::addColumn<bool>("isAddOn");
    QTest::addColumn<QString>("defaultLabel");
    QTest::addColumn<QString>("dynamics");
    QTest::addColumn<QStringList>("geometryList");
    QTest::addColumn<QByteArray>("expected");
    // The stored file /k/Korrin/Atlas/Body.qpe lies below the target /k/Korrin, so the remainder
    // Atlas/Body is written, with the ending qpf in place of qpe. The passed name and geometry
    // replace the set's own, and an empty stiffness file still gets its element.
    QTest::newRow("base set") << false << "Body" << "" << QStringList("Atlas")
        << QByteArray("<template_suite>\n <version>2</version>\n <template_sets>\n  <template_set>\n"
                      "   <name>Typed</name>\n   <dynamics_file></dynamics_file>\n"
                      "   <geometries>\n    <name>Atlas</name>\n   </geometries>\n"
                      "   <default_label>Body</default_label>\n   <templates>\n    <template>\n"
                      "     <label>Body</label>\n     <file>Atlas/Body.qpf</file>\n    </template>\n"
                      "   </templates>\n  </template_set>\n </template_sets>\n</template_suite>\n");
    // With no geometries passed the set's own list is written. An empty default label leaves its
    // element out, even though the set itself has Face. Paths shrink to the file name, and
    // /Body.qpf resolves below the suite file's folder when it is read back.
    QTest::newRow("add-on without geometry") << true << "" << "/k/Korrin/stiff.qpe" << QStringList()
        << QByteArray("<template_suite>\n <version>2</version>\n <template_sets>\n  <template_set>\n"
                      "   <name>Current</name>\n   <dynamics_file>stiff.qpf</dynamics_file>\n"
                      "   <geometries>\n    <name>Own</name>\n   </geometries>\n   <templates>\n    <template>\n"
                      "     <label>Body</label>\n     <file>/Body.qpf</file>\n    </template>\n"
                      "   </templates>\n  </template_set>\n </template_sets>\n</template_suite>\n");
}

// The written form; an add-on keeps the set's current name whatever name is
// passed, a base set takes the passed one.
void tst_TemplateSuite::buildSetFile()
{
    QFETCH(bool, isAddOn);
    QFETCH(QString, defaultLabel);
    QFETCH(QString, dynamics);
    QFETCH(QStringList, geometryList);
    QFETCH(QByteArray, expected);
    TemplateSuiteData suite;
    // The set is called Current and is asked for as current, so writing relies on the same
    // comparison without regard to case.
    suite.sets.append(makeSet("Current", {"Own"}, {{"Body", "/k/Korrin/Atlas/Body.qpe"}}, "Face", dynamics));
    const QString target = isAddOn ? QStringLiteral("/k/Korrin/Sets/Mine") : QStringLiteral("/k/Korrin");
    suite.writeSuiteDocument("Typed", target, isAddOn, "Atlas", "current", geometryList, defaultLabel);
    // Compares the text byte for byte, so element order, the indent of one space and the form of
    // empty elements all count.
    QCOMPARE(suite.document.toString(1).toUtf8(), expected);
}

// Asking for a set the suite does not hold still produces a document. Its template_set element is
// there but has no children, not even the name that was passed.
void tst_TemplateSuite::buildSetFileForMissingSet()
{
    TemplateSuiteData suite;
    suite.writeSuiteDocument("Typed", "/k", false, "Atlas", "Missing", {}, "Body");
    const QDomElement set =
        suite.document.documentElement().firstChildElement("template_sets").firstChildElement("template_set");
    QVERIFY(!set.isNull());
    QVERIFY(set.firstChild().isNull());
}

void tst_TemplateSuite::jsonForm()
{
    TemplateSuiteData suite;
    suite.title = QStringLiteral("T");
    suite.sets.append(makeSet("S", {"Atlas"}, {{"Body", "/b.qpf"}}));
    HxJsonVariantParser parser;
    // The suite is written as a named member, so an object has to be open before writeData and
    // closed before the result is taken. The name suite is then the key under the root.
    QVERIFY(parser.startObject(false));
    QVERIFY(suite.writeData(&parser, QStringLiteral("suite")));
    QVERIFY(parser.finishObject());
    const QVariantMap map = parser.getRoot().toMap().value("suite").toMap();
    QCOMPARE(map.value("title").toString(), QStringLiteral("T"));
    // No default set was given, and its key is written all the same. In a set, by contrast, an
    // empty default label leaves its key out, as checked below.
    QVERIFY(map.contains("default_set"));
    const QVariantMap set = map.value("template_sets").toList().first().toMap();
    QCOMPARE(set.value("name").toString(), QStringLiteral("S"));
    QCOMPARE(set.value("geometries").toList().first().toString(), QStringLiteral("Atlas"));
    QVERIFY(!set.contains("default_label"));
    QCOMPARE(set.value("templates").toList().first().toMap().value("file").toString(), QStringLiteral("/b.qpf"));
}

// The test class is declared in this source file and not in a header, so the moc file for it has
// to be included after the class.
QTEST_MAIN(tst_TemplateSuite)
#include "tst_templatesuite.moc"
