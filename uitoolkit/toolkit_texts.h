#pragma once

#include <string_view>

// Fixed texts of the file-path, transition and number-check helpers of the UI toolkit. (The
// diary's texts live in texts.h beside this file.)
namespace kavrin::pova::common::toolkit_texts {

// File paths: a name from a data file or a reply that cannot be one path component.
inline constexpr std::string_view kUnsafeName = "拒绝不安全的文件名：";

// Core Animation vocabulary of the transitions.
inline constexpr std::string_view kTransitionPush = "push";
inline constexpr std::string_view kTransitionMoveIn = "moveIn";
inline constexpr std::string_view kTransitionReveal = "reveal";
inline constexpr std::string_view kFromTop = "fromTop";
inline constexpr std::string_view kFromBottom = "fromBottom";
inline constexpr std::string_view kFromLeft = "fromLeft";
inline constexpr std::string_view kFromRight = "fromRight";
inline constexpr std::string_view kNoContainer = "视图没有父视图，应用程序也没有窗口，无法播放转场动画";
// The never-delivered stop handler of ViewFadeRemover writes this line.
inline constexpr std::string_view kFadeRemoverFinished = "ViewFadeRemover: done.";

// Carrier mobile numbers: the accepted three-digit prefixes, one after another (read as
// entries of three, never searched as one text), and the
// country code that may stand before the number.
inline constexpr std::string_view kCarrierPrefixes = "134135136137138139147150151152157158159182183187188";
inline constexpr std::string_view kCountryCode = "86";

// Resident identity numbers.
inline constexpr std::string_view kIdLengthMessage = "身份证号码位数不对";
inline constexpr std::string_view kIdMonthMessage = "出生月份填写错误";
inline constexpr std::string_view kIdDayMessage = "出生日期填写错误";
inline constexpr std::string_view kIdCheckMessage = "最后校验位不正确";
inline constexpr std::string_view kYearMark = "年";
inline constexpr std::string_view kMonthMark = "月";
inline constexpr std::string_view kDayMark = "日";
inline constexpr std::string_view kMaleMark = "男";
inline constexpr std::string_view kFemaleMark = "女";

// Device kinds: the hardware model identifiers of the handsets, then of the media players and
// tablets, the simulator's, the system-information key and the model word of a handset.
inline constexpr std::string_view kHandsetIds[] = {"Mobile1,1", "Mobile1,2", "Mobile2,1", "Mobile3,1"};
inline constexpr std::string_view kPlayerIds[] = {"Play1,1", "Play2,1", "Play3,1", "Slab1,1", "Slab2,1"};
inline constexpr std::string_view kSimulatorIds[] = {"i386", "x86_64"};
inline constexpr std::string_view kMachineKey = "hw.machine";
inline constexpr std::string_view kModelWord = "Mobile";

static_assert(kCarrierPrefixes.size() == 51 && kCountryCode.size() == 2);
static_assert(kMachineKey.size() == 10 && kModelWord.size() == 6);
static_assert(kHandsetIds[0].size() == 9 && kHandsetIds[3].size() == 9 && kPlayerIds[0].size() == 7 &&
              kPlayerIds[4].size() == 7 && kSimulatorIds[0].size() == 4 && kSimulatorIds[1].size() == 6);

}  // namespace kavrin::pova::common::toolkit_texts
