// The tab shell: six navigation stacks around their root screens, five of them in the tab bar.
// The third tab is the fee screen inside the home area and the other-area list outside it.
#include <exception>

#include "app/app_delegate.h"
#include "app/my_ui_tab_bar_controller_delegate.h"
#include "app/texts.h"
#include "appdata/app_settings.h"
#include "appdata/session_hub.h"
#include "screens/account/my_fee_info.h"
#include "screens/account/other_my_mobile_list_view.h"
#include "screens/business/business_ranking_list_view.h"
#include "screens/business/business_search.h"
#include "screens/settings/setting_menu_view.h"
#include "screens/settings/texts.h"
#include "screens/shell/client_login_view.h"
#include "screens/shell/main_menu_view.h"
#include "screens/shell/texts.h"
#include "uitoolkit/file_path_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
using kavrin::pova::common::FilePathHelper;

namespace {

// Loads the picture on each call, so a stack that ApplyTabs rebuilds has its tab picture fetched
// through FilePathHelper again.
std::shared_ptr<platform::TabBarItem> TabItem(std::string_view title, std::string_view image) {
    return std::make_shared<platform::TabBarItem>(std::string(title), FilePathHelper::LoadImage(image), 0);
}

}  // namespace

// Loads the saved login before any screen is constructed, then makes all six stacks. Nothing
// reaches the tab bar here: SetupTabBarController reads the stack members, so it must run after
// this.
void AppDelegate::BuildTabs() {
    orlen::SessionHub::Instance().LoadLoginInfo();
    CreateSettingTab();
    CreateHomeTab();
    CreateFeeTab();
    CreateSearchTab();
    CreateRankingTab();
    CreateMyMobileTab();
}

void AppDelegate::CreateSettingTab() {
    settingScreen_ = std::make_shared<SettingMenuView>();
    settingStack_ = std::make_shared<KVNNavigationController>(settingScreen_);
    settingStack_->SetTabBarItem(TabItem(app_texts::kSettingTabTitle, app_texts::kSettingTabImage));
    settingScreen_->SetTitle(std::string(app_texts::kSettingTabTitle));
    settingScreen_->GetNavigationItem()->SetTitle(std::string(settings_texts::kSettingNavigationTitle));
}

void AppDelegate::CreateHomeTab() {
    homeScreen_ = std::make_shared<MainMenuView>();
    homeStack_ = std::make_shared<KVNNavigationController>(homeScreen_);
    homeStack_->SetTabBarItem(TabItem(shell_texts::kHomeTitle, app_texts::kHomeTabImage));
    homeScreen_->SetTitle(std::string(shell_texts::kHomeTitle));
    homeScreen_->GetNavigationItem()->SetTitle(orlen::AppSettings::Instance().AppTitle());
}

// This stack and the one from CreateMyMobileTab share the third place in the bar and carry the
// same tab title and picture. The view tags, 1 here and 2 there, tell them apart.
void AppDelegate::CreateFeeTab() {
    feeScreen_ = std::make_shared<MyFeeInfo>();
    feeStack_ = std::make_shared<KVNNavigationController>(feeScreen_);
    feeStack_->SetTabBarItem(TabItem(app_texts::kFeeTabTitle, app_texts::kFeeTabImage));
    feeScreen_->SetTitle(std::string(app_texts::kFeeTabTitle));
    feeScreen_->GetNavigationItem()->SetTitle(std::string(app_texts::kFeeNavigationTitle));
    feeStack_->GetView()->SetTag(1);
}

void AppDelegate::CreateSearchTab() {
    searchScreen_ = std::make_shared<BusinessSearch>();
    searchStack_ = std::make_shared<KVNNavigationController>(searchScreen_);
    searchStack_->SetTabBarItem(TabItem(app_texts::kSearchTabTitle, app_texts::kSearchTabImage));
}

// Replaces both the screen and the stack on each call. It runs from BuildTabs and again from every
// ApplyTabs, so a pointer to the ranking stack taken earlier no longer names the one in the bar.
void AppDelegate::CreateRankingTab() {
    rankingScreen_ = std::make_shared<BusinessRankingListView>();
    rankingStack_ = std::make_shared<KVNNavigationController>(rankingScreen_);
    rankingStack_->SetTabBarItem(TabItem(app_texts::kRankingTabTitle, app_texts::kRankingTabImage));
}

