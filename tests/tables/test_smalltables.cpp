// The register's tables as described once, and the six small tables in the
// core: slot bytes of each record, the slot helpers and the editors' value parsers.
#include <QtTest>

#include "image/layout.h"
#include "image/smalltables.h"
#include "image/workimage.h"
#include "support/testsupport.h"
#include "tables/tablevalues.h"

using namespace layout;

class TestSmallTables : public QObject {
    Q_OBJECT
private slots:
    void recordBytes_data();
    void recordBytes();
    void descriptions();
    void slotHelpers();
    void duplicateNames_data();
    void duplicateNames();
    void packagingPrice_data();
    void packagingPrice();
    void discountValue_data();
    void discountValue();
    void currencyRate_data();
    void currencyRate();
    void currencySymbol();
};

void TestSmallTables::recordBytes_data() {
    QTest::addColumn<QByteArray>("encoded");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("reencoded");  // Decode(expected).Encode()
    auto zeros = [](int n) { return QByteArray(n, '\0'); };
    {
        // The group slot is 22 bytes: the number byte, then a 21-byte name field zero-padded after
        // "Napoje" (1 + 6 + 15). Each row also checks that decoding the expected bytes and
        // encoding them again gives the same bytes back.
        const QByteArray e = QByteArray("\x03", 1) + "Napoje" + zeros(15);
        QTest::newRow("group") << GroupRecord{3, QStringLiteral("Napoje")}.Encode() << e
                               << GroupRecord::Decode(e).Encode();
    }
    {
        // A 21-character name fills its field with no padding byte.
        const QString full(21, QLatin1Char('x'));
        // 0x14 is the number 20, followed by 21 'x' bytes and no terminator, which is still 22
        // bytes.
        const QByteArray e = QByteArray("\x14", 1) + QByteArray(21, 'x');
        QTest::newRow("group, full name") << GroupRecord{20, full}.Encode() << e << GroupRecord::Decode(e).Encode();
    }
    {
        // 48 bytes in all: number, 42-byte name field (7 + 35), the price 150 as little-endian 96
        // 00 00 00, then the trailing 1.
        QByteArray e = QByteArray("\x02", 1) + "Butelka" + zeros(35) + Hex("96 00 00 00 01");
        QTest::newRow("packaging") << PackagingRecord{2, QStringLiteral("Butelka"), 150, 1}.Encode() << e
                                   << PackagingRecord::Decode(e).Encode();
    }
    {
        // A default-built record with every field set by hand, because the name, password and
        // seven rights are all given here.
        CashierRecord c;
        c.number = 5;
        c.name = QStringLiteral("Łucja");
        c.password = "12";
        c.rights = {1, 0, 1, 0, 1, 0, 1};
        // The name is stored in Windows-1250, so "Ł" becomes the single byte A3 inside a 21-byte
        // field. The password takes a 4-byte zero-padded field and the rights take one byte each,
        // giving 1 + 21 + 4 + 7 = 33 bytes.
        QByteArray e = QByteArray("\x05", 1) + Hex("A3") + "ucja" + zeros(16) + "12" + zeros(2) + Hex("01 00 01 00 01 00 01");
        QTest::newRow("cashier, Windows-1250 name") << c.Encode() << e << CashierRecord::Decode(e).Encode();
    }
    {
        // "ł" is byte B3 in the 21-byte name field. Two single bytes (1 and 0) follow, then 1250
        // as little-endian E2 04 00 00, for 28 bytes in all.
        const QByteArray e = QByteArray("\x07", 1) + "Sta" + Hex("B3") + "y" + zeros(16) + Hex("01 00 E2 04 00 00");
        QTest::newRow("discount") << DiscountRecord{7, QStringLiteral("Stały"), 1, 0, 1250}.Encode() << e
                                  << DiscountRecord::Decode(e).Encode();
    }
    {
        // 23 bytes: number, 21-byte name field, one trailing byte.
        QByteArray e = QByteArray("\x0A", 1) + "Karta" + zeros(16) + Hex("01");
        QTest::newRow("payment form") << PaymentFormRecord{10, QStringLiteral("Karta"), 1}.Encode() << e
                                      << PaymentFormRecord::Decode(e).Encode();
    }
    {
        // 30 bytes: number, 21-byte name, the rate mantissa 41234000 as four little-endian bytes,
        // the 7, and a 3-byte symbol where "EU" is filled with a blank rather than a zero.
        QByteArray e = QByteArray("\x01", 1) + "Euro" + zeros(17) + Hex("50 2E 75 02 07") + "EU ";
        QTest::newRow("currency, symbol blank-filled")
            << CurrencyRecord{1, QStringLiteral("Euro"), 41234000, 7, "EU"}.Encode() << e
            << CurrencyRecord::Decode(e).Encode();
    }
}

