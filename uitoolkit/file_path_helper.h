#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {
class Image;
}

namespace kavrin::pova::common {

// Where a named data file or picture is read from. The application ships its files in the
// bundle; the business-data update puts newer copies into Documents under the same relative
// names, and every reader prefers such a copy.
class FilePathHelper {
public:
    FilePathHelper() = delete;

    // The name with every '\' turned into '/', joined to the Documents folder; a rooted name is
    // returned as it is.
    static std::string AppFolder(std::string_view name);
    // The Documents copy when a file exists there; else the bundle's file of that name (a rooted
    // name stays as it is). Resolving a resolved path gives the same path. Never fails: a name
    // that exists nowhere still gives the bundle path, and the reader reports the missing file.
    static std::string PathFor(std::string_view name);
    // The picture at PathFor(name) at the preferred scale; null when it cannot be loaded.
    static std::shared_ptr<platform::Image> LoadImage(std::string_view name);

    // True when the text can be a single component of a path: not empty, no '/', '\' or NUL,
    // and neither "." nor "..". Names that come from data files or replies (a business code, a
    // detail key) become part of a path only when this holds.
    static bool IsSafeComponent(std::string_view name);
    // IsSafeComponent, writing a refusal to the log when it fails.
    static bool CheckComponent(std::string_view name);
};

}  // namespace kavrin::pova::common
