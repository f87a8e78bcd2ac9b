/*
 * Downloads the register's sales per goods into table, lists them, keeps a complete download in
 * the sales history, exports the table to CSV, and clears the register's sales. shown_ and
 * recorded_ carry state between the buttons. BitBtn1Click sets them after each download.
 * BitBtn2Click refuses to clear until shown_ is Complete, then rereads and records what the
 * register holds and asks again before sending the clear command. Button3 on Panel3 and Escape
 * both cancel a running transfer by asking the link to stop.
 */
#include "reports/Sciaganiesprzedazy.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/appstate.h"
#include "common/clock.h"
#include "common/files.h"
#include "common/prompts.h"
#include "link/exchange.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/registererrors.h"
#include "link/registerlink.h"
#include "common/Recordsview.h"

TSciaganieSprzedazy::TSciaganieSprzedazy(Services& services, QWidget* parent) : TForm(services, parent) {
    setObjectName(QStringLiteral("TSciaganieSprzedazy"));
    setWindowTitle(QStringLiteral("Ściąganie sprzedaży"));
    resize(760, 560);
    auto* outer = new QVBoxLayout(this);
    // numeric names heading positions 0, 3 and 4, which are Numer, Ilość and Wartość. chars gives
    // five values, one per heading.
    ListBox1 = new RecordsList(this, "ListBox1", QStringLiteral("Sprzedaż"),
                               {.headings = {QStringLiteral("Numer"), QStringLiteral("Nazwa"), QStringLiteral("PTU"),
                                             QStringLiteral("Ilość"), QStringLiteral("Wartość")},
                                .numeric = {0, 3, 4},
                                .chars = {4, 40, 3, 11, 10},
                                .ticks = false});
    outer->addWidget(ListBox1, 1);
    Label28 = Named(new QLabel(this), "Label28");
    Label28->setTextInteractionFlags(Qt::TextSelectableByMouse);
    outer->addWidget(Label28);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = Named(new QPushButton(QStringLiteral("Ściągnij &sprzedaż"), this), "BitBtn1");
    CheckBox1 = Named(new QCheckBox(QStringLiteral("Ściągaj tylko niezerowe rekordy"), this), "CheckBox1");
    // Checked by default. The same state is passed to ReadSales, RecordSalesDownload and
    // RereadBeforeClearing, so one download and the history entry made from it use the same
    // choice.
    CheckBox1->setChecked(true);
    BitBtn2 = Named(new QPushButton(QStringLiteral("&Kasuj sprzedaż"), this), "BitBtn2");
    BitBtn4 = Named(new QPushButton(QStringLiteral("Eksportuj do CSV"), this), "BitBtn4");
    BitBtn3 = Named(new QPushButton(QStringLiteral("&Anuluj"), this), "BitBtn3");
    buttons->addWidget(BitBtn1);
    buttons->addWidget(CheckBox1);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn4);
    buttons->addWidget(BitBtn3);
    outer->addLayout(buttons);

    // Built hidden here. It is handed, with Button3, to each TransferRun below.
    Panel3 = Named(new QFrame(this), "Panel3");
    Panel3->setFrameShape(QFrame::Box);
    Panel3->setAutoFillBackground(true);
    auto* panel = new QVBoxLayout(Panel3);
    auto* title = new QLabel(QStringLiteral("Trwa wysyłanie sprzedaży bazy towarowej..."), Panel3);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    panel->addWidget(title);
    auto* count = new QHBoxLayout;
    Label27 = Named(new QLabel(QStringLiteral("0"), Panel3), "Label27");
    auto* caption = new QLabel(QStringLiteral("Liczba wysłanych towarów:"), Panel3);
    caption->setBuddy(Label27);
    count->addWidget(caption);
    count->addWidget(Label27);
    count->addStretch();
    panel->addLayout(count);
    Button3 = Named(new QPushButton(QStringLiteral("Anuluj"), Panel3), "Button3");
    panel->addWidget(Button3, 0, Qt::AlignRight);
    Panel3->setFixedSize(380, 130);
    Panel3->hide();

    connect(BitBtn1, &QPushButton::clicked, this, &TSciaganieSprzedazy::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TSciaganieSprzedazy::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TSciaganieSprzedazy::BitBtn4Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::close);
    // Only asks the link to cancel. The running read is what notices the request and stops.
    connect(Button3, &QPushButton::clicked, this, [this] { s_.link.RequestCancel(); });
}

