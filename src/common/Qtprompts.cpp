/*
 * Implements the program's prompts with Qt: message boxes, questions, opening and saving files,
 * and printer and colour choice. Each one is parented to the active window, and an empty title
 * gets the program's fixed title. Long texts are cut to a fixed number of lines, with the whole
 * text under the box's details. File filters are converted from the "name|patterns|name|patterns"
 * form into Qt's ";;"-separated form, and each pattern is listed in lower and upper case.
 */
#include "common/Qtprompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "printing/Printer.h"

namespace {

QString Title(const QString& title) { return title.isEmpty() ? QStringLiteral("Zelk Tuvo") : title; }

QMessageBox::Icon BoxIcon(PromptIcon icon) {
    switch (icon) {
        case PromptIcon::Information: return QMessageBox::Information;
        case PromptIcon::Warning: return QMessageBox::Warning;
        case PromptIcon::Error: return QMessageBox::Critical;
        case PromptIcon::Question: return QMessageBox::Question;
        // None falls through to NoIcon.
        case PromptIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QString StartDirectory(const FileDialogSpec& request) {
    const QString dir = request.directory.isEmpty() ? QDir::currentPath() : request.directory;
    // A file name is joined to the folder, so the dialog opens with that name already filled in.
    return request.fileName.isEmpty() ? dir : dir + QLatin1Char('/') + request.fileName;
}

// A box is never taller than the screen: a long text shows its first lines, and
// the whole of it is under "Show Details...".
constexpr int kBoxLines = 24;
void SetBoxText(QMessageBox& box, const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    // For example, a 30-line text shows 23 lines plus "… (jeszcze 7 wierszy)", which makes 24
    // lines, and the full 30 lines are under the details.
    if (lines.size() <= kBoxLines) {
        box.setText(text);
        return;
    }
    box.setText(lines.mid(0, kBoxLines - 1).join(QLatin1Char('\n')) +
                QStringLiteral("\n… (jeszcze %1 wierszy)").arg(lines.size() - kBoxLines + 1));
    box.setDetailedText(text);
}

}  // namespace

QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are taken in name/pattern pairs; a last name without patterns is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        const int paren = name.indexOf(QLatin1Char('('));
        // The name is cut at its first parenthesis, because Qt shows the patterns itself. For
        // example, "Tekst (*.txt)|*.txt;*.csv" becomes "Tekst (*.txt *.TXT *.csv *.CSV)".
        if (paren >= 0) name = name.left(paren);
        // Patterns in both cases: the file system here tells them apart.
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'))) patterns << p.toLower() << p.toUpper();
        // removeDuplicates drops the second copy of a pattern whose cases are equal, such as
        // "*.*".
        patterns.removeDuplicates();
        out << QStringLiteral("%1 (%2)").arg(name.trimmed(), patterns.join(QLatin1Char(' ')));
    }
    // ";;" is Qt's separator between filters.
    return out.join(QStringLiteral(";;"));
}

void QtPrompts::Message(const QString& text, const QString& title, PromptIcon icon) {
    QMessageBox box(BoxIcon(icon), Title(title), QString(), QMessageBox::Ok, QApplication::activeWindow());
    SetBoxText(box, text);
    box.exec();
}

PromptAnswer QtPrompts::Ask(const QString& text, PromptButtons buttons, PromptIcon icon, const QString& title) {
    QMessageBox::StandardButtons b = QMessageBox::Ok;
    // Any other button set shows Ok alone.
    if (buttons == PromptButtons::YesNo) b = QMessageBox::Yes | QMessageBox::No;
    if (buttons == PromptButtons::YesNoCancel) b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    QMessageBox box(BoxIcon(icon), Title(title), QString(), b, QApplication::activeWindow());
    SetBoxText(box, text);
    switch (box.exec()) {
        case QMessageBox::Yes: return PromptAnswer::Yes;
        case QMessageBox::No: return PromptAnswer::No;
        case QMessageBox::Cancel: return PromptAnswer::Cancel;
        case QMessageBox::Ok: return PromptAnswer::Ok;
        // Any other result is taken as Cancel when Cancel was offered, and otherwise as No.
        default: return buttons == PromptButtons::YesNoCancel ? PromptAnswer::Cancel : PromptAnswer::No;
    }
}

QString QtPrompts::OpenFileName(const FileDialogSpec& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title, StartDirectory(request), QtFileFilter(request.filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    QString ext = request.defaultExtension;
    // Qt wants the default suffix without its leading dot.
    if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    dialog.setDefaultSuffix(ext);  // a name typed without it finds the file with it
    // Returns an empty string when the dialog is cancelled or no file was chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtPrompts::SaveFileName(const FileDialogSpec& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title, StartDirectory(request), QtFileFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The program asks about overwriting itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QString ext = request.defaultExtension;
    if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    dialog.setDefaultSuffix(ext);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return WithDefaultExtension(dialog.selectedFiles().constFirst(), request.defaultExtension);
}

// lastOutputFile_ is kept between calls, so the print dialog can offer the output file chosen last
// time.
bool QtPrompts::ChoosePrinter(QPrinter* printer) { return RunPrintDialog(printer, &lastOutputFile_); }

bool QtPrompts::ChooseColour(unsigned& rgb) {
    const QColor c = QColorDialog::getColor(QColor::fromRgb(rgb), QApplication::activeWindow());
    if (!c.isValid()) return false;
    // Only the RGB bytes are kept, so the alpha byte is dropped: 0xFF1A2B3C becomes 0x1A2B3C.
    rgb = c.rgb() & 0xFFFFFF;
    return true;
}
