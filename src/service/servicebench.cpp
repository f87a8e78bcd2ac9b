/*
 * Bench steps for programming a new register package: their order and captions, each step's work
 * against the register link and the service database image, and the texts that describe a run.
 * RunBenchStep sends a step through RunStep to its step function. Steps share a BenchRun:
 * MemoryTest stores the information record that the question and the printed record use, and the
 * goods steps keep the register's goods table along with whether it was read whole. Writing steps
 * check their effect by reading back: the header and VAT rates are compared byte for byte, the
 * currency through the information record, and the test goods by re-reading the goods table.
 */
#include "service/servicebench.h"

#include <QElapsedTimer>

#include "common/clock.h"
#include "common/numbers.h"
#include "common/text.h"
#include "image/fields.h"
#include "image/layout.h"
#include "image/workimage.h"
#include "link/commands.h"
#include "link/exchange.h"
#include "link/frames.h"
#include "link/registererrors.h"
#include "link/portsettings.h"
#include "link/registerlink.h"
#include "sync/tablesync.h"
#include "tables/settingvalues.h"

using namespace layout;

// This order sets both the window's rows and the record's lines; a step's position in the list is
// its number minus one.
QList<BenchStep> BenchStepOrder() {
    return {BenchStep::Port,     BenchStep::Memory, BenchStep::Header,    BenchStep::Clock,
            BenchStep::Currency, BenchStep::Vat,    BenchStep::TestGoods, BenchStep::DeleteTestGoods};
}

QString BenchStepCaption(BenchStep step) {
    switch (step) {
        case BenchStep::Port: return QStringLiteral("Test portu");
        case BenchStep::Memory: return QStringLiteral("Test pamięci (dane informacyjne)");
        case BenchStep::Header: return QStringLiteral("Programowanie nagłówka");
        case BenchStep::Clock: return QStringLiteral("Programowanie zegara");
        case BenchStep::Currency: return QStringLiteral("Programowanie waluty ewidencyjnej");
        case BenchStep::Vat: return QStringLiteral("Programowanie stawek PTU");
        case BenchStep::TestGoods: return QStringLiteral("Programowanie 5 towarów testowych");
        case BenchStep::DeleteTestGoods: return QStringLiteral("Usunięcie towarów testowych");
    }
    // Reached only for a value outside the listed steps, which gets an empty caption.
    return {};
}

QString StepStateText(const StepResult& r) {
    QString state;
    switch (r.state) {
        case StepState::Waiting: state = QStringLiteral("oczekuje"); break;
        case StepState::Running: state = QStringLiteral("w toku"); break;
        case StepState::Passed: state = QStringLiteral("zaliczony"); break;
        case StepState::Failed: state = QStringLiteral("błąd"); break;
        case StepState::NotRun: state = QStringLiteral("nie wykonano"); break;
        case StepState::Cancelled: state = QStringLiteral("przerwano"); break;
    }
    // Failed with text "nie wybrano portu" reads "błąd: nie wybrano portu"; with no text, only the
    // state word is shown.
    return r.text.isEmpty() ? state : state + QStringLiteral(": ") + r.text;
}

