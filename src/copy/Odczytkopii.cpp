/*
 * Shows the register's electronic copy in one of four ways, chosen by tab: by report and receipt
 * numbers, by date and time, the cache content, or the last fiscal document. BitBtn1Click takes
 * the mode, the range bytes and the handling list from the open tab and sends one request frame.
 * When the handling is sending to the computer, it reads the streamed text into the read-only
 * Memo1, with Button2 shown as the stop button. Button3Click saves whatever Memo1 holds as a UTF-8
 * file. FormShow sets the period to today before the window is used.
 */
#include "copy/Odczytkopii.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "copy/ecopy.h"
#include "link/exchange.h"
#include "link/commands.h"
#include "link/registerlink.h"

namespace {

// A parented combo box with the given object name, filled with the entries in their order.
QComboBox* Choice(QWidget* parent, const char* name, const QStringList& entries) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(entries);
    return box;
}

// Both lists are shared by several tabs, and their order is the value sent, because Value adds 1
// to the index: "Całość kopii" is 1 and "Tylko raporty" is 2; "Drukowanie na kasie" is 1 and
// "Wysyłanie do komputera" is 2. BitBtn1Click reads a stream only for handling 2.
const QStringList kScopes{QStringLiteral("Całość kopii"), QStringLiteral("Tylko raporty")};
const QStringList kHandlings{QStringLiteral("Drukowanie na kasie"), QStringLiteral("Wysyłanie do komputera")};

// The list entry's value: entries count from 1.
uint8_t Value(const QComboBox* box) { return uint8_t(box->currentIndex() + 1); }

// A number in [low, high], or nothing.
std::optional<qint64> InRange(const QLineEdit* edit, qint64 low, qint64 high) {
    // Surrounding spaces are dropped first. With low 1 and high 2000, " 2000 " gives 2000, while
    // "2001", "0" or text that ParseInteger turns down give nothing.
    const auto v = ParseInteger(edit->text().trimmed());
    if (!v || *v < low || *v > high) return std::nullopt;
    return v;
}

}  // namespace

