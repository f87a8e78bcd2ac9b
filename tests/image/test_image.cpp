/*
 * Tests the working database image, a file of kImageSize bytes under a temporary directory.
 * CreateDatabaseImage fills it with default content, and WorkImage reads and writes it by offset.
 * The layout constants place each table, and the field helpers, goods record encoding, price and
 * currency-rate conversion, register-record import and quick-key cleanup are checked byte by byte
 * against those offsets. Failures are driven through a file size limit, a directory or symbolic
 * link in the file's place, and a closed image. Every test starts from a fresh TempEnvironment and
 * a new PLN image made in mode 1, and cleanup closes the image before deleting the environment.
 */
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

#include "common/appstate.h"
#include "image/databaseedits.h"
#include "image/fields.h"
#include "image/imagestore.h"
#include "image/layout.h"
#include "image/smalltables.h"
#include "image/workimage.h"
#include "support/testsupport.h"

using namespace layout;

class TestImage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newImageDefaultContent();
    void plantedLinkIsNotFollowed();
    void readingBeyondTheImageGivesZeros();
    void recordCurrencyOfNewImage_data();
    void recordCurrencyOfNewImage();
    void tableEnds();
    void paddedText_data();
    void paddedText();
    void textReadStopsAtPadding();
    void sharedPosition();
    void longerWorkingFileKeepsTail();
    void workingImageCannotBeMade();
    void workingImagePreparedAhead();
    void goodsRecordEncoding();
    void goodsRecordRefusals();
    void convertPrices();
    void convertCurrencyRates_data();
    void convertCurrencyRates();
    void registerGoodsRecordStored();
    void registerGoodsRecordOutOfTable();
    void temporaryDirectoryFallback();
    void quickKeysLoseDeletedGoods();
    void editsMarkTheDatabaseChanged();

private:
    TempEnvironment* env_ = nullptr;
    // The single image every test works on; its file is BDTemp.bdt in the environment's directory.
    WorkImage image_;
};

void TestImage::init() {
    env_ = new TempEnvironment;
    QCOMPARE(CreateDatabaseImage(image_, 1, QStringLiteral("PLN")), 0);
}

void TestImage::cleanup() {
    image_.Close();
    delete env_;
}

void TestImage::newImageDefaultContent() {
    // The file is compared whole against a zero buffer with only the listed spots set, so a stray
    // byte anywhere fails the test. Offsets 141560 and 144573 are the first cashier and the first
    // group, as tableEnds confirms.
    const QByteArray file = ReadFileBytes(env_->Path() + "/BDTemp.bdt");
    QCOMPARE(file.size(), kImageSize);
    QByteArray expected(kImageSize, '\0');
    auto put = [&](int at, const QByteArray& b) { expected.replace(at, b.size(), b); };
    put(0, "ZELK_TUVO_V_2_00    ");
    put(20, QByteArray(1, '\1'));
    put(141560, QByteArray("\x01Kierownik", 10) + QByteArray(12, '\0') + "7519" +
                    QByteArray(7, '\1'));
    put(144573, QByteArray("\x01Grupa podstawowa") + QByteArray(5, '\0'));
    put(145032, "PLN");
    put(143280, Hex("41 FC 08 42 20 03 43 00 00 44 F4 01 45 FE FF 46 FE FF 47 FF FF"));
    put(149060, Hex("00000000 64000000 C8000000 F4010000 E8030000 D0070000 B80B0000 88130000 "
                    "10270000 50C30000"));
    QCOMPARE(file, expected);
    // The same through the field readers.
    QCOMPARE(image_.ReadTextAt(kCashiers.Offset(1) + cashier::kName, 21), QStringLiteral("Kierownik"));
    QCOMPARE(image_.ReadTextAt(kGroups.Offset(1) + group::kName, 21), QStringLiteral("Grupa podstawowa"));
    QCOMPARE(DecodeVatRate(image_.ReadWordAt(kVatTable + 1)).hundredths, 2300);
    QCOMPARE(DecodeVatRate(image_.ReadWordAt(kVatTable + 13)).kind, VatKind::Inactive);
    QCOMPARE(DecodeVatRate(image_.ReadWordAt(kVatTable + 19)).kind, VatKind::Exempt);
    for (int n = 1; n <= kGoods.count; ++n) QCOMPARE(image_.ReadWordAt(kGoods.Offset(n)), 0);
}