// Escape cancels only while a transfer runs, and returning true marks the key as handled.
// Otherwise TForm's handling applies.
bool TSciaganieSprzedazy::FormKeyDown(int key) {
    if (key == Qt::Key_Escape && TransferRunning()) {
        s_.link.RequestCancel();
        return true;
    }
    return TForm::FormKeyDown(key);
}

// The list is rebuilt from scratch from every occupied slot of table, in the order Occupied
// returns them.
void TSciaganieSprzedazy::RebuildList() {
    QList<RecordRow> rows;
    for (int n : table.Occupied()) rows << SalesRow(table.Record(n));
    ListBox1->SetRows(std::move(rows));
}

// The text is empty unless the shown download is complete, so an incomplete download clears any
// earlier history notice.
void TSciaganieSprzedazy::TellKept() {
    QString text;
    if (shown_ == Shown::Complete)
        text = recorded_.result == StoreResult::Stored ? QStringLiteral("Sprzedaż zapisana w historii sprzedaży.")
               : recorded_.result == StoreResult::AlreadyStored
                   ? QStringLiteral("Sprzedaż bez zmian od poprzedniego ściągnięcia: jest już w historii sprzedaży.")
                   : QStringLiteral("Sprzedaż NIE została zapisana w historii sprzedaży.");
    Label28->setText(text);
}

void TSciaganieSprzedazy::BitBtn1Click() {
    // out is declared outside the block so it outlives run. The block ends the TransferRun before
    // the history is written and any messages are shown.
    ReadOutcome out;
    {
        // run.Progress processes events while reading, so a second click can arrive mid-transfer.
        // This guard makes it do nothing.
        if (TransferRunning()) return;
        Label27->setText(QStringLiteral("0"));
        TransferRun run(this, Button3, Panel3);
        run.Progress();
        out = ReadSales(s_.link, CheckBox1->isChecked(), table, [&](int stored) {
            run.Progress([&] { Label27->setText(QString::number(stored)); });  // lets "Anuluj" be pressed
        });
        Label27->setText(QString::number(out.stored));  // the final count, whatever was shown last
        RebuildList();
    }
    // recorded_ is reset on every download, so an incomplete one never carries the previous
    // download's history state.
    shown_ = out.complete ? Shown::Complete : Shown::Incomplete;
    recorded_ = {};
    if (out.complete) {
        // Kept in the history before anything else is done with it.
        const HistoryLocation where = DefaultHistoryLocation(s_.app.HistoryDirectory());
        // Only a complete download is recorded, with the checkbox's state and the current time.
        recorded_ = RecordSalesDownload(where, s_.link, table, CheckBox1->isChecked(), &s_.image, s_.clock.Now());
        if (!recorded_.Kept()) s_.prompts.Message(HistoryFailureText(where, recorded_));
    }
    TellKept();
    // A goods number with no slot is not kept; the user learns how many.
    if (out.skipped > 0) s_.prompts.Message(QStringLiteral("Pominięto %1 rekordów spoza zakresu.").arg(out.skipped));
}

