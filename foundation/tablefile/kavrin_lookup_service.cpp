/*
 * Finds a character's text by binary search in a table sorted by the hexadecimal form of the UTF-8
 * bytes, and builds initials and spellings from the results. FindText and Spell walk a text and
 * call Find, which probes records through GetRecord, which in turn answers from a bounded cache or
 * reads the table. The table is opened on demand, from a working copy that OpenTable creates if it
 * is missing. Table, cache and spare record are shared by these calls without a lock.
 */
#include "foundation/tablefile/kavrin_lookup_service.h"

#include <filesystem>

#include "foundation/common/ascii.h"
#include "foundation/common/atomic_file.h"
#include "foundation/common/kavrin_file.h"
#include "foundation/common/utf8.h"
#include "foundation/tablefile/texts.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"

namespace kavrin::data {

namespace {

// Calls `visit(character, bytes)` for each character of a UTF-8 text; an ill-formed byte comes
// as U+FFFD.
template <class Visit>
void ForEachCharacter(std::string_view text, Visit visit) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = 0;
        char32_t character = utf8::DecodeAt(text, at, &length);
        visit(character);
        // The step is the length DecodeAt reports; it has to be at least 1, or the loop would not
        // end.
        at += length;
    }
}

// The value must not be empty, since decoding starts at its first byte; FindText calls this only
// after checking that.
void AppendFirstCharacter(std::string& out, std::string_view value) {
    std::size_t length = 0;
    utf8::Append(out, utf8::DecodeAt(value, 0, &length));
}

}  // namespace

KavrinLookupService& KavrinLookupService::Instance() {
    static KavrinLookupService service;
    return service;
}

std::string KavrinLookupService::ByteText(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

std::string KavrinLookupService::CharKey(char32_t character) {
    std::string bytes = utf8::Encode(character);
    return ByteText(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string KavrinLookupService::FirstLetter(std::string_view text) {
    for (char c : text) {
        // A character counts as a letter when its two cases differ, which passes over digits and
        // punctuation: "12-xY" gives "x".
        if (ascii::ToLower(c) != ascii::ToUpper(c)) return std::string(1, ascii::ToLower(c));
    }
    return {};
}

void KavrinLookupService::OpenTable() {
    const std::filesystem::path working = platform::Folders::Documents() / kRelativeName;
    if (!std::filesystem::exists(working)) {
        platform::Folders::MakePrivateFolders(working.parent_path());
        const std::filesystem::path source = platform::Folders::Bundle() / kRelativeName;
        // The source is read in full before the working file is written, so a missing bundle table
        // throws here and leaves no working copy behind.
        const std::vector<std::uint8_t> bytes = KavrinFileUtil::ReadAllBytes(source.string());
        // A temporary file renamed into place: a crash mid-copy never leaves a partial table
        // that later runs would find and trust. Private, as every file of the client's home.
        AtomicWriteFile(working.string(), bytes.data(), bytes.size(), FileAccess::OwnerOnly);
        platform::ConsoleWriteLine(std::string(texts::kLookupCopied) + working.string());
    } else {
        platform::ConsoleWriteLine(std::string(texts::kLookupFound) + working.string());
    }
    // The table is kept only once it has opened, so that a failed open is tried again at the
    // next lookup instead of leaving a half-open table behind.
    auto table = std::make_unique<KavrinTableFile>();
    table->Open(working.string());
    table_ = std::move(table);
}

const KavrinNameValue& KavrinLookupService::GetRecord(std::int32_t number) {
    // A cached record is returned before the table is needed, so it is available even after Close.
    if (auto found = cache_.find(number); found != cache_.end()) return found->second;
    if (table_ == nullptr) OpenTable();
    table_->GoTo(number);
    KavrinNameValue record;
    record.SetName(table_->GetText(kKeyColumn));
    record.SetValue(table_->GetText(kValueColumn));
    // References into the map stay valid as it grows. Once it is full, the record goes into the
    // single spare slot, and that reference holds only until the next uncached read overwrites it.
    // The record is filled completely beforehand, so a failed read caches nothing.
    if (cache_.size() < kCacheLimit) return cache_.emplace(number, std::move(record)).first->second;
    uncached_ = std::move(record);
    return uncached_;
}

std::string KavrinLookupService::Find(char32_t character) {
    const std::string key = CharKey(character);
    // The record count is needed before the first GetRecord call, so the table is opened here too.
    if (table_ == nullptr) OpenTable();
    std::int64_t low = 1;
    // Records count from 1, so an empty table gives high 0 and skips the loop. With six records, a
    // key in the fifth is found by probing 3, then 5.
    std::int64_t high = table_->RecordCount();
    while (low <= high) {
        const std::int64_t middle = (low + high) / 2;
        const KavrinNameValue& record = GetRecord(static_cast<std::int32_t>(middle));
        // Keys are upper-case hexadecimal digits, for which culture-aware order is plain
        // character order; the table is sorted that way.
        const int order = key.compare(record.Name());
        // The value is returned as a copy, so later reads that reuse the spare slot cannot change
        // it.
        if (order == 0) return record.Value();
        if (order > 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return {};
}

std::string KavrinLookupService::FindText(std::string_view text) {
    std::string result;
    std::string run;
    ForEachCharacter(text, [&](char32_t character) {
        const std::string value = Find(character);
        // A record with an empty value is treated like a missing one: its character joins the run.
        if (value.empty()) {
            utf8::Append(run, character);
            return;
        }
        if (!run.empty()) {
            result += FirstLetter(run);
            run.clear();
        }
        AppendFirstCharacter(result, value);
    });
    // A run at the end has no matched character after it to close it, so it is handled here.
    if (!run.empty()) result += FirstLetter(run);
    return result;
}

std::string KavrinLookupService::Spell(std::string_view text) {
    std::string result;
    bool first = true;
    auto add = [&](std::string_view piece) {
        if (!first) result += kSeparator;
        result += piece;
        first = false;
    };
    std::string run;
    // Does nothing for an empty run, so neighbouring matched characters get no empty brackets
    // between them. For "中x文" the pieces are "zhong", "[x]" and "wen".
    auto flushRun = [&] {
        if (run.empty()) return;
        add(std::string(1, kOpenBracket) + run + kCloseBracket);
        run.clear();
    };
    ForEachCharacter(text, [&](char32_t character) {
        const std::string value = Find(character);
        if (value.empty()) {
            utf8::Append(run, character);
            return;
        }
        flushRun();
        add(value);
    });
    flushRun();
    return result;
}

void KavrinLookupService::Close() {
    if (table_ == nullptr) return;
    // Moving the pointer out first leaves the member null even if closing throws, so the next
    // lookup that needs the table opens it afresh.
    std::unique_ptr<KavrinTableFile> table = std::move(table_);
    table->Close();
}

}  // namespace kavrin::data
