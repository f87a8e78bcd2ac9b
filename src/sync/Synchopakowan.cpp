/*
 * Configures the shared sync window for the packagings table and adds each row's price and price
 * kind. The description widens the name to 22 characters and gives four columns, with number and
 * price numeric. It also lists five register counters that appear when a register row is clicked.
 * RowTail reads the price at the same offset on both sides, but reads the kind flag at an offset
 * that depends on the side.
 */
#include "sync/Synchopakowan.h"

#include "common/numbers.h"
#include "image/fields.h"

namespace {
const SyncWindowDescription& Description() {
    static const SyncWindowDescription d{
        .member = SyncMemberOf(RegisterTable::Packagings),
        .className = "TSynchronizacjaBazyOpakowan",
        .caption = QStringLiteral("Podgląd bazy opakowań"),
        .pcCaption = QStringLiteral("Baza PC"),
        .registerCaption = QStringLiteral("Kasa"),
        .sendCaption = QStringLiteral("Skopiuj wszystkie\nrekordy do kasy"),
        .copyCaption = QStringLiteral("Skopiuj wszystkie\nrekordy do PC"),
        .deleteCaption = QStringLiteral("Usuń"),
        .confirmCaption = QStringLiteral("Potwierdzaj wprowadzanie opakowań z klawiatury kasy"),
        .nameWidth = 22,
        .columns = {QStringLiteral("Numer"), QStringLiteral("Nazwa"), QStringLiteral("Cena"), QStringLiteral("Rodzaj ceny")},
        .numericColumns = {0, 2},
        .columnChars = {3, 22, 9, 7},
        .details = {{QStringLiteral("Wartość przyjęć:"), DetailField::Money, 47},
                    {QStringLiteral("Wartość zwrotów:"), DetailField::Money, 51},
                    {QStringLiteral("Data ostatniej sprzedaży:"), DetailField::SaleDate, 55},
                    {QStringLiteral("Liczba przyjęć opakowań zwrotnych:"), DetailField::Count16, 61},
                    {QStringLiteral("Liczba zwrotów opakowań zwrotnych:"), DetailField::Count16, 63}},
    };
    return d;
}
}  // namespace

TSynchronizacjaBazyOpakowan::TSynchronizacjaBazyOpakowan(Services& services, QWidget* parent)
    : TSynchronizacjaTabeli(services, Description(), parent) {}

TSynchronizacjaTabeli::Tail TSynchronizacjaBazyOpakowan::RowTail(const QByteArray& r, bool registerSide) {
    // The kind flag is byte 65 in a register record and byte 47 in a PC record. A record whose
    // size does not exceed that offset yields an empty tail, so its row shows only the number and
    // the name.
    const int flag = registerSide ? 65 : 47;
    if (r.size() <= flag) return {};
    const QString price = FormatHundredths(Long(r.constData() + 43));
    const QString kind = r[flag] ? QStringLiteral("sztywna") : QStringLiteral("ruchoma");
    // The price is padded on the left to 10 characters. The one-line text also gets a leading
    // space, so it lines up after the name.
    return {{price, kind}, QLatin1Char(' ') + PadLeft(price, 10) + QLatin1Char(' ') + kind};
}