void TestSmallTables::recordBytes() {
    QFETCH(QByteArray, encoded);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, reencoded);
    // Compared as spaced hex so that a failure shows which byte differs.
    QCOMPARE(encoded.toHex(' '), expected.toHex(' '));
    QCOMPARE(reencoded, expected);
}

void TestSmallTables::descriptions() {
    // Where each numbered table lies, how many slots the editors use, and its command.
    struct Row { const TableDescription& t; int first; int size; int count; int listed; int max; char command; };
    // Each description is checked against its place in the image, its slot size and count, how
    // many slots the editors list, the highest number they accept, and its command letter.
    // Discounts through currencies lie end to end: 141000 + 20 × 28 = 141560 and 141560 + 20 × 33
    // = 142220. Cashiers list 20 slots but accept only numbers up to 10.
    const Row rows[] = {{kGoodsTable, 5000, 68, 2000, 2000, 2000, 'T'},
                        {kDiscountTable, 141000, 28, 20, 20, 20, 'R'},   {kCashierTable, 141560, 33, 20, 20, 10, 'K'},
                        {kPaymentFormTable, 142220, 23, 20, 10, 10, 'F'}, {kCurrencyTable, 142680, 30, 20, 10, 10, 'W'},
                        {kPackagingTable, 143311, 48, 20, 20, 20, 'Z'},   {kGroupTable, 144573, 22, 20, 20, 20, 'G'}};
    for (const Row& r : rows) {
        QCOMPARE(r.t.area.First(), r.first);
        QCOMPARE(r.t.area.recordSize, r.size);
        QCOMPARE(r.t.area.count, r.count);
        QCOMPARE(r.t.listed, r.listed);
        QCOMPARE(r.t.maxNumber, r.max);
        QCOMPARE(char(r.t.command), r.command);
        // The address comparison proves Describe returns the very description object, not a copy.
        QCOMPARE(&Describe(r.t.id), &r.t);
        QVERIFY(NumberedTables().contains(r.t.id));
        QVERIFY(r.t.Exchanged());
    }
    // NumberedTables must hold exactly these seven tables, no more.
    QCOMPARE(NumberedTables().size(), std::size(rows));

    // Every list is an order over the one description: each table in it once,
    // known by its own id, and no two tables share a name, an entry or a code.
    for (const QList<RegisterTable>* list :
         {&CommandLineTables(), &NumberedTables(), &ToRegisterList(), &FromRegisterList(), &CsvExportList()}) {
        // Entries are collected per list, so the same entry may appear in different lists but
        // never twice in one list.
        QStringList entries;
        for (RegisterTable id : *list) {
            QCOMPARE(Describe(id).id, id);
            QVERIFY2(!entries.contains(Describe(id).Entry()), Describe(id).entry);
            entries << Describe(id).Entry();
        }
    }
    QStringList names, codes;
    for (RegisterTable id : CommandLineTables()) {
        QVERIFY2(!names.contains(Describe(id).TableName()), Describe(id).name);
        names << Describe(id).TableName();
    }
    for (RegisterTable id : NumberedTables()) {
        // A table's code is its command letter followed by its delete code. No two numbered tables
        // may share this pair.
        const QString code = QString(QChar(Describe(id).command)) + QChar(Describe(id).deleteCode);
        QVERIFY2(!codes.contains(code), qPrintable(code));
        codes << code;
    }
    // Fixes both the set of command-line names and their order.
    QCOMPARE(names.join(' '), QStringLiteral("goods groups packagings cashiers discounts payment-forms currencies vat quick-keys"));

    // A goods number over 255 has a zero low byte: its slot is still in use.
    TempEnvironment env;
    WorkImage image;
    QVERIFY(image.Open(env.Path() + "/BDTemp.bdt"));
    image.ClearBytes(0, kImageSize);
    QByteArray record(kGoods.recordSize, '\0');
    // Record number 256 is written as a little-endian pair 00 01, so byte 0 is zero. Occupied must
    // therefore look past the first byte, or this goods record would read as free.
    record[0] = 0, record[1] = 1, record[goods::kName] = 'W';
    image.WriteBytesAt(kGoods.Offset(256), record);
    QVERIFY(kGoodsTable.Occupied(image, 256));
    // The image was cleared, so slot 255 is all zeros and counts as free.
    QVERIFY(!kGoodsTable.Occupied(image, 255));
    QCOMPARE(kGoodsTable.Name(image, 256), QStringLiteral("W"));
}

