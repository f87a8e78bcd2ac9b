// kasy.ini of any content: every register taken from it has a name, a usable
// port and an address 1-9, and the registers written back read the same again
// without a problem.
#include <QByteArray>
#include <cstdint>

#include "fuzzsupport.h"
#include "link/registersfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), int(qMin<size_t>(size, 1 << 16)));
    const RegistersFile file = ParseRegistersFile(text);
    for (const NamedRegister& r : file.registers) {
        Require(!r.name.isEmpty() && !r.port.isEmpty());
        Require(r.address >= 1 && r.address <= 9);
        Require(r.baud == 0 || (r.baud >= 50 && r.baud <= 4000000));
    }
    const RegistersFile again = ParseRegistersFile(RegistersFileText(file.registers));
    Require(again.problems.isEmpty());
    Require(again.registers.size() == file.registers.size());
    for (int i = 0; i < file.registers.size(); ++i) {
        const NamedRegister& a = file.registers[i];
        const NamedRegister& b = again.registers[i];
        Require(a.name == b.name && a.port == b.port && a.address == b.address && a.baud == b.baud);
    }
    return 0;
}
