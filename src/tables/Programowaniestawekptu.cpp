/*
 * Edits the register's seven PTU rates A to G, each a percentage field with a taxed, exempt or
 * inactive state. LoadRates fills the form from the VAT table in the image, and save turns the
 * form back into a checked table stored in the image. Send saves first, reads what the register
 * holds to list the changes, asks the user and then transacts the table. Only a taxed rate's field
 * can be edited, and EnableFields keeps that true after every state change or load.
 */
#include "tables/Programowaniestawekptu.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/appstate.h"
#include "common/prompts.h"
#include "image/databaseedits.h"
#include "image/fields.h"
#include "image/workimage.h"
#include "link/exchange.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/registererrors.h"
#include "link/registerlink.h"
#include "sync/tablesync.h"
#include "tables/settingvalues.h"

TProgramowanieStawekPTU::TProgramowanieStawekPTU(Services& services, QWidget* parent) : TForm(services, parent) {
    setObjectName(QStringLiteral("TProgramowanieStawekPTU"));
    setWindowTitle(QStringLiteral("Edycja stawek PTU"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(HeadingLabel(QStringLiteral("Programowanie stawek PTU")));
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    for (int i = 0; i < 7; ++i) {
        const QChar letter(QLatin1Char(char('A' + i)));
        // Radio buttons are named PTU_<letter>_O, _Z and _N; for example, PTU_C_Z is rate C
        // exempt.
        const QByteArray prefix = QByteArray("PTU_") + char('A' + i) + '_';
        Edits[size_t(i)] = Named(new QLineEdit(QStringLiteral("0.00"), this), QByteArray("Edit" + QByteArray::number(i + 1)).constData());
        Edits[size_t(i)]->setMaxLength(6);
        Edits[size_t(i)]->setMaximumWidth(80);
        auto* panel = new QWidget(this);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        auto* group = new QButtonGroup(panel);
        Taxed[size_t(i)] = Named(new QRadioButton(QStringLiteral("Opodatkowana"), panel), (prefix + 'O').constData());
        Exempt[size_t(i)] = Named(new QRadioButton(QStringLiteral("Zwolniona"), panel), (prefix + 'Z').constData());
        Inactive[size_t(i)] = Named(new QRadioButton(QStringLiteral("Nieaktywna"), panel), (prefix + 'N').constData());
        for (QRadioButton* b : {Taxed[size_t(i)], Exempt[size_t(i)], Inactive[size_t(i)]}) {
            group->addButton(b);
            row->addWidget(b);
            connect(b, &QRadioButton::clicked, this, &TProgramowanieStawekPTU::EnableFields);
        }
        // Every rate starts inactive until LoadRates reads the image.
        Inactive[size_t(i)]->setChecked(true);
        grid->addWidget(Caption(QStringLiteral("PTU ") + letter, Edits[size_t(i)]), i, 0);
        grid->addWidget(Edits[size_t(i)], i, 1);
        grid->addWidget(new QLabel(QStringLiteral("%"), this), i, 2);
        grid->addWidget(panel, i, 3);
    }
    CheckBox1 = Named(new QCheckBox(QStringLiteral("Potwiedzenie z klawiatury kasy"), this), "CheckBox1");
    outer->addWidget(CheckBox1);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = Named(new QPushButton(QStringLiteral("&Zapisz w bazie PC"), this), "BitBtn1");
    BitBtn2 = Named(new QPushButton(QStringLiteral("&Wyślij do kasy"), this), "BitBtn2");
    BitBtn3 = Named(new QPushButton(QStringLiteral("&Anuluj"), this), "BitBtn3");
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) buttons->addWidget(b);
    outer->addLayout(buttons);
    // Tracks only user clicks on the box; this value is what the send passes as the confirmation
    // flag.
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool on) { confirmFlag = on ? 1 : 0; });
    connect(BitBtn1, &QPushButton::clicked, this, &TProgramowanieStawekPTU::BitBtn1Click);
    EnterPresses(BitBtn1);
    connect(BitBtn2, &QPushButton::clicked, this, &TProgramowanieStawekPTU::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::close);
    EnableFields();
}

void TProgramowanieStawekPTU::FormShow() {
    LoadRates();
    // Sending needs the port open, but saving to the image does not.
    BitBtn2->setEnabled(s_.app.PortOpen());
}