void TestSmallTables::slotHelpers() {
    TempEnvironment env;
    WorkImage image;
    QVERIFY(image.Open(env.Path() + "/BDTemp.bdt"));
    image.ClearBytes(0, kImageSize);
    // On an all-zero image the lowest number, 1, is the first free one.
    QCOMPARE(FirstFreeNumber(image, kCashierTable), 1);
    for (int n : {1, 2, 4}) image.WriteBytesAt(kCashierTable.area.Offset(n), CashierRecord{uint8_t(n), "K"}.Encode());
    // A cashier in slot 15 (only the register stores one there) is listed too.
    image.WriteBytesAt(kCashierTable.area.Offset(15), CashierRecord{15, "R"}.Encode());
    // Slot 15 lies inside the 20 slots cashiers list, even though the editors accept numbers only
    // up to 10.
    QCOMPARE(OccupiedSlots(image, kCashierTable), (QList<int>{1, 2, 4, 15}));
    // The lowest gap among 1, 2 and 4 is 3.
    QCOMPARE(FirstFreeNumber(image, kCashierTable), 3);
    // Payment forms list 10 slots: slot 11 is not theirs to show.
    image.WriteBytesAt(kPaymentFormTable.area.Offset(11), PaymentFormRecord{11, "X", 1}.Encode());
    // The record is written but falls outside the 10 listed slots, so the list stays empty.
    QVERIFY(OccupiedSlots(image, kPaymentFormTable).isEmpty());
    for (int n = 1; n <= 10; ++n)
        image.WriteBytesAt(kCurrencyTable.area.Offset(n), CurrencyRecord{uint8_t(n), "W", 1, 0, "W"}.Encode());
    // With all ten accepted numbers taken, 0 means no free number is left.
    QCOMPARE(FirstFreeNumber(image, kCurrencyTable), 0);

    QVERIFY(BlankName(QString(21, QLatin1Char(' '))));
    QVERIFY(!BlankName(QStringLiteral("a") + QString(20, QLatin1Char(' '))));
    // Only spaces count as blank; a tab is a visible character here.
    QVERIFY(!BlankName(QStringLiteral("\t")));
}

void TestSmallTables::duplicateNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("slot");
    // DuplicateNameSlot returns the slot holding an equal name, or 0 when there is none. The
    // comparison is case-sensitive and ignores trailing blanks but not leading ones.
    QTest::newRow("same bytes") << "Napoje" << 3;
    QTest::newRow("other case") << "NAPOJE" << 0;
    QTest::newRow("trailing blanks compare equal") << "Napoje   " << 3;
    QTest::newRow("leading blank differs") << " Napoje" << 0;
    QTest::newRow("Polish letter") << "Słodycze" << 5;
    // Slot 20 is the last listed group slot, so the search must reach the end of the range.
    QTest::newRow("in slot 20") << "Ostatnia" << 20;
    QTest::newRow("new") << "Pieczywo" << 0;
}

void TestSmallTables::duplicateNames() {
    QFETCH(QString, name);
    QFETCH(int, slot);
    TempEnvironment env;
    WorkImage image;
    QVERIFY(image.Open(env.Path() + "/BDTemp.bdt"));
    image.ClearBytes(0, kImageSize);
    // Groups 3, 5 and 20 are the only names present; every other slot is zero.
    image.WriteBytesAt(kGroupTable.area.Offset(3), GroupRecord{3, QStringLiteral("Napoje")}.Encode());
    image.WriteBytesAt(kGroupTable.area.Offset(5), GroupRecord{5, QStringLiteral("Słodycze")}.Encode());
    image.WriteBytesAt(kGroupTable.area.Offset(20), GroupRecord{20, QStringLiteral("Ostatnia")}.Encode());
    QCOMPARE(DuplicateNameSlot(image, kGroupTable, name), slot);
}

