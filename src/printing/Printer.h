#pragma once
// Prints laid-out pages on the printer the user chooses.
#include <QStringList>
#include <functional>

#include "printing/pagemodel.h"

class Prompts;
class QPrinter;

enum class ListFont { Bold, Regular };
using PageLayout = std::function<QList<PrintPage>(const PageMetrics&)>;

// Runs the print dialog ("Brak drukarki." when there is no printer at all; a
// cancelled dialog is silent) and prints the pages, portrait; texts without a
// font of their own in Courier New 10 pt. False when nothing was printed.
// Printing is a module of its own, with Qt's printing library: when it cannot
// be loaded the user is told why.
bool PrintListPages(Prompts& prompts, ListFont measureFont, const PageLayout& layout);
// QtPrompts' print dialog, from the same module; `lastOutputFile` is offered
// and updated with the file printed into.
bool RunPrintDialog(QPrinter* printer, QString* lastOutputFile);

// The module's entries, looked up by these names.
#define TUVO_PRINT_MODULE "zelk-tuvo-print"
#define TUVO_PRINT_PAGES_ENTRY "TuvoPrintListPages"
#define TUVO_PRINT_DIALOG_ENTRY "TuvoPrintDialog"
using PrintPagesEntry = bool (*)(Prompts& prompts, ListFont measureFont, const PageLayout& layout);
using PrintDialogEntry = bool (*)(QPrinter* printer, QString* lastOutputFile);
