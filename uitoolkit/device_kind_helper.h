#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kavrin::pova::common {

// Which kind of device the application runs on, as a code from 0 to 12:
//   0–3   the four handsets;         8, 4, 5, 6, 6   the five players and tablets;
//   10    the simulator with a handset model and a screen 960 pixels high or wide;
//   9     the simulator with a handset model and another screen;
//   11    the simulator with another model;   12   anything else, or no identifier.
// Callers test groups: 3 or 10 (high-resolution phone screen), 9 or 10 (simulator), and
// 3, 6, 7 or 10 (high-resolution display).
class DeviceKindHelper {
public:
    DeviceKindHelper() = delete;

    // Reads the device each time; main thread (it reads the screen and the device model).
    static int DeviceKind();

    // Where the hardware model identifier comes from: by default the system's machine name
    // (uname), this platform's answer to the "hw.machine" query. An empty identifier or none
    // counts as unreadable. Tests put in their own source; an empty function restores the default.
    using IdentifierSource = std::function<std::optional<std::string>()>;
    static void SetIdentifierSource(IdentifierSource source);
};

}  // namespace kavrin::pova::common
