/*
 * The currency window: the shared synchronization window configured by a static description, plus
 * a row tail that reads each record's rate and symbol from raw bytes. SyncRateText turns a stored
 * mantissa and a count of decimal places into the text shown in the rows.
 */
#include "sync/Synchwalut.h"

#include "common/text.h"
#include "image/fields.h"

QString SyncRateText(uint32_t mantissa, int places) {
    QString digits = QString::number(mantissa);
    // With no decimal places, the digits are returned unchanged.
    if (places <= 0) return digits;
    // Left-pads to places+1 digits: 5 with 2 places becomes "005" and then "0,05".
    if (digits.size() <= places) digits = QString(places - digits.size() + 1, QLatin1Char('0')) + digits;
    digits.insert(digits.size() - places, QLatin1Char(','));
    return digits;
}

namespace {
const SyncWindowDescription& Description() {
    static const SyncWindowDescription d{
        .member = SyncMemberOf(RegisterTable::Currencies),
        .className = "TSynchronizacjaBazyWalut",
        .caption = QStringLiteral("Podgląd bazy walut obcych"),
        .pcCaption = QStringLiteral("Baza PC"),
        .registerCaption = QStringLiteral("Kasa"),
        .sendCaption = QStringLiteral("Skopiuj zaznaczone\nrekordy do kasy"),
        .copyCaption = QStringLiteral("Skopiuj zaznaczone\nrekordy do PC"),
        .deleteCaption = QStringLiteral("Usuń"),
        .confirmCaption = QStringLiteral("Potwierdzaj wprowadzanie walut z klawiatury kasy"),
        .columns = {QStringLiteral("Numer"), QStringLiteral("Nazwa"), QStringLiteral("Kurs"), QStringLiteral("Symbol")},
        .numericColumns = {0, 2},
        .columnChars = {3, 21, 8, 3},
        .details = {{QStringLiteral("Obrót:"), DetailField::Money, 22},
                    {QStringLiteral("Ilość użyć:"), DetailField::Count32, 34}},
    };
    return d;
}
}  // namespace

TSynchronizacjaBazyWalut::TSynchronizacjaBazyWalut(Services& services, QWidget* parent)
    : TSynchronizacjaTabeli(services, Description(), parent) {}

// The rate is a 4-byte mantissa, then a byte of places, then a 3-byte symbol, so at+8 bytes are
// needed and a shorter record gets an empty tail. On the register side, that means bytes 26–33 of
// a record of at least 34 bytes. The symbol is trimmed in its column but kept whole in the
// appended text.
TSynchronizacjaTabeli::Tail TSynchronizacjaBazyWalut::RowTail(const QByteArray& r, bool registerSide) {
    // The register keeps its turnover before the rate.
    const int at = registerSide ? 26 : 22;
    if (r.size() < at + 8) return {};
    const QString rate = SyncRateText(Long(r.constData() + at), uint8_t(r[at + 4]));
    const QString symbol = FromCp1250(r.mid(at + 5, 3));
    return {{rate, symbol.trimmed()}, QLatin1Char(' ') + rate + QLatin1Char(' ') + symbol};
}
