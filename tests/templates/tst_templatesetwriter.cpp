/*
 * Runs TemplateSuiteData::saveSet against real folders below a temporary directory. A test writes
 * a source set, reads it with suiteWith, saves it into a target folder and then compares the files
 * on disk, byte for byte or by reading the saved set back. The application object and the key last
 * for the whole run, while the folder, the prompt setting and the key in use are set afresh before
 * each test. Full disks are imitated by a limit on file size, refused files by folders, fifos and
 * links, and the user's answers by a QuestionAnswerer.
 */
#include "templates/templatepaths.h"
#include "templates/templatesuitedata.h"

#include "filesizelimit.h"
#include "specialfiles.h"
#include "templatetestutil.h"
#include "testsupport.h"

#include <hxapp.h>
#include <hxcontentmgr.h>
#include <hxfileio.h>

#include <QtCore/QRandomGenerator>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <memory>

namespace {

// One point of each kind, so that a save that loses a kind is noticed. It gives no size and no
// geometry list; failedSaveKeepsTheOldSet puts a long list in front of its bg_file element to make
// the file large.
const char *const bodyTemplate =
    "<template_file><version>3</version><bg_file>Body.png</bg_file>"
    "<template_points><tpl_data><x>5</x><y>6</y><tpl_label>Hands</tpl_label></tpl_data></template_points>"
    "<node_points><node_data><x>50</x><y>60</y><node_label>Hip</node_label><lmb_horiz_prop>yRot</lmb_horiz_prop>"
    "<lmb_vert_prop>xRot</lmb_vert_prop><lmb_vert_sign>neg</lmb_vert_sign><lmb_vert_size>300</lmb_vert_size>"
    "</node_data></node_points>"
    "<node_group_points><group_data><x>1</x><y>2</y><label>Arms</label><lmb_vert_label>Raise</lmb_vert_label>"
    "<group_members><node_data><node_label>lShldr</node_label><lmb_vert_prop>zRot</lmb_vert_prop></node_data>"
    "<node_data><node_label>rShldr</node_label><lmb_vert_prop>zRot</lmb_vert_prop>"
    "<lmb_vert_sign>neg</lmb_vert_sign></node_data></group_members></group_data></node_group_points>"
    "<property_points><prop_data><x>9</x><y>9</y><lmb_horiz_label>Smile</lmb_horiz_label>"
    "<lmb_horiz_node>Figure</lmb_horiz_node><lmb_horiz_prop>Smile</lmb_horiz_prop></prop_data></property_points>"
    "</template_file>";

// The tests for a full disk replace the geometries element by its exact text. If the spelling here
// changes and the replace calls do not, the file stays small and the save they expect to fail goes
// through.
const char *const handsTemplate =
    "<template_file><version>3</version><bg_file>Hands.png</bg_file><width>400</width><height>300</height>"
    "<geometries><name>Atlas_1</name></geometries>"
    "<node_points><node_data><x>10</x><y>10</y><node_label>lHand</node_label>"
    "<rmb_horiz_prop>zRot</rmb_horiz_prop></node_data></node_points></template_file>";

// Templates are stored under their plain names even when the files on disk are enciphered; the
// reader then finds the .qpe file. The paths are relative to the folder of the set file.
const char *const setFile =
    "<template_suite><version>2</version><template_sets><template_set><name>Atlas</name>"
    "<dynamics_file>stiff.qpf</dynamics_file><geometries><name>Atlas</name></geometries>"
    "<default_label>Body</default_label><templates>"
    "<template><label>Body</label><file>Atlas/Body.qpf</file></template>"
    "<template><label>Hands</label><file>Atlas/Hands.qpf</file></template>"
    "</templates></template_set></template_sets></template_suite>";

// Makes the folder first, since saving a picture does not. The colour comes from the size, so the
// two source pictures differ: 320 by 480 gives red 64 and green 224, 400 by 300 gives 144 and 44.
// A copy that mixed them up would change the bytes.
bool writePicture(const QString &path, int width, int height)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(width % 256, height % 256, 80));
    return picture.save(path);
}

// A picture of random pixels, which no compression makes small.
bool writeNoise(const QString &path, int width, int height)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(width, height, QImage::Format_RGB32);
    // Seeding with the size gives the same picture on each run. At 320 by 480 there are 153600
    // pixels of three random bytes, about 460 KB, far above the 64 KB limit used with it.
    QRandomGenerator random(width * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, random.generate());
    }
    return picture.save(path);
}


// Returns the paths in the order of the set, which the callers compare as well.
QStringList templateFiles(const TemplateSetData *set)
{
    QStringList files;
    for (const RefPtr<TemplateData> &t : set->templates)
        files.append(t->file);
    return files;
}

// A geometry list long enough to make the template holding it larger than
// the room the full-disk rows leave; every other file of a save is far
// smaller.
QString manyGeometries()
{
    QStringList many;
    // The shortest entry, with a one-digit number, has 22 characters, so 8000 of them come to more
    // than 176000 bytes against a limit of 65536.
    for (int i = 0; i < 8000; ++i)
        many << QStringLiteral("<name>Geometry%1</name>").arg(i);
    return "<geometries>" + many.join(QString()) + "</geometries>";
}

} // namespace

class tst_TemplateSetWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void saveAndSaveAgain_data();
    void saveAndSaveAgain();
    void encipheredSetInPlace();
    void plainSaveOfEncipheredSet();
    void savedSetIsWhatIsRead_data();
    void savedSetIsWhatIsRead();
    void replacedPlainFilesAreAskedAbout_data();
    void replacedPlainFilesAreAskedAbout();
    void addOnStoredPaths();
    void noPath();
    void declinedSetFile();
    void declinedTemplate();
    void questionOrder();
    void failedSaveKeepsTheOldSet_data();
    void failedSaveKeepsTheOldSet();
    void missingSourceIsReported_data();
    void missingSourceIsReported();
    void setFileFailureWritesNothing();
    void deletedPointsStayDeleted();
    void unreadTemplateIsRead();
    void filesOutsideDataFolders();
    void noWriteThroughLinks();
    void refusedSaveWritesNothing_data();
    void refusedSaveWritesNothing();
    void fullDiskKeepsTheOldSet();
    void templateWithoutPicture();
    void suiteUnchangedBySave();

private:
    std::unique_ptr<HxApp> m_app;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Made once in initTestCase and put into use again by init(), because
    // setFileFailureWritesNothing() takes the key away.
    QByteArray m_key;
    // Cleaned in the same way as the paths the tested code returns, since the tests compare paths
    // as text.
    QString path(const QString &name) const { return cleanAbsolutePath(m_dir->filePath(name)); }
    // The last folder is the marker that ends the part of a path left out when a file is stored,
    // so files below it are stored relative to this folder.
    QString sourceFolder() const { return path("Figures/Atlas/Tools/Korrin"); }
    // The figure Atlas's base set, as a set file and its template files,
    // pictures and stiffness file; template files enciphered when asked.
    void writeSource(bool encipheredTemplates = false);
    // Gives a null pointer when the set file cannot be merged, which is why tests check the result
    // before using it. Merging does not read the templates' points.
    RefPtr<TemplateSuiteData> suiteWith(const QString &setFilePath);
    // The set file the pane takes from folder: through the content manager,
    // "Templates.qpf" in any case before "Templates.qpe".
    QString lookUpSetFile(const QString &folder);
    // An older version of the set Atlas in folder, its files in the form
    // their names give; "name@other" makes name a link to other, a file of
    // its own. Returns the names of the files and links made.
    QStringList writeOldSet(const QString &folder, const QStringList &files);
};

void tst_TemplateSetWriter::initTestCase()
{
    KorrinTest::isolateSettings();
    m_app = std::make_unique<HxApp>();
    m_key = TemplateTest::randomKey();
}

void tst_TemplateSetWriter::init()
{
    // Assigning the new directory destroys the previous one and removes its files, so no test sees
    // what another wrote.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_app->setPluginsPath(path("plugins"));
    // With prompts off a save replaces existing files without a question. Tests about questions
    // switch them on for themselves, and this line undoes that for the next test.
    m_app->setShowPrompts(false);
    TemplateTest::useKey(m_key);
}

void tst_TemplateSetWriter::cleanupTestCase()
{
    TemplateTest::useKey(QByteArray());
    m_app.reset();
}

