/*
 * Builds the summary cells from the fee figures that the session has cached. The row number picks
 * the content and the subscriber's kind picks the picture, the captions and the values. The
 * caller's layout places the labels of the first and last rows, while the two rows between have
 * fixed frames. Nothing is queried here, so a table shows newer figures once it asks for its cells
 * again.
 */
#include "screens/account/fee_summary_cells.h"

#include <string>

#include "appdata/account_record_modules.h"
#include "appdata/app_settings.h"
#include "appdata/catalog_texts.h"
#include "appdata/session_hub.h"
#include "platform/graphics/font.h"
#include "screens/account/account_queries.h"
#include "screens/account/texts.h"
#include "uitoolkit/file_path_helper.h"
#include "uitoolkit/image_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace common = kavrin::pova::common;

namespace {

std::shared_ptr<platform::Label> AddLabel(platform::TableViewCell& cell, platform::Rect frame, double size,
                                          platform::Color color, std::string text,
                                          platform::Alignment alignment = platform::Alignment::Left) {
    auto label = std::make_shared<platform::Label>(frame);
    // Changes the size and keeps the label's own font family.
    label->SetFont(platform::Font::Named(label->GetFont().family, size));
    label->SetTextColor(color);
    label->SetTextAlignment(alignment);
    label->SetBackgroundColor(platform::Color::Clear());
    label->SetText(std::move(text));
    // Must follow the font and the text, which decide the size it fits to.
    label->SizeToFit();
    cell.ContentView()->AddSubview(label);
    return label;
}

// A picture wider than high gets 60 points of width, any other 40 points of height.
std::shared_ptr<platform::Image> KindPicture(orlen::ModuleValueKind kind) {
    const int index = static_cast<int>(kind);
    // Kinds 1 to 3 use picture entries 0 to 2; any other kind gets no picture instead of reading
    // outside the table.
    if (index < 1 || index > 3) return nullptr;
    auto picture =
        common::FilePathHelper::LoadImage(orlen::catalog_texts::pictures::kSubscriberKinds[index - 1]);
    if (!picture) return nullptr;
    const auto size = picture->GetSize();
    // A picture without an extent goes back unscaled, as the ratios below would divide by zero.
    if (size.width <= 0 || size.height <= 0) return picture;
    // 120 x 80 becomes 60 x 40 and 50 x 100 becomes 20 x 40; a square one counts as not wider and
    // becomes 40 x 40.
    if (size.width > size.height)
        return common::ImageHelper::Scale(picture, 60, static_cast<float>(60 * size.height / size.width));
    return common::ImageHelper::Scale(picture, static_cast<float>(40 * size.width / size.height), 40);
}

}  // namespace

std::shared_ptr<platform::TableViewCell> FeeSummaryCell(platform::TableView& table, int row,
                                                        const FeeSummaryLayout& layout) {
    const std::string id = std::string(account_texts::kFeeCellId) + "0" +
                           std::string(account_texts::kCellSeparator) + std::to_string(row);
    (void)table.DequeueReusableCell(id);
    // Another subscriber's cached figures are never shown.
    static const orlen::FeeInfoModule kNone;
    const auto& cached = orlen::SessionHub::Instance().FeeInfoModule();
    // Both sides are const objects of one type, so this binds a reference and copies nothing.
    // kNone is static and stays valid.
    const auto& fee = IsCurrent(cached) ? cached : kNone;
    const auto& session = orlen::SessionHub::Instance();
    const platform::Color theme = orlen::AppSettings::Instance().DetailTextColor();
    auto cell = std::make_shared<platform::TableViewCell>(
        row == 0 ? platform::CellStyle::Default : platform::CellStyle::Value1, id);
    cell->SetSelectionStyle(platform::CellSelectionStyle::None);
    if (row == 0) {
        cell->GetImageView()->SetImage(KindPicture(fee.FeeKind()));
        AddLabel(*cell, layout.areaLabel, 12, theme, session.SubAreaName());
        AddLabel(*cell, layout.numberLabel, 20, platform::Color::Black(), session.UserNumber());
    } else if (row == 1 || row == 2) {
        std::string caption;
        std::string value;
        // FeeText2 with caption B moves between the rows: it is row 2 for a prepaid subscriber,
        // below FeeText1, and row 1 for the other two kinds, above FeeText3. A kind not listed
        // leaves both labels empty.
        switch (fee.FeeKind()) {
            case orlen::ModuleValueKind::Prepaid:
                caption = std::string(row == 1 ? account_texts::kCaptionA : account_texts::kCaptionB);
                value = row == 1 ? fee.FeeText1() : fee.FeeText2();
                break;
            case orlen::ModuleValueKind::Postpaid:
            case orlen::ModuleValueKind::Combined:
                caption = std::string(row == 1 ? account_texts::kCaptionB : account_texts::kCaptionC);
                value = row == 1 ? fee.FeeText2() : fee.FeeText3();
                break;
            default:
                break;
        }
        AddLabel(*cell, {10, 12, 160, 32}, platform::Font::kLabelFontSize, platform::Color::Gray(), caption);
        AddLabel(*cell, {220, 12, 232, 28}, platform::Font::kLabelFontSize, theme, value);
    } else {
        AddLabel(*cell, layout.captionLabel, 12, platform::Color::Gray(),
                 std::string(account_texts::kRow3Caption) + fee.FeeText4(), platform::Alignment::Right);
        AddLabel(*cell, layout.noteLabel, 12, platform::Color::Gray(), std::string(account_texts::kRow3Note),
                 platform::Alignment::Right);
    }
    return cell;
}

}  // namespace application