void TestImage::recordCurrencyOfNewImage_data() {
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QByteArray>("stored");
    // The symbol is kept as given in a five-byte field padded with zeros, with any leading blank
    // left as it is.
    QTest::newRow("EUR") << "EUR" << QByteArray("EUR\0\0", 5);
    QTest::newRow("EU blank-filled by the new-database dialog") << " EU" << QByteArray(" EU\0\0", 5);
    QTest::newRow("after a change to EU") << "EU" << QByteArray("EU\0\0\0", 5);
}

void TestImage::recordCurrencyOfNewImage() {
    QFETCH(QString, symbol);
    QFETCH(QByteArray, stored);
    QCOMPARE(CreateDatabaseImage(image_, 1, symbol), 0);
    QCOMPARE(image_.ReadBytesAt(kRecordCurrency, 5), stored);
}

void TestImage::tableEnds() {
    // Goods records are 68 bytes from offset 5000, so record 2000 starts at 5000 + 1999 × 68 =
    // 140932 and ends at 140999. That is right before the first discount at 141000.
    QCOMPARE(kGoods.Offset(1), 5000);
    QCOMPARE(kGoods.Offset(2000), 140932);
    QCOMPARE(kGoods.Offset(2000) + kGoods.recordSize - 1, 140999);
    QCOMPARE(kDiscounts.Offset(1), 141000);
    QCOMPARE(kCashiers.Offset(1), 141560);
    QCOMPARE(kPaymentForms.Offset(1), 142220);
    QCOMPARE(kCurrencies.Offset(1), 142680);
    QCOMPARE(kPackagings.Offset(1), 143311);
    QCOMPARE(kPackagings.End(), 144271);
    QCOMPARE(kGroups.Offset(1), 144573);
    QCOMPARE(kGroups.End(), 145013);
    // Quick keys are addressed by cashier and key, each from 1 to 10; the last one spans 148426 to
    // 148459, so each slot is 34 bytes.
    QCOMPARE(QuickKeyOffset(1, 1), kQuickKeys);
    QCOMPARE(QuickKeyOffset(10, 10), 148426);
    QCOMPARE(QuickKeyOffset(10, 10) + kQuickKeySize - 1, 148459);
    // Tables are numbered from 1: goods run from 1 to 2000, and cashier 21 is already outside its
    // table.
    QVERIFY(!kGoods.Holds(0));
    QVERIFY(!kGoods.Holds(2001));
    QVERIFY(!kCashiers.Holds(21));
}

void TestImage::paddedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field");
    // Shorter text is padded with zeros, longer text is cut to the width, and each Polish letter
    // takes one byte.
    QTest::newRow("shorter") << "Abc" << QByteArray("Abc\0\0", 5);
    QTest::newRow("exactly the width") << "Abcde" << QByteArray("Abcde");
    QTest::newRow("empty") << "" << QByteArray(5, '\0');
    QTest::newRow("longer is cut") << "Abcdefgh" << QByteArray("Abcde");
    QTest::newRow("Polish letters are one byte") << QString::fromUtf8("Żółw") << QByteArray("\xAF\xF3\xB3w\0", 5);
}

void TestImage::paddedText() {
    QFETCH(QString, text);
    QFETCH(QByteArray, field);
    const int at = kGroups.Offset(5) + group::kName;
    // Eight X bytes are laid first, so the three behind the five-byte field show whether the write
    // spilled over.
    image_.WriteBytesAt(at, QByteArray(8, 'X'));
    QVERIFY(image_.WritePaddedTextAt(at, text, 0, 5));
    // The position ends right after the field, however long the text was.
    QCOMPARE(image_.Position(), qint64(at + 5));
    QCOMPARE(image_.ReadBytesAt(at, 8), field + "XXX");  // bytes behind the field untouched
}

