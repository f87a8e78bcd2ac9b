#include "common/clock.h"

#include <QThread>
#include <ctime>

void SystemClock::Sleep(int ms) {
    if (ms > 0) QThread::msleep(ms);
}

QDateTime SystemClock::Now() const { return QDateTime::currentDateTime(); }

// Without TZ, glibc looks at /etc/localtime again (a stat) each time it works
// out a local time, three times for every "now": a transfer reads one a frame
// for its progress and one for each log entry, and a 2000-goods write spent up
// to 0.7 ms of CPU a frame on it, on the wire path. Naming the same default file
// makes it read once; a zone changed while the program runs counts from its
// next start. A zone the user set (an empty TZ is UTC) stays.
void ReadTimeZoneOnce() {
    if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    ::tzset();
}
