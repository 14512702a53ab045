#pragma once

#include <string_view>

// Fixed texts the hall screens and their WLAN twins share: the map's pins and buttons, the
// search rows' prefix and the detail screen's bar button and address label.
namespace application::place_texts {

// The search rows: the address under the name.
inline constexpr std::string_view kAddressPrefix = "地址：";

// The detail screens.
inline constexpr std::string_view kShowOnMap = "查看地图";
inline constexpr std::string_view kAddressLabel = "地址";

// The maps.
inline constexpr std::string_view kLocateImage = "images/ui/locate.png";
inline constexpr std::string_view kRouteButton = "路线导航";
inline constexpr std::string_view kUserLocationTitle = "当前位置";
inline constexpr std::string_view kSearchPinTitle = "选定位置";
inline constexpr std::string_view kSearchPinReuseId = "Search";
inline constexpr std::string_view kPlacePinReuseId = "Place";
inline constexpr std::string_view kNoneNearbyTitle = "提示";
inline constexpr std::string_view kMapErrorTitle = "地图出错";
// Zoom level of the maps application when it shows the route to a place.
inline constexpr float kRouteZoom = 17.0f;

}  // namespace application::place_texts
