/*
 * Shows what the registers sold over a chosen period: a searchable goods table, a chart of value
 * per day or month, a chart of the best goods and a list of goods that did not sell, with CSV
 * export and printing. Button1Click does the work: it opens the history store anew, rebuilds the
 * register list, queries it and keeps the summed goods in sums_, which the goods model reads on
 * each reload. Filter, ShownRows, the export and the printout all read sums_ through the filter,
 * so they have data only after Button1Click has succeeded once; showing the window runs it.
 */
#include "history/Historiasprzedazy.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "common/appstate.h"
#include "common/files.h"
#include "common/clock.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "common/Recordsview.h"
#include "common/recordsmodel.h"
#include "history/barchart.h"
#include "image/imagestore.h"
#include "image/workimage.h"
#include "printing/Printer.h"
#include "printing/goodslist.h"

namespace {

// How many goods the second chart shows at most.
constexpr int kTopGoods = 10;

// Values are held in grosz, hundredths of a złoty.
QString Zl(qint64 grosz) { return FormatHundredths(grosz) + QStringLiteral(" zł"); }

// Every day (or month) of the period, those without a download at zero, so
// that the chart's axis runs evenly.
QList<PeriodTotal> EveryPeriod(const QList<PeriodTotal>& totals, const HistoryQuery& q, bool monthly) {
    // Totals are keyed by their start date, so a period's total is found only when its start
    // equals the generated date; that is why the monthly walk begins on the first of the starting
    // month. Missing dates get 0 from QHash::value, a start later than the end gives an empty
    // list, and the 4000 cap bounds the walk for very long periods.
    QHash<QDate, qint64> by;
    for (const PeriodTotal& t : totals) by.insert(t.start, t.value);
    QList<PeriodTotal> out;
    QDate d = monthly ? QDate(q.from.year(), q.from.month(), 1) : q.from;
    for (; d.isValid() && d <= q.to && out.size() < 4000; d = monthly ? d.addMonths(1) : d.addDays(1))
        out << PeriodTotal{d, by.value(d)};
    return out;
}

}  // namespace

