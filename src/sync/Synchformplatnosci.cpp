/*
 * Describes the payment forms window for the shared table view and adds a type column read from
 * each record.
 */
#include "sync/Synchformplatnosci.h"

namespace {
const SyncWindowDescription& Description() {
    // Built once, on the first call, so every window of this kind shares one description.
    static const SyncWindowDescription d{
        .member = SyncMemberOf(RegisterTable::PaymentForms),
        .className = "TSynchronizacjaBazyFormPlatnosci",
        .caption = QStringLiteral("Podgląd bazy form płatności"),
        .pcCaption = QStringLiteral("Baza PC"),
        .registerCaption = QStringLiteral("Kasa"),
        .sendCaption = QStringLiteral("Skopiuj zaznaczone\nrekordy do kasy"),
        .copyCaption = QStringLiteral("Skopiuj zaznaczone\nrekordy do PC"),
        .deleteCaption = QStringLiteral("Usuń"),
        .confirmCaption = QStringLiteral("Potwiedzaj wprowadzanie form płatności z klawiatury kasy"),
        .columns = {QStringLiteral("Numer"), QStringLiteral("Nazwa"), QStringLiteral("Typ")},
        .columnChars = {3, 21, 15},
        .details = {{QStringLiteral("Obrót formy płatności:"), DetailField::Money, 22},
                    {QStringLiteral("Ilość użyć formy płatności"), DetailField::Count32, 27}},
    };
    return d;
}
}  // namespace

TSynchronizacjaBazyFormPlatnosci::TSynchronizacjaBazyFormPlatnosci(Services& services, QWidget* parent)
    : TSynchronizacjaTabeli(services, Description(), parent) {}

TSynchronizacjaTabeli::Tail TSynchronizacjaBazyFormPlatnosci::RowTail(const QByteArray& r, bool registerSide) {
    // The type byte sits at offset 26 in a register record and at 22 in a PC record; a record too
    // short to hold it reads as 0.
    const int at = registerSide ? 26 : 22;
    const int type = at < r.size() ? uint8_t(r[at]) : 0;
    // A type the register does not know shows as "?".
    const QString name = type >= 1 && type <= 5 ? PaymentFormTypeNames()[type - 1] : QStringLiteral("?");
    return {{name}, QLatin1Char(' ') + name};
}