void TestSmallTables::packagingPrice_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("grosz");
    QTest::addColumn<QString>("error");
    // Error texts carry their padding blanks and are compared exactly.
    const QString bad = QStringLiteral("     Błędna wartość w polu Cena     ");
    QTest::newRow("1.5") << "1.5" << 150 << QString();
    // Both the dot and the comma are accepted as the decimal separator for prices.
    QTest::newRow("1,5") << "1,5" << 150 << QString();
    // Digits past the second decimal are dropped without rounding, so 0,019 gives 1 grosz, not 2.
    QTest::newRow("0,29 truncated, not rounded down a grosz") << "0,29" << 29 << QString();
    QTest::newRow("0,019 truncated") << "0,019" << 1 << QString();
    QTest::newRow("zero") << "0" << 0 << QStringLiteral("     Cena musi mieć wartość niezerową     ");
    // 0,001 truncates to 0 and so hits the zero rule, not the format rule.
    QTest::newRow("below a grosz") << "0,001" << 0 << QStringLiteral("     Cena musi mieć wartość niezerową     ");
    QTest::newRow("negative") << "-1" << 0 << bad;
    QTest::newRow("letters") << "1a" << 0 << bad;
    QTest::newRow("two commas") << "1,2,3" << 0 << bad;
    QTest::newRow("largest") << "999999,99" << 99999999 << QString();
    // 999999999 złoty in grosz would be 99999999900, which is past the 32-bit range, so it is
    // reported as a bad value.
    QTest::newRow("beyond a 32-bit price") << "999999999" << 0 << bad;
}

void TestSmallTables::packagingPrice() {
    QFETCH(QString, text);
    QFETCH(int, grosz);
    QFETCH(QString, error);
    const Checked<int32_t> r = ParsePackagingPrice(text);
    QCOMPARE(r.error, error);
    // The value is checked only when no error is expected, since a failed parse leaves it
    // undefined for the test.
    if (error.isEmpty()) QCOMPARE(r.value, grosz);
}

void TestSmallTables::discountValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("amount");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("error");
    // The two messages differ only in "Wartosc" versus "Wartość": the first is for characters the
    // field refuses, the second for a third decimal place.
    const QString chars = QStringLiteral("Błędna wartość w polu Wartosc");
    const QString decimals = QStringLiteral("Błędna wartość w polu Wartość");
    const QString percent = QStringLiteral(
        "    Wartość rabatu/narzutu procentowego musi zawierać się w przedziale: 0,01 % - 99,99 %      ");
    QTest::newRow("12,5 %") << "12,5" << false << 1250 << QString();
    // Percentages are kept in hundredths and must lie in 1..9999, so 99,99 gives 9999 and 100 is
    // refused.
    QTest::newRow("99,99 %") << "99,99" << false << 9999 << QString();
    QTest::newRow("0,01 %") << "0,01" << false << 1 << QString();
    QTest::newRow("0,29 % kept whole") << "0,29" << false << 29 << QString();
    QTest::newRow("100 %") << "100" << false << 0 << percent;
    QTest::newRow("0 %") << "0" << false << 0 << percent;
    // As an amount, 100 is 10000 grosz and is accepted, because the percentage range does not
    // apply.
    QTest::newRow("100 as amount") << "100" << true << 10000 << QString();
    QTest::newRow("three decimals") << "0,001" << false << 0 << decimals;
    // Unlike the packaging price, the discount parser accepts only a comma.
    QTest::newRow("dot") << "12.5" << false << 0 << chars;
    QTest::newRow("slash") << "1/2" << false << 0 << chars;
    QTest::newRow("second comma") << "1,2,3" << true << 0 << chars;
    QTest::newRow("blank") << "1 2" << true << 0 << chars;
    QTest::newRow("amount 0") << "0,00" << true << 0
                              << QStringLiteral("    Wartość rabatu/narzutu kwotowego nie może być mniejsza lub równa 0     ");
    // The largest amount accepted is 99999998 grosz; one grosz more gives the maximum-value
    // message.
    QTest::newRow("amount 999999,98") << "999999,98" << true << 99999998 << QString();
    QTest::newRow("amount 999999,99") << "999999,99" << true << 0
                                      << QStringLiteral("    Maksymalna wartość rabatu/narzutu kwotowego to 999999,98     ");
    QTest::newRow("amount of nine digits") << "999999999" << true << 0
                                           << QStringLiteral("    Maksymalna wartość rabatu/narzutu kwotowego to 999999,98     ");
}

