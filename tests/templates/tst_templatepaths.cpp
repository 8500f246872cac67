/*
 * Checks the path rules a save and a later read have to agree on. A source path is cut down to the
 * part behind its data folder, given a place below the target folder, and turned into the text a
 * set or template file stores; resolving that text against the same folder must lead back to the
 * place. The first three tests take the cutting, the extension and the resolving one by one, and
 * savedPlaces runs them as one chain. The paths are plain strings and need not exist on disk.
 */
#include "templates/templatepaths.h"

#include <QtTest/QtTest>

class tst_TemplatePaths : public QObject
{
    Q_OBJECT

private slots:
    void relativePath_data();
    void relativePath();
    void plainExtension_data();
    void plainExtension();
    void resolveStored_data();
    void resolveStored();
    void savedPlaces_data();
    void savedPlaces();
};

void tst_TemplatePaths::relativePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("useBase");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected");
    const QString sets = QStringLiteral("/home/u/Content/Korrin/Sets/Atlas/");
    QTest::newRow("base set") << sets + "Front.qpe" << false << "Atlas" << "Sets/Atlas/Front.qpf";
    // For an add-on the part up to and including the base name goes as well:
    // "Sets/Atlas/Front.qpe" cut behind "atlas", found in any case, leaves "/Front.qpe". The slash
    // stays in front and the extension becomes the plain one.
    QTest::newRow("add-on, base in other case") << sets + "Front.qpe" << true << "atlas" << "/Front.qpf";
    QTest::newRow("last marker in any case") << "/a/KORRIN/x/korrin/pic.png" << false << "" << "pic.png";
    // The last "Atlas" counts, even inside the file name: "Sets/Atlas/AtlasFront.qpf" leaves
    // "Front.qpf", this time without a leading slash.
    QTest::newRow("base inside the file name") << "/a/Korrin/Sets/Atlas/AtlasFront.qpf" << true << "Atlas"
                                               << "Front.qpf";
    QTest::newRow("base not found") << sets + "Front.qpf" << true << "Body" << "Sets/Atlas/Front.qpf";
    QTest::newRow("empty base") << sets + "Front.qpf" << true << "" << "Sets/Atlas/Front.qpf";
    QTest::newRow("picture keeps its extension") << sets + "Front.png" << false << "" << "Sets/Atlas/Front.png";
    // "Korrin" has no slash behind it here, so there is no marker and just the file name remains.
    QTest::newRow("marker needs both slashes") << "/a/Korrin.qpf" << false << "" << "Korrin.qpf";
    QTest::newRow("outside every data folder") << "/home/u/pictures/Front.QPE" << false << "" << "Front.qpf";
    // Without the marker the base name is not looked for, so no leading slash is left as it would
    // be for an add-on inside a data folder.
    QTest::newRow("outside, add-on") << "/home/u/Atlas/Front.png" << true << "Atlas" << "Front.png";
    QTest::newRow("empty") << "" << false << "" << "";
}

void tst_TemplatePaths::relativePath()
{
    QFETCH(QString, path);
    QFETCH(bool, useBase);
    QFETCH(QString, base);
    QFETCH(QString, expected);
    QCOMPARE(getKorrinRelativePath(path, useBase, base), expected);
}

void tst_TemplatePaths::plainExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("qpe") << "/a/b.qpe" << "/a/b.qpf";
    QTest::newRow("QPE") << "/a/b.QPE" << "/a/b.qpf";
    QTest::newRow("qpf") << "/a/b.qpf" << "/a/b.qpf";
    QTest::newRow("xml") << "/a/b.xml" << "/a/b.xml";
    QTest::newRow("dot in a folder") << "/a.qpe/b" << "/a.qpe/b";
}

void tst_TemplatePaths::plainExtension()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(toPlainFileExtension(path), expected);
}

void tst_TemplatePaths::resolveStored_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString f = QStringLiteral("/data/set");
    QTest::newRow("name") << "Front.qpf" << f + "/Front.qpf";
    QTest::newRow("leading slash") << "/Front.qpf" << f + "/Front.qpf";
    QTest::newRow("sub-folder") << "Atlas/Front.qpf" << f + "/Atlas/Front.qpf";
    QTest::newRow("dot and double slash") << "./Atlas//Front.qpf" << f + "/Atlas/Front.qpf";
    QTest::newRow("three dots is a name") << "..." << f + "/...";
    QTest::newRow("tilde inside") << "a~b.png" << f + "/a~b.png";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("parent") << "../Front.qpf" << "";
    // This would still end inside the folder, yet a parent step is refused wherever it stands, not
    // just when it climbs out.
    QTest::newRow("parent inside") << "Atlas/../Front.qpf" << "";
    QTest::newRow("climbing out") << "Atlas/../../etc/passwd" << "";
    QTest::newRow("backslash parent") << "..\\Front.qpf" << "";
    QTest::newRow("drive letter") << "C:/Front.qpf" << "";
    QTest::newRow("drive letter, relative") << "c:Front.qpf" << "";
    // The leading slash that a stored text may have must not hide a drive letter behind it.
    QTest::newRow("drive letter after a slash") << "/C:\\Front.qpf" << "";
    QTest::newRow("home") << "~/Front.qpf" << "";
    QTest::newRow("user home") << "~root" << "";
    QTest::newRow("the folder itself") << "." << "";
    QTest::newRow("a slash") << "/" << "";
}

void tst_TemplatePaths::resolveStored()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(resolveStoredPath(QStringLiteral("/data/set"), text), expected);
    // A folder given with a trailing slash must yield the same path, with no double slash where
    // the two parts meet.
    QCOMPARE(resolveStoredPath(QStringLiteral("/data/set/"), text), expected);
}