void tst_TemplateSetWriter::writeSource(bool encipheredTemplates)
{
    const QString k = sourceFolder();
    QVERIFY(TemplateTest::writeFile(k + "/Templates.qpf", setFile));
    QVERIFY(TemplateTest::writeFile(k + "/stiff.qpf", "<dynamics><def_stiff>25</def_stiff></dynamics>"));
    // The form of the template files is all that changes here: the set file stays plain and names
    // them .qpf in both cases, which makes the reader look for the .qpe files itself.
    if (encipheredTemplates) {
        QVERIFY(TemplateTest::writeEnciphered(k + "/Atlas/Body.qpe", bodyTemplate, m_key));
        QVERIFY(TemplateTest::writeEnciphered(k + "/Atlas/Hands.qpe", handsTemplate, m_key));
    } else {
        QVERIFY(TemplateTest::writeFile(k + "/Atlas/Body.qpf", bodyTemplate));
        QVERIFY(TemplateTest::writeFile(k + "/Atlas/Hands.qpf", handsTemplate));
    }
    QVERIFY(writePicture(k + "/Atlas/Body.png", 320, 480));
    QVERIFY(writePicture(k + "/Atlas/Hands.png", 400, 300));
}

RefPtr<TemplateSuiteData> tst_TemplateSetWriter::suiteWith(const QString &setFilePath)
{
    RefPtr<TemplateSuiteData> suite(new TemplateSuiteData(QStringLiteral("Templates.qpf")));
    // A failed merge is passed on as a null pointer instead of an empty suite, which would look
    // like a file without sets.
    if (!suite->mergeSetFile(setFilePath))
        return RefPtr<TemplateSuiteData>();
    return suite;
}

QString tst_TemplateSetWriter::lookUpSetFile(const QString &folder)
{
    HxContentMgr *content = m_app->getContentMgr();
    const QString root = m_dir->path();
    // The folder is registered just for this lookup and taken out again below, so that it does not
    // answer later lookups.
    content->addContentFolder(root, HxContentMgr::MappedDirs);
    // Cuts the root off a folder that has to lie below it. The folder is a cleaned path, so the
    // length of the cleaned root is what counts; the rest keeps its slash, as in
    // "/Figures/Hero/Tools/Korrin/Templates.qpf".
    const QString rel = folder.mid(cleanAbsolutePath(root).size()) + "/Templates.qpf";
    const int mask = HxContentMgr::MappedDirs | HxContentMgr::BuiltInDirs;
    QString found = content->getAbsolutePath(mask, rel, root);
    // The enciphered name is tried only if the plain one finds nothing. A plain file left behind
    // by an enciphered save would therefore be found in its place.
    if (found.isEmpty())
        found = content->getAbsolutePath(mask, HxFileIO::changeFileExtension(rel, "qpe"), root);
    content->removeContentFolder(root);
    return cleanAbsolutePath(found);
}

QStringList tst_TemplateSetWriter::writeOldSet(const QString &folder, const QStringList &files)
{
    QStringList made;
    const QByteArray oldSet =
        "<template_suite><version>2</version><template_sets><template_set><name>Atlas</name>"
        "<default_label>Old</default_label><templates><template><label>Old</label><file>Atlas/Body.qpf</file>"
        "</template></templates></template_set></template_sets></template_suite>";
    for (const QString &entry : files) {
        // Takes the part behind the last "@", or the whole entry if there is none.
        // "Atlas/Body.qpf@Atlas/Shared.qpf" writes the file Atlas/Shared.qpf and makes
        // Atlas/Body.qpf a link to it.
        const QString file = entry.section('@', -1);
        // Compared in any case because some rows spell the set file "TEMPLATES.qpf" or
        // "templates.QPF".
        const bool isSet = QFileInfo(file).baseName().compare("Templates", Qt::CaseInsensitive) == 0;
        // The file's name is part of the node label, so old template files differ from one another
        // and from what a save writes. A file swapped with another is then noticed, not just one
        // that is lost.
        const QByteArray text = isSet ? oldSet
                                      : "<template_file><version>3</version><node_points><node_data><x>1</x><y>1</y>"
                                        "<node_label>Old " + file.toUtf8() + "</node_label></node_data>"
                                        "</node_points></template_file>";
        const bool written = file.endsWith(".qpe") ? TemplateTest::writeEnciphered(folder + "/" + file, text, m_key)
                                                   : TemplateTest::writeFile(folder + "/" + file, text);
        made << file;
        if (entry.contains('@')) {
            const QString link = entry.section('@', 0, 0);
            // An empty list stands for a failure. Callers notice it by its size, since a
            // successful call gives at least one name for each entry.
            if (!QFile::link(folder + "/" + file, folder + "/" + link))
                return QStringList();
            made << link;
        }
        if (!written)
            return QStringList();
    }
    return made;
}

void tst_TemplateSetWriter::saveAndSaveAgain_data()
{
    QTest::addColumn<QString>("target"); // the set file, below the temporary folder
    QTest::addColumn<bool>("isAddOn");
    QTest::addColumn<QString>("geometry");
    QTest::addColumn<QStringList>("expectedFiles");
    QTest::newRow("in place") << "Figures/Atlas/Tools/Korrin/Templates.qpf" << false << "Atlas"
        << QStringList({"Atlas/Body.png", "Atlas/Body.qpf", "Atlas/Hands.png", "Atlas/Hands.qpf", "Templates.qpf",
                        "stiff.qpf"});
    // The templates keep their sub-folder "Atlas" under another figure, because it is part of the
    // path behind the Korrin folder; just the geometry name in the set file changes.
    QTest::newRow("another figure") << "Figures/Hero/Tools/Korrin/Templates.qpf" << false << "Hero"
        << QStringList({"Atlas/Body.png", "Atlas/Body.qpf", "Atlas/Hands.png", "Atlas/Hands.qpf", "Templates.qpf",
                        "stiff.qpf"});
    // For an add-on the part up to the geometry name is cut, so "Atlas/Body.qpf" becomes
    // "/Body.qpf" and the files lie right beside the set file.
    QTest::newRow("add-on") << "Figures/Atlas/Tools/Korrin/Sets/Mine/Templates.qpf" << true << "Atlas"
        << QStringList({"Body.png", "Body.qpf", "Hands.png", "Hands.qpf", "Templates.qpf", "stiff.qpf"});
    QTest::newRow("legacy figure") << "data/Korrin/Legacy/Templates.qpf" << false << "Legacy"
        << QStringList({"Atlas/Body.png", "Atlas/Body.qpf", "Atlas/Hands.png", "Atlas/Hands.qpf", "Templates.qpf",
                        "stiff.qpf"});
}

// A saved set reads back to the files the save wrote, with the points,
// pictures and stiffness file of the set it came from; saving what was read
// into its own folder again changes no byte and adds no file.
void tst_TemplateSetWriter::saveAndSaveAgain()
{
    QFETCH(QString, target);
    QFETCH(bool, isAddOn);
    QFETCH(QString, geometry);
    QFETCH(QStringList, expectedFiles);
    writeSource();
    const RefPtr<TemplateSuiteData> source = suiteWith(sourceFolder() + "/Templates.qpf");
    QVERIFY(source);
    QStringList sourcePoints;
    for (const RefPtr<TemplateData> &t : source->findTemplateSet("Atlas")->templates) {
        // The points are read into a copy, so that the suite's own templates stay unread and
        // saveSet has to read them itself. The first line of the description is left out here and
        // in the comparison below.
        RefPtr<TemplateData> copy(new TemplateData);
        copy->file = t->file;
        QVERIFY(copy->load(false));
        sourcePoints.append(TemplateTest::describe(*copy).section('\n', 1));
    }

    const QString setPath = path(target);
    const QString folder = QFileInfo(setPath).absolutePath();
    QCOMPARE(source->saveSet(setPath, isAddOn, geometry, "Atlas", "Atlas", "Body", false), int(SaveOk));
    // The save must leave no document behind, neither in the suite nor in its templates.
    QVERIFY(source->document.isNull());
    for (const RefPtr<TemplateData> &t : source->findTemplateSet("Atlas")->templates)
        QVERIFY2(t->document.isNull(), qPrintable(t->label));

    // Two words of the format's table belong to no file: no element is
    // named "prop_name" and no value reads "false" (directions are "neg").
    {
        const QMap<QString, QByteArray> written = TemplateTest::snapshot(folder);
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            if (!it.key().endsWith(QLatin1String(".qpf")))
                continue;
            QVERIFY2(!it.value().contains("prop_name"), qPrintable(it.key()));
            QVERIFY2(!it.value().contains(">false<"), qPrintable(it.key()));
            QVERIFY2(!it.value().contains(">False<"), qPrintable(it.key()));
        }
    }

    // The first round looks at what the first save wrote, the second at the same folder after it
    // was read and saved in place. Comparing with before at the end of a round makes a drift in
    // the second save visible.
    for (int round = 0; round < 2; ++round) {
        const QMap<QString, QByteArray> before = TemplateTest::snapshot(folder);
        QStringList files = before.keys();
        if (target.startsWith("Figures/Atlas/Tools/Korrin/Templates"))
            files = files.filter(QRegularExpression("^(Atlas/|Templates|stiff)"));
        QCOMPARE(files, expectedFiles);

        const RefPtr<TemplateSuiteData> back = suiteWith(setPath);
        QVERIFY(back);
        const TemplateSetData *set = back->findTemplateSet("Atlas");
        QVERIFY(set);
        QCOMPARE(set->geometries, QStringList(geometry));
        QCOMPARE(set->defaultLabel, QStringLiteral("Body"));
        QCOMPARE(set->dynamicsFile, folder + "/stiff.qpf");
        QCOMPARE(TemplateTest::readFile(set->dynamicsFile), TemplateTest::readFile(sourceFolder() + "/stiff.qpf"));
        QCOMPARE(set->templates.size(), 2);
        for (int i = 0; i < set->templates.size(); ++i) {
            TemplateData *t = set->templates.at(i).get();
            // The files named by the set must be the new ones in the target folder; a path leading
            // back to the source would still load and show the same points.
            QVERIFY2(isPathInside(t->file, folder), qPrintable(t->file));
            QVERIFY(t->load(false));
            QVERIFY2(QFileInfo(t->bgFile).isFile(), qPrintable(t->bgFile));
            QVERIFY(isPathInside(t->bgFile, folder));
            QCOMPARE(TemplateTest::describe(*t).section('\n', 1), sourcePoints.at(i));
        }

        // A suite read anew has templates whose points are not loaded. Saving in place has to read
        // them before it writes over the very files they come from.
        const RefPtr<TemplateSuiteData> fresh = suiteWith(setPath);
        QCOMPARE(fresh->saveSet(setPath, isAddOn, geometry, "Atlas", "Atlas", "Body", false), int(SaveOk));
        QCOMPARE(TemplateTest::snapshot(folder), before);
    }
}

