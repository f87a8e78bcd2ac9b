#include "printing/Printer.h"

#include "common/modules.h"
#include "common/prompts.h"

bool PrintListPages(Prompts& prompts, ListFont measureFont, const PageLayout& layout) {
    QString why;
    const auto print =
        reinterpret_cast<PrintPagesEntry>(ModuleEntry(TUVO_PRINT_MODULE, TUVO_PRINT_PAGES_ENTRY, &why));
    if (!print) {
        prompts.Message(QStringLiteral("Drukowanie niedostępne: ") + why);
        return false;
    }
    return print(prompts, measureFont, layout);
}

bool RunPrintDialog(QPrinter* printer, QString* lastOutputFile) {
    // The printers the program asks about are the module's, so it is loaded by now.
    const auto dialog =
        reinterpret_cast<PrintDialogEntry>(ModuleEntry(TUVO_PRINT_MODULE, TUVO_PRINT_DIALOG_ENTRY, nullptr));
    return dialog && dialog(printer, lastOutputFile);
}
