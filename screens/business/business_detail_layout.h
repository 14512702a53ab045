#pragma once

#include "platform/ui/controls.h"

// What the two detail screens share: the scroll page sized to the detail text and the background
// that tells whether the page is scrolled.
namespace application::business_detail_layout {

// The detail text at its full height; a long text gets `factor` times its height (plus 10) as
// scroll content, a short one the scroll view's height plus 10, so the page always scrolls.
void FitDetail(platform::TextView& detail, platform::ScrollView& scroll, double factor);
// Light grey while scrolled down, dark grey at the top.
void WatchScrolling(platform::ScrollView& scroll);

}  // namespace application::business_detail_layout
