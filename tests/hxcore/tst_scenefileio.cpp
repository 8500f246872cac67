// The pieces the scene files are written and read with: the JSON writers, the
// section files, and the base of the items that receive JSON values.
#include <hxassetfile.h>
#include <hxassetjsonitem.h>
#include <hxassetjsonobject.h>
#include <hxinfile.h>
#include <hxjsonvariantparser.h>
#include <hxjsonwriter.h>
#include <hxoutfile.h>

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QtTest>

#include <cmath>
#include <limits>

// Qt Test calls a slot named with the _data suffix first and then runs its partner once per row,
// so the two must keep matching names and the QFETCH names must match the columns.
class tst_SceneFileIO : public QObject
{
    Q_OBJECT

private slots:
    void writerKeepsOrderAndEscapes();
    void callsThatDoNotFitWriteNothing_data();
    void callsThatDoNotFitWriteNothing();
    void floatsAsShortestDecimals_data();
    void floatsAsShortestDecimals();
    void writerRestoresAState();
    void variantParser();
    void sectionsNestAndSkip();
    void hostileSections_data();
    void hostileSections();
    void assetItemBase();
};

void tst_SceneFileIO::writerKeepsOrderAndEscapes()
{
    // Passing false gives the compact form, with no spaces and no final newline. The default
    // constructor used further down gives the indented one.
    HxJsonWriter w(false);
    QVERIFY(w.startObject(false));
    QVERIFY(w.addMember(QStringLiteral("z"), "last first"));
    QVERIFY(w.addMember(QStringLiteral("a"), 3));
    QVERIFY(w.addMember(QStringLiteral("q"), QStringLiteral("\"\\\n\t\x01\u00e9")));
    QVERIFY(w.startMemberArray(QStringLiteral("list")));
    QVERIFY(w.addItem(true));
    QVERIFY(w.addItemNull());
    QVERIFY(w.addItem(0.25));
    QVERIFY(w.startObject(true));
    QVERIFY(w.finishObject());
    QVERIFY(w.finishArray());
    // The array is closed but the root object is still open. The document counts as complete once
    // the root itself is finished.
    QVERIFY(!w.isComplete());
    QVERIFY(w.finishObject());
    QVERIFY(w.isComplete());
    QCOMPARE(w.getData(), QByteArray("{\"z\":\"last first\",\"a\":3,\"q\":\"\\\"\\\\\\n\\t\\u0001\xc3\xa9\","
                                     "\"list\":[true,null,0.25,{}]}"));
    QJsonParseError error;
    // Qt's own parser reads the text, so the escapes are checked against an independent reader and
    // not just against the expected bytes.
    const QJsonObject back = QJsonDocument::fromJson(w.getData(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(back.value(QLatin1String("q")).toString(), QStringLiteral("\"\\\n\t\x01\u00e9"));

    // The indented form reads back the same.
    HxJsonWriter indented;
    indented.startObject(false);
    indented.startMemberObject(QStringLiteral("o"));
    indented.addMember(QStringLiteral("k"), false);
    indented.finishObject();
    indented.finishObject();
    // Two spaces per level, a space after the colon and a newline after the root. The calls above
    // go unchecked because a refused one would show here.
    QCOMPARE(indented.getData(), QByteArray("{\n  \"o\": {\n    \"k\": false\n  }\n}\n"));
}

void tst_SceneFileIO::callsThatDoNotFitWriteNothing_data()
{
    // The number picks a case in the test's switch, so rows and cases must be kept in step.
    QTest::addColumn<int>("call");
    QTest::newRow("member in an array") << 0;
    QTest::newRow("item in an object") << 1;
    QTest::newRow("name used twice") << 2;
    QTest::newRow("finish the wrong kind") << 3;
    QTest::newRow("not a number") << 4;
    QTest::newRow("infinite") << 5;
    QTest::newRow("scalar root") << 6;
    QTest::newRow("second root") << 7;
}

void tst_SceneFileIO::callsThatDoNotFitWriteNothing()
{
    QFETCH(int, call);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Both implementations of IHxJsonIO must refuse the same calls: round 0 drives the writer,
    // round 1 the variant parser. Both are built each round, so writer can be read in either.
    for (int kind = 0; kind < 2; ++kind) {
        HxJsonWriter writer(false);
        HxJsonVariantParser parser;
        IHxJsonIO &w = kind ? static_cast<IHxJsonIO &>(parser) : writer;
        // Except for call 6, which needs an empty document, the cases start inside an open array,
        // after {"n":1,"a":[ has been written.
        if (call != 6) {
            QVERIFY(w.startObject(false));
            QVERIFY(w.addMember(QStringLiteral("n"), 1));
            QVERIFY(w.startMemberArray(QStringLiteral("a")));
        }
        const QByteArray before = writer.getData();
        switch (call) {
        case 0: QVERIFY(!w.addMember(QStringLiteral("x"), 1)); break;
        // Cases 1, 2 and 7 first make valid closing calls to reach the state they test.
        case 1: QVERIFY(w.finishArray()); QVERIFY(!w.addItem(1)); break;
        case 2: QVERIFY(w.finishArray()); QVERIFY(!w.addMember(QStringLiteral("n"), 2)); break;
        case 3: QVERIFY(!w.finishObject()); break;
        case 4: QVERIFY(!w.addItem(nan)); break;
        case 5: QVERIFY(!w.addItem(std::numeric_limits<float>::infinity())); break;
        // Neither a bare value nor a member may come before a root container.
        case 6: QVERIFY(!w.addItem(1)); QVERIFY(!w.addMember(QStringLiteral("x"), 1)); break;
        case 7: QVERIFY(w.finishArray()); QVERIFY(w.finishObject()); QVERIFY(!w.startObject(false)); break;
        }
        // Those valid closing calls change the text, so cases 1, 2 and 7 can't be compared with
        // the earlier copy. In round 1 the writer was never driven, so there is nothing to
        // compare.
        if (kind == 0 && call != 1 && call != 2 && call != 7)
            QCOMPARE(writer.getData(), before);
    }
}

void tst_SceneFileIO::floatsAsShortestDecimals_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QByteArray>("text");
    // 0.1f is really about 0.10000000149. The writer must give the fewest digits that still lead
    // back to the same float, not the digits of its double value.
    QTest::newRow("one tenth") << 0.1f << QByteArray("0.1");
    QTest::newRow("1.1") << 1.1f << QByteArray("1.1");
    QTest::newRow("whole") << 25.0f << QByteArray("25");
    QTest::newRow("negative") << -35.5f << QByteArray("-35.5");
    QTest::newRow("small") << 1.0e-7f << QByteArray("1e-07");
    // 2^24 + 1 has no float of its own, so the literal is already 16777216 before the writer sees
    // it.
    QTest::newRow("whole beyond 2^24") << 16777217.0f << QByteArray("16777216");
    // This is 1 + 2^-23, about 1.000000119. Eight digits are enough, as 1.0000001 lies nearer to
    // it than to 1.
    QTest::newRow("next after one") << 1.00000012f << QByteArray("1.0000001");
    QTest::newRow("largest") << std::numeric_limits<float>::max() << QByteArray("3.4028235e+38");
}

void tst_SceneFileIO::floatsAsShortestDecimals()
{
    QFETCH(float, value);
    QFETCH(QByteArray, text);
    HxJsonWriter w(false);
    // A bare number is refused as root, so the value is wrapped in an array.
    w.startArray(false);
    QVERIFY(w.addItem(value));
    w.finishArray();
    QCOMPARE(w.getData(), "[" + text + "]");
    QCOMPARE(float(QByteArray(text).toDouble()), value);
}

void tst_SceneFileIO::writerRestoresAState()
{
    HxJsonWriter w(false);
    w.startObject(false);
    w.addMember(QStringLiteral("kept"), 1);
    // Taken with the root open and "kept" written; this is the point that the later restore goes
    // back to.
    const HxJsonWriter::State state = w.saveState();
    w.startMemberObject(QStringLiteral("dropped"));
    w.addMember(QStringLiteral("x"), 2);
    // Restoring with the nested object still open must undo the text, the nesting level and the
    // used names together. One finishObject then closes the root.
    w.restoreState(state);
    // The name of what was dropped is free again.
    QVERIFY(w.addMember(QStringLiteral("dropped"), 3));
    w.finishObject();
    QCOMPARE(w.getData(), QByteArray("{\"kept\":1,\"dropped\":3}"));
}

void tst_SceneFileIO::variantParser()
{
    HxJsonVariantParser p;
    QVERIFY(p.startObject(false));
    QVERIFY(p.addMember(QStringLiteral("label"), "Hand"));
    QVERIFY(p.startMemberObject(QStringLiteral("position")));
    QVERIFY(p.addMember(QStringLiteral("x"), 5));
    QVERIFY(p.addMember(QStringLiteral("y"), 1.1f));
    QVERIFY(p.finishObject());
    QVERIFY(p.startMemberArray(QStringLiteral("list")));
    QVERIFY(p.addItem(true));
    QVERIFY(p.addItemNull());
    QVERIFY(p.finishArray());
    QVERIFY(!p.getRoot().isValid());
    QVERIFY(p.finishObject());
    const QVariantMap map = p.getRoot().toMap();
    QCOMPARE(map.value(QStringLiteral("label")).toString(), QStringLiteral("Hand"));
    const QVariantMap position = map.value(QStringLiteral("position")).toMap();
    // Integers keep their type and don't turn into doubles.
    QCOMPARE(position.value(QStringLiteral("x")).type(), QVariant::Int);
    QCOMPARE(position.value(QStringLiteral("x")).toInt(), 5);
    // Widening 1.1f directly would give about 1.10000002, which fails this comparison. The parser
    // has to go through the short decimal, as the writer does.
    QCOMPARE(position.value(QStringLiteral("y")).toDouble(), 1.1);
    QCOMPARE(map.value(QStringLiteral("list")).toList().size(), 2);
    // A null keeps its place in the list as an invalid QVariant, hence the size of 2.
    QVERIFY(!map.value(QStringLiteral("list")).toList().at(1).isValid());
}

void tst_SceneFileIO::sectionsNestAndSkip()
{
    HxOutFile out;
    out.writeIntSection(1, -7);
    // Ids have meaning within their parent: 1 is an int at the top level and a string in here.
    out.beginSection(2);
    out.writeStringSection(1, QStringLiteral("na\u00efve"));
    out.writeDoubleSection(9, 0.5);
    out.beginSection(3);
    out.writeBoolSection(16, true);
    out.writeFloatSection(17, 12.5f);
    out.endSection();
    // The length is given because the data starts with a zero byte, which would otherwise end it.
    out.writeBytesSection(4, QByteArray("\0\1", 2));
    QVERIFY(out.endSection());
    // With no section open, endSection reports false and does no harm: section 5 is still written
    // at the top level.
    QVERIFY(!out.endSection());
    out.writeIntSection(5, 99);

    HxInFile in(out.data());
    int id = 0;
    QVERIFY(in.beginSection(&id));
    QCOMPARE(id, 1);
    QCOMPARE(in.readInt(), -7);
    in.endSection();
    QVERIFY(in.beginSection(&id));
    QCOMPARE(id, 2);
    QStringList seen;
    // The loop stops at the end of section 2, not of the data, so section 5 isn't seen here.
    // Section 9 is never read, and endSection steps over it.
    while (in.beginSection(&id)) {
        seen << QString::number(id);
        if (id == 1)
            QCOMPARE(in.readString(), QStringLiteral("na\u00efve"));
        if (id == 3) {
            // Only the pin is read; the rest of the section is skipped.
            QVERIFY(in.beginSection(&id));
            // The inner beginSection has overwritten id with 16, so the checks that follow no
            // longer see 3.
            QCOMPARE(in.readBool(), true);
            in.endSection();
        }
        if (id == 4)
            QCOMPARE(in.readBytes(), QByteArray("\0\1", 2));
        in.endSection();
    }
    QCOMPARE(seen, QStringList({"1", "9", "3", "4"}));
    in.endSection();
    QVERIFY(in.beginSection(&id));
    QCOMPARE(id, 5);
    QCOMPARE(in.readInt(), 99);
    in.endSection();
    // Running out of sections at the top level is a normal end and not an error.
    QVERIFY(!in.beginSection(&id));
    QVERIFY(!in.hasError());
}

void tst_SceneFileIO::hostileSections_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("readable");
    HxOutFile out;
    out.writeFloatSection(17, 1.0f);
    const QByteArray good = out.data();
    QTest::newRow("whole") << good << true;
    QTest::newRow("header cut") << good.left(6) << false;
    QTest::newRow("payload cut") << good.left(10) << false;
    QByteArray longer = good;
    // Bytes 4 to 7 hold the payload length, low byte first. Setting the outer two to ff claims
    // about 4 GiB, far beyond the data present.
    longer[4] = char(0xff);
    longer[7] = char(0xff);
    QTest::newRow("claims 4 GiB") << longer << false;
    QByteArray shorter = good;
    // The section now claims two bytes, too few for a float, although the bytes do follow in the
    // data.
    shorter[4] = 2;
    QTest::newRow("value longer than its section") << shorter << false;
}

