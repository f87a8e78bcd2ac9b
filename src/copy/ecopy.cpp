/*
 * Receives the electronic copy that the register streams after a copy request. ReceiveCopyStream
 * reads the line in short passes, passes each block to a CopyStreamReader, and after every pass
 * sends a readiness byte. It ends on a cancel request, a lost port, the reader's end mark, or a
 * long silence. CopyStreamReader keeps skip_, header_ and ended_ between calls, so a frame split
 * across two blocks is still skipped whole. Text bytes are converted from CP1250, and each line
 * feed becomes CR LF.
 */
#include "copy/ecopy.h"

#include <chrono>

#include "common/clock.h"
#include "common/text.h"
#include "link/frames.h"
#include "link/exchange.h"
#include "link/registerlink.h"

namespace {
constexpr int kBlock = 1000;
// Both times go through the link clock's TimeoutMs before use.
constexpr int kPassMs = 20;
constexpr int kSilenceMs = 10000;
constexpr uint8_t kReady = 0xAA;
}  // namespace

QString CopyStreamReader::Take(const QByteArray& block) {
    QByteArray text;
    QString out;
    auto flush = [&] {
        out += FromCp1250(text);
        text.clear();
    };
    QByteArray data = block;
    for (int i = 0; i < data.size(); ++i) {
        const char c = data[i];
        // The rest of a frame whose length was read earlier, maybe in an earlier block, is passed
        // over byte by byte.
        if (skip_ > 0) {
            --skip_;
            continue;
        }
        if (!header_.isEmpty()) {
            header_ += c;
            if (header_.size() < 4) continue;
            // The length is the little-endian value of the third and fourth bytes, and it counts
            // the four header bytes. For example, bytes 0x20 and 0x00 give 32, so the next 28
            // bytes are skipped.
            const int length = uint8_t(header_[2]) | uint8_t(header_[3]) << 8;
            // Not a frame after all: the bytes after the STX are the copy's, read
            // again as such.
            if (length < 9 || length > RegisterLink::kRxSize) {
                // The three bytes after the STX are put back just after the current position, so
                // the loop reads them next as copy text. The STX itself is dropped.
                data.insert(i + 1, header_.mid(1));
                header_.clear();
                continue;
            }
            skip_ = length - 4;
            header_.clear();
            continue;
        }
        switch (uint8_t(c)) {
            case kStx: header_ = QByteArray(1, c); break;
            // A line feed ends the text gathered so far and adds CR LF. Carriage returns from the
            // register stay inside the text.
            case 10:
                flush();
                out += QStringLiteral("\r\n");
                break;
            // A zero byte marks the end of the copy. Bytes after it in the same block are still
            // read, and ReceiveCopyStream stops once this block is done.
            case 0: ended_ = true; break;
            default: text += c;
        }
    }
    flush();
    return out;
}

CopyStreamEnd ReceiveCopyStream(RegisterLink& link, const std::function<void(const QString&)>& append) {
    using Steady = std::chrono::steady_clock;
    CopyStreamReader reader;
    uint8_t block[kBlock];
    auto lastByte = Steady::now();
    // By default, ten seconds with no byte at all ends the stream as Silent.
    const auto silence = std::chrono::milliseconds(link.clock().TimeoutMs(kSilenceMs));
    for (;;) {
        if (link.CancelRequested()) {
            // Requests are checked before each read, so a stop takes effect within about one pass.
            DrainLine(link);  // what was on its way is dropped
            return CopyStreamEnd::Cancelled;
        }
        // The pause between readiness bytes is spent waiting for the copy.
        const int got = ReadStream(link, block, kBlock, Steady::now() + std::chrono::milliseconds(link.clock().TimeoutMs(kPassMs)));
        if (link.Lost()) return CopyStreamEnd::PortFailed;
        if (got > 0) {
            lastByte = Steady::now();
            const QString text = reader.Take(QByteArray(reinterpret_cast<const char*>(block), got));
            if (!text.isEmpty() && append) append(text);
            if (reader.Ended()) return CopyStreamEnd::Complete;
        } else if (Steady::now() - lastByte >= silence) {
            return CopyStreamEnd::Silent;
        }
        uint8_t ready = kReady;
        // A readiness byte is sent after every pass, whether data arrived or not. Failing to send
        // it ends the stream as PortFailed.
        if (!SendStreamByte(link, ready)) return CopyStreamEnd::PortFailed;
    }
}
