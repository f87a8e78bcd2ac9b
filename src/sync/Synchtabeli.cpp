/*
 * Builds and runs the two-list synchronization window shared by the table members. PC rows come
 * from the work image and register rows from the mirror that ReadRun fills from the register. Both
 * lists key their rows by slot number, not by the record's own number byte. Send, read and delete
 * each run inside a TransferRun with a wait panel, and each ends by rebuilding the register list,
 * either from the mirror or by reading the table again. Members change rows, tails, panels and
 * details through virtual hooks and add tools through the exposed layouts.
 */
#include "sync/Synchtabeli.h"

#include "common/Recordsview.h"
#include "common/Fastsending.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include "common/appstate.h"
#include "common/clock.h"
#include "common/numbers.h"
#include "common/progress.h"
#include "common/prompts.h"
#include "common/text.h"
#include "image/fields.h"
#include "image/workimage.h"
#include "link/exchange.h"
#include "link/frames.h"
#include "link/registererrors.h"
#include "link/registerlink.h"

// The number plus ". " is padded to 4 characters, and the name is padded or cut to nameWidth. For
// example, 7, "Ab" and width 5 give "7.  Ab   ". A number of three digits or more overflows the
// four characters uncut, which pushes the name right.
QString SyncRowStart(int number, const QString& name, int nameWidth) {
    return (QString::number(number) + QStringLiteral(". ")).leftJustified(4) + name.leftJustified(nameWidth, QLatin1Char(' '), true);
}


namespace {
// The field width is 2 bytes for Count16, 6 for SaleDate and 4 otherwise. A field that starts
// before 0 or ends past the record gives an empty text, so a short record leaves its label blank.
QString DetailText(const QByteArray& r, const DetailField& d) {
    const int width = d.kind == DetailField::Count16 ? 2 : d.kind == DetailField::SaleDate ? 6 : 4;
    if (d.offset < 0 || d.offset + width > r.size()) return {};
    const char* p = r.constData() + d.offset;
    switch (d.kind) {
        case DetailField::Money: return FormatHundredths(Long(p));
        case DetailField::Count16: return QString::number(Word(p));
        case DetailField::Count32: return QString::number(Long(p));
        case DetailField::SaleDate:
            if (uint8_t(p[4]) == 24) return QStringLiteral("Brak");  // never sold
            // Bytes 4 and 5 become two zero-padded numbers around a colon. Then come byte 3, byte
            // 2 and the 16-bit value at the start, joined by dashes. For example, 9 and 5 at bytes
            // 4 and 5 give "09:05".
            return QStringLiteral("%1:%2 %3-%4-%5")
                .arg(uint8_t(p[4]), 2, 10, QLatin1Char('0'))
                .arg(uint8_t(p[5]), 2, 10, QLatin1Char('0'))
                .arg(uint8_t(p[3]))
                .arg(uint8_t(p[2]))
                .arg(Word(p));
    }
    // Each of the four kinds returns inside the switch, so this is reached only for a value
    // outside the enum.
    return {};
}
}  // namespace