void tst_TemplateSetWriter::encipheredSetInPlace()
{
    writeSource(true);
    const QString setPath = sourceFolder() + "/Templates.qpf";
    RefPtr<TemplateSuiteData> suite = suiteWith(setPath);
    // The set file says .qpf, but the suite holds the names of the files that were found.
    QCOMPARE(templateFiles(suite->findTemplateSet("Atlas")),
             QStringList({sourceFolder() + "/Atlas/Body.qpe", sourceFolder() + "/Atlas/Hands.qpe"}));
    // The path ends in .qpf while an enciphered save is asked for. The flag decides: the file
    // written is Templates.qpe, beside which the next lines expect no plain template.
    QCOMPARE(suite->saveSet(setPath, false, "Atlas", "Atlas", "Atlas", "Body", true), int(SaveOk));
    QVERIFY(QFileInfo::exists(sourceFolder() + "/Templates.qpe"));
    QVERIFY(!QFileInfo::exists(sourceFolder() + "/Atlas/Body.qpf"));
    const QMap<QString, QByteArray> before = TemplateTest::snapshot(sourceFolder());

    suite = suiteWith(sourceFolder() + "/Templates.qpe");
    QVERIFY(suite);
    QCOMPARE(suite->saveSet(sourceFolder() + "/Templates.qpe", false, "Atlas", "Atlas", "Atlas", "Body", true),
             int(SaveOk));
    // Enciphering the same text with the same key again must not change the files, or saving an
    // unchanged set would alter it on disk.
    QCOMPARE(TemplateTest::snapshot(sourceFolder()), before);
    // The set file names its templates with the plain extension.
    QVERIFY(decryptData(before.value("Templates.qpe"), m_key).contains("<file>Atlas/Body.qpf</file>"));
}

// A plain save of a set read from enciphered files writes plain files beside
// them, which the set file then names.
void tst_TemplateSetWriter::plainSaveOfEncipheredSet()
{
    writeSource(true);
    const QString setPath = sourceFolder() + "/Templates.qpf";
    const RefPtr<TemplateSuiteData> suite = suiteWith(setPath);
    QCOMPARE(suite->saveSet(setPath, false, "Atlas", "Atlas", "Atlas", "Body", false), int(SaveOk));
    QVERIFY(QFileInfo::exists(sourceFolder() + "/Atlas/Body.qpe"));
    QVERIFY(QFileInfo::exists(sourceFolder() + "/Atlas/Body.qpf"));
    const RefPtr<TemplateSuiteData> back = suiteWith(setPath);
    // Both forms of the template now exist and the stored name fits either. The reader takes the
    // plain one, which is the one just written.
    QCOMPARE(back->findTemplateSet("Atlas")->templates.first()->file, sourceFolder() + "/Atlas/Body.qpf");
}

// Readers take a data file's plain name before its enciphered one. An
// enciphered save into a folder holding a plain version of the set replaces
// the plain files that would be read instead of what it wrote, the set
// file's in any case of its name, as the content manager finds it, and a
// template file's under exactly the name the set file stores, as the set
// reader looks for it; a plain save shadows nothing and leaves enciphered
// files alone. Either way the set read back is the one saved. A save that
// fails part-way puts every plain file back as it was.
void tst_TemplateSetWriter::savedSetIsWhatIsRead_data()
{
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<QStringList>("old");     // files of an older set in the target folder
    QTest::addColumn<QStringList>("removed"); // those the save replaces
    QTest::addColumn<QString>("failing");     // the file that finds the disk full, if any

    const QStringList plain = {"Templates.qpf", "Atlas/Body.qpf", "Atlas/Hands.qpf"};
    QTest::newRow("enciphered over plain") << true << plain << plain << QString();
    // Two set files whose names differ only in case, which needs a file system that tells them
    // apart. The lookup ignores case and could take either, so both have to go.
    QTest::newRow("enciphered over plain, set file in other case")
        << true << QStringList({"TEMPLATES.qpf", "templates.QPF", "Atlas/Body.qpf"})
        << QStringList({"TEMPLATES.qpf", "templates.QPF", "Atlas/Body.qpf"}) << QString();
    // The template files are looked for under the exact stored name. "Atlas/body.qpf" and
    // "Atlas/Hands.QPF" cannot be read in place of the new ones, so they stay.
    QTest::newRow("enciphered, template file in other case")
        << true << QStringList({"Templates.qpf", "Atlas/body.qpf", "Atlas/Hands.QPF"})
        << QStringList("Templates.qpf") << QString();
    // The link is removed but not the file it leads to: Atlas/Shared.qpf is missing from the
    // second list and must keep its bytes.
    QTest::newRow("enciphered over a plain template that is a link")
        << true << QStringList({"Templates.qpf", "Atlas/Body.qpf@Atlas/Shared.qpf"})
        << QStringList({"Templates.qpf", "Atlas/Body.qpf"}) << QString();
    // In the rows with a failing file the test ends before it looks at the removed column, since
    // the whole folder must then be unchanged; the list is left empty.
    QTest::newRow("enciphered over plain, full disk at a template") << true << plain << QStringList()
                                                                     << "Atlas/Hands.qpe";
    QTest::newRow("enciphered over a plain link, full disk at the set file")
        << true << QStringList({"Templates.qpf", "Atlas/Body.qpf@Atlas/Shared.qpf"}) << QStringList()
        << "Templates.qpe";
    QTest::newRow("enciphered over plain, full disk at the set file") << true << plain << QStringList()
                                                                       << "Templates.qpe";
    QTest::newRow("plain over enciphered")
        << false << QStringList({"Templates.qpe", "Atlas/Body.qpe", "Atlas/Hands.qpe"}) << QStringList() << QString();
}

