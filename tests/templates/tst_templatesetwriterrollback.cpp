// How a set save ends when it cannot complete: what it asks first, what it
// writes last, and what a failed save leaves in the folder.

#include "templates/templatepaths.h"
#include "templates/templatesuitedata.h"

#include "filesizelimit.h"
#include "immutablefile.h"
#include "specialfiles.h"
#include "templatetestutil.h"
#include "testsupport.h"

#include <hxapp.h>

#include <QtTest/QtTest>

#include <memory>

namespace {

QByteArray templateText(const QByteArray &picture, const QByteArray &node)
{
    return "<template_file><version>3</version><bg_file>" + picture
           + "</bg_file><width>40</width><height>30</height><node_points><node_data><x>5</x><y>5</y><node_label>"
           + node + "</node_label></node_data></node_points></template_file>";
}

QByteArray setText(const QByteArray &dynamics)
{
    return "<template_suite><version>2</version><template_sets><template_set><name>Atlas</name><dynamics_file>"
           + dynamics
           + "</dynamics_file><geometries><name>Atlas</name></geometries><default_label>Body</default_label>"
             "<templates><template><label>Body</label><file>Atlas/Body.qpf</file></template>"
             "<template><label>Hands</label><file>Atlas/Hands.qpf</file></template>"
             "</templates></template_set></template_sets></template_suite>";
}


// The room the full-disk saves leave: every file of the fixture is far
// smaller, a set file under longName() far larger.
const qint64 room = 64 * 1024;

QString longName()
{
    return QString(int(room), QLatin1Char('N'));
}

} // namespace

class tst_TemplateSetWriterRollback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void refusedSaveAsksNothing_data();
    void refusedSaveAsksNothing();
    void setFileIsWrittenLast();
    void sharedPicture_data();
    void sharedPicture();
    void failedSaveKeepsFolders_data();
    void failedSaveKeepsFolders();
    void unreplaceableFileLeavesNothingKept_data();
    void unreplaceableFileLeavesNothingKept();
    void failedRollbackIsReported();

private:
    std::unique_ptr<HxApp> m_app;
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_key;
    QString path(const QString &name) const { return cleanAbsolutePath(m_dir->filePath(name)); }
    QString sourceFolder() const { return path("Figures/Atlas/Tools/Korrin"); }
    // The figure's folder the saves go to, and the folder they write in.
    QString base() const { return path("Figures/Hero"); }
    QString target() const { return base() + "/Tools/Korrin"; }
    // The set Atlas: a stiffness file and the templates Body and Hands, each
    // with its picture, or both with Shared.png.
    RefPtr<TemplateSuiteData> writeSource(bool sharedPicture = false);
    // An older version of every file of the set in the target folder.
    void writeOldSet();
};

void tst_TemplateSetWriterRollback::initTestCase()
{
    KorrinTest::isolateSettings();
    m_app = std::make_unique<HxApp>();
    m_key = TemplateTest::randomKey();
}

void tst_TemplateSetWriterRollback::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_app->setPluginsPath(path("plugins"));
    m_app->setShowPrompts(false);
    TemplateTest::useKey(m_key);
    QVERIFY(TemplateTest::writeFile(base() + "/hero.hxfig", "the figure"));
}

void tst_TemplateSetWriterRollback::cleanupTestCase()
{
    TemplateTest::useKey(QByteArray());
    m_app.reset();
}

RefPtr<TemplateSuiteData> tst_TemplateSetWriterRollback::writeSource(bool sharedPicture)
{
    const QString k = sourceFolder();
    bool ok = TemplateTest::writeFile(k + "/Templates.qpf", setText("stiff.qpf"))
              && TemplateTest::writeFile(k + "/stiff.qpf", "<dynamics><def_stiff>25</def_stiff></dynamics>");
    for (const QByteArray name : {"Body", "Hands"}) {
        const QByteArray picture = sharedPicture ? QByteArray("Shared.png") : name + ".png";
        ok = ok && TemplateTest::writeFile(k + "/Atlas/" + name + ".qpf", templateText(picture, name))
             && TemplateTest::writeFile(k + "/Atlas/" + picture, "picture " + picture);
    }
    RefPtr<TemplateSuiteData> suite(new TemplateSuiteData(QStringLiteral("Templates.qpf")));
    if (!ok || !suite->mergeSetFile(k + "/Templates.qpf"))
        return RefPtr<TemplateSuiteData>();
    return suite;
}