// The mirror is chosen from the description's member before any list exists. d_ keeps a reference
// to the description, so the description must outlive the window, as the members' function-local
// statics do.
TSynchronizacjaTabeli::TSynchronizacjaTabeli(Services& services, const SyncWindowDescription& d, QWidget* parent)
    : TForm(services, parent), mirror(MirrorFor(d.member)), d_(d) {
    setObjectName(QLatin1String(d.className));
    setWindowTitle(d.caption);
    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns, 1);

    auto* left = new QVBoxLayout;
    const RecordsList::Columns listColumns{d.columns, d.numericColumns, d.hiddenColumns,
                                    d.columnChars.isEmpty() ? QList<int>{3, d.nameWidth} : d.columnChars};
    CheckListBox1 = new RecordsList(this, "CheckListBox1", d.pcCaption, listColumns);
    // The lists are what the window is for: a dozen rows at least.
    const QFontMetrics listFont(CheckListBox1->font());
    // Twelve rows of line spacing plus 8 pixels each. The register list copies this minimum, so
    // both sides keep the same size.
    CheckListBox1->setMinimumHeight((listFont.lineSpacing() + 8) * 12);
    Label1 = Named(new QLabel(d.pcCaption, this), "Label1");
    Label1->setBuddy(CheckListBox1);
    left->addWidget(Label1);
    EditSzukajPC = Named(new QLineEdit(this), "EditSzukajPC");
    left->addWidget(EditSzukajPC);
    left->addWidget(CheckListBox1, 1);
    BitBtn9 = Named(new QPushButton(d.tickAllCaption, this), "BitBtn9");
    BitBtn2 = Named(new QPushButton(d.sendCaption, this), "BitBtn2");
    // Rows 0, 1 and 3 of this grid are filled here and row 2 stays empty. PcButtons() exposes the
    // grid to members.
    pcButtons_ = new QGridLayout;
    pcButtons_->addWidget(BitBtn9, 0, 0, 1, 2);
    pcButtons_->addWidget(BitBtn2, 1, 0, 1, 2);
    differingRow_ = new QHBoxLayout;
    BitBtnRozne = Named(new QPushButton(QStringLiteral("Zaznacz różniące się"), this), "BitBtnRozne");
    LabelRozne = Named(new QLabel(this), "LabelRozne");
    differingRow_->addWidget(BitBtnRozne);
    differingRow_->addWidget(LabelRozne, 1);
    pcButtons_->addLayout(differingRow_, 3, 0, 1, 2);
    left->addLayout(pcButtons_);
    columns->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    // Kept so RegisterSide() can hand the right column to a member.
    registerSide_ = right;
    CheckListBox2 = new RecordsList(this, "CheckListBox2", d.registerCaption, listColumns);
    CheckListBox2->setMinimumSize(CheckListBox1->minimumSize());
    Label2 = Named(new QLabel(d.registerCaption, this), "Label2");
    Label2->setBuddy(CheckListBox2);
    right->addWidget(Label2);
    EditSzukajKasa = Named(new QLineEdit(this), "EditSzukajKasa");
    right->addWidget(EditSzukajKasa);
    right->addWidget(CheckListBox2, 1);
    BitBtn1 = Named(new QPushButton(d.tickAllCaption, this), "BitBtn1");
    BitBtn6 = Named(new QPushButton(QStringLiteral("&Odśwież"), this), "BitBtn6");
    BitBtn4 = Named(new QPushButton(d.copyCaption, this), "BitBtn4");
    BitBtn8 = Named(new QPushButton(d.deleteCaption, this), "BitBtn8");
    if (d.deleteCaption.isEmpty()) BitBtn8->hide();  // a table the register cannot delete from
    auto* registerButtons = new QGridLayout;
    registerButtons->addWidget(BitBtn1, 0, 0);
    registerButtons->addWidget(BitBtn6, 0, 1);
    registerButtons->addWidget(BitBtn4, 1, 0);
    registerButtons->addWidget(BitBtn8, 1, 1);
    right->addLayout(registerButtons);
    columns->addLayout(right, 1);

    auto* bottom = new QHBoxLayout;
    auto* box = new QGroupBox(this);
    detailColumns_ = new QHBoxLayout(box);
    details_ = new QFormLayout;
    sideDetails_ = new QFormLayout;
    detailColumns_->addLayout(details_);
    // The spacing appears only when the description has counters. sideDetails_ is always added and
    // stays empty unless a member fills it.
    if (!d.details.isEmpty()) detailColumns_->addSpacing(24);
    detailColumns_->addLayout(sideDetails_);
    detailColumns_->addStretch();
    for (const DetailField& field : d.details) {
        auto* value = new QLabel(box);
        // The labels are named Detail1, Detail2 and so on, in description order. DetailValues[i]
        // matches details[i], which RowClicked relies on when it fills them by index.
        value->setObjectName(QStringLiteral("Detail%1").arg(DetailValues.size() + 1));
        DetailValues << value;
        details_->addRow(field.caption, value);
    }
    bottom->addWidget(box, 1);
    CheckBox1 = Named(new QCheckBox(d.confirmCaption, this), "CheckBox1");
    // Hidden where confirmShown is false; FormShow then keeps confirmFlag at 0 whatever the box
    // holds.
    CheckBox1->setVisible(d.confirmShown);
    choices_ = new QVBoxLayout;
    choices_->addStretch();
    fastSending_ = new FastSendingBox(s_, this);
    choices_->addWidget(fastSending_);
    choices_->addWidget(CheckBox1);
    bottom->addLayout(choices_);
    outer->addLayout(bottom, 0);

    Panel7 = WaitPanel("Panel7");
    // The cast requires WaitPanel to give the panel a QVBoxLayout.
    auto* wait = static_cast<QVBoxLayout*>(Panel7->layout());
    LabelPostep = Named(new QLabel(Panel7), "LabelPostep");
    wait->addWidget(LabelPostep, 0, Qt::AlignCenter);
    BitBtnAnuluj = Named(new QPushButton(QStringLiteral("Anuluj"), Panel7), "BitBtnAnuluj");
    wait->addWidget(BitBtnAnuluj, 0, Qt::AlignCenter);
    Panel7->setFixedSize(220, 110);

    // Typing finds: a list keeps the rows whose number, name (or barcode) match.
    for (QLineEdit* e : {EditSzukajPC, EditSzukajKasa}) {
        e->setPlaceholderText(QStringLiteral("Szukaj: numer, nazwa lub kod"));
        e->setAccessibleName(e == EditSzukajPC ? QStringLiteral("Szukaj w bazie PC") : QStringLiteral("Szukaj w bazie kasy"));
        e->setClearButtonEnabled(true);
    }
    connect(EditSzukajPC, &QLineEdit::textChanged, CheckListBox1, &RecordsList::SetFindText);
    connect(EditSzukajKasa, &QLineEdit::textChanged, CheckListBox2, &RecordsList::SetFindText);
    connect(BitBtn6, &QPushButton::clicked, this, &TSynchronizacjaTabeli::BitBtn6Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TSynchronizacjaTabeli::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TSynchronizacjaTabeli::BitBtn4Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TSynchronizacjaTabeli::BitBtn8Click);
    connect(BitBtnRozne, &QPushButton::clicked, this, &TSynchronizacjaTabeli::TickDiffering);
    // Each tick-all button has its own flag, so the two sides toggle independently.
    connect(BitBtn9, &QPushButton::clicked, this, [this] { ToggleAll(CheckListBox1, tickAllPc_); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ToggleAll(CheckListBox2, tickAllRegister_); });
    // Cancel only records a request on the link. ReadRun clears any earlier request before it
    // starts.
    connect(BitBtnAnuluj, &QPushButton::clicked, this, [this] { s_.link.RequestCancel(); });
    // The flag is 1 or 0 and is passed to every write and delete.
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool on) { confirmFlag = on ? 1 : 0; });
    for (RecordsList* list : {CheckListBox1, CheckListBox2})
        connect(list, &RecordsList::RowClicked, this, [this, list](int row) { RowClicked(list, row); });
}