void tst_TemplateSetWriter::savedSetIsWhatIsRead()
{
    QFETCH(bool, encrypt);
    QFETCH(QStringList, old);
    QFETCH(QStringList, removed);
    QFETCH(QString, failing);

    writeSource();
    const qint64 limit = 64 * 1024;
    QString setName = QStringLiteral("Hero");
    // Makes just the failing file outgrow the limit. The Hands template gets the long geometry
    // list; the set file gets a set name of 65536 letters, which exceeds the limit as soon as the
    // rest of the file is added.
    if (failing == "Atlas/Hands.qpe") {
        const QString text =
            QString(handsTemplate).replace("<geometries><name>Atlas_1</name></geometries>", manyGeometries());
        QVERIFY(TemplateTest::writeFile(sourceFolder() + "/Atlas/Hands.qpf", text.toUtf8()));
    } else if (failing == "Templates.qpe") {
        setName = QString(int(limit), QLatin1Char('N'));
    }
    const RefPtr<TemplateSuiteData> source = suiteWith(sourceFolder() + "/Templates.qpf");
    QVERIFY(source);
    QStringList sourcePoints;
    for (const RefPtr<TemplateData> &t : source->findTemplateSet("Atlas")->templates) {
        QVERIFY(t->load(false));
        sourcePoints.append(TemplateTest::describe(*t).section('\n', 1));
    }

    const QString base = path("Figures/Hero");
    const QString target = base + "/Tools/Korrin";
    const QStringList made = writeOldSet(target, old);
    // An entry with "@" makes two names, the file and the link, and others make one: two entries
    // with one "@" among them give three. An empty result from writeOldSet fails here too.
    QCOMPARE(made.size(), old.size() + old.filter("@").size());
    // Taken from the figure's folder and not from the target, so that files or folders left above
    // the target are noticed as well.
    const QMap<QString, QByteArray> before = TemplateTest::tree(base);

    int code = SaveOk;
    QString error;
    {
        // Held in this inner block so that the limit ends with it. Outside, the test again reads
        // and compares files without a limit.
        std::unique_ptr<KorrinTest::FileSizeLimit> full;
        if (!failing.isEmpty()) {
            full = std::make_unique<KorrinTest::FileSizeLimit>(limit);
            QVERIFY(full->isActive());
        }
        TemplateTest::WarningLog log;
        code = source->saveSet(target + "/Templates.qpf", false, "Hero", setName, "Atlas", "Body", encrypt, base,
                               &error);
    }
    if (!failing.isEmpty()) {
        QCOMPARE(code, int(SaveOpenFailed));
        QVERIFY2(error.contains(target + "/" + failing + ":"), qPrintable(error));
        const QMap<QString, QByteArray> after = TemplateTest::tree(base);
        // The names are compared before the contents, so a file left over or lost is reported as
        // such.
        QCOMPARE(after.keys(), before.keys());
        QVERIFY(after == before);
        return;
    }
    QCOMPARE(code, int(SaveOk));
    const QMap<QString, QByteArray> after = TemplateTest::tree(base);
    // Walks the old files only: a replaced one must be gone, another must have its old bytes.
    // Through the link row this also covers the file a removed link pointed to.
    for (const QString &file : made) {
        const QString entry = "Tools/Korrin/" + file;
        if (removed.contains(file))
            QVERIFY2(!after.contains(entry), qPrintable(file));
        else
            QVERIFY2(after.value(entry) == before.value(entry), qPrintable(file));
    }
    // After a successful save no entry with "korrin-kept" in its name may remain in the tree.
    const QStringList kept = after.keys().filter("korrin-kept");
    QVERIFY2(kept.isEmpty(), qPrintable(kept.join(' ')));

    const QString extension = encrypt ? ".qpe" : ".qpf";
    // Finds the set file the way a reader would instead of opening the expected name, so a plain
    // file that still shadows the enciphered one fails the next comparison.
    const QString found = lookUpSetFile(target);
    QCOMPARE(found, target + "/Templates" + extension);
    const RefPtr<TemplateSuiteData> back = suiteWith(found);
    QVERIFY(back);
    const TemplateSetData *set = back->findTemplateSet("Hero");
    QVERIFY(set);
    QCOMPARE(set->defaultLabel, QStringLiteral("Body"));
    QCOMPARE(templateFiles(set),
             QStringList({target + "/Atlas/Body" + extension, target + "/Atlas/Hands" + extension}));
    for (int i = 0; i < set->templates.size(); ++i) {
        TemplateData *t = set->templates.at(i).get();
        QVERIFY(t->load(false));
        QCOMPARE(TemplateTest::describe(*t).section('\n', 1), sourcePoints.at(i));
    }
}

// A plain file that an enciphered save replaces is asked about, right after
// the file written when that exists too: whether it may give way to the
// enciphered file, which it is not overwritten by but removed for. A
// "no" for either is a "no" for that file: the set file's ends the save
// before anything is written, a template's keeps both forms of that
// template as they were, which the set file then still finds.
void tst_TemplateSetWriter::replacedPlainFilesAreAskedAbout_data()
{
    QTest::addColumn<QStringList>("old");       // files of an older set in the target folder
    QTest::addColumn<QString>("declined");      // the one question answered no
    QTest::addColumn<QStringList>("asked");     // the files asked about, in order
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("unchanged"); // files that stay as they were, or absent

    const QStringList plain = {"Templates.qpf", "Atlas/Body.qpf", "Atlas/Hands.qpf"};
    const QStringList both = plain + QStringList("Atlas/Body.qpe");
    QTest::newRow("all agreed") << plain << QString() << plain << int(SaveOk) << QStringList();
    // With the first answer no, nothing further is asked, and the old files stay as they are.
    QTest::newRow("set file declined") << plain << "Templates.qpf" << QStringList("Templates.qpf")
                                       << int(SaveDeclined) << plain;
    // The save goes on after this answer and still succeeds. Atlas/Body.qpe is listed because it
    // must not appear: it is absent before and has to be absent afterwards.
    QTest::newRow("template declined") << plain << "Atlas/Body.qpf" << plain << int(SaveOk)
                                       << QStringList({"Atlas/Body.qpf", "Atlas/Body.qpe"});
    // The question about overwriting the .qpe comes first, the one about the plain file second. A
    // no to the second must also stop the write agreed to in the first.
    QTest::newRow("set file in both forms, plain one declined")
        << plain + QStringList("Templates.qpe") << "Templates.qpf" << QStringList({"Templates.qpe", "Templates.qpf"})
        << int(SaveDeclined) << plain + QStringList("Templates.qpe");
    QTest::newRow("both forms, all agreed")
        << both << QString() << QStringList({"Templates.qpf", "Atlas/Body.qpe", "Atlas/Body.qpf", "Atlas/Hands.qpf"})
        << int(SaveOk) << QStringList();
    // Once overwriting Body.qpe is declined, Body.qpf is not asked about, since nothing would take
    // its place; the next question is the one for Hands.
    QTest::newRow("both forms, enciphered one declined")
        << both << "Atlas/Body.qpe" << QStringList({"Templates.qpf", "Atlas/Body.qpe", "Atlas/Hands.qpf"})
        << int(SaveOk) << QStringList({"Atlas/Body.qpe", "Atlas/Body.qpf"});
    QTest::newRow("both forms, plain one declined")
        << both << "Atlas/Body.qpf"
        << QStringList({"Templates.qpf", "Atlas/Body.qpe", "Atlas/Body.qpf", "Atlas/Hands.qpf"}) << int(SaveOk)
        << QStringList({"Atlas/Body.qpe", "Atlas/Body.qpf"});
}

void tst_TemplateSetWriter::replacedPlainFilesAreAskedAbout()
{
    QFETCH(QStringList, old);
    QFETCH(QString, declined);
    QFETCH(QStringList, asked);
    QFETCH(int, code);
    QFETCH(QStringList, unchanged);

    writeSource();
    const RefPtr<TemplateSuiteData> source = suiteWith(sourceFolder() + "/Templates.qpf");
    const QString target = path("Figures/Hero/Tools/Korrin");
    QVERIFY(!writeOldSet(target, old).isEmpty());
    const QMap<QString, QByteArray> before = TemplateTest::snapshot(target);

    m_app->setShowPrompts(true);
    // Says no to the one question that ends with the declined file's path and yes to the others,
    // so a row can decline in the middle of a save.
    TemplateTest::QuestionAnswerer answerer([&](const QString &text) {
        return !declined.isEmpty() && text.endsWith(target + "/" + declined) ? QMessageBox::No : QMessageBox::Yes;
    });
    QCOMPARE(source->saveSet(target + "/Templates.qpf", false, "Hero", "Hero", "Atlas", "Body", true), code);
    QStringList questions;
    // A question is a line of text, an empty line and the path. section('\n', 2) takes the path,
    // and the cut removes the target folder and its slash, leaving for example "Atlas/Body.qpf".
    for (const QString &text : qAsConst(answerer.texts))
        questions.append(text.section('\n', 2).mid(target.size() + 1));
    QCOMPARE(questions, asked);
    QCOMPARE(answerer.titles.size(), asked.size());
    for (int i = 0; i < asked.size(); ++i) {
        // The extension tells which wording to expect: a .qpf file is removed in favour of the
        // enciphered one, while a .qpe file is overwritten.
        const bool plain = asked.at(i).endsWith(".qpf");
        QCOMPARE(answerer.titles.at(i), plain ? QString("Plain File Already Exists") : QString("File Already Exists"));
        const QString question = plain ? "The following file would be read instead of the enciphered file being "
                                         "saved. Do you want to replace it with the enciphered file:"
                                       : "The following file already exists. Do you want to overwrite:";
        QCOMPARE(answerer.texts.at(i).section('\n', 0, 0), question);
    }

    const QMap<QString, QByteArray> after = TemplateTest::snapshot(target);
    for (const QString &file : qAsConst(unchanged)) {
        // Comparing the presence before and after covers both cases, a file that stays and a file
        // that must not be created; value() alone gives empty bytes for an absent file.
        QVERIFY2(after.contains(file) == before.contains(file), qPrintable(file));
        QVERIFY2(after.value(file) == before.value(file), qPrintable(file));
    }
    for (const QString &file : qAsConst(old)) {
        if (unchanged.contains(file))
            continue;
        // Old files not listed as unchanged had a yes: a plain one is gone, an enciphered one is
        // still there with new content.
        if (file.endsWith(".qpf"))
            QVERIFY2(!after.contains(file), qPrintable(file));
        else
            QVERIFY2(after.contains(file) && after.value(file) != before.value(file), qPrintable(file));
    }
    // Declining the set file is checked for the whole folder, so a new file would be noticed too.
    if (code == SaveDeclined)
        QCOMPARE(after, before);
}

