#pragma once

#include <array>
#include <string_view>

#include "appdata/texts.h"
#include "protocol/pelcor_constants.h"

// Fixed texts of the catalogues, menu lists, detail files and view definitions: the names of the
// data files in the bundle (and of their newer copies in Documents), their column and field
// names, the words the records are classified by, the pieces of the records' text forms and the
// error messages. The data files in resources/data and the screens use these same texts.
namespace kavrin::pova::orlen::catalog_texts {

// ---- Data files. Every name is relative to the bundle (and to Documents for a newer copy).
inline constexpr std::string_view kDataSuffix = ".xml";
// The location-dependent files: base name, this separator and the sub-area code, suffix.
inline constexpr std::string_view kLocationSeparator = "_";

namespace files {
// Menus, one per menu screen.
inline constexpr std::string_view kHomeMenu = "data/menu_home.xml";
inline constexpr std::string_view kMyMobileMenu = "data/menu_my_mobile.xml";
inline constexpr std::string_view kCustomerCareMenu = "data/menu_customer_care.xml";
inline constexpr std::string_view kSettingsMenu = "data/menu_settings.xml";
inline constexpr std::string_view kBusinessMenu = "data/menu_business.xml";
inline constexpr std::string_view kHallMenu = "data/menu_hall.xml";
inline constexpr std::string_view kWlanMenu = "data/menu_wlan.xml";
// Lists in the menu layout: the recommended services and the notices are also written into
// Documents from the notice-list reply, under these names.
inline constexpr std::string_view kRecommendedList = "data/list_recommended.xml";
inline constexpr std::string_view kNoticeList = "data/list_notices.xml";
inline constexpr std::string_view kQuestionList = "data/list_questions.xml";

// Catalogues.
inline constexpr std::string_view kBusinessBase = "data/business";  // + location + suffix
inline constexpr std::string_view kMyMobileFunctionBase = "data/my_mobile_function";
inline constexpr std::string_view kBusinessText = "data/business_text.xml";
inline constexpr std::string_view kHalls = "data/halls.xml";
inline constexpr std::string_view kHotspots = "data/hotspots.xml";
inline constexpr std::string_view kMapSpans = "data/map_spans.xml";
inline constexpr std::string_view kAreas = "data/areas.xml";
inline constexpr std::string_view kSubAreas = "data/sub_areas.xml";
inline constexpr std::string_view kRanking = "data/ranking.xml";
inline constexpr std::string_view kRankingCategories = "data/ranking_categories.xml";
inline constexpr std::string_view kDirectory = "data/directory.xml";
inline constexpr std::string_view kScoredDirectory = "data/scored_directory.xml";

// Keyed detail files: prefix, key, suffix.
inline constexpr std::string_view kBusinessDetailPrefix = "data/detail/business_";
inline constexpr std::string_view kNewBusinessDetailPrefix = "data/detail/new_business_";
inline constexpr std::string_view kRecommendedDetailPrefix = "data/detail/recommended_";
inline constexpr std::string_view kNoticeDetailPrefix = "data/detail/notice_";
inline constexpr std::string_view kQuestionDetailPrefix = "data/detail/question_";

// View definitions: the catalogue, the definition lists (prefix, business key, suffix) and the
// options files (prefix, definition kind, separator, options key, suffix).
inline constexpr std::string_view kViewDefinitions = "data/view_definitions.xml";
inline constexpr std::string_view kDefinitionListPrefix = "data/views/list_";
inline constexpr std::string_view kOptionsPrefix = "data/views/options_";
inline constexpr std::string_view kOptionsSeparator = "-";
inline constexpr std::string_view kViewSuffix = ".xml";
}  // namespace files

// ---- Pictures: folder prefixes and the suffix.
namespace pictures {
inline constexpr std::string_view kSuffix = ".png";
inline constexpr std::string_view kBusinessList = "images/business/";
inline constexpr std::string_view kBusinessDetail = "images/business_detail/";
inline constexpr std::string_view kCategoryList = "images/category/";
inline constexpr std::string_view kCategoryDetail = "images/category_detail/";
// Icon folders of the menu rows (the screens join MenuItem::IconName to one of them).
inline constexpr std::string_view kMenuIcons = "images/menu/";
// The search picture of a directory entry and the prefix of a scored directory entry's.
inline constexpr std::string_view kDirectoryEntry = "images/directory/directory_entry_icon.png";
inline constexpr std::string_view kScoredDirectoryPrefix = "images/directory/scored_directory_entry_";
// Pictures the screens show besides the menu icons.
inline constexpr std::string_view kNoticeUnread = "images/ui/notice_unread.png";
inline constexpr std::string_view kNoticeRead = "images/ui/notice_read.png";
inline constexpr std::string_view kQuestionMark = "images/ui/question_mark.png";
inline constexpr std::string_view kQuestionDetail = "images/ui/question_detail.png";
inline constexpr std::string_view kLocateButton = "images/ui/locate.png";
inline constexpr std::string_view kPhoneButton = "images/ui/phone.png";
inline constexpr std::string_view kFeeChartBackground = "images/ui/fee_chart_background.png";
inline constexpr std::string_view kChannelButton = "images/ui/channel_button.png";
inline constexpr std::array<std::string_view, 3> kSubscriberKinds = {
    "images/ui/subscriber_kind_1.png", "images/ui/subscriber_kind_2.png", "images/ui/subscriber_kind_3.png"};
inline constexpr std::array<std::string_view, 12> kScreenPictures = {
    kNoticeUnread,       kNoticeRead,         kQuestionMark,       kQuestionDetail,
    kLocateButton,       kPhoneButton,        kFeeChartBackground, kChannelButton,
    kSubscriberKinds[0], kSubscriberKinds[1], kSubscriberKinds[2], kDirectoryEntry};
}  // namespace pictures

// ---- Columns and fields.
namespace columns {
// Menu rows. The notice-list reply exports its two lists in this layout, so the names are the
// protocol's.
inline constexpr std::string_view kMenuTitle = pelcor::columns::kNoticeText1;
inline constexpr std::string_view kMenuDetail = pelcor::keys::kOutcomeText;
inline constexpr std::string_view kMenuIcon = pelcor::columns::kNoticeText3;
inline constexpr std::string_view kMenuNote = pelcor::columns::kNoticeText4;
inline constexpr std::string_view kMenuTarget = pelcor::columns::kExportId;

// Shared by the business, business-text, ranking, ranking-category and directory files.
inline constexpr std::string_view kCode = "code";
inline constexpr std::string_view kName = "name";
// BusinessItem::Area and ::SubArea (and the same fields of the ranking, function and directory
// records) hold the SMS command of a business and the service number it goes to: the screens
// send them. The columns are named for what they hold.
inline constexpr std::string_view kArea = "smsCommand";
inline constexpr std::string_view kSubArea = "smsNumber";
// Business file.
inline constexpr std::string_view kReference = "reference";
inline constexpr std::string_view kDescription = "description";
inline constexpr std::string_view kCategory = "category";
inline constexpr std::string_view kMode = "brand";
inline constexpr std::string_view kFlag = "online";
// Business-text file.
inline constexpr std::string_view kText = "text";

// Hall file (and the hotspot file's coordinates).
inline constexpr std::string_view kHallCode = "hallCode";
inline constexpr std::string_view kHallDistrict = "district";
inline constexpr std::string_view kHallShortName = "shortName";
inline constexpr std::string_view kAddress = "address";
inline constexpr std::string_view kHallLandmark = "landmark";
inline constexpr std::string_view kHallServices = "services";
inline constexpr std::string_view kHallHours = "hours";
inline constexpr std::string_view kHallKind = "hallKind";
inline constexpr std::string_view kHallPhone = "phone";
inline constexpr std::string_view kLatitude = "latitude";
inline constexpr std::string_view kLongitude = "longitude";
// Hotspot file.
inline constexpr std::string_view kHotspotCode = "hotspotCode";
inline constexpr std::string_view kHotspotNetwork = "network";
inline constexpr std::string_view kHotspotDistrict = "district";
inline constexpr std::string_view kHotspotVenue = "venue";
inline constexpr std::string_view kHotspotLandmark = "landmark";
inline constexpr std::string_view kHotspotCoverage = "coverage";
// Map-span table.
inline constexpr std::string_view kBound = "boundKm";
inline constexpr std::string_view kSpan = "spanDegrees";

// Area and sub-area files.
inline constexpr std::string_view kAreaCode = "areaCode";
inline constexpr std::string_view kAreaName = "areaName";
inline constexpr std::string_view kSubAreaCode = "subAreaCode";
inline constexpr std::string_view kSubAreaName = "subAreaName";

// My-mobile function file.
inline constexpr std::string_view kGroupKey = "groupKey";
inline constexpr std::string_view kTitle = "title";
inline constexpr std::string_view kTargetKey = "targetKey";

// Ranking file and ranking-category file (value columns: prefix, 1 to 5, suffix).
inline constexpr std::string_view kRank = "rank";
inline constexpr std::string_view kRankValuePrefix = "rank";
inline constexpr std::string_view kRankValueSuffix = "Score";

// Directory files.
inline constexpr std::string_view kNamePrefix = "namePrefix";
inline constexpr std::string_view kScore1 = "score1";
inline constexpr std::string_view kScore2 = "score2";
inline constexpr std::string_view kScore3 = "score3";

// Detail files (fields of table 0).
inline constexpr std::string_view kBusinessDetailText = "detail";
inline constexpr std::string_view kRecommendedName = "serviceName";
inline constexpr std::string_view kRecommendedText = "serviceText";
inline constexpr std::string_view kNoticeTitle = "noticeTitle";
inline constexpr std::string_view kNoticeText = "noticeText";
inline constexpr std::string_view kQuestionTitle = "question";
inline constexpr std::string_view kQuestionText = "answer";

// View-definition catalogue and definition lists.
inline constexpr std::string_view kViewKey = "key";
inline constexpr std::string_view kViewText = "text";
inline constexpr std::string_view kViewTitle = "title";
inline constexpr std::string_view kViewKind = "kind";
inline constexpr std::string_view kViewOptionsKey = "optionsKey";
inline constexpr std::array<std::string_view, 5> kViewParameters = {"param1", "param2", "param3", "param4",
                                                                    "param5"};
// The three header values of a definition list; the first has the key column's name.
inline constexpr std::string_view kListHeader1 = kViewKey;
inline constexpr std::string_view kListHeader2 = "listTitle";
inline constexpr std::string_view kListHeader3 = "listNote";
}  // namespace columns

// ---- Defaults of missing values.
inline constexpr std::string_view kNumberDefault = "0";  // ranks, ranking values, scores
inline constexpr std::string_view kFlagTrue = "1";       // the business flag's true mark
inline constexpr std::string_view kFlagDefault = "0";    // read when the flag is missing
inline constexpr std::string_view kBusinessDetailDefault = "暂无该业务的详细介绍。";
inline constexpr std::string_view kRecommendedNameDefault = "推荐服务";
inline constexpr std::string_view kRecommendedTextDefault = "暂无该服务的详细介绍。";
inline constexpr std::string_view kNoticeTitleDefault = "公告";
inline constexpr std::string_view kNoticeTextDefault = "暂无公告内容。";
inline constexpr std::string_view kQuestionTitleDefault = "常见问题";
inline constexpr std::string_view kQuestionTextDefault = "暂无解答。";
// Follows the key (or the path) of a detail file that could not be read.
inline constexpr std::string_view kFileNotReadMark = "（无）";

// ---- Location switch: the built-in default location, the same codes the session starts with.
inline constexpr std::string_view kDefaultAreaCode = texts::kHomeAreaCode;
inline constexpr std::string_view kDefaultSubAreaCode = texts::kDefaultSubAreaCode;

// ---- The titles of the seven account screens, in the order of the my-mobile menu: outside the
// home area they are the group keys of the my-mobile functions.
inline constexpr std::array<std::string_view, 7> kMyMobileGroups = {
    "话费使用情况", "套餐余量查询", "已订业务查询", "短信业务管理",
    "我的推荐服务", "我的积分查询", "我的账单查询"};

// ---- Business classification.
// The category words, in table order; CategoryKind of word i (from 0).
inline constexpr std::array<std::string_view, 8> kCategoryWords = {"plans", "vas",   "data",  "bundle",
                                                                   "paper", "music", "quick", "game"};
inline constexpr std::array<int, 8> kCategoryKinds = {1, 2, 3, 4, 5, 7, 8, 6};
// The brand words: ModeKind 1, 2, 3.
inline constexpr std::array<std::string_view, 3> kModeWords = {"星程", "悦行", "青禾"};
// Kind words of CategoryKind 1, 2, 3, 4, 5 and 8, and the word of every other kind. The first
// four are the settings' business-kind texts.
inline constexpr std::string_view kKindPlan = texts::kBusinessKindTexts[0];
inline constexpr std::string_view kKindValueAdded = texts::kBusinessKindTexts[1];
inline constexpr std::string_view kKindData = texts::kBusinessKindTexts[2];
inline constexpr std::string_view kKindBundle = texts::kBusinessKindTexts[3];
inline constexpr std::string_view kKindPaper = "手机报";
inline constexpr std::string_view kKindQuick = "短信速办";
inline constexpr std::string_view kKindDefault = "其他业务";
// The categories whose lists offer the brand choice.
inline constexpr std::string_view kBrandCategoryA = "plans";
inline constexpr std::string_view kBrandCategoryB = "vas";
// A business code may carry a variant after this marker; the list picture ignores the variant.
inline constexpr std::string_view kCodeVariantMarker = "_v";

// ---- Text forms.
inline constexpr std::string_view kSeparator = "|";      // S
inline constexpr std::string_view kOpen = "(";           // A
inline constexpr std::string_view kCloseSpace = ") ";    // B
inline constexpr std::string_view kClose = ")";          // C
inline constexpr std::string_view kOnline = "online";    // the flag set
inline constexpr std::string_view kOffline = "offline";  // the flag clear
inline constexpr std::string_view kLongCode = "[Q]";     // a hall that takes bookings
inline constexpr std::string_view kShortCode = "[NQ]";
inline constexpr std::string_view kDistanceOpen = "<";
inline constexpr std::string_view kDistanceClose = "> ";
inline constexpr std::string_view kSubAreaOpen = " (";
inline constexpr std::string_view kValuesOpen = " [";
inline constexpr std::string_view kValuesClose = "]";
inline constexpr std::string_view kScoresLead = " with scores ";
inline constexpr std::string_view kScoreSeparator = "/";
// Names of SearchRecordKind members in an entry's text form.
inline constexpr std::string_view kKindBusiness = "Business";
inline constexpr std::string_view kKindScoredDirectory = "ScoredDirectory";
inline constexpr std::string_view kKindDirectory = "Directory";
inline constexpr std::string_view kKindNone = "None";

// ---- Directory records.
inline constexpr std::string_view kNoSubArea = "-----";            // a directory entry without a number
inline constexpr std::string_view kDirectoryLabel = "编辑短信：";  // the search line of a directory entry
// The five fixed entries of FixedEntryList: a key, a title and a picture path each.
inline constexpr std::array<std::array<std::string_view, 3>, 5> kFixedEntries = {{
    {"help", "客服热线与在线客服入口说明", "images/directory/fixed_help.png"},
    {"fees", "话费查询与充值缴费办理方式", "images/directory/fixed_fees.png"},
    {"hall", "营业厅分布与预约办理说明", "images/directory/fixed_hall.png"},
    {"wlan", "热点覆盖范围与接入方式介绍", "images/directory/fixed_wlan.png"},
    {"news", "最新业务资讯与优惠活动汇总", "images/directory/fixed_news.png"},
}};

// ---- View definitions.
namespace views {
// The kind of a catalogue item whose operations come from a definition list (the
// operations-menu kind); a definition of this kind is refused.
inline constexpr std::string_view kListKind = "sms-operations-menu";
// The operation kinds of a definition list. The plain ones: detail, SMS command, screen.
inline constexpr std::string_view kDetailKind = "show-detail";
inline constexpr std::string_view kSmsKind = "send-sms";
inline constexpr std::string_view kScreenKind = "screen";
// With an options file: number and picker, form, described picker.
inline constexpr std::string_view kNumberPickerKind = "number-picker";
inline constexpr std::string_view kFormKind = "form";
inline constexpr std::string_view kDescribedPickerKind = "described-picker";
// The screens a screen operation names in its first parameter.
inline constexpr std::string_view kWlanSearchScreen = "wlan-hotspot-search";
inline constexpr std::string_view kWlanMapScreen = "wlan-hotspot-map";

// Options files. Header fields:
inline constexpr std::string_view kOptionTitle = "title";
inline constexpr std::string_view kOptionCaption = "caption";
inline constexpr std::string_view kOptionPlaceholder = "placeholder";
inline constexpr std::string_view kOptionTemplate = "template";
inline constexpr std::string_view kOptionSmsNumber = "smsNumber";
inline constexpr std::string_view kOptionCondition = "condition";
inline constexpr std::string_view kOptionChoiceTitle = "choiceTitle";
inline constexpr std::string_view kOptionDescription = "description";
// List columns: a form's rows use caption, placeholder and condition; a picker's rows these.
inline constexpr std::string_view kOptionDefault = "default";
inline constexpr std::string_view kOptionValue = "value";
inline constexpr std::string_view kOptionLabel = "label";
inline constexpr std::string_view kOptionDefaultMark = "1";
inline constexpr std::string_view kOptionNotDefault = "0";
// The two value placeholders of a command template.
inline constexpr std::string_view kFirstValue = "{#1#}";
inline constexpr std::string_view kSecondValue = "{#2#}";

// The condition keywords: carrier mobile number, length bounds, identity number. Bounds follow
// the length keyword, separated by '|'.
inline constexpr std::string_view kMobileKeyword = "mobilephone";
inline constexpr std::string_view kLengthKeyword = "length";
inline constexpr std::string_view kIdentityKeyword = "idcard";
inline constexpr char kBoundSeparator = '|';
}  // namespace views

// ---- Error messages (the platform's general error; a name or value follows where given).
inline constexpr std::string_view kBusinessFileEmpty = "没有可用的业务数据文件";
inline constexpr std::string_view kFunctionFileEmpty = "没有可用的我的移动功能数据文件";
inline constexpr std::string_view kUnknownArea = "地区代码没有对应的子地区：";
inline constexpr std::string_view kGroupIndex = "子地区组序号超出范围：";
inline constexpr std::string_view kUnsafeLocation = "所选地区的代码不能用作文件名：";
inline constexpr std::string_view kUnsafeViewName = "视图定义中的名称不能用作文件名：";
inline constexpr std::string_view kNestedListBefore = "视图定义列表文件 ";
inline constexpr std::string_view kNestedListAfter = " 中的定义不能再引用定义列表";
inline constexpr std::string_view kBadBounds = "长度条件的上下限不正确：";
inline constexpr std::string_view kUnknownCondition = "无法识别的输入条件：";
inline constexpr std::string_view kItemIndex = "序号超出范围：";
// A data file that is not read (the file's error, IOException); the path follows.
inline constexpr std::string_view kDataFileNotRegular = "数据文件不是普通文件：";
inline constexpr std::string_view kDataFileTooLarge = "数据文件超过 ";  // the bound, kDataFileBytes, the path
inline constexpr std::string_view kDataFileBytes = " 字节的上限：";

}  // namespace kavrin::pova::orlen::catalog_texts
