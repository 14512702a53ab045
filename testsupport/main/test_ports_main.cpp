// halvex-test-ports COUNT: the test ports for a test that is a script (scripts/run-session).
// It claims a slice as a test process does, prints COUNT listener ports free for a bind of any
// kind and the slice's passive range on one line ("12001 12002 12128-12255"), and holds the
// claim until its standard input ends. Without a slice it prints zeros and "-": the script's
// servers then take ports the system picks.

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "testsupport/test_ports.h"

int main(int argc, char** argv) {
    int count = 0;
    const char* text = argc == 2 ? argv[1] : "";
    const auto [end, rc] = std::from_chars(text, text + std::strlen(text), count);
    if (rc != std::errc() || *end != '\0' || count < 1 || count > testsupport::PortSlice::kListenPorts) {
        std::fprintf(stderr, "usage: halvex-test-ports COUNT (1 to %d)\n",
                     testsupport::PortSlice::kListenPorts);
        return 2;
    }
    std::string line;
    for (int i = 0; i < count; ++i)
        line += std::to_string(testsupport::TestPort(testsupport::PortUse::AnyBind)) + " ";
    const auto passive = testsupport::TestPassivePorts();
    line += passive ? std::to_string(passive->first) + "-" + std::to_string(passive->last) : "-";
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    char buffer[256];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    return 0;
}
