#include "sync/quickkeysync.h"

#include "common/numbers.h"
#include "image/fields.h"
#include "image/layout.h"
#include "image/workimage.h"
#include "link/commands.h"

using namespace layout;

namespace {
constexpr int kKeys = 100;

int NumberOf(const char* r) {
    const int c = uint8_t(r[quickkey::kCashier]), k = uint8_t(r[quickkey::kKey]);
    return c >= 1 && c <= 10 && k >= 1 && k <= 10 ? QuickKeyNumber(c, k) : 0;
}

// The PC's key as the register would hold it: a key never edited is all zeros
// in the image, so its cashier and key are filled in.
QByteArray PcKey(WorkImage& image, int n) {
    const int c = QuickKeyCashier(n), k = QuickKeyKey(n);
    QByteArray b = image.ReadBytesAt(QuickKeyOffset(c, k), kQuickKeySize).leftJustified(kQuickKeySize, '\0');
    b[quickkey::kCashier] = char(c);
    b[quickkey::kKey] = char(k);
    return b;
}

bool EmptyKey(const QByteArray& b) {
    for (int i = quickkey::kCount; i < b.size(); ++i)
        if (b[i]) return false;
    return true;
}
}  // namespace

RecordRow QuickKeyRow(WorkImage& image, const QByteArray& record) {
    const QByteArray r = record.leftJustified(kQuickKeySize, '\0');
    const char* p = r.constData();
    const QString cashier = QString::number(uint8_t(p[quickkey::kCashier]));
    const QString key = QStringLiteral("F%1").arg(uint8_t(p[quickkey::kKey]));
    QString text = QStringLiteral("Kasjer %1, %2:").arg(cashier, key);
    QStringList items;
    for (int i = 0; i < kQuickKeyItems; ++i) {
        const int goods = Word(p + quickkey::kItems + quickkey::kItemSize * i);
        if (goods == 0) continue;
        QString item = QString::number(goods);
        if (kGoods.Holds(goods)) {
            const QString name = image.ReadTextAt(kGoods.Offset(goods) + goods::kName, goods::kNameWidth).trimmed();
            if (!name.isEmpty()) item += QLatin1Char(' ') + name;
        }
        items << item + QStringLiteral(" x ") +
                     FormatQuantity(int32_t(Long(p + quickkey::kItems + quickkey::kItemSize * i + 2)));
    }
    QString goods = items.isEmpty() ? QStringLiteral("(pusty)") : items.join(QStringLiteral("; "));
    if (p[quickkey::kEndsReceipt] == 1) goods += QStringLiteral(" [zamyka paragon]");
    return {0, {cashier, key, goods}, {}, text + QLatin1Char(' ') + goods};
}

namespace {
// The keys are not one of the numbered tables: each cashier's ten keys in the
// image, a register record numbered by its cashier and key, copied whole.
class QuickKeyRecords : public SyncRecords {
public:
    QList<int> PcNumbers(WorkImage&) const override {
        QList<int> all;
        for (int n = 1; n <= kKeys; ++n) all << n;
        return all;
    }
    QByteArray PcRecord(WorkImage& image, int n) const override { return PcKey(image, n); }
    bool StorePc(WorkImage& image, int n, const QByteArray& pc) const override {
        if (n < 1 || n > kKeys || pc.size() != kQuickKeySize) return false;
        return image.WriteBytesAt(QuickKeyOffset(QuickKeyCashier(n), QuickKeyKey(n)), pc);
    }
    QByteArray PcFromRegister(const QByteArray& reg) const override {
        return reg.left(kQuickKeySize).leftJustified(kQuickKeySize, '\0');
    }
    RegisterTableMirror::NumberOf NumberOf() const override { return ::NumberOf; }
    QString Name(WorkImage&, int n) const override {
        return QStringLiteral(" Kasjer %1, F%2").arg(QuickKeyCashier(n)).arg(QuickKeyKey(n));
    }
    // What the register holds after taking a key is the key itself.
    bool RegisterKnownAfterWrite() const override { return true; }
    QByteArray RegisterAfterWrite(const QByteArray& pc, const QByteArray&) const override { return pc; }
    bool EmptyOnPc(const QByteArray& pc) const override { return EmptyKey(pc); }
};
}  // namespace

const SyncMember& QuickKeyMember() {
    // The delete rules are never used: the register has no command to delete a key.
    static const SyncMember m = [] {
        const TableDescription& keys = Describe(RegisterTable::QuickKeys);
        return SyncMember{&keys,
                          kKeys,
                          0,
                          ListRebuild::Always,
                          // Keys take their frames as the key editor sends a cashier's
                          // keys: numbered in turn, acknowledgements waited for, a long
                          // pause after a busy answer.
                          WriteRules{keys.id, WriteNumbering::TickedRows, 0, 4400, 4400, false, false, AckStyle::Wait,
                                     [](WorkImage& image, uint16_t frame, int n, uint8_t confirm) {
                                         return QuickKeyFrame(frame, QuickKeyCashier(n), QuickKeyKey(n), PcKey(image, n),
                                                              confirm);
                                     }},
                          DeleteRules{keys.id, 0, 0, false, 0, false, DeleteRefusal::Stop, false},
                          RunEnd::MessagePauseRead,
                          0,
                          QStringLiteral(" klawiszy szybkich."),
                          true,
                          std::make_shared<QuickKeyRecords>()};
    }();
    return m;
}
