// The sales history window through its named controls, on an SQLite history
// filled with a few evenings of two registers.
#include <QtTest>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "common/Recordsview.h"
#include "common/text.h"
#include "history/Historiasprzedazy.h"
#include "image/imagestore.h"
#include "history/saleshistory.h"
#include "reports/sales.h"
#include "support/guifixture.h"
#include "support/testsupport.h"

namespace {

// Builds one raw register sales record of sales::kRecordSize zero bytes. The goods number goes in
// as two little-endian bytes, so 2 gives 02 00. The name goes in CP1250 at sales::kName, the VAT
// letter is A, and quantity and value are four little-endian bytes each. The window shows a
// quantity of 10000 as 1,0000 and a value of 473 as 4,73.
QByteArray SalesRecord(int number, const QString& name, uint32_t quantity, uint32_t value) {
    QByteArray r(sales::kRecordSize, '\0');
    r[0] = char(number & 0xFF);
    r[1] = char(number >> 8);
    r.replace(sales::kName, ToCp1250(name).size(), ToCp1250(name));
    r[sales::kVat] = 'A';
    for (int i = 0; i < 4; ++i) {
        r[sales::kQuantity + i] = char(quantity >> (8 * i));
        r[sales::kValue + i] = char(value >> (8 * i));
    }
    return r;
}

// Opens the SQLite history at file and stores one download taken at the given time from register
// unique. Only "R2" gets register number 2; any other name gets 1. With clear set, the snapshot id
// that Store returned is passed to MarkCleared with the same time.
void Store(const QString& file, const QString& unique, const QDateTime& at, const QList<QByteArray>& records,
           bool clear = false) {
    const auto h = SalesHistory::At(HistoryLocation{file, {}});
    QVERIFY(h->Open());
    SalesDownload d;
    d.takenAt = at;
    d.registerUnique = unique;
    d.registerNumber = unique == QLatin1String("R2") ? 2 : 1;
    d.records = records;
    d.groups.insert(1, 1);
    qint64 snapshot = 0;
    QCOMPARE(h->Store(d, &snapshot), StoreResult::Stored);
    if (clear) QVERIFY(h->MarkCleared(snapshot, at));
}

}  // namespace

class TestHistoryWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void periodSumsFilterAndCharts();
    void registersKeptApart();
    void exportAndPrintWhatIsShown();

private:
    // Both are made in init and deleted in cleanup, where the window goes first because it was
    // built on t_->services.
    TestServices* t_ = nullptr;
    THistoriaSprzedazy* w_ = nullptr;
};

// The fake clock stands at noon on the 10th, so the window opens on the 1st to the 10th of that
// month. The November evening falls outside that period and is the only one stored as cleared.
// R1's Żurek on the 2nd has zero quantity and value. The window is made only after the history is
// filled.
void TestHistoryWindow::init() {
    t_ = new TestServices;
    t_->clock.start = QDateTime(QDate(2026, 12, 10), QTime(12, 0));
    const QString file = t_->work.filePath(QStringLiteral("historia.sqlite"));
    Store(file, QStringLiteral("R1"), QDateTime(QDate(2026, 11, 30), QTime(20, 0)),
          {SalesRecord(2, QStringLiteral("Mleko"), 10000, 473)}, true);
    Store(file, QStringLiteral("R1"), QDateTime(QDate(2026, 12, 1), QTime(20, 0)),
          {SalesRecord(1, QStringLiteral("Chleb"), 20000, 398), SalesRecord(2, QStringLiteral("Mleko"), 10000, 473)});
    Store(file, QStringLiteral("R1"), QDateTime(QDate(2026, 12, 2), QTime(20, 0)),
          {SalesRecord(1, QStringLiteral("Chleb"), 10000, 199), SalesRecord(3, QStringLiteral("Żurek"), 0, 0)});
    Store(file, QStringLiteral("R2"), QDateTime(QDate(2026, 12, 2), QTime(21, 0)),
          {SalesRecord(3, QStringLiteral("Żurek"), 50000, 2495)});
    w_ = new THistoriaSprzedazy(t_->services);
    w_->show();
}

void TestHistoryWindow::cleanup() {
    delete w_;
    delete t_;
}

