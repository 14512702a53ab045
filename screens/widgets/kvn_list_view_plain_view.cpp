/*
 * Runs a configurable table screen whose contents come from a subclass. ViewDidLoad turns the
 * properties into a refresh button, segments and a data source, then starts a one-second timer for
 * the optional first refresh. Refresh wraps the LoadData hook in the busy overlay and reloads the
 * table if asked. The data source keeps no data of its own: it reads the counts and titles from
 * the screen at each question and passes cells and taps to the hooks.
 */
#include "screens/widgets/kvn_list_view_plain_view.h"

#include "foundation/common/kavrin_convert.h"
#include "screens/widgets/texts.h"
#include "uitoolkit/log.h"

namespace application {

KVNListViewPlainView::KVNListViewPlainView() : ViewController(std::string(widgets_texts::kPlainListNib)) {}

void KVNListViewPlainView::OnRefreshButton(platform::Object*) {}
void KVNListViewPlainView::OnSegmentChanged(std::int32_t) {}
bool KVNListViewPlainView::NeedsFirstRefresh() {
    return false;
}
// True by default, so a Refresh without an override still reloads the table from the current
// properties.
bool KVNListViewPlainView::LoadData() {
    return true;
}
void KVNListViewPlainView::RowSelected(platform::TableView&, const platform::IndexPath&) {}
// The default gives no cell, so a subclass that reports rows has to override this.
std::shared_ptr<platform::TableViewCell> KVNListViewPlainView::GetCell(platform::TableView&,
                                                                       const platform::IndexPath&) {
    return nullptr;
}

void KVNListViewPlainView::ViewDidLoad() {
    // Replaces an overlay given through SetBusy before the view loaded.
    busy_ = BusyView::Create(*this);
    ViewController::ViewDidLoad();

    if (!refreshTitle_.empty()) {
        refreshButton_ = std::make_shared<platform::BarButtonItem>(refreshTitle_);
        refreshButton_->Clicked().Connect([this](platform::Object* sender) { OnRefreshClicked(sender); });
        GetNavigationItem()->SetRightBarButtonItem(refreshButton_);
    }

    if (segmentTitles_ && segmentControl) {
        segmentControl->SetHidden(false);
        // Segments from the nib go first, so that a segment's index is also its index in
        // segmentTitles_, which is what OnSegmentChanged receives.
        segmentControl->RemoveAllSegments();
        for (std::size_t i = 0; i < segmentTitles_->size(); ++i)
            segmentControl->InsertSegment((*segmentTitles_)[i], static_cast<int>(i), false);
        // The table starts right below the segments: a control 30 points high puts its top at y =
        // 30.
        platform::Rect frame = tableView->Frame();
        frame.origin.y = segmentControl->Frame().Height();
        tableView->SetFrame(frame);
        segmentControl->AddTarget(platform::ControlEvent::ValueChanged,
                                  [this](platform::Object* sender) { OnSegmentValueChanged(sender); });
        if (selectedSegment_ >= 0) segmentControl->SetSelectedSegment(selectedSegment_);
    }

    tableView->SetSource(std::make_shared<KVNListViewPlainDataSource>(*this));

    // Fires once. NeedsFirstRefresh is asked when the timer fires, not here, so a subclass can
    // still decide during that second.
    firstRefresh_ = platform::Timer::ScheduleFor<KVNListViewPlainView>(
        *this, 1.0, false,
        [](KVNListViewPlainView& screen, platform::Timer&) { screen.OnFirstRefreshTimer(); });
}

void KVNListViewPlainView::OnRefreshClicked(platform::Object* sender) {
    OnRefreshButton(sender);
}

void KVNListViewPlainView::OnSegmentValueChanged(platform::Object*) {
    OnSegmentChanged(segmentControl->SelectedSegment());
}

void KVNListViewPlainView::OnFirstRefreshTimer() {
    if (NeedsFirstRefresh()) Refresh();
}

void KVNListViewPlainView::Refresh() {
    // Outside the try block: a Start that throws has already hidden the overlay, and LoadData is
    // then not called. Before the view loads there may be no overlay, hence the null checks.
    if (busy_) busy_->Start();
    try {
        // The reload is inside the try block too, so an error from it also takes the overlay down.
        if (LoadData()) ReloadTable();
    } catch (...) {
        if (busy_) busy_->Stop();
        throw;
    }
    if (busy_) busy_->Stop();
}

void KVNListViewPlainView::ReloadTable() {
    tableView->SetSource(std::make_shared<KVNListViewPlainDataSource>(*this));
    tableView->ReloadData();
}

int KVNListViewPlainDataSource::NumberOfSectionsInTableView(platform::TableView&) {
    return owner_->SectionCount();
}

int KVNListViewPlainDataSource::NumberOfRowsInSection(platform::TableView&, int section) {
    const auto& counts = owner_->RowCounts();
    // With neither a row count nor a list of counts there is no answer to give; a subclass must
    // set one of them before the table asks.
    if (owner_->RowCount() < 0 && !counts) {
        throw kavrin::pova::common::LoggedException(std::string(widgets_texts::kMissingRowCount) +
                                                    std::to_string(owner_->RowCount()));
    }
    // RowCount wins for section 0 and the list for the others. With RowCount 4 and RowCounts {3,
    // 5} the sections have 4 and 5 rows; with RowCount -1 they have 3 and 5; with RowCount 4 and
    // no list, each has 4. A list shorter than the section asked for makes at() throw.
    if (section == 0) return owner_->RowCount() != -1 ? owner_->RowCount() : counts->at(0);
    return counts ? counts->at(static_cast<std::size_t>(section)) : owner_->RowCount();
}

std::string KVNListViewPlainDataSource::TitleForHeaderInSection(platform::TableView&, int section) {
    const auto& titles = owner_->SectionTitles();
    // No titles means an empty header text. Once set, the list needs an entry for each section,
    // since at() throws beyond its end.
    if (!titles) return {};
    return kavrin::KavrinConvert::ToText(titles->at(static_cast<std::size_t>(section)));
}

std::shared_ptr<platform::TableViewCell> KVNListViewPlainDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    return owner_->GetCell(table, path);
}

void KVNListViewPlainDataSource::DidSelectRowAtIndexPath(platform::TableView& table,
                                                         const platform::IndexPath& path) {
    // The hook runs first, while the row is still selected; if it throws, the row is not
    // deselected.
    owner_->RowSelected(table, path);
    table.DeselectRow(path, false);
}

}  // namespace application