// Each showing resets confirmFlag from the box, clears the details and rebuilds both lists from
// the image and the mirror as they stand. The register is not read here.
void TSynchronizacjaTabeli::FormShow() {
    confirmFlag = d_.confirmShown && CheckBox1->isChecked() ? 1 : 0;
    ClearDetails();
    RebuildPcList();
    RebuildRegisterList();
}

bool TSynchronizacjaTabeli::FormKeyDown(int key) {
    // Esc during a transfer does what its "Anuluj" does.
    if (key == Qt::Key_Escape && TransferRunning()) {
        s_.link.RequestCancel();
        return true;
    }
    return TForm::FormKeyDown(key);
}

// By default every run uses the one wait panel with no busy line or refusal count. Write and
// delete test those labels for null before using them.
TSynchronizacjaTabeli::RunPanel TSynchronizacjaTabeli::PanelFor(Run) { return {Panel7, LabelPostep, BitBtnAnuluj}; }

// The number is byte 0 and the name is the member's name field decoded from CP-1250. The cells are
// the number, the trimmed name and the tail cells. The line uses the untrimmed name, so the tail
// stays in its column. PcRows and RebuildRegisterList overwrite this number with the slot.
RecordRow TSynchronizacjaTabeli::Row(const QByteArray& record, bool registerSide) {
    const int number = uint8_t(record[0]);
    const QString name = FromCp1250Field(record.constData() + d_.member.nameOffset, d_.member.NameWidth());
    const Tail tail = RowTail(record, registerSide);
    return {number, QStringList{QString::number(number), name.trimmed()} + tail.cells, {},
            SyncRowStart(number, name, d_.nameWidth) + tail.line};
}

RecordRow TSynchronizacjaTabeli::PcRow(int n) { return Row(PcRecord(s_.image, d_.member, n), false); }

