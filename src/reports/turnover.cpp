/*
 * Reads the register's monthly turnover series and turns each record into printable lines: a
 * heading with month and year, one line per goods group, then a blank separator. ReadTurnover
 * passes each record's lines to the caller as the records arrive, and it reduces the way the
 * series ended to a single success flag.
 */
#include "reports/turnover.h"

#include "common/numbers.h"
#include "common/prompts.h"
#include "image/fields.h"
#include "link/frames.h"
#include "link/registerlink.h"
#include "sync/tablesync.h"

QStringList TurnoverLines(const QByteArray& record) {
    // Padding with zeros means a short record reads as zero amounts rather than past its end, and
    // an empty record gives month 0.
    const QByteArray r = record.leftJustified(turnover::kRecordSize, '\0');
    const char* p = r.constData();
    // Month 0 marks an empty record, which yields no lines at all.
    const int month = uint8_t(p[0]);
    if (month == 0) return {};
    // Layout: byte 0 is the month, the word at 1 is the year, and from byte 3 there is one 4-byte
    // long per group, so group 3 sits at 3 + 8 = 11.
    QStringList lines{QStringLiteral("Obrót w miesiącu %1-%2").arg(month).arg(Word(p + 1))};
    for (int g = 1; g <= turnover::kGroups; ++g)
        lines << QStringLiteral("Grupa towarowa nr. %1: ").arg(g) +
                     FormatHundredths(int32_t(Long(p + 3 + (g - 1) * 4)));
    lines << QStringLiteral(" ");
    return lines;
}

bool ReadTurnover(RegisterLink& link, const std::function<void(const QStringList&)>& onLines) {
    const int last = ReadSeries(link, SeriesRequest{0x06, turnover::kReplyLength, 0x8001, true},
                                [&](const QByteArray& record) { onLines(TurnoverLines(record)); })
                         .last;
    // Both a last-record reply and an ordinary record reply count as a finished read.
    if (last == ReplyLast || last == ReplyRecord) return true;
    // A damaged frame has been told already (and is no turnover read).
    if (last != ReplyBadCrc) link.prompts().Message(QStringLiteral("Wystapił błąd transmisji"));
    return false;
}