THistoriaSprzedazy::THistoriaSprzedazy(Services& services, QWidget* parent) : TForm(services, parent) {
    setObjectName(QStringLiteral("THistoriaSprzedazy"));
    setWindowTitle(QStringLiteral("Historia sprzedaży"));
    auto* outer = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    auto* period = new QGroupBox(QStringLiteral("Okres"), this);
    auto* periodRow = new QHBoxLayout(period);
    DateEdit1 = Named(new QDateEdit(period), "DateEdit1");
    DateEdit2 = Named(new QDateEdit(period), "DateEdit2");
    for (QDateEdit* d : {DateEdit1, DateEdit2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    periodRow->addWidget(Caption(QStringLiteral("Od"), DateEdit1));
    periodRow->addWidget(DateEdit1);
    periodRow->addWidget(Caption(QStringLiteral("Do"), DateEdit2));
    periodRow->addWidget(DateEdit2);
    top->addWidget(period);

    auto* registers = new QGroupBox(QStringLiteral("Kasy"), this);
    auto* registersRow = new QVBoxLayout(registers);
    CheckListBox1 = Named(new QListWidget(registers), "CheckListBox1");
    CheckListBox1->setAccessibleName(QStringLiteral("Kasy"));
    CheckListBox1->setMaximumHeight(72);
    registersRow->addWidget(CheckListBox1);
    top->addWidget(registers, 1);

    auto* chartKind = new QGroupBox(QStringLiteral("Wykres"), this);
    auto* chartRow = new QVBoxLayout(chartKind);
    RadioButton1 = Named(new QRadioButton(QStringLiteral("Dziennie"), chartKind), "RadioButton1");
    RadioButton2 = Named(new QRadioButton(QStringLiteral("Miesięcznie"), chartKind), "RadioButton2");
    RadioButton1->setChecked(true);
    chartRow->addWidget(RadioButton1);
    chartRow->addWidget(RadioButton2);
    top->addWidget(chartKind);
    Button1 = Named(new QPushButton(QStringLiteral("&Pokaż"), this), "Button1");
    top->addWidget(Button1, 0, Qt::AlignBottom);

    auto* filterRow = new QHBoxLayout;
    outer->addLayout(filterRow);
    Edit1 = Named(new QLineEdit(this), "Edit1");
    Edit1->setPlaceholderText(QStringLiteral("numer lub nazwa"));
    filterRow->addWidget(Caption(QStringLiteral("Szukaj:"), Edit1));
    filterRow->addWidget(Edit1, 1);

    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    outer->addWidget(PageControl1, 1);
    // The load callback reads sums_ when the model reloads, so sums_ must be filled before Reload.
    // A row's key is the goods number; an empty registerUnique shows as "razem" in the Kasa
    // column.
    sumsModel_ = new RecordsModel({.columns = {QStringLiteral("Numer"), QStringLiteral("Nazwa"), QStringLiteral("Grupa"),
                                    QStringLiteral("PTU"), QStringLiteral("Ilość"), QStringLiteral("Wartość"),
                                    QStringLiteral("Kasa")},
                                   .load =
                                       [this] {
                                       QList<RecordRow> rows;
                                       for (const GoodsSum& g : sums_)
                                           rows.append({g.number,
                                                        {QString::number(g.number), g.name,
                                                         g.group ? QString::number(*g.group) : QString(), g.vat,
                                                         FormatQuantity(g.quantity), FormatHundredths(g.value),
                                                         g.registerUnique.isEmpty() ? QStringLiteral("razem")
                                                                                    : g.registerUnique}});
                                       return rows;
                                   },
                                   .numericColumns = {0, 2, 4, 5},
                                   .rightAligned = {0, 2, 4, 5}},
                                  this);
    // Found by the start of the number or by a part of the name.
    sumsShown_ = new RecordsFilter(
        *sumsModel_,
        [](const QStringList& cells, const QString& typed) {
            const QString text = typed.trimmed();
            return text.isEmpty() || cells.value(0).startsWith(text) || cells.value(1).contains(text, Qt::CaseInsensitive);
        },
        this);
    Grid1 = Named(RecordsTable(PageControl1, sumsShown_, QStringLiteral("Sprzedaż towarów w okresie")), "Grid1");
    Grid1->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);  // by number until a heading is clicked
    Grid1->setSortingEnabled(true);
    Grid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    PageControl1->addTab(Grid1, QStringLiteral("Towary"));
    // When NewBarChart gives no chart, or a chart without a view, a centred label with the reason
    // fills the tab instead; TotalsValues, TopValues and Button1Click test the chart pointer
    // before use.
    auto chart = [this](std::unique_ptr<BarChart>& made, const char* name, const QString& title) {
        QString why;
        made = NewBarChart(PageControl1, title, &why);
        QWidget* view = made ? made->View() : nullptr;
        if (!view) {
            auto* missing = new QLabel(QStringLiteral("Wykres niedostępny: ") + why, PageControl1);
            missing->setWordWrap(true);
            missing->setAlignment(Qt::AlignCenter);
            view = missing;
        }
        view->setAccessibleName(title);
        return Named(view, name);
    };
    Chart1 = chart(totals_, "Chart1", QStringLiteral("Wartość sprzedaży"));
    PageControl1->addTab(Chart1, QStringLiteral("Sprzedaż w czasie"));
    Chart2 = chart(top_, "Chart2", QStringLiteral("Najlepiej sprzedające się towary"));
    PageControl1->addTab(Chart2, QStringLiteral("Najlepsze towary"));
    // Columns number, name and register; each load hides the register column again when a single
    // register is queried.
    ListBox1 = new RecordsList(PageControl1, "ListBox1", QStringLiteral("Towary niesprzedane w okresie"),
                               {.headings = {QStringLiteral("Numer"), QStringLiteral("Nazwa"), QStringLiteral("Kasa")},
                                .numeric = {0},
                                .chars = {4, 30, 10},
                                .ticks = false});
    PageControl1->addTab(ListBox1, QStringLiteral("Niesprzedane"));

    Label1 = Named(new QLabel(this), "Label1");
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    outer->addWidget(Label1);
    Button2 = Named(new QPushButton(QStringLiteral("&Eksport do CSV"), this), "Button2");
    // Windows-1250 as the register's own programs write it, or UTF-8 for today's spreadsheets.
    ComboBox1 = Named(new QComboBox(this), "ComboBox1");
    // Button2Click reads the index: 1 means UTF-8.
    ComboBox1->addItems({QStringLiteral("Windows-1250"), QStringLiteral("UTF-8")});
    ComboBox1->setAccessibleName(QStringLiteral("Kodowanie pliku CSV"));
    Button3 = Named(new QPushButton(QStringLiteral("&Drukuj"), this), "Button3");
    Button4 = Named(new QPushButton(QStringLiteral("&Zamknij"), this), "Button4");
    auto* buttons = ButtonRow({Button2, Button3, Button4});
    // Puts the encoding choice right beside the export button it applies to.
    buttons->insertWidget(buttons->indexOf(Button2) + 1, ComboBox1);
    outer->addLayout(buttons);
    EnterPresses(Button1);

    connect(Button1, &QPushButton::clicked, this, &THistoriaSprzedazy::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &THistoriaSprzedazy::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &THistoriaSprzedazy::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &QWidget::close);
    connect(Edit1, &QLineEdit::textChanged, this, &THistoriaSprzedazy::Filter);
    // Both radio buttons sit in one group box and exclude each other, so either switch toggles
    // RadioButton1 and redraws the charts by day or by month.
    connect(RadioButton1, &QRadioButton::toggled, this, &THistoriaSprzedazy::Button1Click);

    // This month so far.
    const QDate today = s_.clock.Now().date();
    // The first of the current month by the service clock, through to today.
    DateEdit1->setDate(QDate(today.year(), today.month(), 1));
    DateEdit2->setDate(today);
    resize(1000, 640);
}

THistoriaSprzedazy::~THistoriaSprzedazy() = default;

// Empty when the chart could not be made.
QList<qreal> THistoriaSprzedazy::TotalsValues() const { return totals_ ? totals_->Values() : QList<qreal>{}; }

QList<qreal> THistoriaSprzedazy::TopValues() const { return top_ ? top_->Values() : QList<qreal>{}; }

// Reloads the history each time the window is shown.
void THistoriaSprzedazy::FormShow() { Button1Click(); }

// Each ticked item gives the unique id LoadRegisters stored under Qt::UserRole. With no registers
// listed at all, the register list stays empty.
HistoryQuery THistoriaSprzedazy::Query() const {
    HistoryQuery q{DateEdit1->date(), DateEdit2->date(), {}};
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            q.registers << CheckListBox1->item(i)->data(Qt::UserRole).toString();
    // None ticked means none, not all.
    if (q.registers.isEmpty() && CheckListBox1->count() > 0) q.registers << QString();
    return q;
}

void THistoriaSprzedazy::LoadRegisters(SalesHistory& history) {
    // Registers new to the list come ticked; the user's ticks stay.
    QHash<QString, bool> ticked;
    // Ticks are kept by unique id, so a register keeps its tick when its place in the list
    // changes; registers the history no longer names drop out.
    for (int i = 0; i < CheckListBox1->count(); ++i)
        ticked.insert(CheckListBox1->item(i)->data(Qt::UserRole).toString(),
                      CheckListBox1->item(i)->checkState() == Qt::Checked);
    CheckListBox1->clear();
    for (const RegisterKey& r : history.Registers()) {
        auto* item = new QListWidgetItem(QStringLiteral("%1 (kasa nr %2)").arg(r.unique).arg(r.number), CheckListBox1);
        item->setData(Qt::UserRole, r.unique);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked.value(r.unique, true) ? Qt::Checked : Qt::Unchecked);
    }
}

