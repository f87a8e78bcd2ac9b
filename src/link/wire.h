#pragma once
// The link's byte I/O, for the link's own exchange unit (and the tests of the
// link itself). Nothing else includes this: every window, engine and command
// talks to the register through Transact, Request and ReadSeries, which check
// every frame they take and note every exchange.
#include "link/registerlink.h"

struct LinkWire {
    static bool Send(RegisterLink& l, const Frame& f) { return l.Send(f); }
    static int SendBytes(RegisterLink& l, uint8_t* b, int mode, int n) { return l.SendBytes(b, mode, n); }
    static int FlushPort(RegisterLink& l) { return l.FlushPort(); }
    static int DrainWaiting(RegisterLink& l) { return l.DrainWaiting(); }
    static RegisterLink::Deadline ReadDeadline(const RegisterLink& l, int n) { return l.ReadDeadline(n); }
    static int ReadUntil(RegisterLink& l, uint8_t* dst, int n, RegisterLink::Deadline d,
                         const RegisterLink::WholeCount& whole = {}) {
        return l.ReadUntil(dst, n, d, whole);
    }
    static bool WaitForInput(RegisterLink& l, RegisterLink::Deadline d) { return l.WaitForInput(d); }
    static QByteArray Read(RegisterLink& l, int n) { return l.Read(n); }
    static int BytesWaiting(const RegisterLink& l) { return l.BytesWaiting(); }
    static QByteArray TakeWaiting(RegisterLink& l, int n) { return l.TakeWaiting(n); }
};
