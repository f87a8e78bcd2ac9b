/*
 * A check box bound to the application's single fast-sending flag. Toggling it writes the flag;
 * the Follow callback and showEvent read it back, so every box agrees. Offer asks the user once,
 * before a long send, whether to switch fast sending on.
 */
#include "common/Fastsending.h"

#include <QSignalBlocker>

#include "common/appstate.h"
#include "common/prompts.h"
#include "common/services.h"

FastSendingBox::FastSendingBox(Services& services, QWidget* parent)
    : QCheckBox(QStringLiteral("Szybkie wysyłanie (bez stałych przerw)"), parent), s_(services) {
    setObjectName(QStringLiteral("CheckBoxSzybkie"));
    setToolTip(QStringLiteral("Kolejny rekord idzie do kasy, gdy tylko kasa potwierdzi poprzedni, zamiast po "
                              "stałej przerwie (2000 towarów: kilkanaście sekund zamiast ponad pół godziny). "
                              "Gdy kasa odpowie „zajęta”, program sam wraca do stałych przerw."));
    connect(this, &QCheckBox::toggled, this, [this](bool on) { s_.app.SetFastSending(on); });
    // Every box shows the one shared choice, whichever window changed it.
    s_.app.Follow(this, [this] {
        // Signals are blocked so that mirroring the shared flag does not call SetFastSending
        // again.
        const QSignalBlocker quiet(this);
        setChecked(s_.app.fastSending);
    });
}

void FastSendingBox::Offer(int records, int msPerRecord, const QString& noun) {
    // Skipped when fast sending is already on, was already offered, or there are 50 records or
    // fewer.
    if (s_.app.fastSending || s_.app.fastSendingOffered || records <= 50) return;
    // Marked before asking, so a "No" also stops later offers.
    s_.app.FastSendingWasOffered();
    // Minutes rounded up, at least 1; qint64 keeps the product from overflowing. For 2000 records
    // at 1000 ms: (2,000,000 + 59,999) / 60,000 = 34.
    const int minutes = qMax(1, int((qint64(records) * msPerRecord + 59999) / 60000));
    if (s_.prompts.Ask(QStringLiteral("Wysyłanie %1 %2 potrwa ok. %3 min. Włączyć szybkie wysyłanie?")
                           .arg(records)
                           .arg(noun)
                           .arg(minutes),
                       PromptButtons::YesNo, PromptIcon::Question, QStringLiteral("Zelk Tuvo")) == PromptAnswer::Yes) {
        s_.app.SetFastSending(true);
    }
}

void FastSendingBox::showEvent(QShowEvent* event) {
    setChecked(s_.app.fastSending);
    QCheckBox::showEvent(event);
}
