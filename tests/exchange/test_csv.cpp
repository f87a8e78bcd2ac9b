// CSV export and import of the seven tables, and the window that runs them.
#include <QtTest>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "exchange/Eksportbazy.h"
#include "exchange/csvtables.h"
#include "common/text.h"
#include "image/fields.h"
#include "image/imagestore.h"
#include "image/layout.h"
#include "image/workimage.h"
#include "support/simtables.h"
#include "support/testsupport.h"

using namespace layout;

namespace {
// Maps a table id to its block in the image layout; an id outside the seven listed falls back to
// the goods block.
const layout::Table& AreaOf(RegisterTable t) {
    switch (t) {
        case RegisterTable::Goods: return kGoods;
        case RegisterTable::Packagings: return kPackagings;
        case RegisterTable::Cashiers: return kCashiers;
        case RegisterTable::Groups: return kGroups;
        case RegisterTable::Discounts: return kDiscounts;
        case RegisterTable::PaymentForms: return kPaymentForms;
        case RegisterTable::Currencies: return kCurrencies;
        default: break;
    }
    return kGoods;
}
// Gives the description PutPcRecord needs for every table except goods, and nullptr for goods, so
// only the non-goods branch of roundTrip dereferences it.
const TableDescription* SmallOf(RegisterTable t) {
    switch (t) {
        case RegisterTable::Packagings: return &kPackagingTable;
        case RegisterTable::Cashiers: return &kCashierTable;
        case RegisterTable::Groups: return &kGroupTable;
        case RegisterTable::Discounts: return &kDiscountTable;
        case RegisterTable::PaymentForms: return &kPaymentFormTable;
        case RegisterTable::Currencies: return &kCurrencyTable;
        default: break;
    }
    return nullptr;
}
// Number of slots each table is compared over: 2000 for goods, 10 for cashiers, payment forms and
// currencies, and 20 for packagings, groups and discounts.
int Highest(RegisterTable t) {
    return t == RegisterTable::Goods ? 2000
           : (t == RegisterTable::Cashiers || t == RegisterTable::PaymentForms || t == RegisterTable::Currencies) ? 10
                                                                                                    : 20;
}
// Reads slots 1 to Highest(t) as one contiguous run of recordSize-byte records, so a whole table
// compares in one QCOMPARE, empty slots included.
QByteArray Area(WorkImage& image, RegisterTable t) {
    const layout::Table& a = AreaOf(t);
    return image.ReadBytesAt(a.Offset(1), a.recordSize * Highest(t));
}
// Zeroes the same span Area reads, so an import that follows starts from an empty table.
void ClearArea(WorkImage& image, RegisterTable t) {
    const layout::Table& a = AreaOf(t);
    image.ClearBytes(a.Offset(1), a.recordSize * Highest(t));
}
// Converts a UTF-8 literal to the CP1250 bytes the image holds, both for expected image bytes and
// for building a CP1250 file.
QByteArray Cp(const char* utf8) { return ToCp1250(QString::fromUtf8(utf8)); }
}  // namespace

class TestCsv : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void exportText();
    void importCases();
    void badLineWritesNothing();
    void registerRefusedValues_data();
    void registerRefusedValues();
    void window();
};

// One data row per table that CsvExportList offers, named after the title line that table's CSV
// starts with.
void TestCsv::roundTrip_data() {
    QTest::addColumn<int>("table");
    for (RegisterTable t : CsvExportList()) QTest::newRow(Describe(t).csvTitle) << int(t);
}

