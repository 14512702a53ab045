#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// PCRE2's types, kept out of the callers' view.
struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

namespace kavrin::net::ftp {

// The result of one Regex::Match. It owns PCRE2's match data, so one object can be reused
// for many matches by one thread (any number of patterns); it refers into the subject text,
// which must outlive it.
class RegexMatch {
public:
    // Room for the whole match and up to `groups` capturing groups.
    explicit RegexMatch(std::size_t groups = 9);
    ~RegexMatch();
    RegexMatch(const RegexMatch&) = delete;
    RegexMatch& operator=(const RegexMatch&) = delete;

    bool Success() const { return success_; }
    // The whole match; empty when there is none.
    std::string_view Value() const { return Group(0); }
    // Capturing group `index` (0 is the whole match); empty when it did not take part.
    std::string_view Group(std::size_t index) const {
        if (!success_ || index >= captured_) return {};
        const std::size_t begin = ovector_[2 * index];
        const std::size_t end = ovector_[2 * index + 1];
        // An unset group has both offsets at PCRE2's "unset" value, beyond any subject.
        if (begin > subject_.size() || end < begin) return {};
        return subject_.substr(begin, end - begin);
    }
    // Byte offsets of the whole match in the subject (0 when there is none).
    std::size_t Index() const { return success_ ? ovector_[0] : 0; }
    std::size_t End() const { return success_ ? ovector_[1] : 0; }

private:
    friend class Regex;
    pcre2_real_match_data_8* data_;
    // PCRE2's offset pairs; the array lives as long as the match data.
    const std::size_t* ovector_;
    std::string_view subject_;
    std::size_t captured_ = 0;
    bool success_ = false;
};

// A compiled PCRE2 pattern (8-bit, byte semantics, JIT-compiled where the platform allows).
// Compile once and share: matching never changes the object, so any number of threads may
// match with it at once, each with its own RegexMatch.
class Regex {
public:
    enum class Options : unsigned { None = 0, IgnoreCase = 1 };

    // Throws kavrin::ArgumentException, with PCRE2's reason, for a pattern it cannot compile.
    explicit Regex(std::string_view pattern, Options options = Options::None);
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // Looks for the first match in `text` at or after byte `start`; a pattern that begins with
    // \G is anchored at `start`. Fills `match` and tells whether there was one.
    bool Match(std::string_view text, RegexMatch& match, std::size_t start = 0) const;
    bool IsMatch(std::string_view text) const;

    const std::string& Pattern() const { return pattern_; }
    bool IsJitCompiled() const { return jit_; }

private:
    std::string pattern_;
    pcre2_real_code_8* code_;
    bool jit_ = false;
};

}  // namespace kavrin::net::ftp