void TestImage::textReadStopsAtPadding() {
    const int at = kGroups.Offset(2) + group::kName;
    image_.WritePaddedTextAt(at, QStringLiteral("Nabiał "), 0, 21);
    // A trailing blank is text, not padding, so it is read back.
    QCOMPARE(image_.ReadTextAt(at, 21), QStringLiteral("Nabiał "));  // blanks stay
    const QString full = QStringLiteral("ABCDEFGHIJKLMNOPQRSTU");
    image_.WritePaddedTextAt(at, full, 0, 21);
    // The field has no zero inside, so the read must stop at the width and not take the non-zero
    // byte behind it.
    image_.WriteByteAt(at + 21, 7);  // next record's number right behind it
    QCOMPARE(image_.ReadTextAt(at, 21), full);
}

void TestImage::sharedPosition() {
    const int at = kPaymentForms.Offset(3);
    // Calls without an offset continue where the last access ended: one byte, 21 text bytes and
    // one more byte leave the position at at + 23.
    image_.WriteByteAt(at, 3);
    image_.WritePaddedText(QStringLiteral("Karta"), 0, 21);
    image_.WriteNextByte(1);
    // ReadByteAt moves the position back to at, so ReadNextText starts right after the number
    // byte.
    QCOMPARE(image_.ReadByteAt(at), 3);
    QCOMPARE(image_.ReadNextText(21), QStringLiteral("Karta"));
    QCOMPARE(image_.ReadNextByte(), 1);
    QCOMPARE(image_.Position(), qint64(at + 23));
}

void TestImage::longerWorkingFileKeepsTail() {
    image_.Close();
    const QString path = env_->Path() + "/BDTemp.bdt";
    // An older working file, 100 bytes longer than kDatabaseFileSize and filled with Q, is written
    // at the image's path first.
    QByteArray old(kDatabaseFileSize + 100, 'Q');
    QVERIFY(WriteFileBytes(path, old));
    QCOMPARE(CreateDatabaseImage(image_, 1, QStringLiteral("PLN")), 0);
    const QByteArray file = ReadFileBytes(path);
    // Creating writes only the first kImageSize bytes. The size and everything after them stay as
    // they were, while the head and the last image byte are new content.
    QCOMPARE(file.size(), old.size());
    QCOMPARE(file.mid(kImageSize), old.mid(kImageSize));
    QCOMPARE(file.left(16), QByteArray("ZELK_TUVO_V_2_00"));
    QCOMPARE(file.at(kImageSize - 1), '\0');
}

