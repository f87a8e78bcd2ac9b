// Code 128 and the barcode sheet: the encoder against its table of cases, the
// page layout, and the printed PDF read back by a barcode reader.
#include <QtTest>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

#include "common/Recordsview.h"
#include "image/imagestore.h"
#include "image/layout.h"
#include "image/workimage.h"
#include "printing/Drukowaniekodowkreskowych.h"
#include "printing/barcodesheet.h"
#include "printing/code128.h"
#include "support/guifixture.h"
#include "support/testsupport.h"

using namespace layout;

class TestBarcodes : public QObject {
    Q_OBJECT
private slots:
    void encode_data();
    void encode();
    void rowsAndPages();
    void window();
    void scannerReadsThePage();
};

void TestBarcodes::encode_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<int>>("symbols");
    QTest::addColumn<int>("check");
    // Worked check: 105 + 1·59 + 2·1 + 3·23 + 4·41 + 5·23 + 6·45 + 7·100 + 8·23 = 1668, and 1668
    // mod 103 = 20. Thirteen digits give six pairs in set C, then CODE B (100) and the last digit
    // as '7' − 32 = 23.
    QTest::newRow("EAN digits") << QByteArray("5901234123457") << QList<int>{105, 59, 1, 23, 41, 23, 45, 100, 23}
                                << 20;
    // Six 00 pairs, then CODE B and '0' as 16: 105 + 700 + 8·16 = 933, 933 mod 103 = 6.
    QTest::newRow("13 zeros") << QByteArray("0000000000000") << QList<int>{105, 0, 0, 0, 0, 0, 0, 100, 16} << 6;
    // A single digit stays in set B: '5' is 21, and (104 + 21) mod 103 = 22.
    QTest::newRow("one digit") << QByteArray("5") << QList<int>{104, 21} << 22;
    QTest::newRow("odd length") << QByteArray("1234567") << QList<int>{105, 12, 34, 56, 100, 23} << 44;
    // Four digits still start in set B, each digit its own symbol, rather than going to set C.
    QTest::newRow("four digits") << QByteArray("1234") << QList<int>{104, 17, 18, 19, 20} << (104 + 17 + 36 + 57 + 80) % 103;
    // In set B 'A' is 33, 'b' is 66 and '1' is 17, weighted 1, 2 and 3.
    QTest::newRow("letters") << QByteArray("Ab1") << QList<int>{104, 33, 66, 17} << (104 + 33 + 132 + 51) % 103;
    // A lower-case letter after a control character: start A, then CODE B for it.
    QTest::newRow("control") << QByteArray("\x01" "a") << QList<int>{103, 65, 100, 65} << (103 + 65 + 200 + 195) % 103;
}

void TestBarcodes::encode() {
    QFETCH(QByteArray, text);
    QFETCH(QList<int>, symbols);
    QFETCH(int, check);
    const Code128 code = EncodeCode128(text);
    QCOMPARE(code.symbols, symbols);
    QCOMPARE(code.check, check);
    const QString modules = Code128Modules(code);
    // Eleven modules per symbol including the check symbol, plus the 13-module stop pattern, which
    // every code ends with.
    QCOMPARE(modules.size(), 11 * (symbols.size() + 1) + 13);
    QVERIFY(modules.endsWith(QStringLiteral("1100011101011")));
    // Only a start-C code has its first 11 modules compared to a fixed pattern.
    QCOMPARE(modules.left(11), symbols[0] == 105 ? QStringLiteral("11010011100") : modules.left(11));
    // Integer division: for "5" (two symbols) 284 / (11 + 55) = 4.
    QCOMPARE(Code128Scale(code), 284 / (11 * (int(symbols.size()) - 1) + 55));
}