void THistoriaSprzedazy::Button1Click() {
    // The history is opened from scratch on each click. When that fails the user sees the location
    // and the store's error, and the grid, charts and lists keep their previous contents.
    const HistoryLocation where = DefaultHistoryLocation(s_.app.HistoryDirectory());
    const auto history = SalesHistory::At(where);
    if (!history->Open()) {
        s_.prompts.Message(QStringLiteral("Nie można otworzyć historii sprzedaży (") + where.Describe() +
                           QStringLiteral("): ") + history->Error().trimmed());
        return;
    }
    // Signals from the register list are held back while its items are deleted and recreated,
    // until block goes out of scope at the method's end.
    const QSignalBlocker block(CheckListBox1);
    LoadRegisters(*history);
    const HistoryQuery q = Query();
    // A goods number may mean different goods in different registers: summed
    // across them only where every register names it alike.
    merged_ = false;
    // merged_ is cleared first so that it describes only this query; the call receives its
    // address.
    sums_ = SumAcrossRegisters(history->Sums(q), &merged_);
    const bool monthly = RadioButton2->isChecked();
    const QList<PeriodTotal> totals = EveryPeriod(history->Totals(q, monthly), q, monthly);
    QList<GoodsSum> unsold = history->Unsold(q, sums_);
    // Exactly one queried entry, one ticked register or none ticked (the single empty entry),
    // counts as one register: the Kasa column and register names are then left out.
    const bool several = q.registers.size() != 1;

    // Reload reruns the load callback over the new sums_; the number column is sized after it to
    // fit the new numbers.
    sumsModel_->Reload();
    Grid1->resizeColumnToContents(0);
    Grid1->setColumnHidden(6, !several);

    // Both charts give values in złoty.
    const auto inZl = [] {
        BarChartData d;
        d.setName = QStringLiteral("Wartość [zł]");
        d.unit = QStringLiteral("zł");
        return d;
    };
    // Value per day or per month, a bar each.
    BarChartData byPeriod = inZl();
    QStringList spoken;
    for (const PeriodTotal& t : totals) {
        // Grosz become złoty: a total of 12345 grosz plots as 123.45.
        byPeriod.values << t.value / 100.0;
        const QString label = monthly ? t.start.toString(QStringLiteral("MM.yyyy")) : t.start.toString(QStringLiteral("dd.MM"));
        byPeriod.labels << label;
        spoken << label + QStringLiteral(": ") + Zl(t.value);
    }
    // A year of days would print its labels over each other: every label is
    // still in the spoken description.
    byPeriod.labelsShown = byPeriod.labels.size() <= 62;
    if (totals_) totals_->Show(byPeriod);
    Chart1->setAccessibleDescription(spoken.join(QStringLiteral("; ")));

    // The top goods by value, the best at the top.
    QList<GoodsSum> best = sums_;
    // stable_sort keeps equal values in sums_ order. After mid, the ten best are reversed so
    // values ascend, while prepending each spoken entry turns the description back to best first:
    // for 50, 30 and 20 zł the bars run 20, 30, 50 and the description reads 50; 30; 20.
    std::stable_sort(best.begin(), best.end(), [](const GoodsSum& a, const GoodsSum& b) { return a.value > b.value; });
    best = best.mid(0, kTopGoods);
    std::reverse(best.begin(), best.end());
    BarChartData topGoods = inZl();
    topGoods.horizontal = true;
    spoken.clear();
    for (const GoodsSum& g : best) {
        topGoods.values << g.value / 100.0;
        topGoods.labels << QStringLiteral("%1. %2").arg(g.number).arg(g.name);
        spoken.prepend(topGoods.labels.last() + QStringLiteral(": ") + Zl(g.value));
    }
    if (top_) top_->Show(topGoods);
    Chart2->setAccessibleDescription(spoken.join(QStringLiteral("; ")));

    // A goods one register did not sell that another sold under the same name
    // sold in the shop.
    QSet<std::pair<int, QString>> soldByName;
    // Number and trimmed name are matched together, so an unsold entry with the same number under
    // another name stays listed.
    for (const GoodsSum& g : sums_) soldByName.insert({g.number, g.name.trimmed()});
    unsold.removeIf([&](const GoodsSum& g) { return soldByName.contains({g.number, g.name.trimmed()}); });
    // The PC database's goods no register ever reported did not sell either.
    QSet<int> known;
    for (const GoodsSum& g : sums_) known.insert(g.number);
    for (const GoodsSum& g : unsold) known.insert(g.number);
    // Slots 1 to 2000 are read only while the image is usable; a slot counts when its number field
    // equals its slot and its name is not blank. Such goods are added with the slot's number,
    // name, group and VAT letter.
    for (int n = 1; n <= 2000 && s_.image.Usable(); ++n) {
        if (known.contains(n)) continue;
        const GoodsFields g = ReadGoodsRecord(s_.image, n);
        if (g.number == n && !g.name.trimmed().isEmpty())
            unsold << GoodsSum{QString(), n, g.name, int(g.group), QString(QChar::fromLatin1(g.vat)), 0, 0};
    }
    // stable_sort keeps the entries of one number in their earlier order.
    std::stable_sort(unsold.begin(), unsold.end(), [](const GoodsSum& a, const GoodsSum& b) { return a.number < b.number; });
    QList<RecordRow> rows;
    for (const GoodsSum& g : unsold) {
        // With a single register queried, the register is left off both the cell and the line.
        const QString shop = several ? g.registerUnique : QString();
        const QString line = QStringLiteral("%1. %2").arg(g.number).arg(g.name.trimmed());
        rows << RecordRow{g.number,
                          {QString::number(g.number), g.name.trimmed(), shop},
                          {},
                          shop.isEmpty() ? line : line + QStringLiteral(" (%1)").arg(shop)};
    }
    ListBox1->SetRows(std::move(rows));
    ListBox1->setColumnHidden(2, !several);  // one register: no column naming it
    Filter();
}

