#include "copy/cachedump.h"

#include <QSaveFile>

#include "common/clock.h"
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return out;
    bool ok = true;
    SeriesRequest request{':', kCachePacketSize + 9, 1, false, true, false};
    request.request = CacheDumpRequestFrame();
    request.pauseBefore = 100;
    // Unanswered, the register would wait and the rest of the dump be lost: a
    // damaged packet is answered "next", and its place is kept, zeroed.
    request.onDamaged = [&] {
        ++out.damaged;
        ok = ok && file.write(QByteArray(kCachePacketSize, '\0')) == kCachePacketSize;
        ++out.packets;
        if (progress) progress(out.packets);
    };
    const SeriesEnd end = ReadSeries(link, request, [&](const QByteArray& payload) {
        ok = ok && file.write(payload) == kCachePacketSize;
        ++out.packets;
        if (progress) progress(out.packets);
    });
    if (!end.sent) {
        file.cancelWriting();
        return out;
    }
    out.errorCode = end.errorCode;
    if (end.last == ReplyLast) {
        // A cancel also ends the dump; only the register's last packet completes it.
        out.complete = end.complete;
        out.cancelled = !out.complete;
        if (out.cancelled) {
            file.cancelWriting();
            return out;
        }
        ok = ok && file.write(CacheDumpTrailer(when)) > 0;
    }
    // What came is kept, a broken-off dump too; an older, longer file leaves no tail.
    out.written = ok && file.commit();
    return out;
}
