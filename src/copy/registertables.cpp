/*
 * Keeps one static list of the register's tables, each pairing the name it has on the command line
 * with its entry in the image, register, record and CSV lists, and answers name lookups from an
 * image or register entry by scanning that list.
 */
#include "copy/registertables.h"

const QList<RegisterTable>& RegisterTables() {
    // Built on the first call and shared after it, in the order the command line lists the tables;
    // the VAT table has no record or CSV entry, and quick keys have only an image entry.
    static const QList<RegisterTable> tables{
        {"goods", ImageEntry::Goods, RegisterEntry::Goods, RecordTable::Goods, CsvTable::Goods},
        {"groups", ImageEntry::Groups, RegisterEntry::Groups, RecordTable::Groups, CsvTable::Groups},
        {"packagings", ImageEntry::Packagings, RegisterEntry::Packagings, RecordTable::Packagings, CsvTable::Packagings},
        {"cashiers", ImageEntry::Cashiers, RegisterEntry::Cashiers, RecordTable::Cashiers, CsvTable::Cashiers},
        {"discounts", ImageEntry::Discounts, RegisterEntry::Discounts, RecordTable::Discounts, CsvTable::Discounts},
        {"payment-forms", ImageEntry::PaymentForms, RegisterEntry::PaymentForms, RecordTable::PaymentForms,
         CsvTable::PaymentForms},
        {"currencies", ImageEntry::Currencies, RegisterEntry::Currencies, RecordTable::Currencies, CsvTable::Currencies},
        {"vat", ImageEntry::Vat, RegisterEntry::Vat, std::nullopt, std::nullopt},
        {"quick-keys", ImageEntry::QuickKeys, std::nullopt, std::nullopt, std::nullopt},
    };
    return tables;
}

// The first table holding the entry wins; an entry no table holds gives an empty string.
QString RegisterTableName(ImageEntry entry) {
    for (const RegisterTable& t : RegisterTables())
        if (t.image == entry) return QString::fromLatin1(t.name);
    return QString();
}

QString RegisterTableName(RegisterEntry entry) {
    for (const RegisterTable& t : RegisterTables())
        if (t.reg == entry) return QString::fromLatin1(t.name);
    return QString();
}
