/*
 * Configures the shared sync window for the discounts and surcharges table and adds the kind,
 * value and type cells of each row. The description allows deleting from the register and shows
 * five columns, with number and value numeric. Two register counters appear in the details:
 * turnover and use count. RowTail reads the same offsets whichever side the record comes from.
 */
#include "sync/Synchrabatow.h"

#include "common/numbers.h"
#include "image/fields.h"

namespace {
const SyncWindowDescription& Description() {
    static const SyncWindowDescription d{
        .member = SyncMemberOf(RegisterTable::Discounts),
        .className = "TSynchronizacjaBazyRabatow",
        .caption = QStringLiteral("Podgląd bazy rabatów"),
        .pcCaption = QStringLiteral("Baza PC"),
        .registerCaption = QStringLiteral("Kasa"),
        .sendCaption = QStringLiteral("Skopiuj zaznaczone\nrekordy do kasy"),
        .copyCaption = QStringLiteral("Skopiuj Zaznaczone\nrekordy do PC"),
        .deleteCaption = QStringLiteral("Usuń zaznaczone\nrekordy z kasy"),
        .confirmCaption = QStringLiteral("Potwierdzaj wprowadzanie rabatów z klawiatury kasy"),
        .columns = {QStringLiteral("Numer"), QStringLiteral("Nazwa"), QStringLiteral("Rodzaj"), QStringLiteral("Wartość"), QStringLiteral("Typ")},
        .numericColumns = {0, 3},
        .columnChars = {3, 21, 3, 9, 7},
        .details = {{QStringLiteral("Obrót rabatu/narzutu:"), DetailField::Money, 28},
                    {QStringLiteral("Ilość użyć rabatu/narzutu:"), DetailField::Count32, 32}},
    };
    return d;
}
}  // namespace

TSynchronizacjaBazyRabatow::TSynchronizacjaBazyRabatow(Services& services, QWidget* parent)
    : TSynchronizacjaTabeli(services, Description(), parent) {}

TSynchronizacjaTabeli::Tail TSynchronizacjaBazyRabatow::RowTail(const QByteArray& r, bool) {
    // Kind, value and type lie at the same places on both sides.
    const QString kind = r[22] ? QStringLiteral("[N]") : QStringLiteral("[R]");
    // Byte 22 nonzero gives [N], otherwise [R]. Byte 23 nonzero makes the type an amount
    // ("kwotowy"), otherwise a percent. The value itself is the 4-byte field at offset 24, shown
    // in hundredths.
    const QString value = FormatHundredths(Long(r.constData() + 24));
    const QString type = r[23] ? QStringLiteral("kwotowy") : QStringLiteral("%");
    return {{kind, value, type}, kind + PadLeft(value, 10) + QLatin1Char(' ') + type};
}
