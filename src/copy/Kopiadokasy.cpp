/*
 * A form that copies the tables ticked in its list from the database image to the register. The
 * constructor marks the report set with a reason it is not sent, and makes a double click open
 * that table's editor. Button1Click runs CopyImageToRegister, with each progress step shown
 * through a TransferRun, then reports a failure, a cancellation and any refused records.
 */
#include "copy/Kopiadokasy.h"

#include <QListWidget>
#include <QPushButton>

#include "common/prompts.h"
#include "copy/registercopy.h"
#include "link/registerlink.h"

TKopiaDoKasy::TKopiaDoKasy(Services& services, QWidget* parent)
    : TTableCopyForm(services, {"TKopiaDoKasy", QStringLiteral("Kopiowanie bazy danych do kasy"), ToRegisterList()},
                     parent) {
    Unoffered(RegisterTable::ReportSet, QStringLiteral("Zestaw raportów nie jest wysyłany do kasy"));
    connect(CheckListBox1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OpenEditor(CheckListBox1->row(item)); });
}

void TKopiaDoKasy::OpenEditor(int entry) {
    // Ignored for a bad index, during a transfer, or when no editor callback is set.
    if (entry < 0 || entry >= tables_.size() || TransferRunning() || !openEditor) return;
    openEditor(QString::fromLatin1(Describe(tables_[entry]).editor));
}

void TKopiaDoKasy::Button1Click() {
    const QList<RegisterTable> ticks = Ticks();
    if (TransferRunning()) return;
    ResetProgress();
    TransferRun run(this, Button2, Panel1);
    // Holds the latest progress, so the final count can be shown after the run ends.
    CopyProgress last{0, 0, {}};
    const ToRegisterOutcome out = CopyImageToRegister(s_.link, s_.image, ticks, [&](const CopyProgress& p) {
        last = p;
        run.Progress([&] { ShowProgress(p); });  // the count moves on screen and "Anuluj" can be pressed
    });
    ShowProgress(last);  // the final count
    run.Done();
    // A failure is reported instead of a cancellation; the refused count follows in either case.
    if (out.failed)
        s_.prompts.Message(QStringLiteral("Wystąpił błąd transmisji."));
    else if (out.cancelled)
        s_.prompts.Message(QStringLiteral("Komunikacja przerwana przez użytkownika."));
    // Records the register refused went by unseen; the user learns how many.
    if (out.refused > 0)
        s_.prompts.Message(QStringLiteral("Kasa nie przyjęła %1 z %2 wysłanych rekordów.").arg(out.refused).arg(out.sent));
}
