// zelk-tuvo-cli: the register's everyday jobs from the command line.
#include "cli.h"
#include "common/clock.h"

int main(int argc, char** argv) {
    ReadTimeZoneOnce();
    return RunCli(argc, argv);
}
