#include "transfer/ftp/ftp_list_parser.h"

#include <cstdint>
#include <string>

#include "foundation/common/ascii.h"
#include "foundation/common/date_time.h"
#include "platform/base/clock.h"

namespace kavrin::net::ftp {
namespace {

using Options = Regex::Options;

// One expression per field of a line, compiled once for every parser. Each captures its field
// as group 1 (the attributes are the whole match). The expressions after the first of a layout
// begin with \G: each is tried where the field before it ended, so the fields are read in line
// order and every field is the one in its proper column.
struct Expressions {
    // Unix. The attributes expression also tells the layout apart: a type character and nine
    // permission characters, optionally followed by an ACL or security-context mark.
    Regex unixAttributes{R"(^[^\s\d][-rwxXsStTlL]{9}[+.@]?(?=\s))"};
    // The size is the number (or a device's "major, minor") directly before a date. Tried
    // where the attributes end, it steps over whole words (the link count, the owner and any
    // number of group words, or a missing group column) until one is followed by a date.
    Regex unixSize{
        R"(\G(?:\s+\S+)*?\s+(\d+(?:,\s*\d+)?))"
        R"((?=\s+(?:jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)\s+\d{1,2}\s+(?:\d{4}|\d{1,2}:\d{2})\s))",
        Options::IgnoreCase};
    Regex unixMonth{R"(\G\s+(jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)(?=\s))", Options::IgnoreCase};
    Regex unixDay{R"(\G\s+(\d{1,2})(?=\s))", Options::IgnoreCase};
    // A year stands where a time of day would for entries older than about six months.
    Regex unixYear{R"(\G\s+(\d{4})(?=\s))", Options::IgnoreCase};
    Regex unixTime{R"(\G\s+(\d{1,2}:\d{2})(?=\s))", Options::IgnoreCase};
    // Exactly one space separates the date from the name, so spaces that start a name are
    // part of it.
    Regex unixName{R"(\G\s(.*))", Options::IgnoreCase};
    Regex linkTarget{R"(\s->\s(.*))"};
    // The type character needs no expression of its own: it is the first character of the
    // attributes match.

    // DOS: month-day-year with a two- or four-digit year, then a 24-hour or AM/PM time.
    Regex dosDate{R"(^\s*(\d{1,2}[-/]\d{1,2}[-/](?:\d{4}|\d{2}))(?=\s))"};
    Regex dosTime{R"(\G\s+(\d{1,2}:\d{2}(?::\d{2})?(?:\s?[AaPp][Mm])?)(?=\s))"};
    Regex dosDirectory{R"(\G\s+(<DIR>)(?=\s))"};
    Regex dosSize{R"(\G\s+(\d+)(?=\s))"};
    Regex dosName{R"(\G\s+(.*))"};
};

const Expressions& SharedExpressions() {
    static const Expressions expressions;
    return expressions;
}

// Entries named so are the listing's own directory, never an entry in it.
constexpr std::string_view kExcludedName = ".";
constexpr std::string_view kLinkArrow = "->";

using ascii::IsSpace;

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

using ascii::Trim;

FtpItemType TypeFromCharacter(char type) {
    switch (type) {
        case 'd':
            return FtpItemType::Directory;
        case '-':
            return FtpItemType::File;
        case 'l':
            return FtpItemType::SymbolicLink;
        case 'b':
            return FtpItemType::BlockDevice;
        case 'c':
            return FtpItemType::CharacterDevice;
        case 'p':
            return FtpItemType::NamedPipe;
        case 's':
            return FtpItemType::Socket;
        default:
            return FtpItemType::Other;
    }
}

// The whole text as a decimal number of ASCII digits; nothing for anything else, and for a
// number beyond the type (a size too large for 64 bits is no size).
template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    T value = 0;
    for (const char c : text) {
        if (!ascii::IsDigit(c)) return std::nullopt;
        if (__builtin_mul_overflow(value, T{10}, &value) ||
            __builtin_add_overflow(value, T(c - '0'), &value)) {
            return std::nullopt;
        }
    }
    return value;
}

std::int64_t ParseSize(std::string_view text) {
    return ParseNumber<std::int64_t>(text).value_or(0);
}

// The three letters, lower-cased, as one number (compared without going through memory).
constexpr std::uint32_t MonthKey(char a, char b, char c) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(kavrin::ascii::ToLower(a))) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(kavrin::ascii::ToLower(b))) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(kavrin::ascii::ToLower(c)));
}

