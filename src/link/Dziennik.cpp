/*
 * Shows one day of the transfer log in a sortable table, filtered by register, by outcome or to
 * failures only, and exports it to CSV. Each filter control, the date and the Pokaż button run
 * Button1Click. It reads the day again, rebuilds the register and outcome choices from it, keeps
 * the matching entries in shown_ and reloads entries_, whose load lambda turns shown_ into rows.
 * The export writes shown_, so it holds exactly what the filters leave.
 */
#include "link/Dziennik.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/appstate.h"
#include "common/files.h"
#include "common/clock.h"
#include "common/prompts.h"
#include "common/Recordsview.h"
#include "common/recordsmodel.h"
#include "link/registerlink.h"

TDziennikTransmisji::TDziennikTransmisji(Services& services, QWidget* parent) : TForm(services, parent) {
    setObjectName(QStringLiteral("TDziennikTransmisji"));
    setWindowTitle(QStringLiteral("Dziennik transmisji"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    DateEdit1 = Named(new QDateEdit(this), "DateEdit1");
    DateEdit1->setCalendarPopup(true);
    DateEdit1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    top->addWidget(Caption(QStringLiteral("Dzień:"), DateEdit1));
    top->addWidget(DateEdit1);
    ComboBoxKasa = Named(new QComboBox(this), "ComboBoxKasa");
    top->addWidget(Caption(QStringLiteral("Kasa:"), ComboBoxKasa));
    top->addWidget(ComboBoxKasa);
    ComboBoxWynik = Named(new QComboBox(this), "ComboBoxWynik");
    top->addWidget(Caption(QStringLiteral("Wynik:"), ComboBoxWynik));
    top->addWidget(ComboBoxWynik);
    CheckBox1 = Named(new QCheckBox(QStringLiteral("Tylko błędy"), this), "CheckBox1");
    top->addWidget(CheckBox1);
    Button1 = Named(new QPushButton(QStringLiteral("&Pokaż"), this), "Button1");
    top->addWidget(Button1);
    top->addStretch();

    // The load lambda reads shown_ at each Reload, so shown_ must be filled before
    // entries_->Reload() is called. Columns 2 and 4 (address and record) sort as numbers rather
    // than as text.
    entries_ = new RecordsModel(
        {.columns = {QStringLiteral("Czas"), QStringLiteral("Port"), QStringLiteral("Adres"), QStringLiteral("Polecenie"),
                     QStringLiteral("Rekord"), QStringLiteral("Wynik"), QStringLiteral("Błąd"), QStringLiteral("Przebieg")},
         .load =
             [this] {
                 QList<RecordRow> rows;
                 for (const LogEntry& e : shown_) {
                     // An error code of 0 leaves the cell empty; code 5 with the text "timeout"
                     // shows "5: timeout".
                     const QString error = e.errorCode ? QStringLiteral("%1: %2").arg(e.errorCode).arg(e.error) : QString();
                     // The row key is the record number, and an entry with no record (negative)
                     // gets key 0 and an empty record cell.
                     rows.append({qMax(e.record, 0),
                                  {e.time.toString(QStringLiteral("HH:mm:ss.zzz")), e.port, QString::number(e.address),
                                   TransferLog::CommandName(e.command, e.read),
                                   e.record >= 0 ? QString::number(e.record) : QString(), e.result, error, e.runName},
                                  // The command byte, for a technician comparing with the protocol;
                                  // a long error text whole.
                                  {{}, {}, {}, QStringLiteral("Kod polecenia: ") + TransferLog::CommandText(e.command), {},
                                   {}, error}});
                 }
                 return rows;
             },
         .numericColumns = {2, 4}},
        this);
    // sorted_ sits between the model and the table; heading clicks sort through it, not through
    // entries_.
    sorted_ = new RecordsFilter(*entries_, nullptr, this);
    Grid1 = Named(RecordsTable(this, sorted_, QStringLiteral("Wpisy dziennika")), "Grid1");
    SortOnHeadingClick(Grid1, sorted_);
    Grid1->horizontalHeader()->setStretchLastSection(true);
    outer->addWidget(Grid1, 1);
    Label1 = Named(new QLabel(this), "Label1");
    outer->addWidget(Label1);
    Button2 = Named(new QPushButton(QStringLiteral("&Eksport do CSV"), this), "Button2");
    Button3 = Named(new QPushButton(QStringLiteral("&Zamknij"), this), "Button3");
    outer->addLayout(ButtonRow({Button2, Button3}));
    EnterPresses(Button1);

    connect(Button1, &QPushButton::clicked, this, &TDziennikTransmisji::Button1Click);
    // Every filter applies at once by rerunning the whole refresh; there is no separate apply
    // step.
    connect(CheckBox1, &QCheckBox::toggled, this, &TDziennikTransmisji::Button1Click);
    for (QComboBox* box : {ComboBoxKasa, ComboBoxWynik})
        connect(box, &QComboBox::activated, this, &TDziennikTransmisji::Button1Click);
    connect(DateEdit1, &QDateEdit::dateChanged, this, &TDziennikTransmisji::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TDziennikTransmisji::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QWidget::close);
    // This setDate comes after the dateChanged connection, so it already fills the table here;
    // FormShow fills it again when the window is shown.
    DateEdit1->setDate(s_.clock.Now().date());
    resize(1000, 560);
}

void TDziennikTransmisji::FormShow() { Button1Click(); }

// The same directory rule as the register list: the live log's directory, or
// startDirectory/dziennik when the link has no log.
QString TDziennikTransmisji::Directory() const {
    if (const TransferLog* log = s_.link.Log()) return log->Directory();
    return s_.app.startDirectory + QStringLiteral("/dziennik");
}

// This text is both the choice in ComboBoxKasa and the key the filter compares, so the two must
// stay built the same way; port P and address 2 give "P, adres 2".
QString TDziennikTransmisji::Register(const LogEntry& e) {
    return QStringLiteral("%1, adres %2").arg(e.port).arg(e.address);
}

void TDziennikTransmisji::Offer(QComboBox* box, const QString& all, const QStringList& values) {
    // Index 0 is always the "all" item, so only an index above 0 counts as a choice.
    const QString chosen = box->currentIndex() > 0 ? box->currentText() : QString();
    box->clear();
    box->addItem(all);
    box->addItems(values);
    // A choice the day does not hold shows nothing rather than everything.
    if (!chosen.isEmpty() && !values.contains(chosen)) box->addItem(chosen);
    // A choice the new day lacks was appended last; findText selects it there, and then the filter
    // matches no entry.
    box->setCurrentIndex(chosen.isEmpty() ? 0 : box->findText(chosen));
}

void TDziennikTransmisji::Button1Click() {
    const QList<LogEntry> all = TransferLog::ReadDay(Directory(), DateEdit1->date());
    QStringList registers, results;
    // The choices come from all of the day's entries, not the filtered ones, so one filter never
    // hides the other's values.
    for (const LogEntry& e : all) {
        if (!registers.contains(Register(e))) registers << Register(e);
        if (!results.contains(e.result)) results << e.result;
    }
    registers.sort();
    results.sort();
    Offer(ComboBoxKasa, QStringLiteral("Wszystkie kasy"), registers);
    Offer(ComboBoxWynik, QStringLiteral("Wszystkie wyniki"), results);
    const QString onlyRegister = ComboBoxKasa->currentIndex() > 0 ? ComboBoxKasa->currentText() : QString();
    const QString onlyResult = ComboBoxWynik->currentIndex() > 0 ? ComboBoxWynik->currentText() : QString();
    shown_.clear();
    int failed = 0;
    for (const LogEntry& e : all) {
        // The failure count is taken before any filter, so the label always gives the day's
        // totals.
        if (e.Failed()) ++failed;
        if (CheckBox1->isChecked() && !e.Failed()) continue;
        if (!onlyRegister.isEmpty() && Register(e) != onlyRegister) continue;
        if (!onlyResult.isEmpty() && e.result != onlyResult) continue;
        shown_ << e;
    }
    entries_->Reload();
    Grid1->resizeColumnsToContents();
    // A long error text keeps the run's name in view; the whole text is its tooltip.
    if (Grid1->columnWidth(6) > 330) Grid1->setColumnWidth(6, 330);
    // 40 entries with 3 failures and 10 shown give "Wpisów: 40, w tym nieudanych: 3; pokazano:
    // 10". The suffix is dropped when no entry is filtered out.
    Label1->setText(QStringLiteral("Wpisów: %1, w tym nieudanych: %2").arg(all.size()).arg(failed) +
                    (shown_.size() == all.size() ? QString() : QStringLiteral("; pokazano: %1").arg(shown_.size())));
}

void TDziennikTransmisji::Button2Click() {
    // The file name carries the day in yyyy-MM-dd form. The rows are shown_ in log order, not in
    // the table's sort order.
    SaveCsvFile(s_.prompts, QStringLiteral("dziennik_%1.csv").arg(DateEdit1->date().toString(Qt::ISODate)), TransferLog::Csv(shown_));
}
