#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "appdata/app_settings.h"
#include "platform/testing/harness.h"
#include "testsupport/test_files.h"

namespace kavrin::pova::orlen::testing {

using testsupport::ReadFile;
using testsupport::WriteFile;

// A temporary home with Documents, a virtual clock, a fresh main run loop and captured console
// lines; the settings singleton is rebuilt from that home.
class AppDataTest : public ::testing::Test {
protected:
    AppDataTest() { AppSettings::Reset(); }
    ~AppDataTest() override { AppSettings::Reset(); }

    std::filesystem::path Documents() const { return harness_.Home() / "Documents"; }
    std::filesystem::path Home() const { return harness_.Home(); }
    // Lets the settings read the current files again, as at the next start.
    static AppSettings& Restart() {
        AppSettings::Reset();
        return AppSettings::Instance();
    }

    platform::AppHarness harness_{HALVEX_SOURCE_DIR "/resources"};
};

}  // namespace kavrin::pova::orlen::testing
