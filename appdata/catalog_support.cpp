/*
 * Turns data-file cells into typed values, folds text for keyword searches and decides which file
 * a location-keyed list reads. Such a list asks LocationLoadNeeded first, keeps the result of
 * SelectedLocationKey and passes it to LocationFileName; the first two read the shared
 * CatalogModeSwitch. Names taken from data must pass FilePathHelper::CheckComponent before they
 * become part of a path.
 */
#include "appdata/catalog_support.h"

#include <unicode/unistr.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "appdata/catalog_mode_switch.h"
#include "appdata/catalog_texts.h"
#include "foundation/common/ascii.h"
#include "foundation/common/kavrin_convert.h"
#include "uitoolkit/file_path_helper.h"

namespace kavrin::pova::orlen {

using common::FilePathHelper;

// The message is held by reference and must outlive the reader. With fewer than two tables there
// is no list: rows_ stays 0 and Column answers -1.
ListReader::ListReader(const net::NetMessage& message) : message_(message) {
    if (message.TableCount() > 1) rows_ = message.GetListRowCount();
}

int ListReader::Column(std::string_view name) const {
    if (message_.TableCount() < 2) return -1;
    const net::NetTable& table = message_.GetListTable();
    for (int i = 0; i < table.ColumnCount(); ++i) {
        if (table.GetColumnName(i) == name) return i;
    }
    return -1;
}

std::string ListReader::Text(int row, int column, std::string_view defaultValue) const {
    if (column < 0) return std::string(defaultValue);
    // Rows and columns are in range here: the value as TryGetListValue gives it, without its
    // error handling.
    return std::string(message_.GetListTable().GetValue(row, column));
}

int ListReader::Int(int row, int column, std::string_view defaultText) const {
    return KavrinConvert::ToIntOr(DynamicValue(Text(row, column, defaultText)), 0);
}

double ListReader::Double(int row, int column) const {
    return KavrinConvert::ToDoubleOr(DynamicValue(Text(row, column)), 0.0);
}

namespace cells {

void Int::Read(Value& value, std::string_view text) {
    value = KavrinConvert::ToIntOr(DynamicValue(text), 0);
}

// The returned view points into scratch, so it holds only until scratch changes or goes away.
std::string_view Double::Text(Value value, std::string& scratch) {
    return scratch = NumberText(value);
}

void Double::Read(Value& value, std::string_view text) {
    value = KavrinConvert::ToDoubleOr(DynamicValue(text), 0.0);
}

std::string_view Flag::Text(Value value, std::string&) {
    return value ? catalog_texts::kFlagTrue : catalog_texts::kFlagDefault;
}

void Flag::Read(Value& value, std::string_view text) {
    value = text == catalog_texts::kFlagTrue;
}

}  // namespace cells

std::string FoldCase(std::string_view text) {
    bool plain = true;
    for (char ch : text) {
        // A byte of 0x80 or more belongs to a multi-byte UTF-8 character, which needs the full
        // Unicode folding.
        if (static_cast<unsigned char>(ch) >= 0x80) {
            plain = false;
            break;
        }
    }
    if (plain) {
        // ICU folds ASCII to lower case; doing it here spares a conversion for most codes and names.
        return ascii::ToLower(text);
    }
    icu::UnicodeString wide =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    wide.foldCase();
    std::string folded;
    wide.toUTF8String(folded);
    return folded;
}

bool DataFileExists(std::string_view name) {
    std::error_code error;
    return std::filesystem::is_regular_file(FilePathHelper::PathFor(name), error);
}

void ThrowIndex(int index, int count) {
    throw IndexOutOfRangeException(std::string(catalog_texts::kItemIndex) + std::to_string(index) + " / " +
                                   std::to_string(count));
}

std::string NumberText(double value) {
    return KavrinConvert::DoubleText(value);
}

std::string SafePath(std::string_view prefix, std::string_view component, std::string_view suffix) {
    // The suffix is joined before the check, so the complete last component is tested; the prefix
    // is taken as given.
    std::string name(component);
    name += suffix;
    if (!FilePathHelper::CheckComponent(name)) return {};
    std::string path(prefix);
    path += name;
    return path;
}

bool LocationNameIsSafe(std::string_view baseName, std::string_view locationKey) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole base name;
    // "data/business" is cut to "business".
    std::string name(baseName.substr(baseName.rfind('/') + 1));
    name += catalog_texts::kLocationSeparator;
    name += locationKey;
    return FilePathHelper::CheckComponent(name);
}

std::string SelectedLocationKey() {
    const CatalogModeSwitch& location = CatalogModeSwitch::Instance();
    // The key is empty only when both codes are the defaults; a different area code alone already
    // makes the sub-area code the key.
    return location.IsDefaultLocation() ? std::string() : location.SubAreaCode();
}

bool LocationLoadNeeded(bool empty, std::string_view loadedKey) {
    // An empty list is due for reading even when its key still matches, so a load that left no
    // rows is tried again on the next use.
    if (empty) return true;
    const CatalogModeSwitch& location = CatalogModeSwitch::Instance();
    // An empty key means the list was read for the default location, so a change of either code
    // asks for a reload; a list with a key compares the sub-area code alone.
    if (loadedKey.empty()) return !location.IsDefaultLocation();
    return location.SubAreaCode() != loadedKey;
}

// The base "data/business" with the key "x" gives "data/business_x.xml"; with the empty key it
// gives "data/business.xml".
std::string LocationFileName(std::string_view baseName, std::string_view locationKey) {
    std::string fileName(baseName);
    if (!locationKey.empty()) {
        // The sub-area code comes from a data file or a reply: it names a file only when it is
        // a plain name.
        if (!LocationNameIsSafe(baseName, locationKey)) {
            throw std::runtime_error(std::string(catalog_texts::kUnsafeLocation) + std::string(locationKey));
        }
        fileName += catalog_texts::kLocationSeparator;
        fileName += locationKey;
    }
    fileName += catalog_texts::kDataSuffix;
    return fileName;
}

void Join(std::string& text, std::string_view value) {
    text += catalog_texts::kSeparator;
    text += value;
}

}  // namespace kavrin::pova::orlen
