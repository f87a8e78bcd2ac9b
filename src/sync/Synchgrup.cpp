/*
 * Sets up the goods group window of the shared table view through its description alone, with no
 * columns or details code of its own.
 */
#include "sync/Synchgrup.h"

namespace {
const SyncWindowDescription& Description() {
    // Built once, on first use. The details show only the group turnover, read as money at offset
    // 22, and the buttons copy all records rather than marked ones.
    static const SyncWindowDescription d{
        .member = SyncMemberOf(RegisterTable::Groups),
        .className = "TSynchronizacjaBazyGrupTowarowych",
        .caption = QStringLiteral("Podgląd bazy grup towarowych"),
        .pcCaption = QStringLiteral("Baza PC"),
        .registerCaption = QStringLiteral("Kasa"),
        .sendCaption = QStringLiteral("Skopiuj wszystkie\nrekordy do kasy"),
        .copyCaption = QStringLiteral("Skopiuj wszystkie\nrekordy do PC"),
        .deleteCaption = QStringLiteral("Usuń"),
        .confirmCaption = QStringLiteral("Potwierdzaj wprowadzanie grup towarowych z klawiatury kasy"),
        .details = {{QStringLiteral("Utarg wybranej grupy towarowej:"), DetailField::Money, 22}},
    };
    return d;
}
}  // namespace

TSynchronizacjaBazyGrupTowarowych::TSynchronizacjaBazyGrupTowarowych(Services& services, QWidget* parent)
    : TSynchronizacjaTabeli(services, Description(), parent) {}