void THistoriaSprzedazy::Filter() {
    // The search text reaches the filter first, so ShownRows counts only the rows it keeps.
    sumsShown_->SetFindText(Edit1->text());
    // The totals are those of the rows shown.
    const QList<GoodsSum> rows = ShownRows();
    qint64 value = 0;
    for (const GoodsSum& g : rows) value += g.value;
    QString totals = QStringLiteral("Towarów sprzedanych: %1, wartość sprzedaży: %2").arg(rows.size()).arg(Zl(value));
    // The note follows the last load's merge, whether or not a merged row is among those shown.
    if (merged_) totals += QStringLiteral(" (towary o tym samym numerze i nazwie w kilku kasach zsumowano: kasa „razem”)");
    Label1->setText(totals);
}

QList<GoodsSum> THistoriaSprzedazy::ShownRows() const {
    QList<GoodsSum> out;
    // Each shown row maps back to its source row, which indexes sums_ because the load callback
    // appends rows in sums_ order; the result follows the grid's current sort.
    for (int r = 0; r < sumsShown_->rowCount(); ++r) out << sums_.value(sumsShown_->mapToSource(sumsShown_->index(r, 0)).row());
    return out;
}

void THistoriaSprzedazy::Button2Click() {
    // The file name holds both dates in ISO form; the export takes the shown rows, so it follows
    // the search and the grid's order, and its last argument asks for UTF-8 when the second
    // encoding is chosen.
    SaveCsvFile(s_.prompts, QStringLiteral("historia_%1_%2.csv")
                    .arg(DateEdit1->date().toString(Qt::ISODate), DateEdit2->date().toString(Qt::ISODate)),
                HistoryCsv(ShownRows(), Query(), ComboBox1->currentIndex() == 1));
}

