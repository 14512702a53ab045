#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/common/date_time.h"
#include "foundation/common/dynamic_value.h"

namespace kavrin {

// Whole-file reads and writes, small path-name helpers and the clearing of old files.
//
// Texts are UTF-8, the process's default text encoding; bytes that are not well-formed UTF-8
// read (and are written) as U+FFFD. The writes replace a file atomically (AtomicWriteFile):
// a reader never sees a half-written file. Failures raise IOException with the path and the
// system's reason.
//
// The path-name helpers work on characters (code points), as the platform's paths do:
// the separators are '/', '\' and the volume separator ':'; an extension starts at a '.'
// that comes after the last separator.
class KavrinFileUtil {
public:
    KavrinFileUtil() = delete;

    static std::vector<std::uint8_t> ReadAllBytes(const std::string& path);
    // The whole file as text; a byte-order mark stays in the text.
    static std::string ReadAllText(const std::string& path);
    // The lines of the file (split at CR LF, CR or LF), a leading byte-order mark skipped,
    // empty lines left out.
    static std::vector<std::string> ReadAllLines(const std::string& path);

    static void WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
    // The text without a byte-order mark.
    static void WriteAllText(const std::string& path, std::string_view text);
    // Each item followed by LF, without a byte-order mark. The list form takes texts only
    // (InvalidCastException for any other item, before the file is touched).
    static void WriteAllLines(const std::string& path, const std::vector<std::string>& lines);
    static void WriteAllLines(const std::string& path, const std::vector<DynamicValue>& lines);

    // The extension (from the '.' on) replaced by, or without one followed by, `extension`,
    // which brings its own dot.
    static std::string ChangeExtension(std::string_view path, std::string_view extension);
    static std::string RemoveExtension(std::string_view path);
    // The extension with its dot; empty when there is none.
    static std::string ExtensionOf(std::string_view path);

    // True when the path holds the volume separator or starts with '/' or '\'.
    static bool IsRootedPath(std::string_view path);
    // True when 0 <= index < length and the character there is '/' or '\'.
    static bool IsSeparatorAt(std::string_view path, int index);
    // Without its last character when that is '/' or '\' (one only).
    static std::string TrimTrailingSeparator(std::string_view path);
    // The last character position in `text` of any character of `chars`; -1 when none.
    static int LastIndexOfAnyChar(std::string_view chars, std::string_view text);
    // Up to and including the last separator; empty without one.
    static std::string DirectoryPartOf(std::string_view path);
    // After the last separator; the whole path without one.
    static std::string FileNamePartOf(std::string_view path);

    // Deletes each file directly in the folder (subfolders untouched) last written before
    // `limit` (local time). Nothing happens when the folder does not exist; the first deletion
    // that fails raises IOException and ends the walk.
    static void DeleteFilesOlderThan(const std::string& folder, const DateTime& limit);

    static constexpr std::string_view kSeparators = "/\\:";
    static constexpr std::string_view kExtensionStops = "./\\:";
};

}  // namespace kavrin