void TestHistoryWindow::periodSumsFilterAndCharts() {
    // Shown for this month at once, both registers ticked.
    QCOMPARE(w_->DateEdit1->date(), QDate(2026, 12, 1));
    QCOMPARE(w_->DateEdit2->date(), QDate(2026, 12, 10));
    QCOMPARE(w_->CheckListBox1->count(), 2);
    QCOMPARE(w_->CheckListBox1->item(1)->text(), QStringLiteral("R2 (kasa nr 2)"));
    // In the default period Chleb sums 20000+10000 to 3,0000 and 398+199 to 5,97. Mleko has only
    // the 1st, 4,73. Żurek adds R1's zero to R2's 50000 and 2495. The label total is
    // 5,97+4,73+24,95 = 35,65.
    QCOMPARE(w_->Grid1->model()->rowCount(), 3);
    // Joins the first six columns with '|'; the register column at index 6 is left out here.
    auto row = [&](int r) {
        QStringList cells;
        for (int c = 0; c < 6; ++c) cells << Cell(w_->Grid1, r, c);
        return cells.join(QLatin1Char('|'));
    };
    QCOMPARE(row(0), QStringLiteral("1|Chleb|1|A|3,0000|5,97"));
    QCOMPARE(row(1), QStringLiteral("2|Mleko||A|1,0000|4,73"));
    QCOMPARE(row(2), QStringLiteral("3|Żurek||A|5,0000|24,95"));
    QCOMPARE(w_->Label1->text(), QStringLiteral("Towarów sprzedanych: 3, wartość sprzedaży: 35,65 zł"));
    // Sorted by value, the highest first.
    w_->Grid1->sortByColumn(5, Qt::DescendingOrder);
    // Descending by value puts Żurek (24,95) first and Mleko (4,73) last.
    QCOMPARE(Cell(w_->Grid1, 0, 0), QStringLiteral("3"));
    QCOMPARE(Cell(w_->Grid1, 2, 0), QStringLiteral("2"));
    // The charts: a bar for every day of the period, the top goods with the best at the top.
    QCOMPARE(w_->TotalsValues(), (QList<qreal>{8.71, 26.94, 0, 0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(w_->TopValues(), (QList<qreal>{4.73, 5.97, 24.95}));
    QVERIFY(w_->Chart1->accessibleDescription().contains(QStringLiteral("02.12: 26,94 zł")));
    // Each chart page is made current before KeepShot is called with that chart's object name.
    for (QWidget* chart : {w_->Chart1, w_->Chart2}) {
        w_->PageControl1->setCurrentWidget(chart);
        GuiFixture::KeepShot(w_, chart->objectName());
    }
    // Every goods sold at some time in the default period, so the unsold list is empty.
    QCOMPARE(w_->ListBox1->Count(), 0);

    // One register, and a period from the 2nd: goods 2 did not sell.
    w_->CheckListBox1->item(1)->setCheckState(Qt::Unchecked);
    w_->DateEdit1->setDate(QDate(2026, 12, 2));
    // The new tick and start date are applied with Button1; the text filter further down is
    // checked without any click.
    w_->Button1->click();
    QCOMPARE(w_->Grid1->model()->rowCount(), 1);
    QCOMPARE(row(0), QStringLiteral("1|Chleb|1|A|1,0000|1,99"));
    // Mleko did not sell on R1 from the 2nd on, and Żurek's only R1 sale there had zero quantity,
    // so both are listed as unsold.
    QCOMPARE(w_->ListBox1->Count(), 2);
    QCOMPARE(w_->ListBox1->Line(0), QStringLiteral("2. Mleko"));
    QCOMPARE(w_->ListBox1->Line(1), QStringLiteral("3. Żurek"));

    // Monthly, both registers, from November.
    w_->CheckListBox1->item(1)->setCheckState(Qt::Checked);
    w_->DateEdit1->setDate(QDate(2026, 11, 1));
    w_->RadioButton2->setChecked(true);
    w_->Button1->click();
    // Monthly bars: November holds only Mleko's 4,73, December the full 35,65.
    QCOMPARE(w_->TotalsValues(), (QList<qreal>{4.73, 35.65}));

    // The filter finds by name or number.
    w_->Edit1->setText(QStringLiteral("mle"));
    QCOMPARE(w_->ShownRows().size(), 1);
    QCOMPARE(w_->ShownRows()[0].number, 2);
    // Mleko now sums both evenings, 4,73 twice, so the label counts only the filtered rows and
    // shows 9,46.
    QCOMPARE(w_->Label1->text(), QStringLiteral("Towarów sprzedanych: 1, wartość sprzedaży: 9,46 zł"));  // what is shown
    // "3" is in no goods name, so this finds Żurek by its number.
    w_->Edit1->setText(QStringLiteral("3"));
    QCOMPARE(w_->ShownRows().size(), 1);
    QCOMPARE(w_->ShownRows()[0].name, QStringLiteral("Żurek"));
}

// Two registers' goods of one number are one row only where they are named
// alike; the PC database's goods that never sold are among the unsold.
void TestHistoryWindow::registersKeptApart() {
    // Downloads from both registers on the 3rd are added to the history the window already reads.
    // The PC database image is then made afresh with goods 7, which never appears in any sale.
    const QString file = t_->work.filePath(QStringLiteral("historia.sqlite"));
    Store(file, QStringLiteral("R1"), QDateTime(QDate(2026, 12, 3), QTime(20, 0)),
          {SalesRecord(4, QStringLiteral("Chleb zwykły"), 10000, 350), SalesRecord(5, QStringLiteral("Kefir"), 10000, 300)});
    Store(file, QStringLiteral("R2"), QDateTime(QDate(2026, 12, 3), QTime(20, 0)),
          {SalesRecord(4, QStringLiteral("Chleb wiejski"), 20000, 999), SalesRecord(5, QStringLiteral("Kefir"), 10000, 300)});
    QCOMPARE(CreateDatabaseImage(t_->image, 1, QStringLiteral("PLN")), 0);
    GoodsFields kawa;
    kawa.number = 7;
    kawa.name = QStringLiteral("Kawa");
    QCOMPARE(WriteGoodsRecord(t_->image, kawa), 0);
    // Only the start moves to the 3rd; the end stays on the 10th.
    w_->DateEdit1->setDate(QDate(2026, 12, 3));
    w_->Button1->click();
    QStringList rows;
    for (int r = 0; r < w_->Grid1->model()->rowCount(); ++r)
        rows << Cell(w_->Grid1, r, 0) + QLatin1Char('|') + Cell(w_->Grid1, r, 1) + QLatin1Char('|') +
                    Cell(w_->Grid1, r, 5) + QLatin1Char('|') + Cell(w_->Grid1, r, 6);
    // Number 4 is named differently on each register, so it stays as two rows tagged R1 and R2.
    // Kefir, named alike, is merged into one row of 3,00+3,00 = 6,00 tagged "razem", and the
    // register column is shown.
    QCOMPARE(rows, (QStringList{QStringLiteral("4|Chleb zwykły|3,50|R1"), QStringLiteral("4|Chleb wiejski|9,99|R2"),
                                QStringLiteral("5|Kefir|6,00|razem")}));
    QVERIFY(!w_->Grid1->isColumnHidden(6));
    QVERIFY(w_->Label1->text().endsWith(QStringLiteral("zsumowano: kasa „razem”)")));
    QStringList unsold;
    for (int i = 0; i < w_->ListBox1->Count(); ++i) unsold << w_->ListBox1->Line(i);
    // Goods sold only before the 3rd are listed once for each register that sold them, with that
    // register in brackets. Kawa, known only from the PC database, has no register.
    QCOMPARE(unsold, (QStringList{QStringLiteral("1. Chleb (R1)"), QStringLiteral("2. Mleko (R1)"),
                                  QStringLiteral("3. Żurek (R1)"), QStringLiteral("3. Żurek (R2)"),
                                  QStringLiteral("7. Kawa")}));
}

void TestHistoryWindow::exportAndPrintWhatIsShown() {
    // The filter is applied at once, so only Żurek's row is exported.
    w_->Edit1->setText(QStringLiteral("u"));  // Żurek only ("Chleb" and "Mleko" have no u)
    const QString csv = t_->work.filePath(QStringLiteral("historia.csv"));
    // The file prompt answers with this path when Button2 asks where to save.
    t_->prompts.fileNames = {csv};
    w_->Button2->click();
    const QString expected = QStringLiteral("Historia sprzedaży;2026-12-01;2026-12-10;Kasy: R1, R2;\n"
                                            "Numer;Nazwa;Grupa;PTU;Ilość;Wartość;Kasa;\n3;Żurek;;A;5,0000;24,95;R2;\n");
    // With the first encoding choice the bytes are CP1250.
    QCOMPARE(ReadFileBytes(csv), ToCp1250(expected));
    // UTF-8 as the other exports offer it.
    w_->ComboBox1->setCurrentIndex(1);
    t_->prompts.fileNames = {csv};
    t_->prompts.answers = {PromptAnswer::Yes};  // replace the file
    w_->Button2->click();
    // The second choice writes a UTF-8 byte order mark before the same text.
    QCOMPARE(ReadFileBytes(csv), QByteArray("\xEF\xBB\xBF") + expected.toUtf8());
    w_->Edit1->clear();
    const QString pdf = t_->work.filePath(QStringLiteral("historia.pdf"));
    // The printer setup prompt sends printing to a PDF file, and returning true accepts the setup.
    t_->prompts.printerSetup = [&](QPrinter* p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return true;
    };
    w_->Button3->click();
    // With the filter cleared, the whole period fits on one page and carries the full total of
    // 35,65.
    QCOMPARE(PdfPages(pdf), 1);
    QProcess text;
    // Given "-" as the output, pdftotext writes the page text to standard output, which is read
    // below.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished());
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(printed.contains(QStringLiteral("Historia sprzedaży 2026-12-01 - 2026-12-10")), qPrintable(printed));
    QVERIFY(printed.contains(QStringLiteral("Razem: 35,65 zł")));
    QVERIFY(printed.contains(QStringLiteral("Kasy: R1, R2")));
    QVERIFY(!printed.contains(QStringLiteral("BAZA TOWAROWA")));  // not under a goods-table heading
}

QTEST_MAIN(TestHistoryWindow)
#include "test_historywindow.moc"