void TestImage::workingImageCannotBeMade() {
    GoodsFields g;
    g.number = 7;
    g.name = QStringLiteral("Mleko");
    QCOMPARE(WriteGoodsRecord(image_, g), 0);
    const QByteArray before = ReadFileBytes(env_->Path() + "/BDTemp.bdt");
    const QString where = QStringLiteral("Nie mogę utworzyć roboczej bazy danych w ") + env_->Path() + QStringLiteral(": ");
    // A folder with room for less than an image, as a full disk is.
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 100000;
    setrlimit(RLIMIT_FSIZE, &small);
    QString error;
    const int full = CreateDatabaseImage(image_, 1, QStringLiteral("EUR"), &error);
    // The limit and the handler are restored before any check, so a failing comparison cannot
    // leave them in force for the following tests.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    // Result 1 comes with a message made of the prefix naming the directory, followed by a reason.
    QCOMPARE(full, 1);
    QVERIFY2(error.startsWith(where), qPrintable(error));
    QVERIFY(error.size() > where.size());  // and why
    // Nothing half-made is left, and the image open before is as it was.
    QCOMPARE(QDir(env_->Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"BDTemp.bdt"});
    QCOMPARE(ReadFileBytes(env_->Path() + "/BDTemp.bdt"), before);
    QVERIFY(image_.Usable());
    QCOMPARE(ReadGoodsRecord(image_, 7).name, QStringLiteral("Mleko"));
    // A folder where the working file cannot be (something else holds its name).
    image_.Close();
    QVERIFY(QFile::remove(env_->Path() + "/BDTemp.bdt"));
    // A directory holding the working file's name makes the create fail; with no image open
    // beforehand, none is open after, and no file is left.
    QVERIFY(QDir(env_->Path()).mkdir("BDTemp.bdt"));
    error.clear();
    QCOMPARE(CreateDatabaseImage(image_, 1, QStringLiteral("PLN"), &error), 1);
    QVERIFY2(error.startsWith(where), qPrintable(error));
    QVERIFY(!image_.IsOpen());
    QCOMPARE(QDir(env_->Path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// The start writes the working file on another thread ahead of making the
// image; the image made is the one asked for, and a failure is told as its own.
void TestImage::workingImagePreparedAhead() {
    image_.Close();
    const QString path = env_->Path() + "/BDTemp.bdt";
    const QString where = QStringLiteral("Nie mogę utworzyć roboczej bazy danych w ") + env_->Path() + QStringLiteral(": ");
    struct Case {
        const char* asked;
        bool blocked;
    };
    for (const Case& c : {Case{"PLN", false}, Case{"EUR", false}, Case{"PLN", true}}) {
        // Each case starts clean: whichever of the file or the directory is present is removed,
        // and the other removal simply fails.
        QFile::remove(path);
        QDir(env_->Path()).rmdir("BDTemp.bdt");
        if (c.blocked) QVERIFY(QDir(env_->Path()).mkdir("BDTemp.bdt"));
        else QVERIFY(WriteFileBytes(path, QByteArray(kImageSize, 'Q')));
        PrepareDatabaseImage(QStringLiteral("PLN"));
        // QTRY_COMPARE polls until the other thread has finished writing the PLN image.
        if (!c.blocked) QTRY_COMPARE(ReadFileBytes(path), NewImageBytes(QStringLiteral("PLN")));  // written ahead
        QString error;
        // The EUR case asks for a different currency than was prepared, and both the open image
        // and the file must still match the EUR image.
        const int made = CreateDatabaseImage(image_, 1, QString::fromLatin1(c.asked), &error);
        if (c.blocked) {
            QCOMPARE(made, 1);
            QVERIFY2(error.startsWith(where) && error.size() > where.size(), qPrintable(error));
            QVERIFY(!image_.IsOpen());
            continue;
        }
        QCOMPARE(made, 0);
        const QByteArray expected = NewImageBytes(QString::fromLatin1(c.asked));
        QCOMPARE(image_.ReadBytesAt(0, kImageSize), expected);
        QCOMPARE(ReadFileBytes(path), expected);
        image_.Close();
    }
    // The blocked case comes last and leaves its directory behind; removing it here also proves it
    // was still there.
    QVERIFY(QDir(env_->Path()).rmdir("BDTemp.bdt"));
}

void TestImage::goodsRecordEncoding() {
    GoodsFields g;
    // Number 2000 puts the record in the last slot, at 140932, so the test also shows the write
    // stays inside the table.
    g.number = 2000;
    g.name = QString(42, QLatin1Char('N'));
    g.vat = 'D';
    g.price = 1250;
    g.barcode = QStringLiteral("123");
    g.group = 3;
    g.packaging = 2;
    g.fixedPrice = 1;
    g.byPieces = 0;
    g.halo = 9;
    g.unit = 4;
    QCOMPARE(WriteGoodsRecord(image_, g), 0);
    const QByteArray rec = image_.ReadBytesAt(140932, 68);
    // Layout as written: the number as two little-endian bytes (2000 gives D0 07), 42 name bytes,
    // and the VAT letter. Then come the price 1250 as four little-endian bytes and 13 barcode
    // digits zero-filled on the left. Last is one byte each for group, packaging, fixed price, by
    // pieces, halo and unit.
    QCOMPARE(rec.left(2), Hex("D0 07"));
    QCOMPARE(rec.mid(2, 42), QByteArray(42, 'N'));  // no padding byte for a full name
    QCOMPARE(rec.at(44), 'D');
    QCOMPARE(rec.mid(45, 4), Hex("E2 04 00 00"));
    QCOMPARE(rec.mid(49, 13), QByteArray("0000000000123"));
    QCOMPARE(rec.mid(62, 6), Hex("03 02 01 00 09 04"));
    // The first discount's byte is still zero, so the record ended at its 68th byte.
    QCOMPARE(image_.ReadByteAt(141000), 0);  // discount 1 untouched

    g.number = 7;
    g.barcode.clear();
    WriteGoodsRecord(image_, g);
    // An empty barcode is stored as thirteen '0' digits, and reading back returns the name, price
    // and unit written.
    QCOMPARE(image_.ReadBytesAt(kGoods.Offset(7) + goods::kBarcode, 13), QByteArray(13, '0'));
    const GoodsFields back = ReadGoodsRecord(image_, 7);
    QCOMPARE(back.name, g.name);
    QCOMPARE(back.price, 1250u);
    QCOMPARE(back.unit, 4);
}

void TestImage::goodsRecordRefusals() {
    const QByteArray before = ReadFileBytes(image_.Path());
    GoodsFields g;
    g.name = QStringLiteral("X");
    // Each number outside 1 to 2000 gives 1 without changing any byte of the file.
    for (int bad : {0, 2001, -1, 65535}) {
        g.number = bad;
        QCOMPARE(WriteGoodsRecord(image_, g), 1);
    }
    QCOMPARE(ReadFileBytes(image_.Path()), before);
    image_.Close();
    g.number = 1;
    QCOMPARE(WriteGoodsRecord(image_, g), 1);  // stream not usable
}

void TestImage::convertPrices() {
    GoodsFields g;
    g.number = 1;
    g.name = QStringLiteral("A");
    g.price = 30000000;
    WriteGoodsRecord(image_, g);
    g.number = 2;
    g.name = QStringLiteral("B");
    g.price = 250;
    WriteGoodsRecord(image_, g);
    // Discount 1: percentage 10,00 %; discount 2: amount 30000000 grosz.
    image_.WriteByteAt(kDiscounts.Offset(1), 1);
    image_.WriteByteAt(kDiscounts.Offset(1) + discount::kType, 0);
    image_.WriteLongAt(kDiscounts.Offset(1) + discount::kValue, 1000);
    image_.WriteByteAt(kDiscounts.Offset(2), 2);
    image_.WriteByteAt(kDiscounts.Offset(2) + discount::kType, 1);
    image_.WriteLongAt(kDiscounts.Offset(2) + discount::kValue, 30000000);
    // Packaging 4 costs 55. Currency 1 holds the rate 4,1234 as mantissa 41234000 with 7 places.
    // Goods 3 and currency 2 stay empty.
    image_.WriteLongAt(kPackagings.Offset(4) + packaging::kPrice, 55);
    image_.WriteLongAt(kCurrencies.Offset(1) + currency::kMantissa, 41234000);
    image_.WriteByteAt(kCurrencies.Offset(1) + currency::kPlaces, 7);

    // Factor 4 turns goods 1's 120000000 into the 99999999 cap and goods 2's 250 into 1000. The
    // percentage discount keeps 1000, while the amount discount is capped at 99999998. Packaging
    // 55 becomes 220, the rate 4,1234 becomes 16,4936 (16493600 with 6 places), and empty slots
    // stay zero.
    ConvertImagePrices(image_, 4.0);
    QCOMPARE(image_.ReadLongAt(kGoods.Offset(1) + goods::kPrice), 99999999u);
    QCOMPARE(image_.ReadLongAt(kGoods.Offset(2) + goods::kPrice), 1000u);
    QCOMPARE(image_.ReadLongAt(kGoods.Offset(3) + goods::kPrice), 0u);
    QCOMPARE(image_.ReadLongAt(kDiscounts.Offset(1) + discount::kValue), 1000u);
    QCOMPARE(image_.ReadLongAt(kDiscounts.Offset(2) + discount::kValue), 99999998u);
    QCOMPARE(image_.ReadLongAt(kPackagings.Offset(4) + packaging::kPrice), 220u);
    QCOMPARE(image_.ReadLongAt(kCurrencies.Offset(1) + currency::kMantissa), 16493600u);
    QCOMPARE(image_.ReadByteAt(kCurrencies.Offset(1) + currency::kPlaces), 6);
    QCOMPARE(image_.ReadLongAt(kCurrencies.Offset(2) + currency::kMantissa), 0u);

    ConvertImagePrices(image_, 0.255);  // truncation towards zero
    // Goods 2 holds 1000, and 1000 × 0,255 gives 255.
    QCOMPARE(image_.ReadLongAt(kGoods.Offset(2) + goods::kPrice), 255u);
    ConvertImagePrices(image_, -2.0);  // never wraps round to a huge price
    // -2 × 255 would be negative, and the price becomes 0 instead.
    QCOMPARE(image_.ReadLongAt(kGoods.Offset(2) + goods::kPrice), 0u);
}

void TestImage::convertCurrencyRates_data() {
    QTest::addColumn<uint>("mantissa");
    QTest::addColumn<int>("places");
    QTest::addColumn<double>("factor");
    QTest::addColumn<uint>("newMantissa");
    QTest::addColumn<int>("newPlaces");
    // A rate is mantissa / 10^places with at most eight mantissa digits. For example, 12345678
    // with 7 places is 1,2345678, and times 3 gives 3,7037034.
    QTest::newRow("exact") << 41234000u << 7 << 2.0 << 82468000u << 7;
    QTest::newRow("more than eight digits rounds") << 12345678u << 7 << 3.0 << 37037034u << 7;
    // 3,3333333 × 3,00000003 is just over 10, which rounds to 10,000000 and drops one place.
    QTest::newRow("rounding up") << 33333333u << 7 << 3.00000003 << 10000000u << 6;
    // 4,1234 × 0,1 gives 0,41234, kept with seven places as 4123400.
    QTest::newRow("below one keeps the editor's 0, form") << 41234000u << 7 << 0.1 << 4123400u << 7;
    // 999999,99 × 1,00000001 carries into a ninth digit, so the result is 1000000,0: mantissa
    // 10000000 with one place.
    QTest::newRow("carry into a ninth digit") << 99999999u << 2 << 1.00000001 << 10000000u << 1;
    // 99999999 with 0 places is the largest rate eight digits hold, so the result stays there.
    QTest::newRow("too large is limited") << 99999999u << 2 << 1000000.0 << 99999999u << 0;
    QTest::newRow("empty slot") << 0u << 0 << 4.0 << 0u << 0;
}

void TestImage::convertCurrencyRates() {
    QFETCH(uint, mantissa);
    QFETCH(int, places);
    QFETCH(double, factor);
    QFETCH(uint, newMantissa);
    QFETCH(int, newPlaces);
    uint32_t m = mantissa;
    uint8_t p = uint8_t(places);
    ScaleCurrencyRate(m, p, factor);
    QCOMPARE(uint(m), newMantissa);
    QCOMPARE(int(p), newPlaces);
}

void TestImage::registerGoodsRecordStored() {
    QByteArray r(82, '\0');
    // An 82-byte register record is stored into the 68-byte goods slot named by its first two
    // bytes, here 0x2A, goods 42.
    r[0] = char(0x2A);  // goods 42
    r.replace(2, 5, "Mleko");
    r[44] = 'B';
    r.replace(45, 4, Hex("E2 04 00 00"));
    r.replace(49, 8, Hex("10 27 00 00 64 00 00 00"));  // sales counters, not kept
    r.replace(57, 13, "   5901234123");
    r.replace(70, 5, Hex("02 01 00 01 03"));
    r.replace(75, 6, Hex("E8 07 07 0F 0A 1E"));  // last sale, not kept
    r[81] = 2;
    QVERIFY(StoreRegisterGoodsRecord(image_, r));
    const QByteArray rec = image_.ReadBytesAt(kGoods.Offset(42), 68);
    // The first 49 bytes, number through price, are copied unchanged, and the counters at 49 are
    // dropped. The barcode at 57 has its leading blanks turned into zeros, the five bytes at 70
    // move to 62, and byte 81 goes to 67.
    QCOMPARE(rec.left(49), r.left(49));
    QCOMPARE(rec.mid(49, 13), QByteArray("0005901234123"));
    QCOMPARE(rec.mid(62, 5), Hex("02 01 00 01 03"));
    QCOMPARE(rec.at(67), '\2');
}

void TestImage::registerGoodsRecordOutOfTable() {
    const QByteArray before = ReadFileBytes(image_.Path());
    // Numbers 0, 2001 and 65535 are refused, as is a 40-byte record, and the file stays byte for
    // byte as before.
    for (int bad : {0, 2001, 65535}) {
        QByteArray r(82, 'Z');
        r[0] = char(bad & 0xFF);
        r[1] = char(bad >> 8);
        QVERIFY(!StoreRegisterGoodsRecord(image_, r));
    }
    QVERIFY(!StoreRegisterGoodsRecord(image_, QByteArray(40, '\1')));
    QCOMPARE(ReadFileBytes(image_.Path()), before);
}

void TestImage::temporaryDirectoryFallback() {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // HOME points at a fresh directory and TEMP at a path that does not exist. TemporaryDirectory
    // then falls back to Tuvo_Tmp under HOME and creates it.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("TEMP", QFile::encodeName(home.path() + "/missing"));
    QCOMPARE(TemporaryDirectory(), home.path() + "/Tuvo_Tmp");
    QVERIFY(QFileInfo(home.path() + "/Tuvo_Tmp").isDir());
    qunsetenv("TEMP");
    // With TEMP unset, the new image is made in that fallback directory at the full image size.
    QCOMPARE(CreateDatabaseImage(image_, 1, QStringLiteral("PLN")), 0);
    QCOMPARE(image_.Path(), home.path() + "/Tuvo_Tmp/BDTemp.bdt");
    QCOMPARE(QFileInfo(image_.Path()).size(), qint64(kImageSize));
    qputenv("HOME", oldHome);
    // After HOME is restored, mode 2 still returns 0 and leaves the image path where it was.
    QCOMPARE(CreateDatabaseImage(image_, 2, QStringLiteral("PLN")), 0);  // mode 2: nothing happens
    QCOMPARE(image_.Path(), home.path() + "/Tuvo_Tmp/BDTemp.bdt");
}

void TestImage::quickKeysLoseDeletedGoods() {
    auto key = [](const char* hex) { return Hex(hex); };
    // Cashier 1 F1: goods 5, 9, 5, 12 (count 4). Cashier 2 F3: goods 7 only.
    const QByteArray f1 = key("01 01 04 0500 10270000 0900 20 4E0000 0500 10270000 0C00 10270000 "
                              "0000 00000000 01");
    const QByteArray f3 = key("02 03 01 0700 10270000 0000 00000000 0000 00000000 0000 00000000 "
                              "0000 00000000 00");
    // Both key records are 34 bytes, the size of one quick-key slot.
    QCOMPARE(f1.size(), 34);
    image_.WriteBytesAt(QuickKeyOffset(1, 1), f1);
    image_.WriteBytesAt(QuickKeyOffset(2, 3), f3);
    // Goods 5 is on cashier 1's F1 but not on cashier 2's F3. After removal F1 holds only goods 9
    // and 12, and F3 stays byte for byte.
    QCOMPARE(RemoveGoodsFromQuickKeys(image_, 5), 1);
    QCOMPARE(image_.ReadBytesAt(QuickKeyOffset(1, 1), 34),
             key("01 01 02 0900 204E0000 0C00 10270000 0000 00000000 0000 00000000 0000 00000000 01"));
    QCOMPARE(image_.ReadBytesAt(QuickKeyOffset(2, 3), 34), f3);
}

// A link planted where the working image goes is replaced by the image; what it
// pointed at is never written (the image holds the cashiers' passwords).
void TestImage::plantedLinkIsNotFollowed() {
    // The image is closed so its file can be replaced with a symbolic link to another file.
    image_.Close();
    const QString path = WorkingImagePath();
    const QString victim = env_->Path() + QStringLiteral("/cudzy");
    QVERIFY(WriteFileBytes(victim, "not yours"));
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::link(victim, path));
    // Creating replaces the link with a real file with no group or other read bit, and the linked
    // file keeps its text.
    QCOMPARE(CreateDatabaseImage(image_, 1, QStringLiteral("PLN")), 0);
    QCOMPARE(ReadFileBytes(victim), QByteArray("not yours"));
    QVERIFY(!QFileInfo(path).isSymLink());
    QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QVERIFY(image_.Usable());
    // Planted after the image was made: opening it again refuses the link.
    image_.Close();
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::link(victim, path));
    // Open refuses a path that is a link, and the still-closed image takes no write.
    QVERIFY(!image_.Open(path));
    QVERIFY(image_.WriteBytesAt(0, "xx") == false);
    QCOMPARE(ReadFileBytes(victim), QByteArray("not yours"));
}

// A read that runs over either end gives what lies inside and zeros for the rest.
void TestImage::readingBeyondTheImageGivesZeros() {
    const QByteArray head = image_.ReadBytesAt(0, 4);
    // Starting at -2 with length 6 gives two zeros and then the first four bytes.
    QCOMPARE(image_.ReadBytesAt(-2, 6), QByteArray(2, '\0') + head);
    const qint64 size = QFileInfo(WorkingImagePath()).size();
    const QByteArray tail = image_.ReadBytesAt(size - 3, 3);
    // Starting 3 bytes before the end with length 10 gives those 3 bytes and seven zeros; a
    // negative length gives an empty array.
    QCOMPARE(image_.ReadBytesAt(size - 3, 10), tail + QByteArray(7, '\0'));
    QCOMPARE(image_.ReadBytesAt(size + 100, 4), QByteArray(4, '\0'));
    QCOMPARE(image_.ReadBytesAt(0, -1), QByteArray());
}

// Every typed write marks the database as changed and is read back by value; a
// closed image takes nothing; a header stored as it was is no change.
void TestImage::editsMarkTheDatabaseChanged() {
    AppState app;
    // Each entry names one typed write. The flag is reset before each one, so the name printed on
    // failure is the write that left it unset.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"goods", [&] { GoodsFields g; g.number = 7; g.name = QStringLiteral("Żurek"); g.barcode = QStringLiteral("59");
                        QVERIFY(StoreGoods(image_, app, g)); }},
        {"group", [&] { QVERIFY(StoreRecord(image_, app, kGroupTable, 3, QByteArray("\x03Mleczne", 8))); }},
        {"HALO", [&] { StoreHaloAmounts(image_, app, {0, 150, -20, 0, 0, 0, 0, 0, 0, 999999}); }},
        {"VAT", [&] { StoreVatTable(image_, app, QByteArray(21, '\x01')); }},
        {"report set", [&] { QVERIFY(StoreReportSet(image_, app, QByteArray(19, '\x02'))); }},
        {"footer", [&] { StoreReceiptBlock(image_, app, false, QByteArray(layout::kFooterSize, 'x')); }},
        {"quick key", [&] { SetQuickKeyEndsReceipt(image_, app, 1, 2, true); }},
        {"goods deleted", [&] { DeleteGoods(image_, app, 7); }},
        {"group deleted", [&] { DeleteRecord(image_, app, kGroupTable, 3); }},
    };
    for (const auto& [what, write] : writes) {
        app.databaseModified = false;
        write();
        QVERIFY2(app.databaseModified, what);
        // The goods values are checked right after their write, since a later entry deletes goods
        // 7.
        if (QByteArray(what) == "goods") {
            QCOMPARE(GoodsName(image_, 7), QStringLiteral("Żurek"));
            QCOMPARE(GoodsBarcode(image_, 7), QByteArray("0000000000059"));
        }
    }
    // The other stored values are read back after the loop. Goods 7 now reads as an empty name,
    // and group 3 as unoccupied.
    QCOMPARE(HaloAmounts(image_), (QList<int32_t>{0, 150, -20, 0, 0, 0, 0, 0, 0, 999999}));
    QCOMPARE(HaloSentBytes(image_).size(), 36);
    QCOMPARE(VatTable(image_), QByteArray(21, '\x01'));
    QCOMPARE(ReportSet(image_), QByteArray(19, '\x02'));
    QCOMPARE(ReceiptBlock(image_, false), QByteArray(layout::kFooterSize, 'x'));
    QCOMPARE(image_.ReadByteAt(QuickKeyOffset(1, 2) + quickkey::kEndsReceipt), 1);
    QCOMPARE(GoodsName(image_, 7), QString());
    QVERIFY(!kGroupTable.Occupied(image_, 3));
    app.databaseModified = false;
    // Writing back the footer exactly as stored leaves the flag false.
    StoreReceiptBlock(image_, app, false, ReceiptBlock(image_, false));
    QVERIFY(!app.databaseModified);
    image_.Close();
    // A closed image makes StoreRecord return false, and the flag stays false.
    QVERIFY(!StoreRecord(image_, app, kGroupTable, 3, QByteArray("\x03X", 2)));
    QVERIFY(!app.databaseModified);
}

QTEST_GUILESS_MAIN(TestImage)
#include "test_image.moc"