void tst_SceneFileIO::hostileSections()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, readable);
    HxInFile in(data);
    int id = 0;
    float value = 0.0f;
    int sections = 0;
    // The bound ends the loop even if a damaged header kept yielding sections.
    while (in.beginSection(&id) && sections < 10) {
        ++sections;
        value = in.readFloat();
        in.endSection();
    }
    QCOMPARE(!in.hasError(), readable);
    // A failed read gives 0. With the header cut the body never runs and the initial 0 remains.
    QCOMPARE(value, readable ? 1.0f : 0.0f);
    if (!readable) {
        QVERIFY(!in.errorString().isEmpty());
        // In error every read answers nothing.
        QCOMPARE(in.readDouble(), 0.0);
        QVERIFY(in.readBytes().isEmpty());
        QVERIFY(!in.beginSection(&id));
    }
}

void tst_SceneFileIO::assetItemBase()
{
    HxAssetFile file(QStringLiteral("a.hxscene"));
    HxAssetJsonItem item(&file);
    QCOMPARE(item.getFile(), &file);
    QVERIFY(!item.isObject() && !item.isArray());
    // The base takes scalars without checking names: "x" is accepted three times, where the writer
    // would refuse the second.
    QVERIFY(item.addMember(QStringLiteral("x"), true));
    QVERIFY(item.addMember(QStringLiteral("x"), 1.0));
    QVERIFY(item.addMember(QStringLiteral("x"), QStringLiteral("t")));
    QVERIFY(item.addItemNull());
    // Nested values are declined unless a subclass wants them.
    QVERIFY(!item.startMemberObject(QStringLiteral("o")));
    QVERIFY(!item.startArray());
    HxAssetJsonObject object(&file);
    QVERIFY(object.isObject());
}

// No widgets are involved, so this runs without a GUI application.
QTEST_GUILESS_MAIN(tst_SceneFileIO)
#include "tst_scenefileio.moc"