namespace {

StepResult Pass(const QString& text) { return {StepState::Passed, text}; }
StepResult Fail(const QString& text) { return {StepState::Failed, text}; }
StepResult Cancelled(const QString& text) { return {StepState::Cancelled, text}; }
// A run without a tick callback is allowed; nothing is called.
void Tick(const BenchRun& run) {
    if (run.tick) run.tick();
}

// What went wrong with a write, in the register's words where it refused.
QString Why(const Answer& a) {
    // A refusal is described by the register's own error code; every other kind gets the generic
    // answer text.
    if (a.kind == AnswerKind::Refused) return RegisterErrorText(a.errorCode);
    return AnswerText(a.kind);
}

// Where two byte strings first differ, for a read back that does not match.
QString FirstDifference(const QByteArray& sent, const QByteArray& read) {
    // Sent "ABC" with read "ABD" gives "bajt 2"; read "AB" matches as far as it goes, so the first
    // missing byte, "bajt 2", is named.
    const qsizetype same = std::min(sent.size(), read.size());
    for (qsizetype i = 0; i < same; ++i)
        if (sent[i] != read[i]) return QStringLiteral("bajt %1").arg(i);
    return QStringLiteral("bajt %1").arg(same);
}

// Reads one series and keeps its payloads; nullopt when it did not come whole.
std::optional<QList<QByteArray>> ReadBack(RegisterLink& link, uint8_t command, int replyLength, uint16_t frame) {
    // Payloads are kept in the order they arrive.
    QList<QByteArray> records;
    const SeriesEnd end = ReadSeries(link, SeriesRequest{command, replyLength, frame, true, false, false},
                                     [&](const QByteArray& payload) { records << payload; });
    // An incomplete series yields nothing, so a partial read is never compared.
    if (!end.complete) return std::nullopt;
    return records;
}

// Sends a table as it stands and reads it back with its request: the bytes the
// register keeps must be those sent.
StepResult SendAndCompare(RegisterLink& link, const Frame& frame, const QByteArray& sent, uint8_t readCommand,
                          int replyLength, uint16_t readFrame, const QString& what, const QString& matches) {
    const Answer a = Transact(link, frame, Exchange{true, true, AckStyle::Plain, 0, 800, {}});
    if (!a.Accepted()) return Fail(Why(a));
    const auto back = ReadBack(link, readCommand, replyLength, readFrame);
    // An empty series fails the same way as an unread one.
    if (!back || back->isEmpty()) return Fail(QStringLiteral("nie odczytano z kasy: ") + what);
    // Only the first record counts, cut to the sent length: extra reply bytes are ignored, and a
    // shorter reply fails the comparison.
    const QByteArray read = back->first().left(sent.size());
    if (read != sent)
        return Fail(QStringLiteral("odczytany z kasy: ") + what + QStringLiteral(" różni się od wysłanego (") +
                    FirstDifference(sent, read) + QLatin1Char(')'));
    return Pass(matches);
}

bool ReadGoods(RegisterLink& link, BenchRun& run) {
    // Each stored record ticks the run, so a cancel is noticed during the goods download.
    const ReadOutcome out = ReadRegisterTable(link, SeriesRequest{kGoodsTable.command, kGoodsTable.replyLength, 1, true, false, false},
                                              run.goods, [&](int) { Tick(run); });
    // DeleteStep uses this flag to skip a second download after a whole read.
    run.goodsRead = out.complete;
    return out.complete;
}

StepResult PortTest(RegisterLink& link) {
    // With no port open and none chosen, the step fails without trying to open one.
    if (!link.IsOpen() && link.Port() == kNoPort) return Fail(QStringLiteral("nie wybrano portu"));
    // Opening forgets the port when it fails: the reason names it.
    if (!link.IsOpen() && link.OpenRegisterPort(false) != 0) return Fail(link.LastOpenFailure());
    // The line is drained before the timer starts, so the time covers the query alone.
    DrainLine(link);
    QElapsedTimer timer;
    timer.start();
    const bool ok = QueryRegister(link, link.Address(), kSingleFrame);
    const qint64 ms = timer.elapsed();
    if (!ok) return Fail(QStringLiteral("kasa nie odpowiada na COM%1, adres %2").arg(link.Port()).arg(link.Address()));
    return Pass(QStringLiteral("COM%1, adres %2, odpowiedź po %3 ms").arg(link.Port()).arg(link.Address()).arg(ms));
}

StepResult MemoryTest(RegisterLink& link, BenchRun& run) {
    // A failed read leaves run.info empty, so later steps and the record see "nie odczytano".
    run.info = ReadInformation(link);
    if (!run.info) return Fail(QStringLiteral("nie odczytano danych informacyjnych"));
    QStringList bad;
    for (const InfoGroup& g : InformationGroups()) {
        // The rows of the currency-change group are checked only when the register reports a
        // planned change.
        const bool planned = QLatin1String(g.title) == QLatin1String("Zmiana waluty ewidencyjnej");
        if (planned && !run.info->changePlanned) continue;
        for (const InfoRow& r : g.rows)
            for (const InfoValue& v : run.info->values)
                if (qstrcmp(v.label, r.label) == 0 && !v.text) bad << QString::fromUtf8(r.caption);
    }
    const QString layoutText = run.info->longRecord ? QStringLiteral("rekord 124 B") : QStringLiteral("rekord 115 B");
    if (!bad.isEmpty()) return Fail(layoutText + QStringLiteral(", błędne pola: ") + bad.join(QStringLiteral(", ")));
    return Pass(layoutText + QStringLiteral(", wszystkie pola poprawne, numer unikatowy ") +
                run.info->Text(InfoField::UniqueNumber).trimmed());
}

StepResult ClockStep(RegisterLink& link) {
    const QDateTime now = link.clock().Now();
    Exchange how{true, true, AckStyle::Plain, 0, -1, {}};
    how.effect = true;  // set, perhaps, though unconfirmed: the record says so
    const Answer a = Transact(link, ClockFrame(now), how);
    if (!a.Accepted()) return Fail(Why(a));
    return Pass(QStringLiteral("ustawiono ") + now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// The register's record currency becomes the service database's symbol from
// today, at the rate 1; the information record must then name it.
StepResult CurrencyStep(RegisterLink& link, WorkImage& image) {
    // A blank symbol fails before anything is sent to the register.
    const QString symbol = FromCp1250(image.ReadBytesAt(kRecordCurrency, 3)).trimmed();
    if (symbol.isEmpty()) return Fail(QStringLiteral("baza serwisowa nie ma symbolu waluty ewidencyjnej"));
    const QDate today = link.clock().Now().date();
    // The symbol is left-padded to the three-byte field and takes effect from today.
    const Answer a = Transact(link, RecordCurrencyFrame(1, 0, PadLeft(symbol, 3), 1, 0, today),
                              Exchange{true, true, AckStyle::Plain, 0, -1, {}});
    if (!a.Accepted()) return Fail(Why(a));
    const auto info = ReadInformation(link);
    if (!info) return Fail(QStringLiteral("nie odczytano danych informacyjnych"));
    // Acceptance alone is not enough: the register must now report a planned change to exactly
    // this symbol.
    if (!info->changePlanned || info->Text(InfoField::NewRecordCurrency).trimmed() != symbol)
        return Fail(QStringLiteral("kasa nie zapisała zmiany na ") + symbol);
    return Pass(symbol + QStringLiteral(" od ") + today.toString(Qt::ISODate));
}

// Why the register's goods n is not the bench's to write or delete: it has
// sold (its counters would be lost) or is another goods (another name).
QString NotTestGoods(WorkImage& image, const BenchRun& run, int n) {
    // An empty slot gives an empty reason, meaning the bench may use the number.
    if (!run.goods.Present(n)) return {};
    const QByteArray r = run.goods.Record(n);
    // A nonzero count of either sold quantity or sold value keeps the goods.
    if (Long(r.constData() + reggoods::kQuantitySold) != 0 || Long(r.constData() + reggoods::kValueSold) != 0)
        return QStringLiteral("%1 (ma sprzedaż)").arg(n);
    // The register record and the test record have different layouts, so each name is taken at its
    // own offset.
    if (r.mid(reggoods::kName, goods::kNameWidth) != TestGoodsRecord(image, n).mid(goods::kName, goods::kNameWidth))
        return QStringLiteral("%1 (inna nazwa)").arg(n);
    return {};
}

StepResult TestGoodsStep(RegisterLink& link, WorkImage& image, BenchRun& run) {
    // A customer's goods at 1-5 keeps its place: the register is read first.
    if (!ReadGoods(link, run)) return Fail(QStringLiteral("nie odczytano bazy towarowej z kasy"));
    QStringList left;
    QList<TickedRow> goods;
    // Each usable number n becomes a row with index n - 1; numbers with a reason go to the
    // left-alone list.
    for (int n = 1; n <= kTestGoods; ++n) {
        const QString why = NotTestGoods(image, run, n);
        if (why.isEmpty())
            goods << TickedRow{n - 1, n};
        else
            left << why;
    }
    // Written as the goods synchronization writes, from records the image may
    // not hold (a made-up test goods).
    WriteRules rules = GoodsMember().writing;
    // Frames are built from TestGoodsRecord rather than the image, so a made-up test goods can be
    // sent.
    rules.frame = [](WorkImage& image, uint16_t frame, int n, uint8_t confirm) {
        return RecordFrame(RegisterTable::Goods, frame, n, TestGoodsRecord(image, n), confirm);
    };
    QString failure;
    WriteEvents events;
    events.answered = [&](const TickedRow& t, const Answer& a) {
        // Only the first rejected goods is reported.
        if (!a.Accepted() && failure.isEmpty()) failure = QStringLiteral("towar %1: ").arg(t.number) + Why(a);
    };
    events.progress = [&](const WriteOutcome&) { Tick(run); };
    const WriteOutcome out = WriteRecords(link, image, rules, goods, 0, false, events);
    // A rejection counts before a cancel, so a refusal is never reported as cancelled.
    if (!failure.isEmpty()) return Fail(failure);
    // Those sent stay in the register until a deletion is run.
    if (link.CancelRequested())
        return Cancelled(QStringLiteral("wysłano towarów: %1 z %2").arg(out.accepted).arg(goods.size()));
    // With nothing written, there is nothing to re-read.
    if (!goods.isEmpty() && !ReadGoods(link, run)) return Fail(QStringLiteral("nie odczytano bazy towarowej z kasy"));
    for (const TickedRow& t : goods) {
        const int n = t.number;
        if (!run.goods.Present(n)) return Fail(QStringLiteral("towaru %1 nie ma w kasie").arg(n));
        const QByteArray sent = TestGoodsRecord(image, n);
        // The register's record is converted to the PC layout before the byte comparison with what
        // was sent.
        const QByteArray read = PcRecordFromRegister(GoodsMember(), run.goods.Record(n));
        if (read != sent)
            return Fail(QStringLiteral("towar %1 odczytany z kasy różni się od wysłanego (").arg(n) +
                        FirstDifference(sent, read) + QLatin1Char(')'));
    }
    const QString done = QStringLiteral("zaprogramowano i odczytano towarów: %1").arg(goods.size());
    return Pass(left.isEmpty() ? done : done + QStringLiteral("; pozostawiono towary kasy: ") + left.join(QStringLiteral(", ")));
}

// Only the register's goods that are the test goods (the same name, never
// sold) are deleted: a real goods that happens to hold number 1-5 stays.
StepResult DeleteStep(RegisterLink& link, WorkImage& image, BenchRun& run) {
    // A whole goods table read earlier in this run, for example by the test goods step, is reused.
    if (!run.goodsRead && !ReadGoods(link, run)) return Fail(QStringLiteral("nie odczytano bazy towarowej z kasy"));
    QList<int> ours;
    QStringList left;
    for (int n = 1; n <= kTestGoods; ++n) {
        // Empty slots are neither deleted nor reported.
        if (!run.goods.Present(n)) continue;
        const QString why = NotTestGoods(image, run, n);
        if (why.isEmpty())
            ours << n;
        else
            left << why;
    }
    // Deleted as the goods synchronization deletes; a refusal is the step's
    // result, not a message of its own.
    DeleteRules rules = GoodsMember().deleting;
    // The first refusal stops the deletion, and the step reports it.
    rules.refusal = DeleteRefusal::Stop;
    DeleteEvents events;
    events.progress = [&](const DeleteOutcome&) { Tick(run); };
    const DeleteOutcome out = DeleteRecords(link, rules, run.goods, ours, 0, events);
    // done counts the goods handled, so done - 1 is the index of the refused one; value gives 0 if
    // that index is out of range.
    if (out.stopped) return Fail(QStringLiteral("towar %1: ").arg(ours.value(out.done - 1)) + Why(out.stoppedBy));
    if (link.CancelRequested())
        return Cancelled(QStringLiteral("usunięto towarów: %1 z %2").arg(out.deleted).arg(ours.size()));
    // The table is re-read so that each deleted number is proven gone.
    if (!ReadGoods(link, run)) return Fail(QStringLiteral("nie odczytano bazy towarowej z kasy"));
    for (int n : ours)
        if (run.goods.Present(n)) return Fail(QStringLiteral("towar %1 jest nadal w kasie").arg(n));
    const QString done = QStringLiteral("usunięto towarów: %1").arg(ours.size());
    return Pass(left.isEmpty() ? done : done + QStringLiteral("; pozostawiono towary kasy: ") + left.join(QStringLiteral(", ")));
}

}  // namespace

QByteArray TestGoodsRecord(WorkImage& image, int n) {
    // When the image's record for n carries n in its number word, it is used as it is; otherwise a
    // test goods record is built from scratch.
    QByteArray r = image.ReadBytesAt(kGoods.Offset(n), kGoods.recordSize);
    if (r.size() == kGoods.recordSize && Word(r.constData()) == n) return r;
    r = QByteArray(kGoods.recordSize, '\0');
    PutWord(r.data() + goods::kNumber, uint16_t(n));
    // The name "TEST n" is space-padded to the full name width.
    r.replace(goods::kName, goods::kNameWidth, ToCp1250(QStringLiteral("TEST %1").arg(n)).leftJustified(goods::kNameWidth, ' '));
    // The first rate the database has (an inactive rate reads 0xFFFE).
    const QByteArray vat = image.ReadBytesAt(kVatTable, kVatTableSize);
    char letter = 'A';
    // VAT rows are 3 bytes each, a letter and then a word; the first row whose word is neither
    // 0xFFFE nor 0xFFFF gives the letter, and 'A' is kept if there is none.
    for (int i = 0; i + 2 < vat.size(); i += 3)
        if (Word(vat.constData() + i + 1) != 0xFFFE && Word(vat.constData() + i + 1) != 0xFFFF) {
            letter = vat[i];
            break;
        }
    r[goods::kVat] = letter;
    PutLong(r.data() + goods::kPrice, 100);
    r.replace(goods::kBarcode, goods::kBarcodeWidth, QByteArray(goods::kBarcodeWidth, '0'));
    // The barcode is all '0' characters and the group is 1.
    r[goods::kGroup] = 1;
    return r;
}

namespace {

StepResult RunStep(RegisterLink& link, WorkImage& image, BenchStep step, BenchRun& run) {
    switch (step) {
        case BenchStep::Port: return PortTest(link);
        case BenchStep::Memory: return MemoryTest(link, run);
        case BenchStep::Header: {
            const QByteArray header = image.ReadBytesAt(kHeader, kHeaderSize);
            // The header is compared with the same bytes taken from the image that were sent.
            return SendAndCompare(link, HeaderFrame(header), header, 'N', 268, kSingleFrame, QStringLiteral("nagłówek"),
                                  QStringLiteral("nagłówek odczytany z kasy zgodny z wysłanym"));
        }
        case BenchStep::Clock: return ClockStep(link);
        case BenchStep::Currency: return CurrencyStep(link, image);
        case BenchStep::Vat: {
            const QByteArray vat = image.ReadBytesAt(kVatTable, kVatTableSize);
            // The VAT table goes out from the image and must come back unchanged.
            return SendAndCompare(link, VatRatesFrame(vat, 0), vat, 'P', 30, 1, QStringLiteral("stawki PTU"),
                                  QStringLiteral("stawki PTU odczytane z kasy zgodne z wysłanymi"));
        }
        case BenchStep::TestGoods: return TestGoodsStep(link, image, run);
        case BenchStep::DeleteTestGoods: return DeleteStep(link, image, run);
    }
    return {};
}

}  // namespace

StepResult RunBenchStep(RegisterLink& link, WorkImage& image, BenchStep step, BenchRun& run) {
    const StepResult r = RunStep(link, image, step, run);
    // What a step made of the answers it no longer waited for is no fault of
    // the board: the technician stopped it.
    if (r.state == StepState::Failed && link.CancelRequested()) return Cancelled({});
    return r;
}

QStringList BenchWrites(const QList<BenchStep>& steps, WorkImage& image, const std::optional<RegisterInformation>& info,
                        const QDateTime& now) {
    QStringList out;
    // Port and Memory add nothing, so an empty result means that only read-only steps were asked
    // for.
    for (BenchStep step : steps) switch (step) {
            case BenchStep::Port:
            case BenchStep::Memory: break;
            case BenchStep::Header: out << QStringLiteral("nagłówek paragonu z bazy serwisowej"); break;
            case BenchStep::Clock:
                out << QStringLiteral("zegar kasy: ") + now.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
                break;
            case BenchStep::Currency:
                out << QStringLiteral("zmianę waluty ewidencyjnej na %1 od %2")
                           .arg(FromCp1250(image.ReadBytesAt(kRecordCurrency, 3)).trimmed(),
                                now.date().toString(Qt::ISODate));
                break;
            case BenchStep::Vat: {
                QStringList rates;
                const QByteArray vat = image.ReadBytesAt(kVatTable, kVatTableSize);
                // Seven rows, A to G: an undecodable value shows "?", a taxed rate shows "letter
                // text%", an exempt rate shows "zw.", and any other state is left out.
                for (int i = 0; i < 7; ++i) {
                    const auto row = VatRowFromValue(Word(vat.constData() + 3 * i + 1));
                    const QString letter(QLatin1Char(char('A' + i)));
                    if (!row) rates << letter + QStringLiteral(" ?");
                    else if (row->state == VatState::Taxed) rates << letter + QLatin1Char(' ') + row->text + QLatin1Char('%');
                    else if (row->state == VatState::Exempt) rates << letter + QStringLiteral(" zw.");
                }
                // The count of earlier rate writes comes from the information record; without one,
                // it reads "nie odczytano".
                const QString writes = info ? info->Text(InfoField::VatRateWrites).trimmed() : QString();
                out << QStringLiteral("stawki PTU do pamięci fiskalnej (%1); zapisów stawek w pamięci fiskalnej "
                                      "dotąd: %2")
                           .arg(rates.join(QStringLiteral(", ")),
                                writes.isEmpty() ? QStringLiteral("nie odczytano") : writes);
                break;
            }
            case BenchStep::TestGoods:
                out << QStringLiteral("towary testowe 1-5 (towary kasy o tych numerach, które mają sprzedaż lub "
                                      "inną nazwę, zostaną pominięte)");
                break;
            case BenchStep::DeleteTestGoods: out << QStringLiteral("usunięcie towarów testowych z kasy"); break;
        }
    return out;
}

QString BenchQuestion(const QStringList& writes, bool fiscal) {
    QString text = QStringLiteral("Start zapisze w kasie:\n");
    for (const QString& w : writes) text += QStringLiteral("– ") + w + QLatin1Char('\n');
    // The irreversibility line is added only when the VAT step is among those that will write.
    if (fiscal) text += QStringLiteral("Zapisu stawek PTU w pamięci fiskalnej nie można cofnąć.\n");
    return text + QStringLiteral("Kontynuować?");
}

BenchTally TallyOf(const QList<StepResult>& results) {
    BenchTally t;
    for (const StepResult& r : results) {
        // Failures are counted, but a cancel is only a yes-or-no flag.
        t.failed += r.state == StepState::Failed;
        t.cancelled = t.cancelled || r.state == StepState::Cancelled;
    }
    return t;
}

QString BenchOutcome(const QList<StepResult>& results) {
    const BenchTally t = TallyOf(results);
    // A stopped run never reads as a clean one: steps were left out.
    QString text = t.cancelled ? QStringLiteral("przerwano") : QString();
    // Cancelled with 1 failure gives "przerwano, kroków z błędem: 1"; with neither, the result is
    // "bez błędów".
    if (t.failed)
        text += (t.cancelled ? QStringLiteral(", kroków") : QStringLiteral("kroków")) + QStringLiteral(" z błędem: %1").arg(t.failed);
    return text.isEmpty() ? QStringLiteral("bez błędów") : text;
}

QStringList ServiceRecordLines(const QDateTime& when, const std::optional<RegisterInformation>& info,
                               const QList<StepResult>& results) {
    // With no information record, every field reads "nie odczytano".
    auto field = [&](InfoField label) { return info ? info->Text(label).trimmed() : QStringLiteral("nie odczytano"); };
    QStringList lines{QStringLiteral("PROTOKÓŁ SERWISOWY - PROGRAMOWANIE NOWEGO PAKIETU"),
                      QString(),
                      QStringLiteral("Data:                  ") + when.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                      QStringLiteral("Numer unikatowy:       ") + field(InfoField::UniqueNumber),
                      QStringLiteral("Wersja oprogramowania: ") + field(InfoField::SoftwareVersion),
                      QStringLiteral("Numer kasy:            ") + field(InfoField::RegisterNumber),
                      QString()};
    const QList<BenchStep> order = BenchStepOrder();
    for (int i = 0; i < order.size(); ++i)
        lines << QStringLiteral("%1. %2").arg(i + 1).arg(BenchStepCaption(order[i]))
              << QStringLiteral("   ") + StepStateText(results.value(i));
    lines << QString() << QStringLiteral("Wynik: ") + BenchOutcome(results)
          << QString() << QString() << QStringLiteral("Podpis serwisanta: ..............................");
    return lines;
}
