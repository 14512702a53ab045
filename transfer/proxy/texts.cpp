/*
 * Fills the numbered placeholders of a message pattern in one pass from left to right, copying
 * everything else as it is; inserted arguments are not searched again, so a "{0}" inside a host
 * name stays literal.
 */
#include "transfer/proxy/texts.h"

#include "foundation/common/ascii.h"

namespace kavrin::net::proxy::texts {

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    std::string out;
    out.reserve(pattern.size() + 32);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The bound on i + 2 comes first, so a "{" near the end is copied without reading past the
        // pattern.
        if (pattern[i] == '{' && i + 2 < pattern.size() && ascii::IsDigit(pattern[i + 1]) &&
            pattern[i + 2] == '}') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '0');
            if (index < arguments.size()) {
                out += *(arguments.begin() + index);
                i += 2;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace kavrin::net::proxy::texts
