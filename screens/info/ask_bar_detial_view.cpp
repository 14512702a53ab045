/*
 * Shows one question and its answer as a table of two one-row sections. ViewDidLoad reads both
 * texts from the file of the question key, so the key must be set before the view loads, and gives
 * the table a source that points back to the screen. ViewWillAppear then measures the answer, and
 * the source takes both the row height and the height of the text view inside it from that stored
 * size, which keeps the two in step.
 */
#include "screens/info/ask_bar_detial_view.h"

#include <algorithm>

#include "appdata/app_settings.h"
#include "appdata/catalog_texts.h"
#include "appdata/detail_files.h"
#include "platform/graphics/font.h"
#include "screens/info/detail_file.h"
#include "screens/info/texts.h"
#include "uitoolkit/file_path_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace ct = orlen::catalog_texts;
namespace texts = info_texts;

namespace {

// Wrapping width for the measurement; it is narrower than the 290 point text view that shows the
// answer, so the measured text breaks into lines earlier.
constexpr double kAnswerWidth = 220;
constexpr double kAnswerMaxHeight = 1000;

}  // namespace

AskBarDetialView::AskBarDetialView() : ViewController("AskBarDetialView") {}

void AskBarDetialView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    tableView->SetAllowsSelection(false);
    tableView->SetAllowsSelectionDuringEditing(false);
    SetTitle(std::string(texts::kAskBarDetailTitle));
    orlen::AskBarAnswerFile file(questionKey_);
    question_ = file.Title();
    answer_ = file.Text();
    // Title and text fall back as a pair, so a default question never stands above an answer from
    // the file.
    if (!detail_file::WasRead(question_, answer_)) {
        question_ = std::string(ct::kQuestionTitleDefault);
        answer_ = std::string(ct::kQuestionTextDefault);
    }
    tableView->SetSource(std::make_shared<AskBarDetialViewDataSource>(*this));
    answerView_ = std::make_shared<platform::TextView>();
    answerView_->SetText(answer_);
    answerView_->SetFont(answerView_->GetFont().WithSize(14));
}

void AskBarDetialView::ViewWillAppear(bool animated) {
    ViewController::ViewWillAppear(animated);
    const auto frame = answerView_->Frame();
    const auto content = answerView_->ContentSize();
    answerView_->SetFrame({frame.origin.x, frame.origin.y, content.width, content.height + 120});
    const platform::Font font = platform::Font::Named(orlen::AppSettings::Instance().FontName(), 14);
    answerSize_ =
        platform::TextMetrics::Measure(answer_ + std::string(texts::kAnswerSeparator), font, kAnswerWidth);
    // Caps the size that the row and its text view are both built from: a measured 1300 becomes
    // 1000, giving a 1040 point row and a 1030 point text view.
    answerSize_.height = std::min(answerSize_.height, kAnswerMaxHeight);
}

int AskBarDetialViewDataSource::NumberOfSectionsInTableView(platform::TableView&) {
    return 2;
}

int AskBarDetialViewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return 1;
}

std::shared_ptr<platform::TableViewCell> AskBarDetialViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    const std::string identifier(texts::kListCellId);
    auto cell = table.DequeueReusableCell(identifier);
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Default, identifier);
    if (path.section == 0) {
        cell->GetImageView()->SetImage(
            kavrin::pova::common::FilePathHelper::LoadImage(ct::pictures::kQuestionDetail));
        cell->TextLabel()->SetText(owner_->Question());
        cell->TextLabel()->SetFont(cell->TextLabel()->GetFont().WithSize(17));
        cell->SetAccessory(platform::CellAccessory::None);
        return cell;
    }
    auto answer = std::make_shared<platform::TextView>();
    answer->SetText(owner_->Question() + std::string(texts::kAnswerSeparator) + owner_->Answer());
    answer->SetFont(answer->GetFont().WithSize(14));
    answer->SetEditable(false);
    answer->SetScrollEnabled(false);
    answer->SetDataDetectorTypes(platform::kDataDetectorPhoneNumber | platform::kDataDetectorLink);
    // Starts 5 points down and is 30 taller than the measured text, so it ends 5 points above the
    // bottom of the row: for 200 points, 5 + 230 = 235 of 240.
    answer->SetFrame({5, 5, 290, owner_->AnswerSize().height + 30});
    owner_->SetAnswerView(answer);
    cell->ContentView()->AddSubview(answer);
    return cell;
}

double AskBarDetialViewDataSource::HeightForRowAtIndexPath(platform::TableView&,
                                                           const platform::IndexPath& path) {
    return path.section == 1 ? owner_->AnswerSize().height + 40 : 44;
}

}  // namespace application
