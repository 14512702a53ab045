#pragma once

#include <memory>
#include <string_view>

#include "platform/graphics/image.h"
#include "platform/ui/controls.h"

// The pictures of the catalogue's screens.
namespace application::business_pictures {

// The picture file, or the default business picture when the file does not exist.
std::shared_ptr<platform::Image> Load(std::string_view path);
// The same with the default badge (the reflection) drawn on it.
std::shared_ptr<platform::Image> Badged(std::string_view path);
// The rating stars of a score.
std::shared_ptr<platform::Image> Stars(int score);
// Lays a star view out as the stars are drawn: top left, at the factory's scale.
void ShowStars(platform::ImageView& view);

}  // namespace application::business_pictures
