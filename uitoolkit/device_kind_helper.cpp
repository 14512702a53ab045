/*
 * Turns the hardware identifier into a small integer code by looking it up in the text tables for
 * handsets, players and simulators, in that order. The identifier comes from a replaceable source
 * held in one shared function object, or from uname when that object is empty. Only a simulator
 * identifier makes the lookup go on to the device model and the main screen.
 */
#include "uitoolkit/device_kind_helper.h"

#include <sys/utsname.h>

#include <cmath>

#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "uitoolkit/toolkit_texts.h"

namespace kavrin::pova::common {

namespace {

std::optional<std::string> MachineName() {
    utsname names{};
    if (uname(&names) != 0) return std::nullopt;
    return std::string(names.machine);
}

// Built on first use, so it exists whenever a caller reads or replaces it, even during static
// initialisation.
DeviceKindHelper::IdentifierSource& Source() {
    static DeviceKindHelper::IdentifierSource source;
    return source;
}

// Rounding absorbs floating-point error in the product: 480 points at scale 2 match, and so do 320
// at scale 3.
bool IsRetinaEdge(double points, double scale) {
    return std::lround(points * scale) == 960;
}

}  // namespace

void DeviceKindHelper::SetIdentifierSource(IdentifierSource source) {
    Source() = std::move(source);
}

int DeviceKindHelper::DeviceKind() {
    const std::optional<std::string> read = Source() ? Source()() : MachineName();
    if (!read || read->empty()) return 12;
    const std::string& id = *read;

    // Runs parallel to kHandsetIds, whose size bounds the loop: an identifier added there needs a
    // code here, or the index passes the end. The player tables keep the same rule.
    static constexpr int kHandsetCodes[] = {0, 1, 2, 3};
    for (std::size_t i = 0; i < std::size(toolkit_texts::kHandsetIds); ++i) {
        if (id == toolkit_texts::kHandsetIds[i]) return kHandsetCodes[i];
    }
    static constexpr int kPlayerCodes[] = {8, 4, 5, 6, 6};
    for (std::size_t i = 0; i < std::size(toolkit_texts::kPlayerIds); ++i) {
        if (id == toolkit_texts::kPlayerIds[i]) return kPlayerCodes[i];
    }
    for (std::string_view simulator : toolkit_texts::kSimulatorIds) {
        if (id != simulator) continue;
        if (platform::Device::Current().model.find(toolkit_texts::kModelWord) == std::string::npos) return 11;
        const platform::Screen& screen = platform::Screen::Main();
        const platform::Rect bounds = screen.Bounds();
        // Both edges are tested, so the answer is the same whichever way the screen is turned.
        const bool retina = IsRetinaEdge(bounds.size.height, screen.Scale()) ||
                            IsRetinaEdge(bounds.size.width, screen.Scale());
        return retina ? 10 : 9;
    }
    return 12;
}

}  // namespace kavrin::pova::common
