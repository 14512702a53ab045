/*
 * Resolves relative names to files, Documents before the bundle, and checks names that are to
 * become path components. PathFor builds on AppFolder, and LoadImage hands the resolved path to
 * the image reader, so backslashes and rooted names are treated alike in all three. PathFor looks
 * at the disk on each call, so a copy added or deleted counts from the next call on.
 */
#include "uitoolkit/file_path_helper.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/graphics/image.h"
#include "uitoolkit/log.h"
#include "uitoolkit/toolkit_texts.h"

namespace kavrin::pova::common {

namespace fs = std::filesystem;

namespace {

std::string Normalised(std::string_view name) {
    std::string result(name);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

// The error_code overloads keep a failed lookup from throwing; it counts as no file. A directory
// does not count either, so a folder in Documents cannot hide the bundle's file of the same name.
bool IsFile(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error) && !fs::is_directory(path, error);
}

}  // namespace

std::string FilePathHelper::AppFolder(std::string_view name) {
    const std::string relative = Normalised(name);
    if (!relative.empty() && relative.front() == '/') return relative;
    return (platform::Folders::Documents() / relative).string();
}

std::string FilePathHelper::PathFor(std::string_view name) {
    const std::string documentsCopy = AppFolder(name);
    if (IsFile(documentsCopy)) return documentsCopy;
    const std::string relative = Normalised(name);
    if (!relative.empty() && relative.front() == '/') return relative;
    // The bundle path is made absolute so that resolving it again leaves it unchanged.
    std::error_code error;
    fs::path bundlePath = platform::Folders::Bundle() / relative;
    fs::path absolute = fs::absolute(bundlePath, error);
    return (error ? bundlePath : absolute).lexically_normal().string();
}

std::shared_ptr<platform::Image> FilePathHelper::LoadImage(std::string_view name) {
    // An empty name would otherwise resolve to the bundle folder itself.
    if (name.empty()) return nullptr;
    return platform::Image::FromFile(PathFor(name), platform::Image::PreferredScale());
}

bool FilePathHelper::IsSafeComponent(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 keeps the NUL in the set; a view made from the literal alone would end
    // before it.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool FilePathHelper::CheckComponent(std::string_view name) {
    if (IsSafeComponent(name)) return true;
    std::string line(toolkit_texts::kUnsafeName);
    line += name;
    try {
        Log::Error(line);
    } catch (const std::exception&) {
        // The diary cannot be written; the console still gets the line.
        platform::ConsoleWriteLine(line);
    }
    return false;
}

}  // namespace kavrin::pova::common