void tst_TemplatePaths::savedPlaces_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("within");
    QTest::addColumn<bool>("isAddOn");
    QTest::addColumn<QString>("geometry");
    QTest::addColumn<QString>("placed");
    QTest::addColumn<QString>("stored");

    // The figure's name stands in front of the marker as well, so these rows would go wrong if the
    // base name were looked for in the whole path.
    const QString k = QStringLiteral("/c/Figures/Atlas/Tools/Korrin");
    QTest::newRow("base set in place") << k + "/Atlas/Body.qpf" << k << k << false << "Atlas"
                                       << k + "/Atlas/Body.qpf" << "Atlas/Body.qpf";
    QTest::newRow("base set elsewhere") << k + "/Atlas/Body.qpe" << "/d/Korrin" << "/d/Korrin" << false << "Atlas"
                                        << "/d/Korrin/Atlas/Body.qpf" << "Atlas/Body.qpf";
    QTest::newRow("add-on from the base set") << k + "/Atlas/Body.qpe" << k + "/Sets/Hands" << k + "/Sets/Hands"
                                              << true << "Atlas" << k + "/Sets/Hands/Body.qpf" << "/Body.qpf";
    // No "Atlas" follows the marker, so the relative path stays "Sets/Hands/Body.qpf". Simply
    // joined to the target it would repeat "Sets/Hands"; the file has to stay where it is.
    QTest::newRow("add-on in place") << k + "/Sets/Hands/Body.qpf" << k + "/Sets/Hands" << k + "/Sets/Hands"
                                     << true << "Atlas" << k + "/Sets/Hands/Body.qpf" << "/Body.qpf";
    QTest::newRow("add-on from another add-on") << k + "/Sets/Hands/Atlas/Body.qpf" << k + "/Sets/Feet"
                                                << k + "/Sets/Feet" << true << "Atlas"
                                                << k + "/Sets/Feet/Body.qpf" << "/Body.qpf";
    QTest::newRow("base inside the file name") << "/a/Korrin/Sets/Atlas/AtlasFront.qpf" << k + "/Sets/Mine"
                                               << k + "/Sets/Mine" << true << "Atlas"
                                               << k + "/Sets/Mine/Front.qpf" << "Front.qpf";
    // Here the set's own folder lies behind the marker. The relative path is "Atlas/Body.qpf" and
    // the target already ends in "Atlas", so a plain join would give "Atlas/Atlas/Body.qpf".
    const QString legacy = QStringLiteral("/c/data/Korrin/Atlas");
    QTest::newRow("legacy set in place") << legacy + "/Body.qpf" << legacy << legacy << false << "Atlas"
                                         << legacy + "/Body.qpf" << "Body.qpf";
    QTest::newRow("outside every data folder") << "/home/u/Body.qpf" << k << k << false << "Atlas"
                                               << k + "/Body.qpf" << "Body.qpf";
    QTest::newRow("picture beside its template") << k + "/Atlas/Body.png" << k << k + "/Atlas" << false << "Atlas"
                                                 << k + "/Atlas/Body.png" << "Body.png";
    // A picture goes beside its template, in within, and does not keep its old sub-folder
    // "Pictures"; its stored text is relative to within too, not to target.
    QTest::newRow("picture from another folder") << k + "/Pictures/Body.png" << k << k + "/Atlas" << false
                                                 << "Atlas" << k + "/Atlas/Body.png" << "Body.png";
    QTest::newRow("add-on picture") << k + "/Atlas/Body.png" << k + "/Sets/Hands" << k + "/Sets/Hands" << true
                                    << "Atlas" << k + "/Sets/Hands/Body.png" << "/Body.png";
    QTest::newRow("source with parent steps") << k + "/Atlas/../Atlas/Body.qpf" << k << k << false << "Atlas"
                                              << k + "/Atlas/Body.qpf" << "Atlas/Body.qpf";
}

// Where a save puts each file, and that the text stored for it names that
// place again when read back.
void tst_TemplatePaths::savedPlaces()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, within);
    QFETCH(bool, isAddOn);
    QFETCH(QString, geometry);
    QFETCH(QString, placed);
    QFETCH(QString, stored);

    const QString place = placeSavedFile(source, target, within, isAddOn, geometry);
    QCOMPARE(toPlainFileExtension(place), placed);
    const QString text = storedPathFor(toPlainFileExtension(place), within, QString(),
                                       getKorrinRelativePath(source, isAddOn, geometry), isAddOn);
    QCOMPARE(text, stored);
    // The round trip: a reader that knows just the folder and the stored text must arrive at the
    // file the save wrote.
    QCOMPARE(resolveStoredPath(within, text), placed);

    // The text a file was read under wins while it still names the place.
    const QString previous = QStringLiteral("./") + text.mid(text.startsWith('/') ? 1 : 0);
    // For "/Body.qpf" previous is "./Body.qpf", a different spelling of the same place, so it is
    // handed back unchanged instead of being replaced by the text computed afresh.
    QCOMPARE(storedPathFor(placed, within, previous, getKorrinRelativePath(source, isAddOn, geometry), isAddOn),
             previous);
    // The earlier text names another place here, so it is dropped for the computed one.
    QCOMPARE(storedPathFor(placed, within, QStringLiteral("elsewhere.qpf"),
                           getKorrinRelativePath(source, isAddOn, geometry), isAddOn),
             stored);
}

QTEST_APPLESS_MAIN(tst_TemplatePaths)
#include "tst_templatepaths.moc"
