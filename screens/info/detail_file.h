#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "appdata/service_request_packet.h"
#include "platform/ui/controls.h"
#include "protocol/pelcor_responses.h"

namespace kavrin::pova::orlen {
class TitledDetailFile;
}

namespace application {
class BusyView;
}

// What the notice and recommended-service details share: the detail file of a key, fetched
// from the service when neither Documents nor the bundle has it, and the fitting of its text.
namespace application::detail_file {

// The detail file's name of the key (prefix, key, suffix), or the empty text when the key
// cannot be one component of a path: such a detail is fetched and shown, never kept.
std::string NameFor(std::string_view prefix, std::string_view key);
// Whether the named file is in Documents or in the bundle.
bool Exists(const std::string& name);
// Writes the two fields as a field table under the name in Documents (the folder made when
// missing; atomically). Errors reach the caller.
void Write(const std::string& name, std::string_view titleField, std::string_view title,
           std::string_view textField, std::string_view text);
// A read that failed leaves the title empty and names the path it looked for in the text: the
// user gets the defaults instead.
bool WasRead(const std::string& title, const std::string& text);
// The text view as tall as its text, and the scroll view scrolling it with room to spare; a
// short text still leaves 10 points of scrolling.
void FitText(platform::TextView& text, platform::ScrollView& scroll);

struct Detail {
    std::string title;
    std::string text;
};

// Where a fetched detail is kept: the file's name (empty when the key names none: the detail
// is then shown from the reply, never kept) and its two fields.
struct Keeping {
    const std::string& fileName;
    std::string_view titleField;
    std::string_view textField;
};

// What a detail screen's exchange gives: the reply of its request's operation, or none (the
// user has been told why).
using DetailReply = std::unique_ptr<kavrin::pova::pelcor::PelcorDetailResponse>;

// The exchange under the busy overlay: `send` sends the screen's request. A reply is an answer;
// a successful one is kept (or, without a file name, put into `fetched`). False when no answer
// came or keeping it failed.
bool Query(BusyView& busy, const std::function<DetailReply()>& send, const Keeping& keeping,
           std::optional<Detail>& fetched);
// Query for a detail request: the reply of the request's own operation, its response type.
template <class Request>
bool Query(BusyView& busy, Request& request, const Keeping& keeping, std::optional<Detail>& fetched) {
    return Query(
        busy,
        [&request]() -> DetailReply { return kavrin::pova::orlen::ServiceRequestPacket::SendTyped(request); },
        keeping, fetched);
}

// The file's title and text, or the defaults when it could not be read.
Detail FromFile(const kavrin::pova::orlen::TitledDetailFile& file, std::string_view titleDefault,
                std::string_view textDefault);
// The title in its label and the text in its view, at 14 points, the view twice its height
// until FitText sizes it to the text.
void Show(platform::Label& title, platform::TextView& text, const Detail& detail);
// Light grey once the text is scrolled, dark grey at its top.
void ShadeForOffset(platform::ScrollView& scroll);

}  // namespace application::detail_file
