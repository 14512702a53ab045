/*
 * Checks the bundle folder first, then each required subfolder in list order, and reports only the
 * first one missing.
 */
#include "app/bundle_check.h"

#include <string_view>

#include "app/texts.h"
#include "platform/base/printable_text.h"

namespace application {

std::string BundleObstacle(const std::filesystem::path& bundle) {
    std::error_code error;
    const std::string shown = platform::PrintableText(bundle.string());
    // With the error_code overload a path that can't be examined counts as missing instead of
    // throwing.
    if (!std::filesystem::is_directory(bundle, error)) return std::string(app_texts::kNoBundle) + shown;
    for (const std::string_view folder : app_texts::kBundleFolders) {
        if (!std::filesystem::is_directory(bundle / folder, error))
            return std::string(app_texts::kBundleLacks) + std::string(folder) + "/：" + shown;
    }
    return {};
}

}  // namespace application
