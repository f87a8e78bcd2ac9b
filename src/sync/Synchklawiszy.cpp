/*
 * Builds the quick-key synchronization window from the shared table window. Its fixed description
 * sets the member, the captions and three narrow columns. It gives no delete caption, so the
 * delete button stays hidden, and it hides the confirm box. Both sides turn records into rows
 * through QuickKeyRow; the PC side first fetches record n from the image.
 */
#include "sync/Synchklawiszy.h"

#include "sync/quickkeysync.h"

namespace {
const SyncWindowDescription& Description() {
    static const SyncWindowDescription d{
        .member = QuickKeyMember(),
        .className = "TSynchronizacjaBazyKlawiszySzybkich",
        .caption = QStringLiteral("Podgląd bazy klawiszy szybkich"),
        .pcCaption = QStringLiteral("Baza PC"),
        .registerCaption = QStringLiteral("Kasa"),
        .sendCaption = QStringLiteral("Skopiuj zaznaczone\nklawisze do kasy"),
        .copyCaption = QStringLiteral("Skopiuj zaznaczone\nklawisze do PC"),
        .confirmShown = false,
        .columns = {QStringLiteral("Kasjer"), QStringLiteral("Klawisz"), QStringLiteral("Towary")},
        .columnChars = {2, 3, 30},
        .refusedHeading = QStringLiteral("Niezaprogramowane klawisze:"),
    };
    return d;
}
}  // namespace

TSynchronizacjaBazyKlawiszySzybkich::TSynchronizacjaBazyKlawiszySzybkich(Services& services, QWidget* parent)
    : TSynchronizacjaTabeli(services, Description(), parent) {}

RecordRow TSynchronizacjaBazyKlawiszySzybkich::PcRow(int n) { return QuickKeyRow(s_.image, PcRecord(s_.image, d_.member, n)); }

RecordRow TSynchronizacjaBazyKlawiszySzybkich::RegisterRow(const QByteArray& record) { return QuickKeyRow(s_.image, record); }
