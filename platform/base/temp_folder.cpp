/*
 * Makes a uniquely named folder on construction and deletes it with its content on destruction.
 */
#include "platform/base/temp_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    fs::path base = fs::temp_directory_path();
    if (const char* root = std::getenv("HALVEX_TEST_TMP"); root && *root) base = root;
    fs::create_directories(base);
    std::string pattern = (base / "halvex-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in the string's own buffer.
    if (!::mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // Taking an error code keeps remove_all's file system errors from throwing out of a
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace platform
