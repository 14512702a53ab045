/*
 * Builds the views that show one of three package items in a table cell, picked by an index of 0,
 * 1 or 2. AddPackageItem takes the bar's fill from RemainingShare and the text from PackageLine,
 * then hands both views to the cell; PackageHeader is called separately by whoever needs a title.
 * Everything is read from the module passed in, and nothing is kept between calls.
 */
#include "screens/account/package_cells.h"

#include <algorithm>
#include <cstdio>

#include "platform/graphics/font.h"
#include "screens/account/texts.h"
#include "uitoolkit/kvn_progress_bar.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace common = kavrin::pova::common;

namespace {

constexpr double kCellWidth = 300;

// The data amount with two decimals, a trailing ".00" dropped.
std::string DataAmountText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string shown = text;
    // 500 is printed as "500.00" and becomes "500", while 379.5 keeps both decimals as "379.50".
    if (shown.size() > 3 && shown.ends_with(".00")) shown.resize(shown.size() - 3);
    return shown;
}

}  // namespace

std::string PackageHeader(const orlen::PackageModule& module, int item) {
    // An index other than 0 or 1 selects the third name, and the fallback below follows the same
    // rule.
    const std::string& name = item == 0   ? module.PackageText1()
                              : item == 1 ? module.PackageText2()
                                          : module.PackageText3();
    if (!name.empty()) return name;
    return std::string(item == 0   ? account_texts::kPackageHeader1
                       : item == 1 ? account_texts::kPackageHeader2
                                   : account_texts::kPackageHeader3);
}

// Floating point, so a partly used item shows a partly filled bar.
float RemainingShare(double used, double total) {
    // Without this test 0 / 0 would give NaN, which std::clamp passes through unchanged.
    if (total == 0) return 0;
    // 30 used of 120 gives 0.75; 150 used of 120 gives -0.25, which is raised to 0.
    return static_cast<float>(std::clamp(1.0 - used / total, 0.0, 1.0));
}

std::string PackageLine(const orlen::PackageModule& module, int item) {
    const std::string remaining(account_texts::kRemaining);
    switch (item) {
        case 0:
            // Counts of 100 and 30 read "剩余：70分钟，共计100分钟".
            return remaining + std::to_string(module.PackageCount1() - module.PackageCount2()) +
                   std::string(account_texts::kOfTotal1) + std::to_string(module.PackageCount1()) +
                   std::string(account_texts::kUnit1);
        case 1:
            return remaining + std::to_string(module.PackageCount3() - module.PackageCount4()) +
                   std::string(account_texts::kOfTotal2) + std::to_string(module.PackageCount3()) +
                   std::string(account_texts::kUnit2);
        default:
            return remaining + DataAmountText(module.PackageAmount1() - module.PackageAmount2()) +
                   std::string(account_texts::kOfTotal3) + DataAmountText(module.PackageAmount1()) +
                   std::string(account_texts::kUnit3);
    }
}

void AddPackageItem(platform::TableViewCell& cell, const orlen::PackageModule& module, int item) {
    auto bar = std::make_shared<common::KVNProgressBar>(platform::Rect{10, 10, kCellWidth - 40, 9});
    bar->SetBarColor(item == 0   ? platform::Color::Blue()
                     : item == 1 ? platform::Color::Red()
                                 : platform::Color::Green());
    bar->SetProgress(0);
    float share = 0;
    // The used amount goes first and the total second, the same pairs of fields that PackageLine
    // subtracts.
    if (item == 0) share = RemainingShare(module.PackageCount2(), module.PackageCount1());
    if (item == 1) share = RemainingShare(module.PackageCount4(), module.PackageCount3());
    if (item == 2) share = RemainingShare(module.PackageAmount2(), module.PackageAmount1());
    bar->SetProgress(share);
    auto label = std::make_shared<platform::Label>(platform::Rect{10, 20, kCellWidth - 40, 30});
    label->SetFont(platform::Font::Named(label->GetFont().family, 13));
    label->SetBackgroundColor(platform::Color::Clear());
    label->SetText(PackageLine(module, item));
    cell.ContentView()->AddSubview(bar);
    cell.ContentView()->AddSubview(label);
}

}  // namespace application
