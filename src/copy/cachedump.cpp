#include "copy/cachedump.h"

#include "common/clock.h"
#include "common/files.h"
#include "link/commands.h"
#include "link/exchange.h"
#include "link/frames.h"
#include "link/registerlink.h"

QByteArray CacheDumpTrailer(const QDateTime& when) {
    return QByteArray("\r") + "Data wykoniania kopii: " + when.date().toString(QStringLiteral("yyyy-MM-dd")).toLatin1() +
           ' ' + when.time().toString(QStringLiteral("HH:mm")).toLatin1();
}

CacheDumpOutcome DumpCacheMemory(RegisterLink& link, const QString& path, const QDateTime& when,
                                 const std::function<void(int)>& progress) {
    CacheDumpOutcome out;
    // Gathered in memory and written whole through the one safe routine at
    // the end: a dump is a few hundred kilobytes.
    QByteArray file;
    bool ok = true;
    SeriesRequest request{':', kCachePacketSize + 9, 1, false, true, false};
    request.request = CacheDumpRequestFrame();
    request.pauseBefore = 100;
    // Unanswered, the register would wait and the rest of the dump be lost: a
    // damaged packet is answered "next", and its place is kept, zeroed.
    request.onDamaged = [&] {
        ++out.damaged;
        file.append(QByteArray(kCachePacketSize, '\0'));
        ++out.packets;
        if (progress) progress(out.packets);
    };
    const SeriesEnd end = ReadSeries(link, request, [&](const QByteArray& payload) {
        ok = ok && payload.size() == kCachePacketSize;
        file.append(payload);
        ++out.packets;
        if (progress) progress(out.packets);
    });
    if (!end.sent) return out;
    out.errorCode = end.errorCode;
    if (end.last == ReplyLast) {
        // A cancel also ends the dump; only the register's last packet completes it.
        out.complete = end.complete;
        out.cancelled = !out.complete;
        if (out.cancelled) return out;
        file.append(CacheDumpTrailer(when));
    }
    // What came is kept, a broken-off dump too; an older, longer file leaves no tail.
    out.written = ok && WriteWholeFile(path, file);
    return out;
}