// An add-on saved for Atlas from a template of another set's folder stores
// the path after the geometry name.
void tst_TemplateSetWriter::addOnStoredPaths()
{
    const QString sets = path("Content/Korrin/Sets/Atlas");
    QVERIFY(TemplateTest::writeEnciphered(sets + "/Front.qpe", handsTemplate, m_key));
    QVERIFY(writePicture(sets + "/Hands.png", 400, 300));
    RefPtr<TemplateSuiteData> suite(new TemplateSuiteData);
    RefPtr<TemplateSetData> set(new TemplateSetData);
    set->name = QStringLiteral("Front set");
    RefPtr<TemplateData> front(new TemplateData);
    front->label = QStringLiteral("Front");
    // Behind the Korrin folder this is "Sets/Atlas/Front.qpe". Cut behind the geometry name
    // "Atlas" and given the plain extension, it is stored as "/Front.qpf", while the file written
    // is Front.qpe.
    front->file = sets + "/Front.qpe";
    set->templates.append(front);
    suite->sets.append(set);

    const QString target = path("Figures/Atlas/Tools/Korrin/Sets/Front set");
    // For an add-on the name written is "Front set"; the fourth argument, "ignored" here, does not
    // reach the file.
    QCOMPARE(suite->saveSet(target + "/Templates.qpf", true, "Atlas", "ignored", "Front set", QString(), true),
             int(SaveOk));
    const QByteArray text = decryptData(TemplateTest::readFile(target + "/Templates.qpe"), m_key);
    QVERIFY(text.contains("<name>Front set</name>"));
    QVERIFY(text.contains("<file>/Front.qpf</file>"));
    // A set without a stiffness file still gets the element, but empty. An empty default label, in
    // contrast, leaves its element out altogether.
    QVERIFY(text.contains("<dynamics_file></dynamics_file>"));
    QVERIFY(!text.contains("default_label"));
    QVERIFY(QFileInfo::exists(target + "/Front.qpe"));
}

void tst_TemplateSetWriter::noPath()
{
    writeSource();
    const RefPtr<TemplateSuiteData> suite = suiteWith(sourceFolder() + "/Templates.qpf");
    // An empty path has a result code of its own, apart from a declined save and from a file that
    // cannot be written.
    QCOMPARE(suite->saveSet(QString(), false, "Atlas", "Atlas", "Atlas", "Body", false), int(SaveNoPath));
}

void tst_TemplateSetWriter::declinedSetFile()
{
    writeSource();
    const QString target = path("Figures/Hero/Tools/Korrin");
    QVERIFY(TemplateTest::writeFile(target + "/Templates.qpf", "old"));
    const QMap<QString, QByteArray> before = TemplateTest::snapshot(target);
    m_app->setShowPrompts(true);
    TemplateTest::QuestionAnswerer answerer(QMessageBox::No);
    const RefPtr<TemplateSuiteData> suite = suiteWith(sourceFolder() + "/Templates.qpf");
    // The set file is asked about before anything is written, so this no leaves the folder
    // untouched although the templates and pictures were not in the way.
    QCOMPARE(suite->saveSet(target + "/Templates.qpf", false, "Hero", "Hero", "Atlas", "Body", false),
             int(SaveDeclined));
    QCOMPARE(answerer.titles.size(), 1);
    QCOMPARE(TemplateTest::snapshot(target), before);
}

// Declining one template's file still writes the next and is no failure.
void tst_TemplateSetWriter::declinedTemplate()
{
    writeSource();
    const QString target = path("Figures/Hero/Tools/Korrin");
    QVERIFY(TemplateTest::writeFile(target + "/Atlas/Body.qpf", "old body"));
    m_app->setShowPrompts(true);
    TemplateTest::QuestionAnswerer answerer(QMessageBox::No);
    const RefPtr<TemplateSuiteData> suite = suiteWith(sourceFolder() + "/Templates.qpf");
    QCOMPARE(suite->saveSet(target + "/Templates.qpf", false, "Hero", "Hero", "Atlas", "Body", false), int(SaveOk));
    // Body.qpf is the one file of this save already in the target, so there is one question. Its
    // no keeps the old bytes, while its picture and the other template are still written.
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY(answerer.texts.first().endsWith(target + "/Atlas/Body.qpf"));
    QCOMPARE(TemplateTest::readFile(target + "/Atlas/Body.qpf"), QByteArray("old body"));
    QVERIFY(QFileInfo::exists(target + "/Atlas/Hands.qpf"));
}

// The set file first, then the stiffness file, then per template its
// picture and its file; in place nothing is copied onto itself.
void tst_TemplateSetWriter::questionOrder()
{
    writeSource();
    const QString target = path("Figures/Hero/Tools/Korrin");
    const RefPtr<TemplateSuiteData> suite = suiteWith(sourceFolder() + "/Templates.qpf");
    // Done with prompts off to fill the target folder. Without it the next save would find no
    // existing file and ask nothing.
    QCOMPARE(suite->saveSet(target + "/Templates.qpf", false, "Hero", "Hero", "Atlas", "Body", false), int(SaveOk));

    m_app->setShowPrompts(true);
    {
        TemplateTest::QuestionAnswerer answerer(QMessageBox::Yes);
        QCOMPARE(suite->saveSet(target + "/Templates.qpf", false, "Hero", "Hero", "Atlas", "Body", false),
                 int(SaveOk));
        QStringList asked;
        for (const QString &text : qAsConst(answerer.texts))
            asked.append(text.section('\n', 2));
        QCOMPARE(asked, QStringList({target + "/Templates.qpf", target + "/stiff.qpf", target + "/Atlas/Body.png",
                                     target + "/Atlas/Body.qpf", target + "/Atlas/Hands.png",
                                     target + "/Atlas/Hands.qpf"}));
    }
    {
        // Read from the target itself, so source and destination of the pictures and the stiffness
        // file are the same. They are not copied and not asked about, while the set file and the
        // template files are still written anew.
        const RefPtr<TemplateSuiteData> inPlace = suiteWith(target + "/Templates.qpf");
        TemplateTest::QuestionAnswerer answerer(QMessageBox::Yes);
        QCOMPARE(inPlace->saveSet(target + "/Templates.qpf", false, "Hero", "Hero", "Hero", "Body", false),
                 int(SaveOk));
        QStringList asked;
        for (const QString &text : qAsConst(answerer.texts))
            asked.append(text.section('\n', 2));
        QCOMPARE(asked, QStringList({target + "/Templates.qpf", target + "/Atlas/Body.qpf",
                                     target + "/Atlas/Hands.qpf"}));
    }
}

// Whatever file of a save fails, on a full disk part-way or refused before
// the first write, the folder keeps exactly what it held: the old set file
// and the old files it names, byte for byte, and no file or folder the save
// made. The reason names the file.
void tst_TemplateSetWriter::failedSaveKeepsTheOldSet_data()
{
    QTest::addColumn<QString>("failing"); // how the file fails
    QTest::addColumn<QString>("file");    // the file that fails, below the target folder
    QTest::addColumn<bool>("existing");   // an older set is in the target folder

    // The full disk strikes at each file of the save in turn, so the undo is tested after
    // different amounts of work. The folder and the fifo stand for files that can be refused
    // before writing starts.
    const QList<QPair<QString, QString>> failures = {
        {"full disk", "stiff.qpf"},
        {"full disk", "Atlas/Body.png"},
        {"full disk", "Atlas/Body.qpf"},
        {"full disk", "Atlas/Hands.png"},
        {"full disk", "Atlas/Hands.qpf"},
        {"full disk", "Templates.qpf"},
        {"folder", "Atlas/Hands.png"},
        {"fifo", "Atlas/Hands.qpf"},
    };
    for (const auto &failure : failures) {
        for (const bool existing : {true, false}) {
            const QString row = failure.first + " at " + failure.second + (existing ? ", older set" : ", new folder");
            QTest::newRow(qPrintable(row)) << failure.first << failure.second << existing;
        }
    }
}

