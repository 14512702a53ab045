#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "appdata/app_settings.h"
#include "platform/testing/harness.h"

namespace kavrin::pova::orlen::testing {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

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
