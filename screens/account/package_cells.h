#pragma once

#include <memory>
#include <string>

#include "appdata/account_record_modules.h"
#include "platform/ui/table_view.h"

// The three package items as the fees tab and the package screen show them: a bar of the
// remaining share and a line with what is left of the total.
namespace application {

// The item's header: its cached name, or a fallback when the name is empty.
std::string PackageHeader(const kavrin::pova::orlen::PackageModule& module, int item);
// The remaining share, 1 - used / total, kept within [0, 1]; 0 for a total of 0.
float RemainingShare(double used, double total);
// "剩余：x分钟，共计y分钟" and the like.
std::string PackageLine(const kavrin::pova::orlen::PackageModule& module, int item);
// Adds the bar (at (10, 10)) and the line (at (10, 20)) for item 0, 1 or 2 to the cell.
void AddPackageItem(platform::TableViewCell& cell, const kavrin::pova::orlen::PackageModule& module,
                    int item);

}  // namespace application