TOdczytKopii::TOdczytKopii(Services& services, QWidget* parent) : TForm(services, parent) {
    setObjectName(QStringLiteral("TOdczytKopii"));
    setWindowTitle(QStringLiteral("Odczyt kopii elektronicznej"));
    auto* outer = new QVBoxLayout(this);
    PageControl1 = Named(new QTabWidget(this), "PageControl1");

    auto* numbers = new QWidget;
    auto* nf = new QFormLayout(numbers);
    // The starting texts are the widest ranges BitBtn1Click accepts: reports 1 to 2000 and
    // receipts 1 to 99999.
    Edit1 = Named(new QLineEdit(QStringLiteral("1"), numbers), "Edit1");
    Edit2 = Named(new QLineEdit(QStringLiteral("2000"), numbers), "Edit2");
    Edit3 = Named(new QLineEdit(QStringLiteral("1"), numbers), "Edit3");
    Edit4 = Named(new QLineEdit(QStringLiteral("99999"), numbers), "Edit4");
    ComboBox1 = Choice(numbers, "ComboBox1", kScopes);
    ComboBox2 = Choice(numbers, "ComboBox2", kHandlings);
    nf->addRow(Caption(QStringLiteral("Od raportu nr (1-2000):"), Edit1), Edit1);
    nf->addRow(Caption(QStringLiteral("Do raportu nr:"), Edit2), Edit2);
    nf->addRow(Caption(QStringLiteral("Od paragonu nr (1-99999):"), Edit3), Edit3);
    nf->addRow(Caption(QStringLiteral("Do paragonu nr:"), Edit4), Edit4);
    nf->addRow(Caption(QStringLiteral("Zakres:"), ComboBox1), ComboBox1);
    nf->addRow(Caption(QStringLiteral("Sposób:"), ComboBox2), ComboBox2);
    PageControl1->addTab(numbers, QStringLiteral("Według numerów"));

    auto* dates = new QWidget;
    auto* df = new QFormLayout(dates);
    DateTimePicker1 = Named(new QDateEdit(dates), "DateTimePicker1");
    DateTimePicker3 = Named(new QTimeEdit(dates), "DateTimePicker3");
    DateTimePicker2 = Named(new QDateEdit(dates), "DateTimePicker2");
    DateTimePicker4 = Named(new QTimeEdit(dates), "DateTimePicker4");
    for (QDateEdit* d : {DateTimePicker1, DateTimePicker2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    // Only hours and minutes are shown and edited, so a period is set to the minute.
    for (QTimeEdit* t : {DateTimePicker3, DateTimePicker4}) t->setDisplayFormat(QStringLiteral("HH:mm"));
    ComboBox3 = Choice(dates, "ComboBox3", kScopes);
    ComboBox4 = Choice(dates, "ComboBox4", kHandlings);
    df->addRow(Caption(QStringLiteral("Data od"), DateTimePicker1), DateTimePicker1);
    df->addRow(Caption(QStringLiteral("Godzina od"), DateTimePicker3), DateTimePicker3);
    df->addRow(Caption(QStringLiteral("Data do"), DateTimePicker2), DateTimePicker2);
    df->addRow(Caption(QStringLiteral("Godzina do"), DateTimePicker4), DateTimePicker4);
    df->addRow(Caption(QStringLiteral("Zakres:"), ComboBox3), ComboBox3);
    df->addRow(Caption(QStringLiteral("Sposób:"), ComboBox4), ComboBox4);
    PageControl1->addTab(dates, QStringLiteral("Według dat"));

    auto* cache = new QWidget;
    auto* cf = new QFormLayout(cache);
    ComboBox5 = Choice(cache, "ComboBox5", kHandlings);
    cf->addRow(Caption(QStringLiteral("Drukowanie zawartości pamięci podręcznej"), ComboBox5), ComboBox5);
    PageControl1->addTab(cache, QStringLiteral("Wydruk pamięci podręcznej"));

    auto* last = new QWidget;
    auto* lf = new QFormLayout(last);
    ComboBox6 = Choice(last, "ComboBox6", kHandlings);
    lf->addRow(Caption(QStringLiteral("Drukowanie ostatniego dokumentu fiskalnego"), ComboBox6), ComboBox6);
    PageControl1->addTab(last, QStringLiteral("Ostatni dokument"));
    outer->addWidget(PageControl1);

    Memo1 = Named(new QPlainTextEdit(this), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setAccessibleName(QStringLiteral("Kopia elektroniczna"));
    // A typewriter face gives every character the same width in the copy's text.
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    Memo1->setFont(mono);
    Memo1->setMinimumSize(420, 260);
    outer->addWidget(Memo1, 1);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = Named(new QPushButton(QStringLiteral("Odczytaj"), this), "BitBtn1");
    Button2 = Named(new QPushButton(QStringLiteral("Przerwij"), this), "Button2");
    Button3 = Named(new QPushButton(QStringLiteral("Zapisz do pliku"), this), "Button3");
    Button1 = Named(new QPushButton(QStringLiteral("Wyjdź"), this), "Button1");
    // Hidden until BitBtn1Click starts receiving a stream, and hidden again when the stream ends.
    Button2->setVisible(false);
    for (QPushButton* b : {BitBtn1, Button2, Button3}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Button1);
    outer->addLayout(buttons);
    resize(680, 620);

    connect(BitBtn1, &QPushButton::clicked, this, &TOdczytKopii::BitBtn1Click);
    // Only asks the link to stop; ReceiveCopyStream sees the request at the top of its next pass,
    // drops what is still on the line and returns Cancelled.
    connect(Button2, &QPushButton::clicked, this, [this] { s_.link.RequestCancel(); });
    connect(Button3, &QPushButton::clicked, this, &TOdczytKopii::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);
}

// Runs before the window is used, so each opening starts from today's date, 00:00 to 23:59,
// whatever was picked the last time.
void TOdczytKopii::FormShow() {
    // A period starts as today, the whole day.
    const QDate today = s_.clock.Now().date();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
    DateTimePicker3->setTime(QTime(0, 0));
    DateTimePicker4->setTime(QTime(23, 59));
}

void TOdczytKopii::BitBtn1Click() {
    // These defaults belong to the last tab, "Ostatni dokument": mode 1, no range bytes, and the
    // handling from ComboBox6. Tab 2 keeps the empty range but switches to mode 4.
    uint8_t mode = 1;
    QByteArray range;
    const QComboBox* handling = ComboBox6;
    switch (PageControl1->currentIndex()) {
        case 0: {
            const auto firstReport = InRange(Edit1, 1, 2000), lastReport = InRange(Edit2, 1, 2000);
            const auto firstReceipt = InRange(Edit3, 1, 99999), lastReceipt = InRange(Edit4, 1, 99999);
            // Each of the four fields is checked against its own limits. If any one is empty, not
            // a number or out of range, the user gets a single message and nothing is sent.
            if (!firstReport || !lastReport || !firstReceipt || !lastReceipt) {
                s_.prompts.Message(QStringLiteral("Błędnie wprowadzone dane"));
                return;
            }
            mode = 2;
            // The argument order is first report, first receipt, last report, last receipt, then
            // the scope value from ComboBox1.
            range = CopyRangeByNumbers(int(*firstReport), uint32_t(*firstReceipt), int(*lastReport),
                                       uint32_t(*lastReceipt), Value(ComboBox1));
            handling = ComboBox2;
            break;
        }
        case 1:
            mode = 3;
            // Each date is joined with the time beside it, so the default period runs from today
            // 00:00 to today 23:59.
            range = CopyRangeByDates(QDateTime(DateTimePicker1->date(), DateTimePicker3->time()),
                                     QDateTime(DateTimePicker2->date(), DateTimePicker4->time()), Value(ComboBox3));
            handling = ComboBox4;
            break;
        case 2:
            mode = 4;
            handling = ComboBox5;
            break;
        default: break;
    }
    // If the run cannot start, the function returns before Memo1 is cleared and before any frame
    // is sent.
    TransferRun run(this, Button2);
    if (!run) return;
    // Memo1 is cleared even when the copy is printed at the register, so an earlier read does not
    // stay on screen beside a new request.
    Memo1->clear();
    RegisterLink& link = s_.link;
    // The copy has no acknowledgement: printed at the register, or streamed.
    const Exchange noAnswer{true, false, AckStyle::Plain, 0, -1, {}};
    // The function stops after the frame when it could not be sent. It also stops with handling 1
    // (printing at the register), because then nothing is streamed back.
    if (!Transact(link, CopyReadFrame(mode, range, Value(handling)), noAnswer).Sent() || Value(handling) != 2) return;

    Button2->setVisible(true);
    const CopyStreamEnd end = ReceiveCopyStream(link, [&](const QString& text) {
        // Every piece goes in; the view moves and "Przerwij" is seen at the run's pace.
        Memo1->moveCursor(QTextCursor::End);
        // Take ends each line with CR LF, and carriage returns are removed here, so the view
        // receives plain line feeds. Moving the cursor to the end first means each piece is added
        // after the last one, wherever the user clicked.
        Memo1->insertPlainText(QString(text).remove(QLatin1Char('\r')));
        run.Progress([&] { Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum()); });
    });
    Button2->setVisible(false);
    // Complete and PortFailed get no message here.
    switch (end) {
        case CopyStreamEnd::Silent:
            s_.prompts.Message(QStringLiteral("Kasa przestała wysyłać kopię elektroniczną."));
            break;
        case CopyStreamEnd::Cancelled:
            s_.prompts.Message(QStringLiteral("Komunikacja przerwana przez użytkownika."));
            break;
        default: break;  // a lost port has told the user already
    }
}

// Saves Memo1's current text as UTF-8, even when it is empty. An empty path from the dialog, or a
// refused replace, ends the function without writing.
void TOdczytKopii::Button3Click() {
    FileDialogSpec request;
    request.title = QStringLiteral("Zapisz kopię elektroniczną do pliku");
    request.filter = QStringLiteral("Plik tekstowy (*.txt)|*.txt");
    request.defaultExtension = QStringLiteral(".txt");
    request.fileName = QStringLiteral("Kopia_elektroniczna.txt");
    const QString path = s_.prompts.SaveFileName(request);
    if (path.isEmpty()) return;
    if (!ReplaceConfirmed(s_.prompts, path)) return;
    if (!WriteWholeFile(path, Memo1->toPlainText().toUtf8())) {
        s_.prompts.Message(QStringLiteral("Nie mogę zapisać do pliku ") + path + QStringLiteral("."));
        return;
    }
    s_.prompts.Message(QStringLiteral("Zapisano plik ") + path);
}