// 1 to 12 for the English month abbreviations (any case), 0 otherwise.
int MonthNumber(std::string_view name) {
    static constexpr std::uint32_t kMonths[] = {
        MonthKey('j', 'a', 'n'), MonthKey('f', 'e', 'b'), MonthKey('m', 'a', 'r'), MonthKey('a', 'p', 'r'),
        MonthKey('m', 'a', 'y'), MonthKey('j', 'u', 'n'), MonthKey('j', 'u', 'l'), MonthKey('a', 'u', 'g'),
        MonthKey('s', 'e', 'p'), MonthKey('o', 'c', 't'), MonthKey('n', 'o', 'v'), MonthKey('d', 'e', 'c')};
    if (name.size() != 3) return 0;
    const std::uint32_t key = MonthKey(name[0], name[1], name[2]);
    for (int i = 0; i < 12; ++i) {
        if (key == kMonths[i]) return i + 1;
    }
    return 0;
}

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Reads the ASCII digits at text[pos] (at most nine) and moves pos past them.
struct Digits {
    int value = 0;
    std::size_t count = 0;
};

Digits ReadDigits(std::string_view text, std::size_t& pos) {
    Digits digits;
    while (pos < text.size() && digits.count < 9 && ascii::IsDigit(text[pos])) {
        digits.value = digits.value * 10 + (text[pos] - '0');
        ++pos;
        ++digits.count;
    }
    return digits;
}

// "H:mm" or "H:mm:ss", either optionally followed by AM or PM (with or without a space).
std::optional<TimeOfDay> ParseTime(std::string_view text) {
    if (text.empty()) return TimeOfDay{};
    std::size_t pos = 0;
    const Digits hour = ReadDigits(text, pos);
    if (hour.count == 0 || pos >= text.size() || text[pos] != ':') return std::nullopt;
    ++pos;
    const Digits minute = ReadDigits(text, pos);
    Digits second{0, 1};
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        second = ReadDigits(text, pos);
    }
    if (minute.count == 0 || second.count == 0 || minute.value > 59 || second.value > 59) return std::nullopt;
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    int meridiem = 0;  // 1 AM, 2 PM
    if (text.size() - pos == 2 && kavrin::ascii::ToLower(text[pos + 1]) == 'm') {
        const char ap = kavrin::ascii::ToLower(text[pos]);
        if (ap == 'a' || ap == 'p') meridiem = ap == 'a' ? 1 : 2;
        if (meridiem != 0) pos += 2;
    }
    if (pos != text.size()) return std::nullopt;
    TimeOfDay time{hour.value, minute.value, second.value};
    if (meridiem != 0) {
        if (time.hour < 1 || time.hour > 12) return std::nullopt;
        time.hour %= 12;
        if (meridiem == 2) time.hour += 12;
    } else if (time.hour > 23) {
        return std::nullopt;
    }
    return time;
}

DateTime MakeDate(int year, int month, int day, const TimeOfDay& time) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DateTime::DaysInMonth(year, month)) {
        return DateTime::MinValue();
    }
    return DateTime(year, month, day, time.hour, time.minute, time.second);
}

DateTime UnixModified(std::string_view monthText, std::string_view dayText, std::string_view yearText,
                      std::string_view timeText, detail::LocalToday& today) {
    const int month = MonthNumber(monthText);
    const auto day = ParseNumber<int>(dayText);
    const auto time = ParseTime(timeText);
    if (month == 0 || !day || !time) return DateTime::MinValue();
    int year;
    if (yearText.empty()) {
        if (timeText.empty()) return DateTime::MinValue();
        today.Refresh();
        year = month > today.month ? today.year - 1 : today.year;
    } else {
        year = ParseNumber<int>(yearText).value_or(0);
    }
    return MakeDate(year, month, *day, *time);
}

// Month first; a two-digit year is 1969 to 2068, as POSIX reads %y.
DateTime DosModified(std::string_view dateText, std::string_view timeText) {
    auto separator = [&](std::size_t& pos) {
        const bool found = pos < dateText.size() && (dateText[pos] == '-' || dateText[pos] == '/');
        pos += found;
        return found;
    };
    std::size_t pos = 0;
    const Digits month = ReadDigits(dateText, pos);
    if (!separator(pos)) return DateTime::MinValue();
    const Digits day = ReadDigits(dateText, pos);
    if (!separator(pos)) return DateTime::MinValue();
    Digits year = ReadDigits(dateText, pos);
    const auto time = ParseTime(timeText);
    if (month.count == 0 || day.count == 0 || year.count == 0 || pos != dateText.size() || !time) {
        return DateTime::MinValue();
    }
    if (year.count == 2) year.value += year.value < 69 ? 2000 : 1900;
    return MakeDate(year.value, month.value, day.value, *time);
}

}  // namespace