void tst_TemplateSetWriterRollback::writeOldSet()
{
    const QString t = target();
    QVERIFY(TemplateTest::writeFile(t + "/Templates.qpf", "old set"));
    QVERIFY(TemplateTest::writeFile(t + "/stiff.qpf", "old stiffness"));
    for (const char *file : {"Body.qpf", "Body.png", "Hands.qpf", "Hands.png", "Shared.png"})
        QVERIFY(TemplateTest::writeFile(t + "/Atlas/" + file, QByteArray("old ") + file));
}

// A save that something in the folder will refuse (a link out of it, a file
// that is no regular file) asks the user nothing, though every file it
// would write exists, and writes nothing.
void tst_TemplateSetWriterRollback::refusedSaveAsksNothing_data()
{
    QTest::addColumn<QString>("file"); // below the target folder
    QTest::addColumn<QString>("kind"); // "link out", or a kind of special file
    QTest::addColumn<bool>("encrypt");

    QTest::newRow("set file, link out") << "Templates.qpf" << "link out" << false;
    QTest::newRow("stiffness file, link out") << "stiff.qpf" << "link out" << false;
    QTest::newRow("last picture, folder") << "Atlas/Hands.png" << "folder" << false;
    QTest::newRow("last template, fifo") << "Atlas/Hands.qpf" << "fifo" << false;
    QTest::newRow("enciphered, plain set file a link out") << "Templates.qpf" << "link out" << true;
    QTest::newRow("enciphered, last plain template a link out") << "Atlas/Hands.qpf" << "link out" << true;
}

void tst_TemplateSetWriterRollback::refusedSaveAsksNothing()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(bool, encrypt);
    const RefPtr<TemplateSuiteData> suite = writeSource();
    QVERIFY(suite);
    writeOldSet();
    if (encrypt) {
        for (const char *name : {"Templates", "Atlas/Body", "Atlas/Hands"})
            QVERIFY(TemplateTest::writeEnciphered(target() + "/" + name + ".qpe", "<old/>", m_key));
    }
    const QString at = target() + "/" + file;
    QVERIFY(QFile::remove(at));
    if (kind == "link out") {
        QVERIFY(TemplateTest::writeFile(path("victim"), "untouched"));
        QVERIFY(QFile::link(path("victim"), at));
    } else {
        QVERIFY(!KorrinTest::makeSpecialFile(QFileInfo(at).absolutePath(), QFileInfo(at).fileName(), kind).isEmpty());
    }
    const QMap<QString, QByteArray> before = TemplateTest::tree(base());

    m_app->setShowPrompts(true);
    TemplateTest::QuestionAnswerer answerer(QMessageBox::Yes);
    TemplateTest::WarningLog log;
    QCOMPARE(suite->saveSet(target() + "/Templates.qpf", false, "Hero", "Hero", "Atlas", "Body", encrypt, base()),
             int(SaveOpenFailed));
    QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join('\n')));
    QCOMPARE(log.messages.size(), 1);
    QVERIFY2(log.messages.first().contains(at), qPrintable(log.messages.first()));
    QCOMPARE(TemplateTest::tree(base()), before);
}

// Until its last question is answered the save has not touched the set
// file: readers find the old set, whole, until every file the new one names
// is in place.
void tst_TemplateSetWriterRollback::setFileIsWrittenLast()
{
    const RefPtr<TemplateSuiteData> suite = writeSource();
    QVERIFY(suite);
    writeOldSet();
    const QString setFile = target() + "/Templates.qpf";
    QStringList seen; // the set file's bytes at each question
    m_app->setShowPrompts(true);
    TemplateTest::QuestionAnswerer answerer([&](const QString &) {
        seen << QString::fromUtf8(TemplateTest::readFile(setFile));
        return QMessageBox::Yes;
    });
    QCOMPARE(suite->saveSet(setFile, false, "Hero", "Hero", "Atlas", "Body", false, base()), int(SaveOk));
    QCOMPARE(answerer.texts.size(), 6);
    QVERIFY(answerer.texts.last().endsWith(target() + "/Atlas/Hands.qpf"));
    QCOMPARE(seen.size(), answerer.texts.size());
    QCOMPARE(seen.filter(QRegularExpression("^old set$")), seen);
    QVERIFY(TemplateTest::readFile(setFile).contains("<template_suite>"));
}

