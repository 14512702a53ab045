// halvex-test-ports: the test ports for the tests that are scripts (scripts/halvex_test_ports.py).
// It claims a slice as a test process does and prints its passive port range ("12128-12255"),
// then, for each line it reads, one listener port free for a bind of any kind; it holds the
// claim until its standard input ends. Without a slice it prints "-" and then zeros: the
// scripts' servers then take ports the system picks.

#include <cstdio>
#include <string>

#include "testsupport/test_ports.h"

int main(int argc, char**) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: halvex-test-ports (one port for each line read)\n");
        return 2;
    }
    const auto passive = testsupport::TestPassivePorts();
    std::printf("%s\n", passive
                            ? (std::to_string(passive->first) + "-" + std::to_string(passive->last)).c_str()
                            : "-");
    std::fflush(stdout);
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
        if (c != '\n') continue;
        std::printf("%d\n", testsupport::TestPort(testsupport::PortUse::AnyBind));
        std::fflush(stdout);
    }
    return 0;
}
