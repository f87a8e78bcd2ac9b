#pragma once
// The register's tables once each: the name a table goes by on the command
// line and in JSON, and what it is in each list of the core (the PC-to-register
// and register-to-PC copies, the numbered tables, the CSV exchange).
#include <QList>
#include <optional>

#include "copy/registercopy.h"
#include "exchange/csvtables.h"
#include "image/smalltables.h"

struct RegisterTable {
    const char* name;  // "goods", "payment-forms", ...
    std::optional<ImageEntry> image;
    std::optional<RegisterEntry> reg;
    std::optional<RecordTable> record;
    std::optional<CsvTable> csv;
};

// As the command line lists them (the report set, which no command sends, is none of them).
const QList<RegisterTable>& RegisterTables();
// The name of the table a list entry stands for.
QString RegisterTableName(ImageEntry entry);
QString RegisterTableName(RegisterEntry entry);