// Exports one table, clears it, imports the file and expects the table back byte for byte; the
// same is then repeated with CR LF line ends.
void TestCsv::roundTrip() {
    QFETCH(int, table);
    const RegisterTable id = RegisterTable(table);
    TestServices t;
    if (id == RegisterTable::Goods) {
        // What the goods name must be in the database for them to be taken back.
        PutPcRecord(t.image, kGroupTable, 3);
        PutPcRecord(t.image, kPackagingTable, 2);
        // Slots 1 and 2000 are the ends of the table and 7 lies between them, so the first, a
        // middle and the last records all round-trip.
        for (int n : {1, 7, 2000}) {
            GoodsFields g;
            g.number = n;
            g.name = QStringLiteral("Żółw %1 ").arg(n);  // trailing blank kept
            // Goods 7 gets 47, which exports as "0,47" and tests the leading zero; the others get
            // 1250 * n, so goods 2000 gets 2500000, that is "25000,00".
            g.price = n == 7 ? 47 : uint32_t(1250 * n);
            g.vat = 'C';
            // The last barcode digit is n % 10: 1, 7 and 0 for goods 1, 7 and 2000.
            g.barcode = QStringLiteral("590123412345%1").arg(n % 10);
            g.group = 3;
            g.packaging = 2;
            g.fixedPrice = 1;
            g.byPieces = 1;
            g.halo = 4;
            g.unit = 2;  // not part of the line: comes back as 0
            WriteGoodsRecord(t.image, g);
        }
    } else {
        // Fills every third slot, for example 1, 4, 7 and 10 in a ten-slot table, so the empty
        // slots between them must stay empty after the import.
        for (int n = 1; n <= Highest(id); n += 3) PutPcRecord(t.image, *SmallOf(id), n);
    }
    // The expected bytes are taken before the export, so anything the CSV drops shows up as a
    // difference.
    QByteArray expected = Area(t.image, id);
    if (id == RegisterTable::Goods)
        for (int n : {1, 7, 2000}) expected[(n - 1) * kGoods.recordSize + goods::kUnit] = 0;
    const QByteArray file = ExportCsv(t.image, id);
    ClearArea(t.image, id);
    // The file carries no table id apart from its title line, so out.table shows that the title
    // was recognised.
    const ImportOutcome out = ImportCsv(t.image, t.app, file);
    QCOMPARE(out.error, QString());
    QCOMPARE(out.table, std::optional<RegisterTable>(id));
    QCOMPARE(Area(t.image, id), expected);
    // CR LF line ends read the same.
    ClearArea(t.image, id);
    QByteArray crlf = file;
    // Replaces every LF with CR LF, which is what a Windows editor would save.
    crlf.replace("\n", "\r\n");
    QCOMPARE(ImportCsv(t.image, t.app, crlf).error, QString());
    QCOMPARE(Area(t.image, id), expected);
}

// Checks the exact bytes: a title line, a heading line and one ';'-separated line per occupied
// slot, each ending in a bare LF.
void TestCsv::exportText() {
    TestServices t;
    GoodsFields g;
    g.number = 12;
    g.name = QStringLiteral("Mleko");
    g.price = 47;
    g.barcode = QStringLiteral("5901234123457");
    // Only number, name, price and barcode are set, so the line shows the other defaults: VAT A,
    // group 1, and 0 for packaging, the flags and HALO.
    WriteGoodsRecord(t.image, g);
    QCOMPARE(ExportCsv(t.image, RegisterTable::Goods),
             QByteArray("Towary\nNumer;Nazwa;Cena;PTU;Kod;Numer grupy;Numer opakowania;Cena sztywna;"
                        "Sprzedaz na sztuki;Indeks HALO\n12;Mleko;0,47;A;5901234123457;1;0;0;0;0\n"));
    // The rate is exported from mantissa and places: 41234000 with 7 places becomes "4,1234000",
    // and 4 with 0 places becomes the eight digits "00000004".
    t.image.WriteBytesAt(kCurrencies.Offset(1), CurrencyRecord{1, QStringLiteral("Euro"), 41234000, 7, "EUR"}.Encode());
    t.image.WriteBytesAt(kCurrencies.Offset(2), CurrencyRecord{2, QStringLiteral("Jen"), 4, 0, "JPY"}.Encode());
    QCOMPARE(ExportCsv(t.image, RegisterTable::Currencies),
             QByteArray("Waluty\nNumer;Nazwa;Kurs;Symbol\n1;Euro;4,1234000;EUR\n2;Jen;00000004;JPY\n"));
    // Only the ".zkf" ending is replaced by "_" and the table's suffix; a name without that
    // ending, blanks included, is kept whole.
    QCOMPARE(DefaultExportName(QStringLiteral("sklep.zkf"), RegisterTable::Goods), QStringLiteral("sklep_towary.csv"));
    QCOMPARE(DefaultExportName(QStringLiteral("Bez nazwy"), RegisterTable::Goods), QStringLiteral("Bez nazwy_towary.csv"));
    QCOMPARE(DefaultExportName(QStringLiteral("a.zkf"), RegisterTable::PaymentForms), QStringLiteral("a_formy_plat.csv"));
}

