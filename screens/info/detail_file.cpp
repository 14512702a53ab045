#include "screens/info/detail_file.h"

#include <filesystem>
#include <system_error>

#include "appdata/catalog_texts.h"
#include "foundation/net/net_xml_message.h"
#include "uitoolkit/file_path_helper.h"

namespace application::detail_file {

namespace fs = std::filesystem;
namespace ct = kavrin::pova::orlen::catalog_texts;
using kavrin::pova::common::FilePathHelper;

std::string NameFor(std::string_view prefix, std::string_view key) {
    std::string component(prefix.substr(prefix.rfind('/') + 1));
    component += key;
    component += ct::kDataSuffix;
    if (!FilePathHelper::CheckComponent(component)) return {};
    return std::string(prefix) + std::string(key) + std::string(ct::kDataSuffix);
}

bool Exists(const std::string& name) {
    if (name.empty()) return false;
    std::error_code error;
    return fs::is_regular_file(FilePathHelper::PathFor(name), error);
}

void Write(const std::string& name, std::string_view titleField, std::string_view title,
           std::string_view textField, std::string_view text) {
    const fs::path path = FilePathHelper::AppFolder(name);
    fs::create_directories(path.parent_path());
    kavrin::net::NetXmlMessage file;
    file.AddField(titleField, title);
    file.AddField(textField, text);
    file.SaveToFile(path.string());
}

bool WasRead(const std::string& title, const std::string& text) {
    const std::string_view mark = ct::kFileNotReadMark;
    const bool marked =
        text.size() >= mark.size() && text.compare(text.size() - mark.size(), mark.size(), mark) == 0;
    return !(title.empty() && marked);
}

void FitText(platform::TextView& text, platform::ScrollView& scroll) {
    const platform::Rect frame = text.Frame();
    const platform::Size content = text.ContentSize();
    if (frame.origin.y + content.height > scroll.Frame().Height()) {
        text.SetFrame({frame.origin.x, frame.origin.y, content.width, content.height});
        scroll.SetContentSize({text.Bounds().Width(), 1.1 * content.height + frame.origin.y + 10});
    } else {
        text.SetFrame({frame.origin.x, frame.origin.y, content.width, scroll.Frame().Height()});
        scroll.SetContentSize({scroll.Frame().Width(), scroll.Frame().Height() + 10});
    }
}

}  // namespace application::detail_file
