#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "foundation/tablefile/kavrin_table_file.h"

namespace kavrin::data {

// One record of the lookup table: a key text and its value text.
class KavrinNameValue {
public:
    const std::string& Name() const { return name_; }
    void SetName(std::string value) { name_ = std::move(value); }
    const std::string& Value() const { return value_; }
    void SetValue(std::string value) { value_ = std::move(value); }

private:
    std::string name_;
    std::string value_;
};

// Maps single characters to texts (their spellings) through a sorted lookup table file, and
// builds the initials and the spelling of whole texts from it. The table's working copy lives
// in Documents and is copied from the bundle when missing; it opens at the first lookup.
// One thread at a time.
class KavrinLookupService {
public:
    // The table's path relative to the bundle and to Documents, and its two columns.
    static constexpr char kRelativeName[] = "data/pinyin.dbf";
    static constexpr char kKeyColumn[] = "KEY";
    static constexpr char kValueColumn[] = "VALUE";
    static constexpr std::size_t kCacheLimit = 500;
    // The spelling's separator and the brackets around a run of characters without a value.
    static constexpr char kSeparator = ' ';
    static constexpr char kOpenBracket = '[';
    static constexpr char kCloseBracket = ']';

    // The process-wide service, created on first use.
    static KavrinLookupService& Instance();

    // A separate service (tests): no table, empty cache.
    KavrinLookupService() = default;
    KavrinLookupService(const KavrinLookupService&) = delete;
    KavrinLookupService& operator=(const KavrinLookupService&) = delete;

    // The open table, or null before the first lookup (and after Close or a failed open).
    const KavrinTableFile* Table() const { return table_.get(); }
    const std::unordered_map<std::int32_t, KavrinNameValue>& Cache() const { return cache_; }

    // The value of the character's record; empty when there is none. Copying or opening the
    // table may fail; the failure reaches the caller and the next lookup tries again.
    std::string Find(char32_t character);
    // The initials: the first character of each value, and for each run of characters without
    // a value that run's first ASCII letter in lower case.
    std::string FindText(std::string_view text);
    // The values joined by the separator, with each run without values kept in brackets.
    std::string Spell(std::string_view text);
    // Closes and forgets the table; the cache is kept.
    void Close();

    // The character's UTF-8 bytes, two upper-case hexadecimal digits each ("中" → "E4B8AD").
    static std::string CharKey(char32_t character);
    static std::string ByteText(std::span<const std::uint8_t> bytes);
    // Record `number`, counting from 1, from the cache or from the table.
    const KavrinNameValue& GetRecord(std::int32_t number);
    // The first character in 'A'–'Z' or 'a'–'z', lower-cased; empty when there is none.
    static std::string FirstLetter(std::string_view text);

private:
    void OpenTable();

    std::unique_ptr<KavrinTableFile> table_;
    std::unordered_map<std::int32_t, KavrinNameValue> cache_;
    KavrinNameValue uncached_;
};

}  // namespace kavrin::data
