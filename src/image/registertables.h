#pragma once
// The register's tables, each described once: its name on the command line and
// in the copy windows' lists, where its records lie in the image, the record
// frames that program, read and delete them, its CSV texts and its editor.
// Every list of tables (the copies' check lists, the command line's --tables,
// the CSV export list) is an order over these.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

#include "image/layout.h"

class WorkImage;

enum class RegisterTable { Goods, Groups, Packagings, Cashiers, Discounts, PaymentForms, Currencies, Vat, QuickKeys, ReportSet };

// All texts are UTF-8; the numbered-table facts are zero for the VAT table, the
// quick keys and the report set, whose records do not travel one frame each.
struct TableDescription {
    RegisterTable id;
    const char* name;        // on the command line and in JSON: "goods", "payment-forms"; none for the report set
    const char* entry;       // in the copy windows' lists: "Baza towarów"
    const char* editor;      // the window that edits it in the image

    // A numbered table: record n at area.Offset(n), its number in the first byte
    // (two for goods), its name right after the number.
    layout::Table area{};    // base, slot size, slots in the image
    int listed = 0;          // slots the editors list, search and delete
    int maxNumber = 0;       // numbers the editors accept: 1 to this
    int nameWidth = 0;
    bool wideNumber = false; // goods numbers are 16-bit

    // Its records on the wire: the command byte of the programming frame and of
    // the table request, the reply that carries one record, and the delete frame.
    uint8_t command = 0;
    int replyLength = 0;
    int sentBytes = 0;       // record bytes carried by the programming frame
    uint8_t deleteCode = 0;  // the table's code in the delete frame
    int deleteLength = 0;
    int deleteNameArea = 0;
    bool deleteConfirm = false;

    // The CSV exchange: line 1 of a file, the export list's entry, the proposed
    // file name's suffix, and what the window says when done.
    const char* csvTitle = nullptr;
    const char* csvItem = nullptr;
    const char* csvSuffix = nullptr;
    const char* exportDone = nullptr;
    const char* importDone = nullptr;

    bool Numbered() const { return area.count > 0; }
    bool Exchanged() const { return csvTitle != nullptr; }
    QString TableName() const { return QString::fromLatin1(name); }
    QString Entry() const { return QString::fromUtf8(entry); }

    int NameOffset() const { return wideNumber ? 2 : 1; }
    // A slot in use holds its number in the first byte (two for goods).
    bool Occupied(WorkImage& image, int slot) const;
    QByteArray Slot(WorkImage& image, int slot) const;
    QString Name(WorkImage& image, int slot) const;
};

extern const TableDescription kGoodsTable;
extern const TableDescription kGroupTable;
extern const TableDescription kPackagingTable;
extern const TableDescription kCashierTable;
extern const TableDescription kDiscountTable;
extern const TableDescription kPaymentFormTable;
extern const TableDescription kCurrencyTable;
const TableDescription& Describe(RegisterTable id);

// As the command line lists them (the report set, which no command sends, is none of them).
const QList<RegisterTable>& CommandLineTables();
// The numbered tables in the register's order: packagings and groups before the
// goods that name them.
const QList<RegisterTable>& NumberedTables();
// The PC-to-register copy's list, the register-to-PC copy's list and the CSV
// export list, each in its window's order.
const QList<RegisterTable>& ToRegisterList();
const QList<RegisterTable>& FromRegisterList();
const QList<RegisterTable>& CsvExportList();
