#include "printing/Printer.h"

#include "common/modules.h"
#include "common/prompts.h"

bool PrintListPages(Prompts& prompts, ListFont measureFont, const PageLayout& layout) {
    QString why;
    const auto print = reinterpret_cast<PrintPagesEntry>(ModuleEntry(TUVO_PRINT_MODULE, TUVO_PRINT_PAGES_ENTRY, &why));
    if (!print) {
        prompts.Message(QStringLiteral("Drukowanie niedostępne: ") + why);
        return false;
    }
    return print(prompts, measureFont, layout);
}

bool RunPrintDialog(QPrinter* printer, QString* lastOutputFile) {
    // Only the module makes printers, so it is loaded by the time one is asked for.
    const auto dialog = reinterpret_cast<PrintDialogEntry>(ModuleEntry(TUVO_PRINT_MODULE, TUVO_PRINT_DIALOG_ENTRY, nullptr));
    return dialog && dialog(printer, lastOutputFile);
}
