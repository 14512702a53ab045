/*
 * Fills the ranking table and opens the detail or menu of a tapped business. Inside the home area
 * the rows come from the screen's RankedList, elsewhere from the shared RankingCatalog. Row count,
 * cells and taps each ask SessionHub anew which list applies, so the table needs a reload after
 * the area changes. No rows are copied here: path.row indexes straight into the current list,
 * whose order is the rank shown.
 */
#include "screens/business/business_ranking_list_view_data_source.h"

#include <exception>
#include <string>

#include "appdata/app_settings.h"
#include "appdata/ranking_catalog.h"
#include "appdata/session_hub.h"
#include "platform/ui/navigation.h"
#include "screens/business/business_navigation.h"
#include "screens/business/business_pictures.h"
#include "screens/business/business_ranking_list_view.h"
#include "screens/business/new_business_detail.h"
#include "screens/business/texts.h"
#include "screens/widgets/screen_log.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace nav = business_navigation;

namespace {

// The name label ends at y 35 and the stars start at y 40, which leaves them 25 of the 65 points.
constexpr double kRowHeight = 65;

// Turns a failed catalogue load into a log line and null, so that counting rows never throws into
// the table. Null means the list could not be had, not that it is empty.
std::shared_ptr<orlen::RankingCatalog> AreaRanking() {
    try {
        return orlen::RankingCatalog::Instance();
    } catch (const std::exception& error) {
        screen_log::Error(std::string(business_texts::kFilterFailed) + error.what());
        return nullptr;
    }
}

// Rows count from 0 and ranks from 1: row 0 yields "1", the separator and the name.
std::string RankLine(int row, const std::string& name) {
    return std::to_string(row + 1) + std::string(business_texts::kRankSeparator) + name;
}

}  // namespace

BusinessRankingListViewDataSource::BusinessRankingListViewDataSource(BusinessRankingListView& owner)
    : owner_(&owner) {}

// The section is ignored. A list that is missing, in either area, counts as zero rows, which
// leaves the table no cell to ask for.
int BusinessRankingListViewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    if (orlen::SessionHub::Instance().IsHomeArea())
        return owner_->RankedList ? owner_->RankedList->Count() : 0;
    auto ranking = AreaRanking();
    return ranking ? ranking->Count() : 0;
}

double BusinessRankingListViewDataSource::HeightForRowAtIndexPath(platform::TableView&,
                                                                  const platform::IndexPath&) {
    return kRowHeight;
}

// Both branches below end with name and stars pointing at the cell's subviews; the code after them
// then sets text, stars and picture anew, so a reused cell keeps nothing of its former row.
std::shared_ptr<platform::TableViewCell> BusinessRankingListViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    // The selected ranking is part of the reuse id, so a cell made for one segment is not handed
    // out for another.
    const std::string id = nav::CellId(std::to_string(owner_->SelectedRanking()));
    auto cell = table.DequeueReusableCell(id);
    std::shared_ptr<platform::Label> name;
    std::shared_ptr<platform::ImageView> stars;
    if (!cell) {
        cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Subtitle, id);
        name = std::make_shared<platform::Label>(platform::Rect{75, 5, 250, 30});
        name->SetFont(platform::Font::Named(orlen::AppSettings::Instance().BoldFontName(), 17));
        // The tags are how a reused cell's views are found again; without them the lookup in the
        // else branch would come back empty.
        name->SetTag(kNameTag);
        stars = std::make_shared<platform::ImageView>();
        stars->SetFrame({75, 40, 100, 40});
        stars->SetTag(kStarsTag);
        cell->ContentView()->AddSubview(name);
        cell->ContentView()->AddSubview(stars);
        cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
    } else {
        // The cast gives null when the tagged view has another type, so tag and type must match
        // what the creating branch added.
        name = std::dynamic_pointer_cast<platform::Label>(cell->ContentView()->ViewWithTag(kNameTag));
        stars = std::dynamic_pointer_cast<platform::ImageView>(cell->ContentView()->ViewWithTag(kStarsTag));
    }
    if (orlen::SessionHub::Instance().IsHomeArea()) {
        const auto& ranked = owner_->RankedList->GetItem(path.row);
        // A ranked code may have no business. Name and stars come from the ranking entry itself,
        // so just the picture falls back, through an empty path.
        auto business = nav::FindBusiness(ranked->Code());
        stars->SetImage(business_pictures::Stars(ranked->MaxValue()));
        cell->GetImageView()->SetImage(
            business_pictures::Load(business ? business->BuildDetailImagePath() : std::string()));
        name->SetText(RankLine(path.row, ranked->Name()));
    } else {
        const auto& entry = AreaRanking()->GetItem(path.row);
        name->SetText(RankLine(path.row, entry->Name()));
        stars->SetImage(business_pictures::Stars(entry->Rank()));
        cell->GetImageView()->SetImage(business_pictures::Load(entry->BuildImagePath()));
    }
    business_pictures::ShowStars(*stars);
    return cell;
}

// In the home area a business without a definition opens its detail, and one defined as an
// operations menu opens that menu. Outside it a tap leads to the detail.
void BusinessRankingListViewDataSource::DidSelectRowAtIndexPath(platform::TableView& table,
                                                                const platform::IndexPath& path) {
    // Null when the screen is in no navigation stack; the tap then merely clears the selection.
    auto* navigation = owner_->GetNavigationController();
    if (navigation && orlen::SessionHub::Instance().IsHomeArea()) {
        const auto& ranked = owner_->RankedList->GetItem(path.row);
        auto definition = nav::DefinitionOf(ranked->Code());
        if (!definition) {
            auto detail = std::make_shared<NewBusinessDetail>();
            // The entry is handed over before the push, so the detail has it by the time its view
            // loads. One of HomeRanking and AreaRanking is set, never both.
            detail->HomeRanking = ranked;
            navigation->PushViewController(detail, true);
        } else if (nav::IsOperationsMenu(*definition)) {
            nav::PushOperationsMenu(*owner_, definition);
        }
    } else if (navigation) {
        auto detail = std::make_shared<NewBusinessDetail>();
        detail->AreaRanking = AreaRanking()->GetItem(path.row);
        navigation->PushViewController(detail, true);
    }
    table.DeselectRow(path, true);
}

}  // namespace application
