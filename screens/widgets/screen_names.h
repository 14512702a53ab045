#pragma once

#include <string_view>

// The registered names of the screens that screens of another folder open through the
// ScreenFactory, and the arguments they take. A folder adds the names of its own screens that
// others open; the class behind each name is registered by its folder.
namespace application::screen_names {

// shell
inline constexpr std::string_view kMainMenuView = "MainMenuView";
inline constexpr std::string_view kClientLoginView = "ClientLoginView";
inline constexpr std::string_view kLogoutView = "LogoutView";
inline constexpr std::string_view kLoginUserAreaSelectView = "LoginUserAreaSelectView";
// account
inline constexpr std::string_view kMyFeeInfo = "MyFeeInfo";
inline constexpr std::string_view kOtherMyMobileListView = "OtherMyMobileListView";
inline constexpr std::string_view kMyMobileMenu = "MyMobileMenu";
inline constexpr std::string_view kMyFeeUseInfo = "MyFeeUseInfo";
inline constexpr std::string_view kMyPackageView = "MyPackageView";
inline constexpr std::string_view kMyMobileBusiness = "MyMobileBusiness";
inline constexpr std::string_view kMySmsBusiness = "MySmsBusiness";
inline constexpr std::string_view kMyZumoraListView = "MyZumoraListView";
inline constexpr std::string_view kMyIntegralView = "MyIntegralView";
inline constexpr std::string_view kMyBillListVIew = "MyBillListVIew";
// business
inline constexpr std::string_view kBusinessSearch = "BusinessSearch";
inline constexpr std::string_view kBusinessRankingListView = "BusinessRankingListView";
inline constexpr std::string_view kBusinessListView = "BusinessListView";
// takes kBusinessName, kSmsCommand, kSmsNumber
inline constexpr std::string_view kBusinessSmsSendView = "BusinessSmsSendView";
// opened by business (brought by the shell and the halls + wlan folders)
inline constexpr std::string_view kPopedomConfrimView = "PopedomConfrimView";
inline constexpr std::string_view kVelmoraWLanSearchView = "VelmoraWLanSearchView";
inline constexpr std::string_view kVelmoraWlanView = "VelmoraWlanView";
// halls, wlan
inline constexpr std::string_view kVelmoraHallMenuView = "VelmoraHallMenuView";
inline constexpr std::string_view kVelmoraWLanMenuView = "VelmoraWLanMenuView";
// settings
inline constexpr std::string_view kSettingMenuView = "SettingMenuView";
inline constexpr std::string_view kUpdateFileListView = "UpdateFileListView";
// info
inline constexpr std::string_view kZumoraMenuView = "ZumoraMenuView";
inline constexpr std::string_view kCustomCareMenuView = "CustomCareMenuView";
inline constexpr std::string_view kAskBarListView = "AskBarListView";
inline constexpr std::string_view kNoticeListView = "NoticeListView";
// halls (the menu above)
inline constexpr std::string_view kVelmoraHallSearchView = "VelmoraHallSearchView";
inline constexpr std::string_view kVelmoraHallMapView = "VelmoraHallMapView";
inline constexpr std::string_view kVelmoraHallQueueDetailView = "VelmoraHallQueueDetailView";
// wlan: the menu, the search and the map above

// Arguments (ScreenArguments keys) and their values.
inline constexpr std::string_view kShowOnlineButton = "ShowOnlineButton";  // AskBarListView
inline constexpr std::string_view kBusinessName = "BusinessName";          // BusinessSmsSendView
inline constexpr std::string_view kSmsCommand = "SmsCommand";              // BusinessSmsSendView
inline constexpr std::string_view kSmsNumber = "SmsNumber";                // BusinessSmsSendView
// OtherMyMobileListView opened for one group of functions: the group and the rows' picture.
inline constexpr std::string_view kGroupKey = "GroupKey";
inline constexpr std::string_view kIconPath = "IconPath";
inline constexpr std::string_view kYes = "1";
inline constexpr std::string_view kNo = "0";

}  // namespace application::screen_names