void TestCsv::importCases() {
    TestServices t;
    // A packaging line numbered 1 goes to slot 1.
    QCOMPARE(ImportCsv(t.image, t.app, "Opakowania\nh\n1;Butelka;0,50;1\n").written, 1);
    QCOMPARE(PackagingRecord::Decode(t.image.ReadBytesAt(kPackagings.Offset(1), 48)).price, 50);
    // A rate without a comma: mantissa 4, no places.
    ImportCsv(t.image, t.app, "Waluty\nh\n3;Jen;4;JPY\n4;Euro;4,1234000;EUR\n");
    const CurrencyRecord yen = CurrencyRecord::Decode(t.image.ReadBytesAt(kCurrencies.Offset(3), 30));
    QCOMPARE(yen.mantissa, 4);
    QCOMPARE(yen.places, uint8_t(0));
    const CurrencyRecord euro = CurrencyRecord::Decode(t.image.ReadBytesAt(kCurrencies.Offset(4), 30));
    QCOMPARE(euro.mantissa, 41234000);
    QCOMPARE(euro.places, uint8_t(7));
    // Goods 2500 is skipped; the lines after it are read; goods the file does
    // not name keep what they hold.
    GoodsFields kept;
    kept.number = 2000;
    kept.name = QStringLiteral("Ostatni");
    WriteGoodsRecord(t.image, kept);
    // Goods 2500 is above the 2000 slots, so the line is counted in skipped and is not an error;
    // goods 5 on the next line is still written.
    const ImportOutcome goods = ImportCsv(t.image, t.app, "Towary\nh\n2500;Za duży;1,00;A;1;1;0;0;0;0\n5;Dobry;1,00;A;1;1;0;0;0;0\n");
    QCOMPARE(goods.skipped, 1);
    QCOMPARE(goods.written, 1);
    QCOMPARE(ReadGoodsRecord(t.image, 5).name, QStringLiteral("Dobry"));
    QCOMPARE(ReadGoodsRecord(t.image, 2000).name, QStringLiteral("Ostatni"));
    // The groups title with a trailing ";" is recognised, "Grupy towarowe" is not.
    QCOMPARE(ImportCsv(t.image, t.app, "Grupy;\nh\n2;Napoje\n").table, std::optional<RegisterTable>(RegisterTable::Groups));
    const ImportOutcome other = ImportCsv(t.image, t.app, "Grupy towarowe\nh\n3;Nic\n");
    QVERIFY(!other.table);
    QCOMPARE(other.written, 0);
    QCOMPARE(GroupRecord::Decode(t.image.ReadBytesAt(kGroups.Offset(3), 22)).number, uint8_t(0));
    // A CP1250 title in capitals is matched too, so the title comparison does not depend on letter
    // case.
    QCOMPARE(ImportCsv(t.image, t.app, Cp("FORMY PŁATNOŚCI\nh\n2;Karta;2\n")).table, std::optional<RegisterTable>(RegisterTable::PaymentForms));
    // UTF-8, as a spreadsheet saves it, with and without the byte-order mark.
    ImportCsv(t.image, t.app, QStringLiteral("Grupy\nNumer;Nazwa\n4;Żółć\n").toUtf8());
    QCOMPARE(t.image.ReadBytesAt(kGroups.Offset(4) + 1, 4), Cp("Żółć"));
    // The UTF-8 byte-order mark is dropped before the title is read.
    ImportCsv(t.image, t.app, "\xEF\xBB\xBF" + QStringLiteral("Grupy\nh\n5;Źdźbło\n").toUtf8());
    QCOMPARE(GroupRecord::Decode(t.image.ReadBytesAt(kGroups.Offset(5), 22)).name, QStringLiteral("Źdźbło"));
    // A character with no CP1250 form refuses the line, which is named by its file line (title 1,
    // heading 2, data 3), and nothing at all is written.
    const ImportOutcome emoji = ImportCsv(t.image, t.app, QStringLiteral("Grupy\nh\n6;Kawa ☕\n").toUtf8());
    QCOMPARE(emoji.error, QStringLiteral("Błąd w wierszu 3: znak „☕” nie może być zapisany w bazie kasy."));
    QCOMPARE(emoji.written, 0);
}

