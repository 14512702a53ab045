#pragma once

#include <memory>

#include "platform/graphics/geometry.h"
#include "platform/ui/table_view.h"

namespace application {

// Where the subscriber row and the note row put their labels: the fee-usage screen and the
// fees tab show the same four summary rows with their own frames.
struct FeeSummaryLayout {
    platform::Rect areaLabel;
    platform::Rect numberLabel;
    platform::Rect captionLabel;
    platform::Rect noteLabel;
};

// Row 0: the subscriber's kind picture, area and number; rows 1 and 2: the kind's captions and
// values; row 3: the time the figures stand at and the note. From the session's fee module.
std::shared_ptr<platform::TableViewCell> FeeSummaryCell(platform::TableView& table, int row,
                                                        const FeeSummaryLayout& layout);

}  // namespace application