void AppDelegate::CreateMyMobileTab() {
    myMobileScreen_ = std::make_shared<OtherMyMobileListView>();
    myMobileStack_ = std::make_shared<KVNNavigationController>(myMobileScreen_);
    myMobileStack_->SetTabBarItem(TabItem(app_texts::kFeeTabTitle, app_texts::kFeeTabImage));
    myMobileScreen_->SetTitle(std::string(app_texts::kFeeTabTitle));
    myMobileScreen_->GetNavigationItem()->SetTitle(std::string(app_texts::kFeeTabTitle));
    myMobileStack_->GetView()->SetTag(2);
}

// Needs the stacks from BuildTabs. The first set of controllers holds the fee stack whatever the
// area is; ApplyTabs at the end puts the set that fits the area in its place, with newly made
// ranking and other-area stacks.
void AppDelegate::SetupTabBarController() {
    tabBarController_ = std::make_shared<platform::TabBarController>();
    tabBarDelegate_ = std::make_shared<MyUITabBarControllerDelegate>();
    tabBarController_->SetDelegate(tabBarDelegate_);
    tabBarController_->SetSelectedIndex(0);
    tabBarController_->SetViewControllers(
        {homeStack_, searchStack_, feeStack_, rankingStack_, settingStack_});
    orlen::AppSettings::Instance().SetAppDelegateObject(Self());
    ApplyTabs();
}

// Only the ranking and other-area stacks are made anew, and that has to come before the set is
// handed over, or the bar would keep the old ones. The home, search, fee and settings stacks stay
// the same objects with the screens pushed on them. Whichever of the two third-tab stacks is left
// out is still held by its member, so the fee stack comes back later as it was left.
void AppDelegate::ApplyTabs() {
    CreateRankingTab();
    CreateMyMobileTab();
    const bool home = orlen::SessionHub::Instance().IsHomeArea();
    tabBarController_->SetViewControllers(
        {homeStack_, searchStack_,
         home ? std::static_pointer_cast<platform::ViewController>(feeStack_)
              : std::static_pointer_cast<platform::ViewController>(myMobileStack_),
         rankingStack_, settingStack_});
}

// To be called after the session's area code has changed, since both this and ApplyTabs read the
// area from SessionHub. The new tabs are set first, so a failure while tidying cannot undo them.
// Tidying covers the stacks now in the bar; the third-tab stack that was left out is not touched.
void AppDelegate::ApplyHomeArea() {
    ApplyTabs();
    try {
        const bool home = orlen::SessionHub::Instance().IsHomeArea();
        const auto stacks = tabBarController_->ViewControllers();
        for (std::size_t i = 0; i < stacks.size(); ++i) {
            auto* stack = dynamic_cast<platform::NavigationController*>(stacks[i].get());
            if (!stack) continue;
            // The lists are reloaded before anything is popped, and on every level of the stack,
            // so a search or ranking list lying under other screens is refreshed too.
            for (const auto& screen : stack->ViewControllers()) {
                if (auto* search = dynamic_cast<BusinessSearch*>(screen.get())) search->ReloadList();
                if (auto* ranking = dynamic_cast<BusinessRankingListView*>(screen.get()))
                    ranking->ReloadList();
            }
            // The root screen is never popped. A top screen that is no login goes alone: root, A,
            // B becomes root, A. Outside the home area a login screen does not end the loop, so
            // root, A, B, login loses login and then B, and stops at root, A.
            while (stack->ViewControllers().size() > 1) {
                // Has to be asked before the pop, because afterwards the top is a different
                // screen.
                const bool login = dynamic_cast<ClientLoginView*>(stack->TopViewController()) != nullptr;
                stack->PopViewController(false);
                if (!login) break;
                if (home) {
                    // Inside the home area one login screen is taken and the loop ends. Only the
                    // first tab, the home stack, gets a new one in exchange; without the break
                    // that new screen would be popped in the next round, and so on without end.
                    if (i == 0) stack->PushViewController(std::make_shared<ClientLoginView>(), true);
                    break;
                }
            }
        }
    } catch (const std::exception&) {
        // The new tab set stands; a stack left untidied only shows its old top screen.
    }
}

}  // namespace application
