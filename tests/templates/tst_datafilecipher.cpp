/*
 * Exercises the data-file cipher from the bare block cipher up to key lookup. The earlier tests
 * hand encryptData and decryptData a key themselves and pin down the block size, the zero padding
 * and the refusal of wrong key lengths. The last test puts key text into the environment or the
 * settings, lets encryptFileData and decryptFileData find it, and checks the result against
 * encryptData. Those two places outlive a test function, so cleanup resets them between data rows,
 * and the settings are isolated before the first test runs.
 */
#include "templates/datafilecipher.h"

#include "templatetestutil.h"
#include "testsupport.h"

#include <hxappsettings.h>

#include <QtTest/QtTest>

class tst_DataFileCipher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void publishedVector();
    void blockLengths_data();
    void blockLengths();
    void roundTrip();
    void wrongKeySize();
    void parseKey_data();
    void parseKey();
    void keySources_data();
    void keySources();
};

void tst_DataFileCipher::initTestCase()
{
    KorrinTest::isolateSettings();
}

void tst_DataFileCipher::cleanup()
{
    // Qt Test calls this after each data row, not once per test function. keySources itself undoes
    // neither its variable nor its setting and relies on this.
    TemplateTest::useKey(QByteArray());
    HxAppSettings settings(DataFileKey::settingsGroup());
    settings.remove(DataFileKey::settingsKey());
}

// The published Twofish test vector: all-zero 256-bit key and block.
void tst_DataFileCipher::publishedVector()
{
    const QByteArray key(32, '\0');
    const QByteArray block(16, '\0');
    const QByteArray cipher = encryptData(block, key);
    QCOMPARE(cipher.toHex().toUpper(), QByteArray("57FF739D4DC92C1BD7FC01700CC8216F"));
    QCOMPARE(decryptData(cipher, key), block);
}

void tst_DataFileCipher::blockLengths_data()
{
    // Expected sizes round up to whole blocks of 16: 33 becomes 48, while 16 and 32 stay as they
    // are, so no extra padding block is added.
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("one byte") << 1 << 16;
    QTest::newRow("one block") << 16 << 16;
    QTest::newRow("two blocks") << 32 << 32;
    QTest::newRow("two blocks and a byte") << 33 << 48;
}

// Short blocks are zero-padded before enciphering: deciphering gives the
// text followed by zero bytes.
void tst_DataFileCipher::blockLengths()
{
    QFETCH(int, length);
    QFETCH(int, expected);
    const QByteArray key = TemplateTest::randomKey();
    QByteArray text(length, 'a');
    // The alphabet repeats after 26 letters, so the 16-byte blocks differ (they start with a, q
    // and g) and a swapped block would show.
    for (int i = 0; i < length; ++i)
        text[i] = char('a' + i % 26);
    const QByteArray cipher = encryptData(text, key);
    QCOMPARE(cipher.size(), expected);
    const QByteArray plain = decryptData(cipher, key);
    QCOMPARE(plain.left(length), text);
    QCOMPARE(plain.mid(length), QByteArray(expected - length, '\0'));
}

void tst_DataFileCipher::roundTrip()
{
    const QByteArray key = TemplateTest::randomKey();
    const QByteArray text = QStringLiteral("<template_suite>\n <title>Ä ü ß</title>\n</template_suite>\n").toUtf8();
    const QByteArray cipher = encryptData(text, key);
    // The text is padded here as the cipher pads it, since a mere difference in length would
    // otherwise satisfy the check.
    QVERIFY(cipher != text.leftJustified(cipher.size(), '\0'));
    // ECB: equal blocks encipher alike, each by itself.
    const QByteArray twice = encryptData(QByteArray(32, 'x'), key);
    QCOMPARE(twice.left(16), twice.mid(16));
    QCOMPARE(decryptData(cipher, key).left(text.size()), text);
    // Another key does not give the text back.
    QVERIFY(decryptData(cipher, TemplateTest::randomKey()).left(text.size()) != text);

    // A length that is not a whole number of blocks is padded before
    // deciphering; the whole blocks still come back.
    const QByteArray cut = cipher.left(cipher.size() - 3);
    // The text is 60 bytes and its cipher 64; the cut leaves 61, which are padded to 64 again, and
    // the first 48 must match.
    const QByteArray plain = decryptData(cut, key);
    QCOMPARE(plain.size(), cipher.size());
    QCOMPARE(plain.left(cipher.size() - 16), text.left(cipher.size() - 16));
}