void THistoriaSprzedazy::Button3Click() {
    // Empty entries, such as the one Query adds when nothing is ticked, are kept out of the
    // header's register list.
    QStringList registers;
    for (const QString& r : Query().registers)
        if (!r.isEmpty()) registers << r;
    // The heading uses the same widths as each goods line: number 5, name 42, group 3, VAT 3,
    // quantity 12 and value 12, joined by single spaces.
    QStringList lines{QStringLiteral("Historia sprzedaży %1 - %2")
                          .arg(DateEdit1->date().toString(Qt::ISODate), DateEdit2->date().toString(Qt::ISODate)),
                      QStringLiteral("Kasy: ") + (registers.isEmpty() ? QStringLiteral("wszystkie") : registers.join(QStringLiteral(", "))),
                      QString(),
                      QStringLiteral("%1 %2 %3 %4 %5 %6")
                          .arg(PadLeft(QStringLiteral("Numer"), 5), PadRight(QStringLiteral("Nazwa"), 42),
                               PadLeft(QStringLiteral("Gr."), 3), QStringLiteral("PTU"),
                               PadLeft(QStringLiteral("Ilość"), 12), PadLeft(QStringLiteral("Wartość"), 12))};
    qint64 value = 0;
    for (const GoodsSum& g : ShownRows()) {
        value += g.value;
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(PadLeft(QString::number(g.number), 5),
                          FitRight(registers.size() > 1 && !g.registerUnique.isEmpty()
                                       ? g.name.trimmed() + QStringLiteral(" (") + g.registerUnique + QLatin1Char(')')
                                       : g.name,
                                   42),
                          PadLeft(g.group ? QString::number(*g.group) : QString(), 3), PadRight(g.vat, 3),
                          PadLeft(FormatQuantity(g.quantity), 12), PadLeft(FormatHundredths(g.value), 12));
    }
    lines << QString() << QStringLiteral("Razem: ") + Zl(value);
    // The callback holds its own copy of lines and lays them out for whatever page metrics the
    // printer passes.
    PrintListPages(s_.prompts, ListFont::Regular, [lines](const PageMetrics& m) { return LayoutTextLines(lines, m); });
}