void TestSmallTables::discountValue() {
    QFETCH(QString, text);
    QFETCH(bool, amount);
    QFETCH(int, value);
    QFETCH(QString, error);
    const Checked<int32_t> r = ParseDiscountValue(text, amount);
    QCOMPARE(r.error, error);
    if (error.isEmpty()) QCOMPARE(r.value, value);
}

void TestSmallTables::currencyRate_data() {
    // Mantissa and places describe the rate as mantissa / 10^places. For example, 4,1234 becomes
    // 41234000 with 7 places, using eight significant digits.
    QTest::addColumn<QString>("text");  // as the field holds it after its first "." became ","
    QTest::addColumn<QString>("first");  // CheckCurrencyRate
    QTest::addColumn<int>("mantissa");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("error");  // NormaliseCurrencyRate
    const QString bad = QStringLiteral("Błędna wartość w polu Kurs");
    QTest::newRow("4,1234") << "4,1234" << QString() << 41234000 << 7 << QString();
    QTest::newRow("0,5") << "0,5" << QString() << 5000000 << 7 << QString();
    // 123456 has six integer digits, so only two places are left: 12345600 with 2 places.
    QTest::newRow("123456") << "123456" << QString() << 12345600 << 2 << QString();
    // Here CheckCurrencyRate warns that the value is too large, yet NormaliseCurrencyRate still
    // accepts eight integer digits with 0 places. The two checks are tested separately.
    QTest::newRow("12345678") << "12345678" << QStringLiteral("Zbyt duża wartosc w polu KURS!") << 12345678 << 0
                              << QString();
    QTest::newRow("999999,99") << "999999,99" << QString() << 99999999 << 2 << QString();
    // A leading zero before integer digits, or a comma with no integer part, is refused by
    // normalisation only.
    QTest::newRow("05") << "05" << QString() << 0 << 0 << bad;
    QTest::newRow(",5") << ",5" << QString() << 0 << 0 << bad;
    QTest::newRow("minus") << "-5" << QString() << 0 << 0 << bad;
    // The trailing-comma message is the padded variant of the "Kurs" error.
    QTest::newRow("trailing comma") << "4," << QString() << 0 << 0 << QStringLiteral("     Błędna wartość w polu Kurs     ");
    // Text that is not a number fails both checks, each with its own message.
    QTest::newRow("second dot") << "1,2.3" << QStringLiteral("Błędnie wypełnione pole KURS!") << 0 << 0 << bad;
    QTest::newRow("letters") << "abc" << QStringLiteral("Błędnie wypełnione pole KURS!") << 0 << 0 << bad;
}

void TestSmallTables::currencyRate() {
    QFETCH(QString, text);
    QFETCH(QString, first);
    QFETCH(int, mantissa);
    QFETCH(int, places);
    QFETCH(QString, error);
    // CheckCurrencyRate is compared even when it is empty, because its message is independent of
    // NormaliseCurrencyRate's.
    QCOMPARE(CheckCurrencyRate(text), first);
    const Checked<RateDigits> r = NormaliseCurrencyRate(text);
    QCOMPARE(r.error, error);
    if (error.isEmpty()) {
        QCOMPARE(r.value.mantissa, mantissa);
        QCOMPARE(int(r.value.places), places);
    }
}

void TestSmallTables::currencySymbol() {
    // The symbol field is always three bytes, filled on the right with blanks.
    QCOMPARE(CurrencySymbolField(QStringLiteral("EU")), QByteArray("EU "));
    QCOMPARE(CurrencySymbolField(QStringLiteral("USD")), QByteArray("USD"));
    QCOMPARE(CurrencySymbolField(QString()), QByteArray("   "));
    // The symbol is encoded as Windows-1250, so "ł" is the single byte B3.
    QCOMPARE(CurrencySymbolField(QStringLiteral("zł")), QByteArray("z\xB3 "));
}

QTEST_GUILESS_MAIN(TestSmallTables)
#include "test_smalltables.moc"
