/*
 * Maps each numbered table to its table in the simulator's state and writes valid PC records into
 * a work image. Goods go through their own goods writer, and the rest through each record type's
 * encoder.
 */
#include "support/simtables.h"

#include "image/imagestore.h"
#include "image/workimage.h"

// Any table not listed falls through to the groups table.
SimTable& SimTableOf(SimState& s, RegisterTable t) {
    switch (t) {
        case RegisterTable::Cashiers: return s.cashiers;
        case RegisterTable::Discounts: return s.discounts;
        case RegisterTable::PaymentForms: return s.paymentForms;
        case RegisterTable::Currencies: return s.currencies;
        case RegisterTable::Packagings: return s.packagings;
        case RegisterTable::Goods: return s.goods;
        default: break;
    }
    return s.groups;
}

void PutPcRecord(WorkImage& image, const TableDescription& t, int n) {
    const QString name = QStringLiteral("Ś%1").arg(n);
    QByteArray rec;
    switch (t.id) {
        case RegisterTable::Cashiers: rec = CashierRecord{uint8_t(n), name}.Encode(); break;
        case RegisterTable::Discounts: rec = DiscountRecord{uint8_t(n), name, 1, 0, 1250}.Encode(); break;
        case RegisterTable::PaymentForms: rec = PaymentFormRecord{uint8_t(n), name, 2}.Encode(); break;
        case RegisterTable::Currencies:
            // The symbol is n as text padded with X to three characters: 7 gives 7XX, and 12 gives
            // 12X.
            rec = CurrencyRecord{uint8_t(n), name, 5, 2, QByteArray::number(n).leftJustified(3, 'X')}.Encode();
            break;
        case RegisterTable::Packagings: rec = PackagingRecord{uint8_t(n), name, 50, 1}.Encode(); break;
        default: rec = GroupRecord{uint8_t(n), name}.Encode(); break;
    }
    image.WriteBytesAt(t.area.Offset(n), rec);
}

void PutPcRecord(WorkImage& image, RegisterTable table, int n) {
    // Goods alone go through WriteGoodsRecord; every other table is written at its area's offset
    // for n.
    if (table != RegisterTable::Goods) return PutPcRecord(image, Describe(table), n);
    GoodsFields g;
    g.number = n;
    g.name = QStringLiteral("Ś%1").arg(n);
    g.price = 100;
    WriteGoodsRecord(image, g);
}