void tst_TemplateSetWriter::failedSaveKeepsTheOldSet()
{
    QFETCH(QString, failing);
    QFETCH(QString, file);
    QFETCH(bool, existing);

    writeSource();
    // The one file too large for the full disk; every other file of the
    // save is far smaller than the limit.
    const qint64 limit = 64 * 1024;
    QString setName = QStringLiteral("Hero");
    if (failing == "full disk") {
        const QString big = manyGeometries();
        const QString source = sourceFolder() + "/" + file;
        if (file == "stiff.qpf") {
            // Twice the limit in spaces, 131072 bytes, makes the stiffness file the one that does
            // not fit. It is copied as it is, so its content does not matter.
            QVERIFY(TemplateTest::writeFile(source, "<dynamics>" + QByteArray(limit * 2, ' ') + "</dynamics>"));
        } else if (file.endsWith(".png")) {
            QVERIFY(writeNoise(source, 320, 480));
        } else if (file == "Atlas/Body.qpf") {
            // This template has no geometries element to replace, so the long list goes in front
            // of bg_file.
            const QString text = QString(bodyTemplate).replace("<bg_file>", big + "<bg_file>");
            QVERIFY(TemplateTest::writeFile(source, text.toUtf8()));
        } else if (file == "Atlas/Hands.qpf") {
            const QString text = QString(handsTemplate).replace("<geometries><name>Atlas_1</name></geometries>", big);
            QVERIFY(TemplateTest::writeFile(source, text.toUtf8()));
        } else {
            // The set file is built from the arguments of the save, not copied. Its size is raised
            // by a long set name instead of a larger source file.
            setName = QString(int(limit), QLatin1Char('N'));
        }
    }

    const QString base = path("Figures/Hero");
    const QString target = base + "/Tools/Korrin";
    // Gives the figure's folder an entry in the rows without an older set. A folder "Tools" that a
    // failed save made and left behind then shows up in the tree.
    QVERIFY(TemplateTest::writeFile(base + "/hero.hxfig", "the figure"));
    if (existing) {
        // The old files need not be valid: they are compared as bytes and not read as a set.
        QVERIFY(TemplateTest::writeFile(target + "/Templates.qpf", "the old set"));
        QVERIFY(TemplateTest::writeFile(target + "/stiff.qpf", "old stiffness"));
        for (const char *name : {"Body", "Hands"}) {
            QVERIFY(TemplateTest::writeFile(target + "/Atlas/" + name + ".qpf", QByteArray("old template ") + name));
            QVERIFY(TemplateTest::writeFile(target + "/Atlas/" + name + ".png", QByteArray("old picture ") + name));
        }
        // A file the save has nothing to do with must survive its failure as well.
        QVERIFY(TemplateTest::writeFile(target + "/notes.txt", "the user's"));
    }
    if (failing != "full disk") {
        // The special file needs its folder, which does not exist yet in the rows without an older
        // set. It is made before the tree is recorded, so it counts as part of the old state.
        QVERIFY(QDir().mkpath(target + "/Atlas"));
        const QString folder = QFileInfo(target + "/" + file).absolutePath();
        QVERIFY(!KorrinTest::makeSpecialFile(folder, QFileInfo(file).fileName(), failing).isEmpty());
    }
    const QMap<QString, QByteArray> before = TemplateTest::tree(base);

    const RefPtr<TemplateSuiteData> suite = suiteWith(sourceFolder() + "/Templates.qpf");
    QVERIFY(suite);
    int code = SaveOk;
    QString error;
    TemplateTest::WarningLog log;
    {
        std::unique_ptr<KorrinTest::FileSizeLimit> full;
        if (failing == "full disk") {
            full = std::make_unique<KorrinTest::FileSizeLimit>(limit);
            QVERIFY(full->isActive());
        }
        code = suite->saveSet(target + "/Templates.qpf", false, "Hero", setName, "Atlas", "Body", false, base, &error);
    }
    QCOMPARE(code, int(SaveOpenFailed));
    const QMap<QString, QByteArray> after = TemplateTest::tree(base);
    QCOMPARE(after.keys(), before.keys());
    QVERIFY(after == before);
    // The reason gives the path in the target folder followed by a colon, so the user learns which
    // file of several failed.
    QVERIFY2(error.contains(target + "/" + file + ":"), qPrintable(error));
    // One failure makes one warning, and it ends with the same text that the caller receives in
    // error.
    QVERIFY2(log.messages.size() == 1 && log.messages.first().endsWith(error), qPrintable(log.messages.join('\n')));
    if (failing == "full disk" && file.endsWith(".png")) {
        // A picture copy names its source too; the rest is the writer's own
        // text and reason.
        const QString prefix =
            "cannot copy " + sourceFolder() + "/" + file + ": cannot write " + target + "/" + file + ": ";
        // The longer text shows that an actual reason follows the last colon.
        QVERIFY2(error.startsWith(prefix) && error.size() > prefix.size(), qPrintable(error));
    }
}

// A picture or stiffness file that is missing where the set names it, or
// that cannot be read, is skipped with one warning naming it, and the rest
// of the set is saved: the files still name the missing one. Saved in
// place, there is nothing to copy and nothing to say.
void tst_TemplateSetWriter::missingSourceIsReported_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("kind"); // what stands at the source's name: nothing, or a special file
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QString>("reason");
    const QString gone = QStringLiteral("the source does not exist");
    const QString special = QStringLiteral("the source is not a regular file");
    QTest::newRow("picture") << "Atlas/Hands.png" << QString() << false << gone;
    QTest::newRow("stiffness file") << "stiff.qpf" << QString() << false << gone;
    // The reason in the two rows saved in place is not compared, as no warning is expected there.
    QTest::newRow("picture, in place") << "Atlas/Hands.png" << QString() << true << gone;
    QTest::newRow("stiffness file, in place") << "stiff.qpf" << QString() << true << gone;
    QTest::newRow("picture that is a fifo") << "Atlas/Hands.png" << "fifo" << false << special;
    QTest::newRow("stiffness file that is a folder") << "stiff.qpf" << "folder" << false << special;
}

void tst_TemplateSetWriter::missingSourceIsReported()
{
    QFETCH(QString, missing);
    QFETCH(QString, kind);
    QFETCH(bool, inPlace);
    QFETCH(QString, reason);
    writeSource();
    // The set file and the template still name the removed file, so the save meets a name with
    // nothing, or with a special file, behind it.
    QVERIFY(QFile::remove(sourceFolder() + "/" + missing));
    if (!kind.isEmpty()) {
        const QFileInfo at(sourceFolder() + "/" + missing);
        QVERIFY(!KorrinTest::makeSpecialFile(at.absolutePath(), at.fileName(), kind).isEmpty());
    }
    const QString target = inPlace ? sourceFolder() : path("Figures/Hero/Tools/Korrin");
    const RefPtr<TemplateSuiteData> suite = suiteWith(sourceFolder() + "/Templates.qpf");
    QString error;
    // Set up after the suite was read, so the messages counted below come from the save alone.
    TemplateTest::WarningLog log;
    const int code = suite->saveSet(target + "/Templates.qpf", false, "Hero", "Hero", "Atlas", "Body", false,
                                    QString(), &error);
    QCOMPARE(code, int(SaveOk));
    // A source that cannot be copied is a warning and not a failure: the code is SaveOk and the
    // caller gets no error text.
    QVERIFY2(error.isEmpty(), qPrintable(error));
    if (inPlace) {
        QVERIFY(log.messages.isEmpty());
    } else {
        QCOMPARE(log.messages.size(), 1);
        QVERIFY2(log.messages.first().endsWith("cannot copy " + sourceFolder() + "/" + missing + " to " + target
                                               + "/" + missing + ": " + reason),
                 qPrintable(log.messages.first()));
    }
    QStringList expected = {"Atlas/Body.png", "Atlas/Body.qpf", "Atlas/Hands.png", "Atlas/Hands.qpf",
                            "Templates.qpf", "stiff.qpf"};
    // Both cases fit one list. In place the file is missing because it was removed, elsewhere
    // because it was not copied.
    expected.removeOne(missing);
    QCOMPARE(TemplateTest::snapshot(target).keys(), expected);
    const QByteArray setText = TemplateTest::readFile(target + "/Templates.qpf");
    QVERIFY(setText.contains("<dynamics_file>stiff.qpf</dynamics_file>"));
    const QByteArray hands = TemplateTest::readFile(target + "/Atlas/Hands.qpf");
    // The reference is kept although the picture is missing, so the template shows it again once
    // the file is put back. Its size is kept as well.
    QVERIFY(hands.contains("<bg_file>Hands.png</bg_file>"));
    QVERIFY(hands.contains("<width>400</width>"));
    QVERIFY(TemplateTest::readFile(target + "/Atlas/Body.qpf").contains("<node_label>Hip</node_label>"));
}

