/*
 * Lists account functions and opens the SMS sending screen, or the not-supported screen, for the
 * one selected. The functions come from the shared catalogue: ForGroup or an opener hands over one
 * group together with its key, and an empty key makes ViewDidLoad fetch the two default groups.
 * The row count is taken from that catalogue at load, and rows are then looked up in it by index.
 * With no rows, a message label takes the table's place. Key, functions and icon path therefore
 * have to be set before the view loads.
 */
#include "screens/account/other_my_mobile_list_view.h"

#include <exception>

#include "appdata/app_settings.h"
#include "platform/config/installation_config.h"
#include "platform/graphics/font.h"
#include "platform/ui/navigation.h"
#include "platform/ui/tab_bar.h"
#include "screens/account/texts.h"
#include "screens/widgets/kvn_detail_message_view.h"
#include "screens/widgets/screen_factory.h"
#include "screens/widgets/screen_log.h"
#include "screens/widgets/screen_names.h"
#include "uitoolkit/file_path_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace names = screen_names;
using orlen::MyMobileFunctionCatalog;

namespace {

constexpr double kScreenHeight = 480;
constexpr double kStatusBarHeight = 20;
const platform::Color kEmptyBackground = platform::Color::FromRgb(239, 239, 244);

// The entries of one group of the shared catalogue.
void AddGroup(MyMobileFunctionCatalog& into, std::string_view key) {
    // Held in a local so that the selection outlives the loop over its entries.
    auto found = MyMobileFunctionCatalog::Instance()->SelectByKey(key);
    for (const auto& entry : found->Items()) into.Add(entry);
}

}  // namespace

OtherMyMobileListView::OtherMyMobileListView() : iconPath_(account_texts::kFunctionIcon) {
    SetTitle(std::string(account_texts::kOtherMyMobileListTitle));
}

int OtherMyMobileListView::FunctionCount() const {
    // A missing catalogue counts as empty. With zero rows, GetCell and RowSelected have no row to
    // look up in it.
    return functions_ ? functions_->Count() : 0;
}

void OtherMyMobileListView::ViewDidLoad() {
    // The key decides, not the catalogue: a screen with a key but no functions shows the empty
    // message and does not fall back to the default groups.
    if (groupKey_.empty()) LoadDefaultFunctions();
    // Counted once, at load. A later SetFunctions does not change the row count by itself.
    SetRowCount(FunctionCount());
    if (RowCount() == 0) {
        ShowEmptyMessage();
    } else {
        tableView->SetHidden(false);
    }
    KVNListViewPlainView::ViewDidLoad();
}

std::shared_ptr<OtherMyMobileListView> OtherMyMobileListView::ForGroup(const std::string& key,
                                                                       const std::string& iconPath) {
    auto list = std::make_shared<OtherMyMobileListView>();
    // An empty path keeps the default picture set by the constructor.
    if (!iconPath.empty()) list->SetIconPath(iconPath);
    // The key stays empty, so the default title remains and ViewDidLoad loads the default groups.
    if (key.empty()) return list;
    list->SetGroupKey(key);
    list->SetTitle(key);
    auto functions = std::make_shared<MyMobileFunctionCatalog>();
    // After a failed lookup the list still gets its key and an empty catalogue, so it opens with
    // the empty message.
    try {
        AddGroup(*functions, key);
    } catch (const std::exception& error) {
        screen_log::Error(error.what());
    }
    list->SetFunctions(std::move(functions));
    return list;
}

void OtherMyMobileListView::LoadDefaultFunctions() {
    functions_ = std::make_shared<MyMobileFunctionCatalog>();
    // One try covers both groups: if the first lookup throws, the second is not attempted, and if
    // the second throws, the first group's entries stay listed.
    try {
        AddGroup(*functions_, account_texts::kFeeUseGroupKey);
        AddGroup(*functions_, account_texts::kPackageGroupKey);
    } catch (const std::exception& error) {
        screen_log::Error(error.what());
    }
}

// The message fills the page between the bars.
void OtherMyMobileListView::ShowEmptyMessage() {
    tableView->SetHidden(true);
    const auto view = GetView();
    // The bars' standard heights while the screen is in no container yet.
    double bars = platform::NavigationBar::kHeight + platform::TabBar::kHeight;
    // Adding the difference replaces the standard height by the real one. With bars of 44 and 49
    // the sum is 93; a navigation bar 32 high would make it 93 + 32 - 44 = 81.
    if (auto* navigation = GetNavigationController())
        bars += navigation->GetNavigationBar()->Frame().Height() - platform::NavigationBar::kHeight;
    if (auto* tabs = GetTabBarController())
        bars += tabs->GetTabBar()->Frame().Height() - platform::TabBar::kHeight;
    const platform::Rect frame = view->Frame();
    // With standard bars the height is 480 - 93 - 20 = 367.
    emptyLabel_ = std::make_shared<platform::Label>(
        platform::Rect{frame.origin.x, 0, frame.Width(), kScreenHeight - bars - kStatusBarHeight});
    emptyLabel_->SetText(std::string(account_texts::kNoFunctions));
    emptyLabel_->SetTextAlignment(platform::Alignment::Center);
    emptyLabel_->SetFont(
        platform::Font::Named(orlen::AppSettings::Instance().FontName(), platform::Font::kLabelFontSize));
    emptyLabel_->SetBackgroundColor(kEmptyBackground);
    view->AddSubview(emptyLabel_);
}

std::shared_ptr<platform::TableViewCell> OtherMyMobileListView::GetCell(platform::TableView& table,
                                                                        const platform::IndexPath& path) {
    const std::string id(account_texts::kFunctionCellId);
    auto cell = table.DequeueReusableCell(id);
    // The arrow is the same for every row, so it is set only on a new cell. Text and picture are
    // set below for reused cells too, which would otherwise keep those of their former row.
    if (!cell) {
        cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Default, id);
        cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
    }
    cell->TextLabel()->SetText(functions_->GetItem(path.row)->Title());
    cell->GetImageView()->SetImage(kavrin::pova::common::FilePathHelper::LoadImage(iconPath_));
    return cell;
}

// The SMS sending screen belongs to the business screens: it is opened by its registered name,
// and the not-supported screen stands in while it is not there.
void OtherMyMobileListView::RowSelected(platform::TableView&, const platform::IndexPath& path) {
    auto* navigation = GetNavigationController();
    if (!navigation) return;
    const auto& entry = functions_->GetItem(path.row);
    // The area holds the SMS command. Without one there is nothing to send.
    if (entry->Area().empty()) {
        ShowFunctionNotSupported(*navigation);
        return;
    }
    std::string number = entry->SubArea();
    // The sub-area holds the recipient. An empty one is replaced by the configured number, or by
    // the built-in default when none is configured.
    if (number.empty())
        number = platform::InstallationConfig::ValueOr(account_texts::kConfigSmsNumber,
                                                       account_texts::kDefaultSmsNumber);
    ScreenFactory::OpenOrNotSupported(*navigation, names::kBusinessSmsSendView,
                                      {{std::string(names::kSmsCommand), entry->Area()},
                                       {std::string(names::kSmsNumber), number},
                                       {std::string(names::kBusinessName), entry->Title()}});
}

}  // namespace application
