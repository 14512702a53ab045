/*
 * Loads catalogue pictures with a fallback and takes the rating stars from the shared factory,
 * whose scale the star views must use too.
 */
#include "screens/business/business_pictures.h"

#include "screens/business/texts.h"
#include "uitoolkit/file_path_helper.h"
#include "uitoolkit/reflection.h"

namespace application::business_pictures {

namespace common = kavrin::pova::common;

std::shared_ptr<platform::Image> Load(std::string_view path) {
    auto picture = common::FilePathHelper::LoadImage(path);
    // The fallback can fail as well, so callers must be ready for null.
    if (!picture) picture = common::FilePathHelper::LoadImage(business_texts::kDefaultPicture);
    return picture;
}

std::shared_ptr<platform::Image> Badged(std::string_view path) {
    auto picture = Load(path);
    // The picture is dereferenced below, so a null left by a failed fallback has to stop here.
    if (!picture) return nullptr;
    return common::ReflectionSettings::Reflect(common::ReflectionSettings(), *picture);
}

std::shared_ptr<platform::Image> Stars(int score) {
    return common::RatingStarsFactory::Instance().MakeRatingImage(score);
}

void ShowStars(platform::ImageView& view) {
    view.SetContentMode(platform::ViewContentMode::TopLeft);
    view.GetLayer().SetContentsScale(common::RatingStarsFactory::Instance().ImageScale());
}

}  // namespace application::business_pictures
