/*
 * Keeps fetched titles and texts in files and puts them on screen. NameFor builds the name that
 * Exists checks and Write saves under; Query runs a request behind the busy view and either saves
 * the reply or hands it back. FromFile turns a loaded file into a Detail, with defaults for an
 * unread one, and Show places a Detail in the controls.
 */
#include "screens/info/detail_file.h"

#include <filesystem>
#include <system_error>

#include "appdata/app_settings.h"
#include "appdata/catalog_texts.h"
#include "appdata/detail_files.h"
#include "appdata/private_file.h"
#include "foundation/net/net_xml_message.h"
#include "screens/info/texts.h"
#include "screens/widgets/busy_view.h"
#include "screens/widgets/screen_log.h"
#include "uitoolkit/file_path_helper.h"

namespace application::detail_file {

namespace fs = std::filesystem;
namespace ct = kavrin::pova::orlen::catalog_texts;
using kavrin::pova::common::FilePathHelper;

std::string NameFor(std::string_view prefix, std::string_view key) {
    // Checks only the last path component, but with the key in it: for prefix "a/b_" and key "7"
    // that is "b_7" plus the suffix. Without a slash, rfind gives npos, and npos + 1 wraps to 0,
    // so the whole prefix is taken.
    std::string component(prefix.substr(prefix.rfind('/') + 1));
    component += key;
    component += ct::kDataSuffix;
    if (!FilePathHelper::CheckComponent(component)) return {};
    return std::string(prefix) + std::string(key) + std::string(ct::kDataSuffix);
}

bool Exists(const std::string& name) {
    if (name.empty()) return false;
    std::error_code error;
    // The error_code overload turns a failed lookup into false instead of an exception.
    return fs::is_regular_file(FilePathHelper::PathFor(name), error);
}

void Write(const std::string& name, std::string_view titleField, std::string_view title,
           std::string_view textField, std::string_view text) {
    kavrin::net::NetXmlMessage file;
    file.AddField(titleField, title);
    file.AddField(textField, text);
    kavrin::pova::orlen::SavePrivateFile(file, FilePathHelper::AppFolder(name));
}

bool WasRead(const std::string& title, const std::string& text) {
    const std::string_view mark = ct::kFileNotReadMark;
    const bool marked =
        text.size() >= mark.size() && text.compare(text.size() - mark.size(), mark.size(), mark) == 0;
    // Unread needs both signs: an empty title and a text ending in the mark. A titled text that
    // happens to end in the mark still counts as read.
    return !(title.empty() && marked);
}

void FitText(platform::TextView& text, platform::ScrollView& scroll) {
    const platform::Rect frame = text.Frame();
    const platform::Size content = text.ContentSize();
    // With y 100 and a scroll view 416 high, a 400 point text overflows (500 > 416) and gets a
    // scroll height of 440 + 100 + 10 = 550. A 200 point text fits, so it is stretched to 416 and
    // the scroll height becomes 426, still 10 more than the view.
    if (frame.origin.y + content.height > scroll.Frame().Height()) {
        text.SetFrame({frame.origin.x, frame.origin.y, content.width, content.height});
        scroll.SetContentSize({text.Bounds().Width(), 1.1 * content.height + frame.origin.y + 10});
    } else {
        text.SetFrame({frame.origin.x, frame.origin.y, content.width, scroll.Frame().Height()});
        scroll.SetContentSize({scroll.Frame().Width(), scroll.Frame().Height() + 10});
    }
}

bool Query(BusyView& busy, const std::function<DetailReply()>& send, const Keeping& keeping,
           std::optional<Detail>& fetched) {
    namespace pelcor = kavrin::pova::pelcor;
    busy.Start();
    bool done = false;
    try {
        if (const DetailReply detail = send()) {
            if (detail->Result() == pelcor::PelcorResultCode::Success) {
                // An empty file name means the reply is handed back through fetched instead of
                // saved; NameFor's result for a refused key has the same effect.
                if (keeping.fileName.empty()) {
                    fetched = Detail{detail->Title(), detail->Body()};
                } else {
                    Write(keeping.fileName, keeping.titleField, detail->Title(), keeping.textField,
                          detail->Body());
                }
            }
            // True means that a reply came, not that it succeeded: after another result code
            // nothing is saved and fetched stays as it was. A null reply or an exception, also one
            // from saving, gives false.
            done = true;
        }
    } catch (const std::exception& error) {
        screen_log::Error(std::string(info_texts::kDetailQueryFailed) + error.what());
        done = false;
    }
    busy.Stop();
    return done;
}

Detail FromFile(const kavrin::pova::orlen::TitledDetailFile& file, std::string_view titleDefault,
                std::string_view textDefault) {
    if (!WasRead(file.Title(), file.Text())) return {std::string(titleDefault), std::string(textDefault)};
    return {file.Title(), file.Text()};
}

void Show(platform::Label& title, platform::TextView& text, const Detail& detail) {
    title.SetText(detail.title);
    text.SetFont(text.GetFont().WithSize(14));
    text.SetText(detail.text);
    const auto frame = text.Frame();
    text.SetFrame({frame.origin.x, frame.origin.y, frame.Width(), 2 * text.Bounds().Height()});
}

void ShadeForOffset(platform::ScrollView& scroll) {
    const auto& settings = kavrin::pova::orlen::AppSettings::Instance();
    // An offset of exactly 0, or a negative one from pulling past the top, takes the dark grey.
    scroll.SetBackgroundColor(scroll.ContentOffset().y > 0 ? settings.LightGreyColor()
                                                           : settings.DarkGreyColor());
}

}  // namespace application::detail_file