void TProgramowanieStawekPTU::EnableFields() {
    for (int i = 0; i < 7; ++i) {
        const bool taxed = Taxed[size_t(i)]->isChecked();
        Edits[size_t(i)]->setEnabled(taxed);
        // A disabled field keeps its text, so turning a rate back to taxed restores what was
        // there.
        Edits[size_t(i)]->setStyleSheet(taxed ? QString() : QStringLiteral("background: palette(midlight)"));
    }
}

void TProgramowanieStawekPTU::LoadRates() {
    const QByteArray table = VatTable(s_.image);
    // Rows are three bytes each, with the value word at byte 1 of the row; for example, rate C
    // reads bytes 7 and 8. A table too short for a row stops the loop there.
    for (int i = 0; i < 7 && 3 * i + 2 < table.size(); ++i) {
        const auto row = VatRowFromValue(Word(table.constData() + 3 * i + 1));
        if (!row) continue;  // neither a rate nor a special value: the row stays
        (row->state == VatState::Taxed ? Taxed : row->state == VatState::Exempt ? Exempt : Inactive)[size_t(i)]
            ->setChecked(true);
        Edits[size_t(i)]->setText(row->text);
    }
    // Re-run because setting a radio button from code fires no clicked signal.
    EnableFields();
}

bool TProgramowanieStawekPTU::BitBtn1Click() {
    std::array<VatRow, 7> rows;
    for (int i = 0; i < 7; ++i) {
        // A rate with no button checked counts as inactive.
        const VatState state = Taxed[size_t(i)]->isChecked()    ? VatState::Taxed
                               : Exempt[size_t(i)]->isChecked() ? VatState::Exempt
                                                                : VatState::Inactive;
        rows[size_t(i)] = {state, Edits[size_t(i)]->text()};
    }
    // Validation and encoding happen together; a bad field shows the message and leaves the image
    // as it was.
    const Checked<QByteArray> table = VatTableFromRows(rows);
    if (!table.ok()) {
        s_.prompts.Message(table.error);
        return false;
    }
    StoreVatTable(s_.image, s_.app, table.value);
    // Reloads so the form shows what the stored table reads back as.
    LoadRates();
    return true;
}

void TProgramowanieStawekPTU::BitBtn2Click() {
    // A field the save refuses sends nothing: the register would otherwise get
    // a table the user did not mean, and every VAT write costs fiscal memory.
    if (!BitBtn1Click()) return;
    TransferScope scope(this);
    if (!scope) return;
    // Sent from the image, not the fields, so it is exactly what the save just stored.
    const QByteArray table = VatTable(s_.image);
    // What the register holds now, so the question names what would change.
    QByteArray held;
    // The 21 bytes are the seven three-byte rows; if the read gives nothing, held stays empty.
    ReadSeries(s_.link, SeriesRequest{'P', 30, 1, true, false, false}, [&](const QByteArray& r) { held = r.left(21); });
    const QStringList changes = VatChanges(held, table);
    QString question = QStringLiteral("Zapis stawek PTU do kasy jest zapisywany w pamięci fiskalnej i liczba takich "
                                      "zapisów jest ograniczona. Wysłać?");
    question += changes.isEmpty() ? QStringLiteral("\nStawki w kasie są takie same jak wysyłane.")
                                  : QStringLiteral("\nZmienią się:\n") + changes.join(QLatin1Char('\n'));
    // Any answer but Yes leaves the register untouched, while the image keeps the saved table.
    if (s_.prompts.Ask(question, PromptButtons::YesNo, PromptIcon::Warning, QStringLiteral("Zelk Tuvo")) !=
        PromptAnswer::Yes)
        return;
    const Answer a = Transact(s_.link, VatRatesFrame(table, confirmFlag), Exchange{true, true, AckStyle::Plain, 0, -1, {}});
    // With confirmation on the register's keyboard the answer may never come.
    if (a.kind == AnswerKind::NoAnswer && CheckBox1->isChecked()) {
        // Goes to the status line instead of TellOutcome, so no failure is reported for a write
        // that may still be confirmed on the register.
        StatusLine()->setText(QStringLiteral("Kasa nie potwierdziła zapisu stawek PTU (potwierdzenie z klawiatury kasy)."));
        return;
    }
    // Every other answer, including silence without keyboard confirmation, goes through
    // TellOutcome.
    TellOutcome(a, QStringLiteral("Zapisano stawki PTU."));
}
