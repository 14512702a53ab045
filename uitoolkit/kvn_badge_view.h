#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/table_view.h"

namespace kavrin::pova::common {

class KVNBadgedCell;

// A count drawn as a rounded pill whose digits are cut out of it (what lies behind shows
// through them). The owning cell's highlighted and selected states choose the colour. Main
// thread only.
class KVNBadgeView : public platform::View {
public:
    explicit KVNBadgeView(platform::Rect frame);

    std::int32_t Width() const { return width_; }
    std::int32_t BadgeNumber() const { return badgeNumber_; }
    void SetBadgeNumber(std::int32_t number) { badgeNumber_ = number; }
    KVNBadgedCell* Parent() const { return parent_; }
    void SetParent(KVNBadgedCell* cell) { parent_ = cell; }
    const std::optional<platform::Color>& BadgeColor() const { return color_; }
    void SetBadgeColor(std::optional<platform::Color> color) { color_ = color; }
    const std::optional<platform::Color>& BadgeColorHighlighted() const { return highlighted_; }
    void SetBadgeColorHighlighted(std::optional<platform::Color> color) { highlighted_ = color; }
    const platform::Font& GetFont() const { return font_; }

    // The pill at the view's top left, 16 points wider than the count's text and 18 high.
    void Draw(cairo_t* context, platform::Rect rect) override;
    // "badge N".
    void Describe(platform::ScreenDescription& out) override;

    // The fixed values of the pill.
    static constexpr double kHeight = 18;
    static constexpr double kPadding = 16;
    static platform::Color DefaultColor();
    static platform::Font BadgeFont();

private:
    std::int32_t width_ = 0;
    std::int32_t badgeNumber_ = 0;
    KVNBadgedCell* parent_ = nullptr;
    std::optional<platform::Color> color_;
    std::optional<platform::Color> highlighted_;
    platform::Font font_;
    std::string countText_;
    platform::Size numberSize_;
};

// A table cell with a count badge beside its text: at the right edge of the content view
// (shortening a text that would run under it), or at the left edge when BadgeAtLeft is set. A
// count of 0 or less hides the badge, and so does editing. On a system of major version 3 or
// less the badge sits on the cell itself, otherwise in its content view.
class KVNBadgedCell : public platform::TableViewCell {
public:
    KVNBadgedCell(platform::CellStyle style, std::string reuseIdentifier);

    std::int32_t BadgeNumber() const { return badgeNumber_; }
    void SetBadgeNumber(std::int32_t number) { badgeNumber_ = number; }
    const std::shared_ptr<KVNBadgeView>& Badge() const { return badge_; }
    const std::optional<platform::Color>& BadgeColor() const { return color_; }
    void SetBadgeColor(std::optional<platform::Color> color) { color_ = color; }
    const std::optional<platform::Color>& BadgeColorHighlighted() const { return highlighted_; }
    void SetBadgeColorHighlighted(std::optional<platform::Color> color) { highlighted_ = color; }
    bool BadgeAtLeft() const { return atLeft_; }
    void SetBadgeAtLeft(bool atLeft) { atLeft_ = atLeft; }

    void LayoutSubviews() override;
    void SetHighlighted(bool highlighted, bool animated) override;
    void SetSelected(bool selected, bool animated) override;
    void SetEditing(bool editing, bool animated) override;

    static constexpr double kRightGap = 10;
    static constexpr double kLeftInset = 5;
    static constexpr double kLabelGap = 10;

private:
    std::int32_t badgeNumber_ = 0;
    std::shared_ptr<KVNBadgeView> badge_;
    std::optional<platform::Color> color_;
    std::optional<platform::Color> highlighted_;
    bool atLeft_ = false;
};

}  // namespace kavrin::pova::common