void tst_DataFileCipher::wrongKeySize()
{
    // The inputs are not empty, because empty input also gives an empty result and would prove no
    // refusal.
    QVERIFY(encryptData("text", QByteArray(16, 'k')).isEmpty());
    QVERIFY(decryptData(QByteArray(16, 'x'), QByteArray(33, 'k')).isEmpty());
}

void tst_DataFileCipher::parseKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    const QString digits = QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF");
    QTest::newRow("64 digits") << digits << true;
    QTest::newRow("surrounding blanks") << QStringLiteral("  %1\n").arg(digits) << true;
    QTest::newRow("63 digits") << digits.left(63) << false;
    QTest::newRow("65 digits") << digits + QLatin1Char('0') << false;
    QTest::newRow("not hex") << QString(digits).replace(10, 1, QLatin1Char('g')) << false;
    QTest::newRow("inner blank") << QString(digits).replace(10, 1, QLatin1Char(' ')) << false;
    // 62 digits after the prefix make 64 characters, so the length alone cannot reject this row.
    QTest::newRow("0x prefix") << QStringLiteral("0x") + digits.left(62) << false;
    QTest::newRow("empty") << QString() << false;
}

void tst_DataFileCipher::parseKey()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QByteArray key;
    QCOMPARE(DataFileKey::parse(text, key), valid);
    // toHex writes lower case, so the expected text is trimmed and lowered before the two are
    // compared.
    if (valid)
        QCOMPARE(key.toHex(), text.trimmed().toLower().toLatin1());
}

void tst_DataFileCipher::keySources_data()
{
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("expected"); // 0 none, 1 environment key, 2 setting key
    const QString a = QString::fromLatin1(TemplateTest::randomKey().toHex());
    const QString b = QString::fromLatin1(TemplateTest::randomKey().toHex());
    QTest::newRow("nothing") << QString() << QString() << 0;
    QTest::newRow("setting") << QString() << b << 2;
    QTest::newRow("environment") << a << QString() << 1;
    QTest::newRow("environment overrides") << a << b << 1;
    // A bad environment key does not fall back to the good setting: the result is no key at all.
    QTest::newRow("malformed environment overrides") << a.left(20) << b << 0;
    QTest::newRow("malformed setting") << QString() << b.left(63) << 0;
}

// Where the key comes from; without a usable one the file functions fail
// with one warning that never shows the key.
void tst_DataFileCipher::keySources()
{
    QFETCH(QString, environment);
    QFETCH(QString, setting);
    QFETCH(int, expected);
    if (!environment.isEmpty())
        qputenv(DataFileKey::environmentVariable().toLatin1().constData(), environment.toLatin1());
    if (!setting.isEmpty()) {
        HxAppSettings settings(DataFileKey::settingsGroup());
        settings.setStringValue(DataFileKey::settingsKey(), setting);
    }

    const QByteArray text("<a>some text</a>");
    // Starts as true so that the failing call has to clear it.
    bool ok = true;
    if (expected == 0) {
        TemplateTest::WarningLog log;
        QVERIFY(encryptFileData(text, &ok).isEmpty());
        QVERIFY(!ok);
        QCOMPARE(log.messages.size(), 1);
        QVERIFY(log.messages.first().contains(QLatin1String("data-file key")));
        // The guard is needed because every string contains the empty one.
        if (!environment.isEmpty())
            QVERIFY(!log.messages.first().contains(environment.left(16), Qt::CaseInsensitive));
        if (!setting.isEmpty())
            QVERIFY(!log.messages.first().contains(setting.left(16), Qt::CaseInsensitive));
        return;
    }
    const QByteArray cipher = encryptFileData(text, &ok);
    QVERIFY(ok);
    QByteArray key;
    QVERIFY(DataFileKey::parse(expected == 1 ? environment : setting, key));
    // Equal input and key give equal bytes in ECB, so this shows which of the two keys was used.
    QCOMPARE(cipher, encryptData(text, key));
    QCOMPARE(decryptFileData(cipher, &ok).left(text.size()), text);
    QVERIFY(ok);
}

QTEST_MAIN(tst_DataFileCipher)
#include "tst_datafilecipher.moc"
