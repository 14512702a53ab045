#pragma once

// Only for test sources: GoogleTest's macros are not part of the testpeer library.
#include <gtest/gtest.h>

#include "transfer/testpeer/peer_process.h"

// Finds an installed peer program into `variable` (a std::filesystem::path). When it is missing
// the test is skipped, except under CI=true, where a missing peer is a failure.
#define HALVEX_REQUIRE_PROGRAM(variable, name)                                                   \
    const auto variable##Found = ::kavrin::net::testpeer::FindProgram(name);                     \
    if (!variable##Found) {                                                                      \
        if (::kavrin::net::testpeer::IsCi()) {                                                   \
            FAIL() << "peer program '" << (name) << "' is not installed (scripts/install-deps)"; \
        } else {                                                                                 \
            GTEST_SKIP() << "peer program '" << (name) << "' is not installed";                  \
        }                                                                                        \
    }                                                                                            \
    const std::filesystem::path variable = *variable##Found