void tst_TemplateSetWriter::setFileFailureWritesNothing()
{
    writeSource();
    const RefPtr<TemplateSuiteData> suite = suiteWith(sourceFolder() + "/Templates.qpf");
    const QString target = path("Figures/Hero/Tools/Korrin");
    // A folder stands under the set file's name, so that file cannot be written. The snapshot
    // taken afterwards lists files, so this folder does not count and the expected size is 0.
    QVERIFY(QDir().mkpath(target + "/Templates.qpf"));
    QCOMPARE(suite->saveSet(target + "/Templates.qpf", false, "Hero", "Hero", "Atlas", "Body", false),
             int(SaveOpenFailed));
    QCOMPARE(TemplateTest::snapshot(target).size(), 0);

    // Without a key an enciphered save leaves an existing set file as it was.
    QVERIFY(TemplateTest::writeFile(path("Other/Korrin/Templates.qpe"), "old"));
    // Takes the key away until the next init(). The set is read from plain files, so it is the
    // writing that fails here.
    TemplateTest::useKey(QByteArray());
    TemplateTest::WarningLog log;
    QCOMPARE(suite->saveSet(path("Other/Korrin/Templates.qpf"), false, "Hero", "Hero", "Atlas", "Body", true),
             int(SaveOpenFailed));
    QCOMPARE(log.messages.size(), 1);
    QCOMPARE(TemplateTest::snapshot(path("Other/Korrin")).keys(), QStringList("Templates.qpe"));
    QCOMPARE(TemplateTest::readFile(path("Other/Korrin/Templates.qpe")), QByteArray("old"));
}

// A template whose every point was deleted is saved without points rather
// than read again from its file.
void tst_TemplateSetWriter::deletedPointsStayDeleted()
{
    writeSource();
    const QString setPath = sourceFolder() + "/Templates.qpf";
    const RefPtr<TemplateSuiteData> suite = suiteWith(setPath);
    TemplateData *body = suite->findTemplateSet("Atlas")->findTemplateByLabel("Body");
    QVERIFY(body->load(false));
    // Takes the first point until the list is empty. removePoint drops the list's hold on it, so
    // first() is a new point on each pass.
    while (!body->nodePoints.isEmpty())
        QVERIFY(body->removePoint(body->nodePoints.first().get()));
    while (!body->templatePoints.isEmpty())
        QVERIFY(body->removePoint(body->templatePoints.first().get()));
    while (!body->nodeGroupPoints.isEmpty())
        QVERIFY(body->removePoint(body->nodeGroupPoints.first().get()));
    while (!body->propertyPoints.isEmpty())
        QVERIFY(body->removePoint(body->propertyPoints.first().get()));
    // Saved over the file it was read from, which still has the points. Reading it again because
    // the lists are empty would bring them back, so the template must remember that it was loaded.
    QCOMPARE(suite->saveSet(setPath, false, "Atlas", "Atlas", "Atlas", "Body", false), int(SaveOk));
    QVERIFY(!body->hasPoints());

    // Reads the file through a new template, since the one in the suite is empty whether or not
    // the file was written correctly.
    RefPtr<TemplateData> back(new TemplateData);
    back->file = sourceFolder() + "/Atlas/Body.qpf";
    QVERIFY(back->load(false));
    QVERIFY(!back->hasPoints());
}

void tst_TemplateSetWriter::unreadTemplateIsRead()
{
    writeSource();
    const RefPtr<TemplateSuiteData> suite = suiteWith(sourceFolder() + "/Templates.qpf");
    TemplateData *hands = suite->findTemplateSet("Atlas")->findTemplateByLabel("Hands");
    // Reading a set file leaves its templates unread. Without this check the test could pass on
    // points loaded earlier.
    QVERIFY(!hands->pointsLoaded);
    const QString target = path("Figures/Hero/Tools/Korrin");
    QCOMPARE(suite->saveSet(target + "/Templates.qpf", false, "Hero", "Hero", "Atlas", "Body", false), int(SaveOk));
    // The template keeps what was read for the save.
    QCOMPARE(hands->nodePoints.size(), 1);
    QCOMPARE(hands->geometries, QStringList("Atlas_1"));
    // The template still belongs to its source file after the save: the new path is written to the
    // set file but not back into the suite.
    QCOMPARE(hands->file, sourceFolder() + "/Atlas/Hands.qpf");
    QVERIFY(TemplateTest::readFile(target + "/Atlas/Hands.qpf").contains("<node_label>lHand</node_label>"));
}

// Files outside every data folder travel beside the set file.
void tst_TemplateSetWriter::filesOutsideDataFolders()
{
    QVERIFY(TemplateTest::writeFile(path("home/me/work/Pose.qpf"), handsTemplate));
    QVERIFY(writePicture(path("home/me/pictures/Pose.png"), 250, 350));
    QVERIFY(TemplateTest::writeFile(path("home/me/stiffness.qpf"), "<dynamics/>"));
    RefPtr<TemplateSuiteData> suite(new TemplateSuiteData);
    RefPtr<TemplateSetData> set(new TemplateSetData);
    set->name = QStringLiteral("Mine");
    set->dynamicsFile = path("home/me/stiffness.qpf");
    RefPtr<TemplateData> t(new TemplateData);
    t->label = QStringLiteral("Pose");
    t->file = path("home/me/work/Pose.qpf");
    QVERIFY(t->load(false));
    // Set after loading, because the template's own text names Hands.png and loading fills this
    // field.
    t->bgFile = path("home/me/pictures/Pose.png");
    set->templates.append(t);
    suite->sets.append(set);

    const QString target = path("Figures/Hero/Tools/Korrin");
    QCOMPARE(suite->saveSet(target + "/Templates.qpf", false, "Hero", "Mine", "Mine", QString(), false), int(SaveOk));
    // None of the three paths has a Korrin folder in it, so just the file names are kept and the
    // files land side by side, although they came from different folders.
    QCOMPARE(TemplateTest::snapshot(target).keys(),
             QStringList({"Pose.png", "Pose.qpf", "Templates.qpf", "stiffness.qpf"}));
    const RefPtr<TemplateSuiteData> back = suiteWith(target + "/Templates.qpf");
    TemplateData *read = back->findTemplateSet("Mine")->templates.first().get();
    QCOMPARE(read->file, target + "/Pose.qpf");
    QVERIFY(read->load(false));
    QCOMPARE(read->bgFile, target + "/Pose.png");
    QCOMPARE(back->findTemplateSet("Mine")->dynamicsFile, target + "/stiffness.qpf");
}

// A link inside the target folder that leads outside it is not written
// through.
void tst_TemplateSetWriter::noWriteThroughLinks()
{
    writeSource();
    const QString target = path("Figures/Hero/Tools/Korrin");
    QVERIFY(QDir().mkpath(target));
    QVERIFY(QDir().mkpath(path("elsewhere")));
    // A link to a folder and one to a file, both at names this save wants to use: "Atlas" for the
    // templates and their pictures, stiff.qpf for the copy.
    QVERIFY(QFile::link(path("elsewhere"), target + "/Atlas"));
    QVERIFY(TemplateTest::writeFile(path("victim.qpf"), "untouched"));
    QVERIFY(QFile::link(path("victim.qpf"), target + "/stiff.qpf"));
    const RefPtr<TemplateSuiteData> suite = suiteWith(sourceFolder() + "/Templates.qpf");
    QCOMPARE(suite->saveSet(target + "/Templates.qpf", false, "Hero", "Hero", "Atlas", "Body", false),
             int(SaveOpenFailed));
    QCOMPARE(TemplateTest::snapshot(path("elsewhere")).size(), 0);
    QCOMPARE(TemplateTest::readFile(path("victim.qpf")), QByteArray("untouched"));
}

