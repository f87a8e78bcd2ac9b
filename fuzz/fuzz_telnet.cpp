// What a serial-device server sends, of any content and cut anywhere: the data
// taken out of it is the same whole or in two reads, never longer than what
// came, and data escaped for sending decodes to itself. A port name of any
// text is a network address only when it names a host and a TCP port.
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "fuzzsupport.h"
#include "link/netport.h"

namespace {
QByteArray Decoded(TelnetStream& t, QByteArray bytes) {
    return bytes.left(t.Decode(reinterpret_cast<uint8_t*>(bytes.data()), int(bytes.size())));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray wire(reinterpret_cast<const char*>(data + 1), int(qMin<size_t>(size - 1, 4096)));
    const int cut = data[0] % (wire.size() + 1);

    TelnetStream whole, split;
    const QByteArray once = Decoded(whole, wire);
    QByteArray twice = Decoded(split, wire.left(cut));
    twice += Decoded(split, wire.mid(cut));
    Require(once == twice);
    Require(once.size() <= wire.size());
    Require(whole.TakeReplies() == split.TakeReplies());

    TelnetStream back;
    const QByteArray escaped = TelnetStream::Escape(reinterpret_cast<const uint8_t*>(wire.constData()), int(wire.size()));
    Require(Decoded(back, escaped) == wire);
    Require(TelnetStream::DataBytesIn(reinterpret_cast<const uint8_t*>(wire.constData()), int(wire.size()),
                                      int(escaped.size())) == wire.size());

    const NetAddress a = ParseNetAddress(QString::fromUtf8(wire));
    if (a.kind != NetAddress::None) Require(!a.host.isEmpty() && a.port >= 1);
    return 0;
}
