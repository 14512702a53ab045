/*
 * Builds the link byte by byte, so a UTF-8 character of three bytes becomes three escapes.
 */
#include "screens/halls/phone_link.h"

#include <cstdio>

namespace application {

std::string PhoneLink(std::string_view prefix, std::string_view number) {
    std::string link(prefix);
    for (const char c : number) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= 'A' && byte <= 'Z') || c == '+' || c == '-' || c == '.' || c == '*';
        if (plain) {
            link += c;
        } else {
            // Room for the percent sign, two hex digits and the closing null: '#' is byte 0x23 and
            // becomes "%23".
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            link += escaped;
        }
    }
    return link;
}

}  // namespace application