RecordRow TSynchronizacjaTabeli::RegisterRow(const QByteArray& record) { return Row(record, true); }

QList<RecordRow> TSynchronizacjaTabeli::PcRows() {
    QList<RecordRow> rows;
    for (int n : d_.member.records->PcNumbers(s_.image)) {
        rows << PcRow(n);
        rows.back().number = n;  // the slot, whatever the record says
    }
    return rows;
}

void TSynchronizacjaTabeli::RebuildPcList() {
    CheckListBox1->SetRows(PcRows());
    ListsChanged();
}

void TSynchronizacjaTabeli::RebuildRegisterList() {
    QList<RecordRow> rows;
    // Only occupied mirror slots become rows. Each row takes its slot number, as on the PC side,
    // so both lists name records by slot.
    for (int n : mirror.Occupied()) {
        rows << RegisterRow(mirror.Record(n));
        rows.back().number = n;
    }
    CheckListBox2->SetRows(std::move(rows));
    ListsChanged();
}

// Rows are walked in list order, and the ticked ones with a nonzero number are kept. A row
// numbered 0 is never sent, copied or deleted.
QList<TickedRow> TSynchronizacjaTabeli::TickedRows(const RecordsList* list) {
    QList<TickedRow> out;
    for (int r = 0; r < list->Count(); ++r)
        if (list->Ticked(r))
            if (const int n = list->Number(r)) out << TickedRow{r, n};
    return out;
}

QList<int> TSynchronizacjaTabeli::TickedNumbers(const RecordsList* list) {
    QList<int> out;
    for (const TickedRow& t : TickedRows(list)) out << t.number;
    return out;
}

// state is the value to set next. After one press it flips, so the first press ticks the shown
// rows and the next unticks them.
void TSynchronizacjaTabeli::ToggleAll(RecordsList* list, bool& state) {
    // Only the rows the finder shows.
    list->SetTicked(list->ShownRows(), state);
    state = !state;
}

void TSynchronizacjaTabeli::ClearDetails() {
    for (QLabel* l : DetailValues) l->clear();
}

// A register row fills the description counters from its mirror record, then the member's extras.
// A PC row fills only the member's extras, so the counters stay blank for PC rows. Clicking one
// side clears the other side's selection.
void TSynchronizacjaTabeli::RowClicked(RecordsList* list, int row) {
    if (row < 0 || row >= list->Count()) return;
    const int n = list->Number(row);
    ClearDetails();
    if (list == CheckListBox2) {
        CheckListBox1->clearSelection();
        const QByteArray r = mirror.Record(n);
        for (int i = 0; i < d_.details.size(); ++i) DetailValues[i]->setText(DetailText(r, d_.details[i]));
        ShowRegisterDetails(r);
    } else {
        CheckListBox2->clearSelection();
        ShowPcDetails(PcRecord(s_.image, d_.member, n));
    }
}

void TSynchronizacjaTabeli::BitBtn6Click() {
    const RunPanel p = PanelFor(Run::Read);
    TransferRun run(this, p.cancel);
    // When TransferRun tests false, nothing is read.
    if (run) ReadRun();
}

void TSynchronizacjaTabeli::ReadRun() {
    const RunPanel p = PanelFor(Run::Read);
    ClearDetails();
    // The register list is emptied first. It is refilled from the mirror only when the outcome
    // says to rebuild, otherwise it stays empty.
    CheckListBox2->SetRows({});
    p.counter->setText(QStringLiteral("0"));
    s_.link.ClearCancel();
    ShowOver(p.panel);
    QApplication::processEvents();
    // A record numbered outside the table has no slot: it is not stored. A
    // damaged frame ends the transfer; the register is told so.
    ProgressPacer pacer(s_.clock);
    const ReadOutcome out = ReadRegisterTable(s_.link, d_.member, mirror, [&](int stored) {
        // The pacer limits how often the label is updated and events are pumped, instead of doing
        // both for every record.
        if (!pacer.Due()) return;
        p.counter->setText(QString::number(stored));
        QApplication::processEvents();  // lets "Anuluj" (and Esc) be pressed
    });
    p.counter->setText(QString::number(out.stored));  // the final count
    p.panel->hide();
    if (out.RebuildList(d_.member)) RebuildRegisterList();
    // A record whose number has no slot is not kept; the user learns how many.
    if (out.skipped > 0)
        s_.prompts.Message(QStringLiteral("Pominięto %1 rekordów spoza zakresu.").arg(out.skipped));
}

