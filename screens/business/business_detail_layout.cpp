/*
 * Sizes a detail page's text and scroll content from the measured text height, and recolours the
 * page background when it scrolls.
 */
#include "screens/business/business_detail_layout.h"

#include "appdata/app_settings.h"

namespace application::business_detail_layout {

using kavrin::pova::orlen::AppSettings;

void FitDetail(platform::TextView& detail, platform::ScrollView& scroll, double factor) {
    const double height = detail.ContentSize().height;
    const auto frame = detail.Frame();
    const double y = frame.origin.y;
    const double width = detail.ContentSize().width > 0 ? detail.ContentSize().width : frame.size.width;
    // With the text at y 100 and 500 high in a page 400 high, 600 exceeds 400, so at factor 1.1
    // the content height becomes 500 * 1.1 + 100 + 10 = 660; a text 200 high takes the other
    // branch and gives 410.
    if (y + height > scroll.Frame().size.height) {
        detail.SetFrame({frame.origin.x, y, width, height});
        scroll.SetContentSize({detail.Bounds().size.width, height * factor + y + 10});
    } else {
        detail.SetFrame({frame.origin.x, y, width, scroll.Frame().size.height});
        scroll.SetContentSize({scroll.Frame().size.width, scroll.Frame().size.height + 10});
    }
}

void WatchScrolling(platform::ScrollView& scroll) {
    scroll.Scrolled().Connect([&scroll] {
        const auto& settings = AppSettings::Instance();
        scroll.SetBackgroundColor(scroll.ContentOffset().y > 0 ? settings.LightGreyColor()
                                                               : settings.DarkGreyColor());
    });
}

}  // namespace application::business_detail_layout
