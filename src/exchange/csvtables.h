#pragma once
// The seven numbered tables of the image as semicolon-separated text: each
// table's headings and columns and where each lies in the record, the export
// of a table and the import of a file that names its table in its first line.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "image/registertables.h"

struct AppState;
class WorkImage;

// "sklep.zkf" → "sklep_towary.csv".
QString DefaultExportName(const QString& databaseName, RegisterTable table);

// The whole file: title, headings, one line per used slot, LF line ends, text in
// Windows-1250 as the image stores it.
QByteArray ExportCsv(WorkImage& image, RegisterTable table);
// The same text in UTF-8 with the byte-order mark today's spreadsheets detect.
QByteArray ExportCsvUtf8(WorkImage& image, RegisterTable table);

struct ImportOutcome {
    std::optional<RegisterTable> table;  // none: the first line names no table (nothing done)
    int written = 0;
    int skipped = 0;                // numbers outside the table
    QString error;                  // "Błąd w wierszu N: ...": nothing was written
};
// Reads and checks the whole file first; writes its records only when every
// line converts, and then marks the database changed. Windows-1250 or UTF-8
// text, LF or CR LF line ends.
ImportOutcome ImportCsv(WorkImage& image, AppState& app, const QByteArray& file);
// The same check without writing: the records the file would write.
struct CsvRecord {
    int number;
    QByteArray slot;  // the whole record
    int line = 0;     // where the file gave it, counted from 1
};
struct ParsedCsv {
    std::optional<RegisterTable> table;
    QList<CsvRecord> records;
    int skipped = 0;
    QString error;
};
ParsedCsv ParseCsv(const QByteArray& file);
// Writes what a file already parsed holds, as ImportCsv does.
ImportOutcome ImportParsedCsv(WorkImage& image, const ParsedCsv& parsed);