void TestCsv::badLineWritesNothing() {
    TestServices t;
    QByteArray file = "Towary\nh\n";
    for (int n = 1; n <= 8; ++n) file += QByteArray::number(n) + (n == 5 ? ";T;1,2x;A;1;1;0;0;0;0\n" : ";T;1,20;A;1;1;0;0;0;0\n");
    const ImportOutcome out = ImportCsv(t.image, t.app, file);
    QCOMPARE(out.error, QStringLiteral("Błąd w wierszu 7: '1,2x' nie jest prawidłową liczbą."));
    // Goods 1 to 4 come before the bad line and are still not written, so every line is checked
    // before any record is stored.
    QCOMPARE(out.written, 0);
    QVERIFY(ReadGoodsRecord(t.image, 1).number == 0);
    // A flag that does not fit its byte is refused too.
    QCOMPARE(ImportCsv(t.image, t.app, "Kasjerzy\nh\n1;Ala;12;1;1;1;300;0;0;0\n").error,
             QStringLiteral("Błąd w wierszu 3: wartość 300 jest poza zakresem 0-1."));
    // Both imports wrote nothing, so the database must not be marked as changed.
    QVERIFY(!t.app.databaseModified);  // nothing written is nothing to save
}

// Values the register would refuse never reach the image: the line is named
// and nothing of the file is written.
void TestCsv::registerRefusedValues_data() {
    // Each row gives one goods line and the reason text expected after "Błąd w wierszu 4: ".
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("why");
    QTest::newRow("negative price") << QByteArray("2;Mleko;-1,00;A;1;1;0;0;0;0")
                                    << QStringLiteral("'-1,00' jest poza zakresem 0,00-999999,99.");
    QTest::newRow("VAT Z") << QByteArray("2;Mleko;1,00;Z;1;1;0;0;0;0") << QStringLiteral("'Z' nie jest stawką PTU (A-G).");
    QTest::newRow("VAT empty") << QByteArray("2;Mleko;1,00;;1;1;0;0;0;0") << QStringLiteral("'' nie jest stawką PTU (A-G).");
    QTest::newRow("barcode letters") << QByteArray("2;Mleko;1,00;A;59A1;1;0;0;0;0")
                                     << QStringLiteral("kod '59A1' może zawierać tylko cyfry.");
    QTest::newRow("flag 2") << QByteArray("2;Mleko;1,00;A;1;1;0;2;0;0") << QStringLiteral("wartość 2 jest poza zakresem 0-1.");
    QTest::newRow("HALO 10") << QByteArray("2;Mleko;1,00;A;1;1;0;0;0;10") << QStringLiteral("wartość 10 jest poza zakresem 0-9.");
    QTest::newRow("group 0") << QByteArray("2;Mleko;1,00;A;1;0;0;0;0;0") << QStringLiteral("wartość 0 jest poza zakresem 1-20.");
    // A new database charges A-D and G, has group 1 and no packaging.
    QTest::newRow("VAT inactive") << QByteArray("2;Mleko;1,00;F;1;1;0;0;0;0")
                                  << QStringLiteral("stawka PTU F nie jest aktywna w bazie.");
    QTest::newRow("group not programmed") << QByteArray("2;Mleko;1,00;A;1;7;0;0;0;0")
                                          << QStringLiteral("grupa 7 nie jest zaprogramowana w bazie.");
    QTest::newRow("packaging not programmed") << QByteArray("2;Mleko;1,00;A;1;1;9;0;0;0")
                                              << QStringLiteral("opakowanie 9 nie jest zaprogramowane w bazie.");
}

void TestCsv::registerRefusedValues() {
    QFETCH(QByteArray, line);
    QFETCH(QString, why);
    TestServices t;
    const ImportOutcome out = ImportCsv(t.image, t.app, "Towary\nh\n1;Chleb;2,50;B;590;1;0;1;1;9\n" + line + "\n");
    QCOMPARE(out.error, QStringLiteral("Błąd w wierszu 4: ") + why);
    QCOMPARE(out.written, 0);
    QCOMPARE(ReadGoodsRecord(t.image, 1).number, 0);
}