void TSynchronizacjaTabeli::BitBtn2Click() {
    if (TransferRunning()) return;
    const RunPanel p = PanelFor(Run::Write);
    // The ticks as they stand now: a tick changed during the run changes nothing
    // in it, so the last ticked record always carries the last-frame flag.
    const QList<TickedRow> ticked = TickedRows(CheckListBox1);
    if (ticked.isEmpty()) return;
    const int total = int(ticked.size());
    // The offered time per record is the member's ack pause plus 50 plus a tenth of the record
    // size, e.g. 100 and a 64-byte record give 156. The noun is trimmed and its last character
    // dropped.
    fastSending_->Offer(total, d_.member.writing.ackPause + 50 + d_.member.RecordSize() / 10,
                     d_.member.noun.trimmed().chopped(1));
    for (QLabel* l : {p.busy, p.refusedCaption, p.refused})
        if (l) l->hide();
    if (p.refused) p.refused->clear();
    p.counter->setText(QStringLiteral("0/%1").arg(total));
    TransferRun run(this, p.cancel, p.panel);
    if (!run) return;
    // Starts with the heading and gains one "number.name - reason" line per refused record.
    QString refusedList = d_.refusedHeading;
    WriteEvents events;
    events.progress = [&](const WriteOutcome& sofar) {
        run.Progress([&] {
            p.counter->setText(QStringLiteral("%1/%2").arg(sofar.accepted).arg(total));
        });
    };
    events.busy = [&](bool on) {
        if (p.busy) p.busy->setVisible(on);
    };
    int refused = 0;
    QList<int> taken;
    // Every accepted record goes into taken, which refresh uses. Only an AckRegisterError answer
    // counts as a refusal and shows the refusal labels.
    events.answered = [&](const TickedRow& t, const Answer& a) {
        if (a.Accepted()) taken << t.number;
        if (a.ack != AckRegisterError) return;
        ++refused;
        refusedList += QLatin1Char('\n') + QString::number(t.number) + QLatin1Char('.') +
                       StoredRecordName(s_.image, d_.member, t.number) + QStringLiteral(" - ") +
                       RegisterErrorText(a.errorCode);
        for (QLabel* l : {p.refusedCaption, p.refused})
            if (l) l->show();
        if (p.refused) p.refused->setText(QString::number(refused));
    };
    const WriteOutcome out =
        WriteRecords(s_.link, s_.image, d_.member.writing, ticked, confirmFlag, s_.app.fastSending, events);
    run.Done();
    // A lost, damaged or unexpected answer, or a second busy: the register
    // refused nothing, the line failed.
    // Each record the register refused is named, with its reason.
    const bool nameRefused = !out.failed && out.refused > 0;
    QString message = out.Message(d_.member);
    if (nameRefused)
        message += QStringLiteral(" Nie udało się zaprogramować ") + QString::number(out.refused) + d_.member.noun;
    auto tell = [&] {
        s_.prompts.Message(message);
        if (nameRefused) s_.prompts.Message(refusedList);
    };
    auto pause = [&] {
        if (d_.member.endPause > 0) s_.clock.Sleep(d_.member.endPause);
    };
    // After a clean run a member that knows what the register now holds updates
    // its mirror from the records taken; otherwise the table is read again.
    auto refresh = [&] {
        const SyncRecords& records = *d_.member.records;
        // Reads the table again after a failure, after any refusal, or when the member cannot
        // derive the register's copy. Otherwise each accepted record is rebuilt from the PC record
        // and the mirror's previous record and stored, without a read.
        if (out.failed || out.refused > 0 || !records.RegisterKnownAfterWrite()) return ReadRun();
        for (int n : taken) mirror.Store(records.RegisterAfterWrite(PcRecord(s_.image, d_.member, n), mirror.Record(n)));
        RebuildRegisterList();
    };
    // The register's table is read afresh after every run, a failed one too,
    // so the list shows what the register now holds.
    switch (out.failed ? RunEnd::MessagePauseRead : d_.member.end) {
        case RunEnd::MessagePauseRead:
            tell();
            if (!out.failed) pause();
            refresh();
            break;
        case RunEnd::PauseMessageRead:
            pause();
            tell();
            refresh();
            break;
        case RunEnd::PauseReadMessage:
            pause();
            refresh();
            tell();
            break;
    }
}