// Any file of a save that would land outside the folder the save may write
// in, links resolved, stops the whole save before its first write.
void tst_TemplateSetWriter::refusedSaveWritesNothing_data()
{
    QTest::addColumn<QString>("setFile"); // below the base folder
    QTest::addColumn<QString>("link");    // below the base folder
    QTest::addColumn<bool>("toFolder");   // the link leads to the folder "elsewhere", else to the file "victim"
    QTest::addColumn<bool>("encrypt");

    const QString set = QStringLiteral("Tools/Korrin/Templates.qpf");
    QTest::newRow("set file") << set << "Tools/Korrin/Templates.qpf" << false << false;
    // An enciphered save is given the .qpf path but writes the .qpe file, so the link has to stand
    // under that name to be met.
    QTest::newRow("enciphered set file") << set << "Tools/Korrin/Templates.qpe" << false << true;
    QTest::newRow("stiffness copy") << set << "Tools/Korrin/stiff.qpf" << false << false;
    QTest::newRow("picture copy") << set << "Tools/Korrin/Atlas/Hands.png" << false << false;
    QTest::newRow("template file") << set << "Tools/Korrin/Atlas/Hands.qpf" << false << false;
    QTest::newRow("template folder") << set << "Tools/Korrin/Atlas" << true << false;
    // Here and in the next row the link is a folder above the set file. The file names themselves
    // look harmless, so the check has to resolve the whole path.
    QTest::newRow("add-on's Sets folder") << "Tools/Korrin/Sets/New/Templates.qpf" << "Tools/Korrin/Sets" << true
                                          << false;
    QTest::newRow("figure's folder") << set << "Tools" << true << false;
}

void tst_TemplateSetWriter::refusedSaveWritesNothing()
{
    QFETCH(QString, setFile);
    QFETCH(QString, link);
    QFETCH(bool, toFolder);
    QFETCH(bool, encrypt);

    writeSource();
    const QString base = path("Figures/Hero");
    const QString elsewhere = path("elsewhere");
    const QString victim = path("victim");
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(TemplateTest::writeFile(victim, "untouched"));
    const QString linkPath = base + QLatin1Char('/') + link;
    // The folder around the link has to exist first. In the row with the link "Tools" that is the
    // figure's folder itself.
    QVERIFY(QDir().mkpath(QFileInfo(linkPath).absolutePath()));
    QVERIFY(QFile::link(toFolder ? elsewhere : victim, linkPath));
    const RefPtr<TemplateSuiteData> suite = suiteWith(sourceFolder() + "/Templates.qpf");
    const bool addOn = setFile.contains(QLatin1String("/Sets/"));

    TemplateTest::WarningLog log;
    // The last argument is the folder the save may write in. The link inside it leads out to a
    // place beside it, and one such file is enough to refuse the whole set.
    QCOMPARE(suite->saveSet(base + QLatin1Char('/') + setFile, addOn, "Hero", "Hero", "Atlas", "Body", encrypt, base),
             int(SaveOpenFailed));
    QCOMPARE(log.messages.size(), 1);
    QVERIFY2(log.messages.first().contains(QStringLiteral("cannot write")), qPrintable(log.messages.first()));
    QCOMPARE(TemplateTest::readFile(victim), QByteArray("untouched"));
    QCOMPARE(TemplateTest::snapshot(elsewhere).size(), 0);
    // Nothing was written below the base folder either, links left aside.
    QDirIterator it(base, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    // The iterator does not follow links to folders, and the System filter lists links that lead
    // nowhere too. What it finds may be the link of the row, but no regular file.
    while (it.hasNext()) {
        const QString file = it.next();
        QVERIFY2(QFileInfo(file).isSymLink(), qPrintable(file));
    }
}

// A save that runs out of room leaves the set it would replace as it was and
// says that it failed.
void tst_TemplateSetWriter::fullDiskKeepsTheOldSet()
{
    writeSource();
    const QString target = path("Figures/Hero/Tools/Korrin");
    QVERIFY(TemplateTest::writeFile(target + "/Templates.qpf", "the old set"));
    const RefPtr<TemplateSuiteData> suite = suiteWith(sourceFolder() + "/Templates.qpf");
    int code = SaveOk;
    {
        // The stiffness file has 46 bytes and would fit into 64, while the set file would not. The
        // snapshot below must therefore also be free of files that could be written before the
        // failure.
        KorrinTest::FileSizeLimit full(64);
        QVERIFY(full.isActive());
        TemplateTest::WarningLog log;
        code = suite->saveSet(target + "/Templates.qpf", false, "Hero", "Hero", "Atlas", "Body", false);
        QVERIFY(!log.messages.isEmpty());
    }
    QCOMPARE(code, int(SaveOpenFailed));
    QCOMPARE(TemplateTest::snapshot(target).keys(), QStringList("Templates.qpf"));
    QCOMPARE(TemplateTest::readFile(target + "/Templates.qpf"), QByteArray("the old set"));

    // With room to spare the same save replaces it.
    QCOMPARE(suite->saveSet(target + "/Templates.qpf", false, "Hero", "Hero", "Atlas", "Body", false), int(SaveOk));
    QVERIFY(TemplateTest::readFile(target + "/Templates.qpf").contains("<template_suite>"));
}

void tst_TemplateSetWriter::templateWithoutPicture()
{
    RefPtr<TemplateSuiteData> suite(new TemplateSuiteData);
    RefPtr<TemplateSetData> set(new TemplateSetData);
    set->name = QStringLiteral("Bare");
    RefPtr<TemplateData> t(new TemplateData);
    t->label = QStringLiteral("Empty");
    // No such file exists and nothing was loaded, so the template has no picture, no points and no
    // size. It is still saved as Empty.qpf, the part of the path behind "Korrin".
    t->file = path("old/Korrin/Empty.qpf");
    set->templates.append(t);
    // A template without a file name: no file is written for it, but it keeps its entry in the set
    // file, with an empty file element.
    RefPtr<TemplateData> nameless(new TemplateData);
    set->templates.append(nameless);
    suite->sets.append(set);
    m_app->setShowPrompts(true);
    // Answers no, so a needless question would both be recorded and change the outcome. The target
    // folder is new, so none is expected.
    TemplateTest::QuestionAnswerer answerer(QMessageBox::No);
    const QString target = path("new/Korrin");
    QCOMPARE(suite->saveSet(target + "/Templates.qpf", false, QString(), "Bare", "Bare", QString(), false),
             int(SaveOk));
    QVERIFY(answerer.titles.isEmpty());
    QCOMPARE(TemplateTest::snapshot(target).keys(), QStringList({"Empty.qpf", "Templates.qpf"}));
    const QByteArray text = TemplateTest::readFile(target + "/Empty.qpf");
    QVERIFY(text.contains("<bg_file></bg_file>"));
    // A new TemplateData has -1 for both sizes. That is not written: without a picture to measure,
    // the file gets 200 by 300.
    QVERIFY(text.contains("<width>200</width>"));
    QVERIFY(text.contains("<height>300</height>"));
    const QByteArray setText = TemplateTest::readFile(target + "/Templates.qpf");
    QVERIFY(setText.contains("<dynamics_file></dynamics_file>"));
    // The empty geometry name passed to the save gives an empty list, not a list with one empty
    // name.
    QVERIFY(setText.contains("<geometries/>"));
    QVERIFY(setText.contains("<file></file>"));
}

void tst_TemplateSetWriter::suiteUnchangedBySave()
{
    writeSource();
    const RefPtr<TemplateSuiteData> suite = suiteWith(sourceFolder() + "/Templates.qpf");
    // Points into the suite and is used again after the save, so the checks below look at the same
    // set object and not at a copy.
    const TemplateSetData *set = suite->findTemplateSet("Atlas");
    const QStringList files = templateFiles(set);
    const QString target = path("Figures/Hero/Tools/Korrin");
    // The new set name, figure and default label differ from those in the suite: "Atlas" picks the
    // set to save, and "Hero", "Renamed" and "Hands" go into the file.
    QCOMPARE(suite->saveSet(target + "/Templates.qpf", false, "Hero", "Renamed", "Atlas", "Hands", false), int(SaveOk));
    QCOMPARE(suite->sets.size(), 1);
    QCOMPARE(set->name, QStringLiteral("Atlas"));
    QCOMPARE(set->defaultLabel, QStringLiteral("Body"));
    QCOMPARE(set->geometries, QStringList("Atlas"));
    QCOMPARE(templateFiles(set), files);
    const QByteArray text = TemplateTest::readFile(target + "/Templates.qpf");
    // The other half of the check: the new values did reach the file, so the suite is not
    // unchanged merely because the arguments were ignored.
    QVERIFY(text.contains("<name>Renamed</name>"));
    QVERIFY(text.contains("<default_label>Hands</default_label>"));
}

QTEST_MAIN(tst_TemplateSetWriter)
#include "tst_templatesetwriter.moc"