// Two templates that name one picture: the save copies it once, both files
// name the copy, and a save that fails afterwards puts back the picture
// that was there before, not the first copy.
void tst_TemplateSetWriterRollback::sharedPicture_data()
{
    QTest::addColumn<bool>("existing"); // an older set is in the target folder
    QTest::addColumn<bool>("failing");  // the set file finds the disk full

    QTest::newRow("new folder") << false << false;
    QTest::newRow("older set") << true << false;
    QTest::newRow("new folder, failing") << false << true;
    QTest::newRow("older set, failing") << true << true;
}

void tst_TemplateSetWriterRollback::sharedPicture()
{
    QFETCH(bool, existing);
    QFETCH(bool, failing);
    const RefPtr<TemplateSuiteData> suite = writeSource(true);
    QVERIFY(suite);
    if (existing)
        writeOldSet();
    const QMap<QString, QByteArray> before = TemplateTest::tree(base());

    int code = SaveOk;
    QString error;
    {
        TemplateTest::WarningLog log;
        std::unique_ptr<KorrinTest::FileSizeLimit> full;
        if (failing) {
            full = std::make_unique<KorrinTest::FileSizeLimit>(room);
            QVERIFY(full->isActive());
        }
        code = suite->saveSet(target() + "/Templates.qpf", false, "Hero", failing ? longName() : "Hero", "Atlas",
                              "Body", false, base(), &error);
    }
    if (failing) {
        QCOMPARE(code, int(SaveOpenFailed));
        QVERIFY2(error.startsWith("cannot write " + target() + "/Templates.qpf:"), qPrintable(error));
        QCOMPARE(TemplateTest::tree(base()), before);
        return;
    }
    QCOMPARE(code, int(SaveOk));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QMap<QString, QByteArray> after = TemplateTest::tree(base());
    QCOMPARE(after.value("Tools/Korrin/Atlas/Shared.png"), QByteArray("picture Shared.png"));
    QVERIFY(after.value("Tools/Korrin/Atlas/Body.qpf").contains("<bg_file>Shared.png</bg_file>"));
    QVERIFY(after.value("Tools/Korrin/Atlas/Hands.qpf").contains("<bg_file>Shared.png</bg_file>"));
    const QStringList kept = after.keys().filter("korrin-kept");
    QVERIFY2(kept.isEmpty(), qPrintable(kept.join(' ')));
}

// A failed save takes away the folders it made, also where it made no file
// but the set file, and none that were there before it, empty or not.
void tst_TemplateSetWriterRollback::failedSaveKeepsFolders_data()
{
    QTest::addColumn<QStringList>("folders"); // the user's, below the figure's folder
    QTest::addColumn<bool>("members");        // the set has templates and a stiffness file

    QTest::newRow("new folders") << QStringList() << true;
    QTest::newRow("new folders, set without member files") << QStringList() << false;
    QTest::newRow("user's empty folders")
        << QStringList({"Tools/Korrin/Atlas", "Tools/Korrin/Sets", "Tools/Empty"}) << true;
    QTest::newRow("user's empty folders, set without member files")
        << QStringList({"Tools/Korrin", "Tools/Empty"}) << false;
}

void tst_TemplateSetWriterRollback::failedSaveKeepsFolders()
{
    QFETCH(QStringList, folders);
    QFETCH(bool, members);
    RefPtr<TemplateSuiteData> suite = writeSource();
    QVERIFY(suite);
    if (!members) {
        suite.reset(new TemplateSuiteData(QStringLiteral("Templates.qpf")));
        RefPtr<TemplateSetData> set(new TemplateSetData);
        set->name = QStringLiteral("Atlas");
        suite->sets.append(set);
    }
    for (const QString &folder : qAsConst(folders))
        QVERIFY(QDir().mkpath(base() + "/" + folder));
    const QMap<QString, QByteArray> before = TemplateTest::tree(base());

    int code = SaveOk;
    {
        TemplateTest::WarningLog log;
        KorrinTest::FileSizeLimit full(room);
        QVERIFY(full.isActive());
        code = suite->saveSet(target() + "/Templates.qpf", false, "Hero", longName(), "Atlas", QString(), false,
                              base());
    }
    QCOMPARE(code, int(SaveOpenFailed));
    QCOMPARE(TemplateTest::tree(base()), before);
}