void TSynchronizacjaTabeli::BitBtn4Click() {
    // Copies the ticked register records into the PC image. If the database has unsaved changes
    // and the copy would overwrite some of them, the user is asked first.
    const QList<int> numbers = TickedNumbers(CheckListBox2);
    // Work on the PC that no file holds yet is not overwritten without a word.
    const QList<int> unsaved =
        s_.app.databaseModified ? UnsavedOverwrites(s_.image, d_.member, mirror, numbers) : QList<int>();
    if (!unsaved.isEmpty()) {
        QStringList named;
        for (int n : unsaved.mid(0, 5)) {
            // Each number is looked up in the PC list by slot, at most five of them. A number with
            // no PC row adds no line, so the question may carry no list.
            for (int row = 0; row < CheckListBox1->Count(); ++row)
                if (CheckListBox1->Number(row) == n) named << CheckListBox1->Line(row).simplified();
        }
        if (unsaved.size() > 5) named << QStringLiteral("…");
        const QString question =
            QStringLiteral("Kopia z kasy zastąpi w bazie PC rekordy zmienione od ostatniego zapisu bazy do pliku (%1)")
                .arg(unsaved.size()) +
            (named.isEmpty() ? QString() : QStringLiteral(":\n") + named.join(QLatin1Char('\n'))) +
            QStringLiteral("\nSkopiować mimo to?");
        if (s_.prompts.Ask(question, PromptButtons::YesNo, PromptIcon::Warning, QStringLiteral("Zelk Tuvo")) !=
            PromptAnswer::Yes) {
            StatusLine()->setText(QStringLiteral("Nic nie skopiowano."));
            return;
        }
    }
    const int copied = CopyToImage(s_.image, s_.app, d_.member, mirror, numbers);
    RebuildPcList();
    // What the count and the ticks said before the copy is stale now.
    if (!LabelRozne->text().isEmpty()) TickDiffering();
    StatusLine()->setText(QStringLiteral("Skopiowano do bazy PC ") +
                          CountOf(copied, "rekord", "rekordy", "rekordów") + QLatin1Char('.'));
}

// Deletes the ticked register records after a Yes. DeleteRecords is given the mirror, and the
// register list is rebuilt from it afterwards.
void TSynchronizacjaTabeli::BitBtn8Click() {
    if (TransferRunning()) return;
    const RunPanel p = PanelFor(Run::Delete);
    const QList<int> numbers = TickedNumbers(CheckListBox2);
    // With nothing ticked there is no question and no run.
    if (numbers.isEmpty()) return;
    const int total = int(numbers.size());
    // What the register deletes cannot be brought back: asked first, naming how many.
    if (s_.prompts.Ask(QStringLiteral("Usunąć z kasy zaznaczone rekordy (%1)? Tego nie można cofnąć.").arg(total),
                       PromptButtons::YesNo, PromptIcon::Warning, QStringLiteral("Zelk Tuvo")) != PromptAnswer::Yes)
        return;
    if (p.busy) p.busy->hide();
    p.counter->setText(QStringLiteral("0/%1").arg(total));
    TransferRun run(this, p.cancel, p.panel);
    if (!run) return;
    DeleteEvents events;
    events.progress = [&](const DeleteOutcome& sofar) {
        run.Progress([&] {
            p.counter->setText(QStringLiteral("%1/%2").arg(sofar.deleted).arg(total));
        });
    };
    events.busy = [&](bool on) {
        if (p.busy) p.busy->setVisible(on);
    };
    DeleteRecords(s_.link, d_.member.deleting, mirror, numbers, confirmFlag, events);
    run.Done();
    // What the register deleted leaves its list at once, a run that stopped too.
    RebuildRegisterList();
}

// Ticks the PC rows whose slot numbers DifferingRecords returns and shows how many it returned. It
// compares the image with the mirror, so the count reflects the register only after a read.
void TSynchronizacjaTabeli::TickDiffering() {
    const QList<int> differing = DifferingRecords(s_.image, d_.member, mirror);
    const QSet<int> ticks(differing.begin(), differing.end());
    CheckListBox1->TickWhere([&](int row) { return ticks.contains(CheckListBox1->Number(row)); });
    LabelRozne->setText(QStringLiteral("Różniących się: %1").arg(differing.size()));
}
