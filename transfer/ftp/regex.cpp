#define PCRE2_CODE_UNIT_WIDTH 8
#include "transfer/ftp/regex.h"

#include <pcre2.h>

#include <type_traits>

#include "foundation/common/errors.h"
#include "transfer/ftp/texts.h"

namespace kavrin::net::ftp {

static_assert(std::is_same_v<PCRE2_SIZE, std::size_t>, "RegexMatch reads PCRE2's offsets as std::size_t");

// One pair more than the groups, because pair 0 holds the whole match.
RegexMatch::RegexMatch(std::size_t groups)
    : data_(pcre2_match_data_create(static_cast<std::uint32_t>(groups + 1), nullptr)) {
    if (data_ == nullptr) throw std::bad_alloc();
    // The array belongs to the match data and is released with it, so it is not freed separately.
    ovector_ = pcre2_get_ovector_pointer(data_);
}

RegexMatch::~RegexMatch() {
    pcre2_match_data_free(data_);
}

Regex::Regex(std::string_view pattern, Options options) : pattern_(pattern) {
    uint32_t flags = 0;
    if (options == Options::IgnoreCase) flags |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &error,
                          &offset, nullptr);
    // A throw here skips the destructor, but there is no compiled code to free.
    if (code_ == nullptr) {
        PCRE2_UCHAR reason[256];
        pcre2_get_error_message(error, reason, sizeof reason);
        throw ArgumentException(std::string(texts::kBadPattern) + " '" + pattern_ + "' at " +
                                std::to_string(offset) + ": " + reinterpret_cast<const char*>(reason));
    }
    // Without JIT support (or where the system forbids executable memory) the interpreter serves.
    jit_ = pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE) == 0;
}

Regex::~Regex() {
    pcre2_code_free(code_);
}

bool Regex::Match(std::string_view text, RegexMatch& match, std::size_t start) const {
    // The old result is cleared first, so a reused object shows no groups from an earlier match
    // after a failure.
    match.subject_ = text;
    match.success_ = false;
    match.captured_ = 0;
    // The JIT entry point skips PCRE2's usual argument checks, so the offset is checked here. A
    // start equal to the size is allowed and can still give an empty match.
    if (start > text.size()) return false;
    static constexpr char kEmpty[] = "";
    const auto subject = reinterpret_cast<PCRE2_SPTR>(text.data() != nullptr ? text.data() : kEmpty);
    const int rc = jit_ ? pcre2_jit_match(code_, subject, text.size(), start, 0, match.data_, nullptr)
                        : pcre2_match(code_, subject, text.size(), start, 0, match.data_, nullptr);
    // Negative codes cover both no match and matching errors; callers see false for either.
    if (rc < 0) return false;
    match.success_ = true;
    // 0 means the match data had no room for every group: the ones it holds are still valid.
    match.captured_ = rc == 0 ? pcre2_get_ovector_count(match.data_) : static_cast<std::size_t>(rc);
    return true;
}

bool Regex::IsMatch(std::string_view text) const {
    // One pair is enough: for a pattern with groups PCRE2 returns 0, which still counts as a
    // match.
    RegexMatch match(0);
    return Match(text, match);
}

}  // namespace kavrin::net::ftp