FtpListParser::FtpListParser() : match_(2) {
    SharedExpressions();
}

void detail::LocalToday::Refresh() {
    // Reading the local calendar costs more than the rest of a line; a minute-old reading
    // is as good for placing a date in the last twelve months.
    const platform::Clock::WallTime now = platform::Now();
    if (readAt && now >= *readAt && now - *readAt < std::chrono::minutes(1)) return;
    const DateTime local = DateTime::FromTimePoint(now);
    year = local.Year();
    month = local.Month();
    readAt = now;
}

std::optional<FtpItem> FtpListParser::ParseLine(std::string_view line) {
    // The layout test is the attributes match, which the Unix reading goes on from. Its first
    // character is neither a digit nor white space, so a line that begins with one (every DOS
    // line) cannot match and spares the call.
    const bool maybeUnix = !line.empty() && !IsSpace(line.front()) && !ascii::IsDigit(line.front());
    if (maybeUnix && SharedExpressions().unixAttributes.Match(line, match_)) return ParseUnixLine(line);
    return ParseDosLine(line);
}

std::optional<FtpItem> FtpListParser::ParseUnixLine(std::string_view line) {
    const Expressions& e = SharedExpressions();
    RegexMatch& m = match_;
    const std::string_view attributes = m.Value();
    std::string_view size, month, day, year, time, name;
    std::size_t at = m.End();
    if (e.unixSize.Match(line, m, at)) {
        size = m.Group(1);
        at = m.End();
        if (e.unixMonth.Match(line, m, at)) {
            month = m.Group(1);
            at = m.End();
            if (e.unixDay.Match(line, m, at)) {
                day = m.Group(1);
                at = m.End();
                // A time of day (recent entries, the common case) or a year.
                bool dated = false;
                if (e.unixTime.Match(line, m, at)) {
                    time = m.Group(1);
                    at = m.End();
                    dated = true;
                } else if (e.unixYear.Match(line, m, at)) {
                    year = m.Group(1);
                    at = m.End();
                    dated = true;
                }
                if (dated && e.unixName.Match(line, m, at)) name = TrimEnd(m.Group(1));
            }
        }
    }
    if (name == kExcludedName) return std::nullopt;

    const FtpItemType type = TypeFromCharacter(kavrin::ascii::ToLower(attributes.front()));

    // Only a link's name holds an arrow and a target; any other name is taken whole.
    std::string_view target;
    if (type == FtpItemType::SymbolicLink && e.linkTarget.Match(name, m)) {
        target = TrimEnd(m.Group(1));
        name = TrimEnd(name.substr(0, name.find(kLinkArrow, m.Index())));
    }

    if (type == FtpItemType::Other || Trim(name).empty()) return std::nullopt;
    return std::optional<FtpItem>(std::in_place, std::string(name),
                                  UnixModified(month, day, year, time, today_), ParseSize(size),
                                  std::string(target), std::string(attributes), type, std::string(line));
}

std::optional<FtpItem> FtpListParser::ParseDosLine(std::string_view line) {
    const Expressions& e = SharedExpressions();
    RegexMatch& m = match_;
    if (!e.dosDate.Match(line, m)) return std::nullopt;
    const std::string_view date = m.Group(1);
    if (!e.dosTime.Match(line, m, m.End())) return std::nullopt;
    const std::string_view time = m.Group(1);
    // A failed match forgets its position, so keep where the time ended.
    const std::size_t afterTime = m.End();
    std::string_view marker, size;
    if (e.dosSize.Match(line, m, afterTime)) {
        size = m.Group(1);
    } else if (e.dosDirectory.Match(line, m, afterTime)) {
        marker = m.Group(1);
    } else {
        return std::nullopt;
    }
    if (!e.dosName.Match(line, m, m.End())) return std::nullopt;
    const std::string_view name = Trim(m.Group(1));
    if (name.empty()) return std::nullopt;
    const FtpItemType type = marker.empty() ? FtpItemType::File : FtpItemType::Directory;
    return std::optional<FtpItem>(std::in_place, std::string(name), DosModified(date, time), ParseSize(size),
                                  std::string(), std::string(), type, std::string(line));
}

}  // namespace kavrin::net::ftp
