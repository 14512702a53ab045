#pragma once

#include <filesystem>

namespace platform {

// A fresh, empty folder that is removed with everything in it when this object goes away.
// Made under $HALVEX_TEST_TMP when set (the build tree's test-tmp), else the system's temp folder.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace platform