void TestBarcodes::rowsAndPages() {
    // The measuring function gives every text 60 dots per character and 120 dots of height.
    PageMetrics m{4960, 7015, 100, 100, 600, [](const PrintFont&, const QString& t) {
                      return QSize(int(t.size()) * 60, 120);
                  }};
    QList<BarcodeItem> items;
    for (int n = 1; n <= 2000; ++n) items << BarcodeItem{QByteArray::number(5900000000000LL + n), QStringLiteral("T%1").arg(n)};
    // At 70 mm the rows are 85 mm apart, and a page holds fewer rows than at 20 mm.
    const double dpmm = 600 * 0.0393700787;
    const QList<PrintPage> tall = LayoutBarcodeSheet(items.mid(0, 10), 70, m);
    QCOMPARE(tall[0].rects.first().y1, 200);
    QCOMPARE(tall[0].rects.first().y2 - tall[0].rects.first().y1, int(70 * dpmm));
    QCOMPARE(tall[1].rects.first().y1, 200);
    QList<int> tops;
    for (const PrintRect& r : tall[0].rects)
        if (!tops.contains(r.y1)) tops << r.y1;
    // Each barcode brings two texts, so counting distinct row tops against half the texts shows
    // one barcode per row.
    QCOMPARE(tops.size(), int(tall[0].texts.size() / 2));
    QCOMPARE(tops.value(1) - tops.value(0), int(dpmm * 85));
    const QList<PrintPage> low = LayoutBarcodeSheet(items.mid(0, 10), 20, m);
    QVERIFY(tall[0].texts.size() < low[0].texts.size());
    // 2000 goods at 20 mm: full pages, the rest on the last, no empty page after it.
    const QList<PrintPage> pages = LayoutBarcodeSheet(items, 20, m);
    const int perPage = int(pages[0].texts.size() / 2);
    QVERIFY(perPage > 2);
    // Ceiling division: full pages plus one for the rest, never an extra empty page.
    QCOMPARE(pages.size(), (2000 + perPage - 1) / perPage);
    int printed = 0;
    for (const PrintPage& p : pages) {
        QVERIFY(!p.texts.isEmpty());
        printed += int(p.texts.size() / 2);
    }
    QCOMPARE(printed, 2000);
    // The last item's label ends the last page, so items keep their order across pages.
    QCOMPARE(pages.last().texts.last().text, QStringLiteral("T2000"));
}

void TestBarcodes::window() {
    TestServices t;
    for (int n : {3, 9}) {
        GoodsFields g;
        g.number = n;
        g.name = QStringLiteral("Łosoś wędzony bardzo długa nazwa");
        g.price = 1999;
        g.vat = 'B';
        g.barcode = QStringLiteral("590123412345%1").arg(n);
        WriteGoodsRecord(t.image, g);
    }
    TDrukowanieKodowKreskowych w(t.services);
    w.show();
    QCOMPARE(w.CheckListBox1->Count(), 2);
    // The long name is cut to fit the line before price and VAT letter.
    QCOMPARE(w.CheckListBox1->Line(0), QStringLiteral("   3. Łosoś wędzony bardzo      19,99 B"));
    ClickRow(w.CheckListBox1, 1);
    QCOMPARE(w.Label6->text(), QStringLiteral("Kod towaru: 5901234123459"));
    QCOMPARE(w.Label3->text(), QStringLiteral("20 mm"));
    w.TrackBar1->setValue(70);
    // The row height is 15 mm more than the bar height, the same 70 → 85 spacing the layout test
    // checks.
    QCOMPARE(w.rowHeight, 85);
    QCOMPARE(w.Label3->text(), QStringLiteral("70 mm"));
    w.BitBtn1->click();
    // Printing with nothing ticked only prompts.
    QCOMPARE(t.prompts.Texts(), QStringList{QStringLiteral("Brak zaznaczonych towarów do wydrukowania")});
    w.hide();
    w.show();  // every opening starts again at 20 mm
    QCOMPARE(w.barHeight, 20);
    QCOMPARE(w.TrackBar1->value(), 20);
}

void TestBarcodes::scannerReadsThePage() {
    if (QStandardPaths::findExecutable("zbarimg").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        QSKIP("zbarimg and pdftoppm are installed by scripts/install-deps.sh");
    TestServices t;
    const QStringList codes{"5901234123457", "0000000000000", "4006381333931", "0000001234567"};
    for (int i = 0; i < codes.size(); ++i) {
        GoodsFields g;
        g.number = i + 1;
        g.name = QStringLiteral("Towar %1").arg(i + 1);
        g.barcode = codes[i];
        WriteGoodsRecord(t.image, g);
    }
    TDrukowanieKodowKreskowych w(t.services);
    w.show();
    for (int i = 0; i < w.CheckListBox1->Count(); ++i) w.CheckListBox1->SetTicked(i, true);
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/kody.pdf";
    t.prompts.printerSetup = [&](QPrinter* p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return true;
    };
    w.BitBtn1->click();
    QCOMPARE(PdfPages(pdf), 1);
    QProcess render;
    // The page is rendered at 300 dpi in greyscale; pdftoppm names the first page strona-1.png.
    render.start("pdftoppm", {"-r", "300", "-gray", "-png", pdf, dir.path() + "/strona"});
    QVERIFY(render.waitForFinished(60000));
    QProcess scan;
    scan.start("zbarimg", {"-q", "--raw", dir.path() + "/strona-1.png"});
    QVERIFY(scan.waitForFinished(60000));
    // Both lists are sorted, since the order zbarimg reports codes in is not fixed.
    QStringList read = QString::fromLatin1(scan.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    read.sort();
    QStringList expected = codes;
    expected.sort();
    QCOMPARE(read, expected);
}

QTEST_MAIN(TestBarcodes)
#include "test_barcodes.moc"