// A file of the older set that cannot be replaced (it is immutable) keeps
// the old set whole, leaves no kept copy of itself behind, and is what the
// failure names: nothing had to be put back.
void tst_TemplateSetWriterRollback::unreplaceableFileLeavesNothingKept_data()
{
    QTest::addColumn<QString>("file"); // below the target folder

    QTest::newRow("set file") << "Templates.qpf";
    QTest::newRow("stiffness file") << "stiff.qpf";
    QTest::newRow("picture") << "Atlas/Hands.png";
    QTest::newRow("template file") << "Atlas/Body.qpf";
}

void tst_TemplateSetWriterRollback::unreplaceableFileLeavesNothingKept()
{
    QFETCH(QString, file);
    const RefPtr<TemplateSuiteData> suite = writeSource();
    QVERIFY(suite);
    writeOldSet();
    const QString at = target() + "/" + file;
    const QMap<QString, QByteArray> before = TemplateTest::tree(base());
    KorrinTest::ImmutableFile immutable(at);
    if (!immutable.isActive())
        QSKIP(qPrintable("an immutable file cannot be made here: " + immutable.reason()));

    QString error;
    TemplateTest::WarningLog log;
    QCOMPARE(suite->saveSet(target() + "/Templates.qpf", false, "Hero", "Hero", "Atlas", "Body", false, base(),
                            &error),
             int(SaveOpenFailed));
    QCOMPARE(TemplateTest::tree(base()), before);
    QVERIFY2(error.contains("cannot write " + at + ":") && !error.contains('\n'), qPrintable(error));
    QVERIFY2(log.messages.size() == 1 && log.messages.first().endsWith(error), qPrintable(log.messages.join('\n')));
}

// A file that the rollback of a failed save cannot put back (something took
// its name meanwhile) stays kept under its second name, and the error says
// so after the failure itself.
void tst_TemplateSetWriterRollback::failedRollbackIsReported()
{
    const RefPtr<TemplateSuiteData> suite = writeSource();
    QVERIFY(suite);
    writeOldSet();
    const QString body = target() + "/Atlas/Body.qpf";
    // Asked about the next template, the save has replaced Body.qpf, which
    // then turns into a folder that no file can be renamed over.
    m_app->setShowPrompts(true);
    TemplateTest::QuestionAnswerer answerer([&](const QString &text) {
        if (text.endsWith(target() + "/Atlas/Hands.png") && QFile::remove(body))
            TemplateTest::writeFile(body + "/inside", "someone else's");
        return QMessageBox::Yes;
    });
    int code = SaveOk;
    QString error;
    {
        TemplateTest::WarningLog log;
        KorrinTest::FileSizeLimit full(room);
        QVERIFY(full.isActive());
        code = suite->saveSet(target() + "/Templates.qpf", false, "Hero", longName(), "Atlas", "Body", false, base(),
                              &error);
    }
    QCOMPARE(code, int(SaveOpenFailed));
    QVERIFY(QFileInfo(body + "/inside").isFile());
    const QString kept = target() + "/Atlas/.Body.qpf.korrin-kept";
    QCOMPARE(TemplateTest::readFile(kept), QByteArray("old Body.qpf"));
    const QStringList lines = error.split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).startsWith("cannot write " + target() + "/Templates.qpf:"), qPrintable(error));
    QVERIFY2(lines.at(1).startsWith("cannot put " + body + " back from " + kept + ":"), qPrintable(error));
    // Everything else is as it was.
    QCOMPARE(TemplateTest::readFile(target() + "/Templates.qpf"), QByteArray("old set"));
    QCOMPARE(TemplateTest::readFile(target() + "/Atlas/Hands.qpf"), QByteArray("old Hands.qpf"));
}

QTEST_MAIN(tst_TemplateSetWriterRollback)
#include "tst_templatesetwriterrollback.moc"