void TestCsv::window() {
    TestServices t;
    t.app.databaseName = QStringLiteral("sklep.zkf");
    // The export and import window is driven through its named controls, with file dialogs and
    // questions answered by t.prompts.
    TEksportBazy w(t.services);
    w.show();
    // The combo offers one entry per exchangeable table, seven in all.
    QCOMPARE(w.ComboBox1->count(), 7);
    QCOMPARE(w.ComboBox1->itemText(4), QStringLiteral("Baza rabatów/natzutów"));
    GoodsFields g;
    g.number = 3;
    g.name = QStringLiteral("Śledź");
    g.price = 999;
    WriteGoodsRecord(t.image, g);
    QTemporaryDir dir;
    const QString path = dir.path() + "/sklep_towary.csv";
    // The old file is longer than the new export, so the equality check below also proves the file
    // is truncated rather than overwritten in place.
    QVERIFY(WriteFileBytes(path, QByteArray(4000, 'x')));  // an older, longer export
    // fileNames answers the next file dialog and answers the next question; Yes here lets the
    // existing file be replaced.
    t.prompts.fileNames = {path};
    t.prompts.answers = {PromptAnswer::Yes};
    w.Button1->click();
    // The save dialog was offered the default name built from the database name and the goods
    // table.
    QCOMPARE(t.prompts.dialogs.value(0).fileName, QStringLiteral("sklep_towary.csv"));
    QCOMPARE(t.prompts.Texts(), QStringList{QStringLiteral("Plik ") + path + QStringLiteral(" już istnieje. Kontynuować? ")});
    QCOMPARE(ReadFileBytes(path), ExportCsv(t.image, RegisterTable::Goods));
    QCOMPARE(w.Label5->text(), QStringLiteral("Wyeksportowano bazę towarów"));
    // Answered No: the file stays.
    t.prompts.Clear();
    QVERIFY(WriteFileBytes(path, "stary"));
    t.prompts.fileNames = {path};
    t.prompts.answers = {PromptAnswer::No};
    w.Button1->click();
    QCOMPARE(ReadFileBytes(path), QByteArray("stary"));
    QVERIFY(w.Label5->text().isEmpty());
    // UTF-8 for spreadsheets: the byte-order mark, the Polish letters as UTF-8,
    // and the import reads it back to the same goods.
    t.prompts.Clear();
    // Index 1 of ComboBox2 selects the UTF-8 output with the byte-order mark; index 0 is set back
    // afterwards so the later steps use the default.
    w.ComboBox2->setCurrentIndex(1);
    t.prompts.fileNames = {path};
    w.Button1->click();
    const QByteArray utf8 = ReadFileBytes(path);
    QVERIFY(utf8.startsWith("\xEF\xBB\xBFTowary\n"));
    QVERIFY(utf8.contains(QStringLiteral("Śledź").toUtf8()));
    // Goods 3 is saved, cleared and imported back from the UTF-8 export, which must restore the
    // record unchanged.
    const QByteArray before = t.image.ReadBytesAt(kGoods.Offset(3), kGoods.recordSize);
    t.image.ClearBytes(kGoods.Offset(3), kGoods.recordSize);
    t.prompts.fileNames = {path};
    w.BitBtn1->click();
    QCOMPARE(t.image.ReadBytesAt(kGoods.Offset(3), kGoods.recordSize), before);
    w.ComboBox2->setCurrentIndex(0);
    // Import: the records are written and the change is there to save.
    QVERIFY(WriteFileBytes(path, "Grupy\nNumer;Nazwa\n7;Pieczywo\n"));
    t.prompts.fileNames = {path};
    // The flag is reset here, so the check after the import shows that the import itself set it.
    t.app.databaseModified = false;
    w.BitBtn1->click();
    QCOMPARE(w.Label2->text(), QStringLiteral("Zaimportowano bazę grup towarowych"));
    QVERIFY(t.app.databaseModified);
    QCOMPARE(GroupRecord::Decode(t.image.ReadBytesAt(kGroups.Offset(7), 22)).name, QStringLiteral("Pieczywo"));
    // A refused line is said with its number; the done text stays empty.
    t.prompts.Clear();
    QVERIFY(WriteFileBytes(path, "Rabaty i narzuty\nh\n1;R;0;0;abc\n"));
    t.prompts.fileNames = {path};
    w.BitBtn1->click();
    QCOMPARE(t.prompts.Texts(), QStringList{QStringLiteral("Błąd w wierszu 3: 'abc' nie jest prawidłową liczbą.")});
    QVERIFY(w.Label2->text().isEmpty());
    // An unwritable export: said so.
    t.prompts.Clear();
    // The directory "brak" does not exist, so the file cannot be created and the write error is
    // reported.
    t.prompts.fileNames = {dir.path() + "/brak/x.csv"};
    w.Button1->click();
    QCOMPARE(t.prompts.Texts(), QStringList{QStringLiteral("Wystąpił błąd zapisu")});
}

QTEST_MAIN(TestCsv)
#include "test_csv.moc"