void TSciaganieSprzedazy::BitBtn2Click() {
    // Cleared sales cannot be brought back: only the sales the user has seen
    // whole may go, and only after a question.
    if (shown_ == Shown::Nothing) {
        s_.prompts.Message(QStringLiteral("Przed skasowaniem ściągnij sprzedaż z kasy."));
        return;
    }
    if (shown_ == Shown::Incomplete) {
        s_.prompts.Message(QStringLiteral("Lista sprzedaży jest niepełna (ściąganie nie zostało ukończone). "
                                          "Ściągnij sprzedaż ponownie przed jej skasowaniem."));
        return;
    }
    if (s_.prompts.Ask(QStringLiteral("Skasować sprzedaż zapisaną w kasie?"), PromptButtons::YesNo,
                       PromptIcon::Question, QStringLiteral("Zelk Tuvo")) != PromptAnswer::Yes)
        return;
    // Computed once, so the reread record and the later RecordClearing go to the same history.
    const HistoryLocation where = DefaultHistoryLocation(s_.app.HistoryDirectory());
    SalesReread again;
    {
        // What the register sold since the list was read is read and kept too:
        // the clearing takes it as well.
        if (TransferRunning()) return;
        TransferRun run(this, Button3, Panel3);
        run.Progress();
        again = RereadBeforeClearing(where, s_.link, table, CheckBox1->isChecked(), &s_.image, s_.clock.Now(),
                                     [&](int stored) { run.Progress([&] { Label27->setText(QString::number(stored)); }); });
    }
    // When the link is lost, no message is shown from here.
    if (!again.complete) {
        if (!s_.link.Lost())
            s_.prompts.Message(QStringLiteral("Sprzedaż nie została skasowana: nie udało się odczytać jej z kasy "
                                              "ponownie przed skasowaniem."));
        return;
    }
    // Only a changed reread refreshes the list and the count. Label27 shows the number of occupied
    // slots after the reread.
    if (again.changed) {
        RebuildList();
        Label27->setText(QString::number(table.Occupied().size()));
    }
    // From here on, TellKept and the question below describe the reread's record, not the earlier
    // download's.
    recorded_ = again.recorded;
    TellKept();
    // Figures the history does not hold are gone with the clearing: asked once more.
    if (!recorded_.Kept() && s_.prompts.Ask(ClearWithoutHistoryQuestion(recorded_), PromptButtons::YesNo,
                                            PromptIcon::Warning, QStringLiteral("Zelk Tuvo")) != PromptAnswer::Yes)
        return;
    // The scope is opened only after every question has been answered Yes.
    TransferScope scope(this);
    if (!scope) return;
    RegisterLink& link = s_.link;
    const Answer a = ClearRegisterSales(link);
    // When nothing was sent, the method ends silently and shown_ keeps its value.
    if (!a.Sent()) return;
    if (a.Accepted()) {
        // The list now shows sales the register no longer holds.
        shown_ = Shown::Nothing;
        Label28->setText(recorded_.Kept() ? QStringLiteral("Sprzedaż zapisana w historii sprzedaży i skasowana w kasie.")
                                          : QStringLiteral("Sprzedaż skasowana w kasie."));
        QString text = QStringLiteral("Sprzedaż skasowana");
        if (again.changed)
            text += QStringLiteral(".\nKasa sprzedała więcej od ściągnięcia: ta sprzedaż została ściągnięta i zapisana "
                                   "w historii przed skasowaniem, lista ją pokazuje.");
        QString why;
        // RecordClearing is tried only when the sales were kept. On failure, the reason it wrote
        // into why is added to the message.
        if (recorded_.Kept() && !RecordClearing(where, recorded_, s_.clock.Now(), &why))
            text += QStringLiteral("\nHistoria sprzedaży nie zanotowała skasowania (") + why.trimmed() +
                    QStringLiteral("): następne ściąganie uzna za skasowane tylko liczniki, które zmalały.");
        s_.prompts.Message(text);
        return;
    }
    // An unconfirmed answer leaves shown_ as Complete, and the list is left as it is.
    if (a.kind == AnswerKind::Unconfirmed) {
        if (!link.Lost()) s_.prompts.Message(SalesClearUnconfirmed());
        return;
    }
    // AnswerMessage may be empty, in which case only the first sentence is shown.
    QString text = QStringLiteral("Sprzedaż nie została skasowana.");
    const QString why = AnswerMessage(a, s_.link);
    if (!why.isEmpty()) text += QLatin1Char('\n') + why;
    s_.prompts.Message(text);
}

void TSciaganieSprzedazy::BitBtn4Click() {
    FileDialogSpec request;
    request.title = QStringLiteral("Eksportuj do CSV");
    request.filter = QStringLiteral("Pliki CSV (*.csv)|*.csv");
    request.defaultExtension = QStringLiteral("CSV");
    const QString path = s_.prompts.SaveFileName(request);
    // An empty path ends the export without writing anything.
    if (path.isEmpty()) return;
    // A new file replaces the old one whole, or the old one stays as it was.
    if (!WriteWholeFile(path, SalesCsv(table)))
        s_.prompts.Message(QStringLiteral("Nie mogę zapisać do pliku ") + path + QStringLiteral("."));
}
