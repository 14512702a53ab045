#pragma once

#include <memory>
#include <string>

#include "platform/graphics/geometry.h"
#include "platform/ui/controls.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

// A question and its answer in two rows, the answer's row as tall as its text; phone numbers
// and web addresses in the answer can be tapped.
class AskBarDetialView : public platform::ViewController {
public:
    AskBarDetialView();

    const std::string& QuestionKey() const { return questionKey_; }
    void SetQuestionKey(std::string key) { questionKey_ = std::move(key); }
    // The answer file's question and answer (its defaults when the file cannot be read).
    const std::string& Question() const { return question_; }
    const std::string& Answer() const { return answer_; }
    const std::shared_ptr<platform::TextView>& AnswerView() const { return answerView_; }
    void SetAnswerView(std::shared_ptr<platform::TextView> view) { answerView_ = std::move(view); }
    platform::Size AnswerSize() const { return answerSize_; }

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;

private:
    std::string questionKey_;
    std::string question_;
    std::string answer_;
    std::shared_ptr<platform::TextView> answerView_;
    platform::Size answerSize_;
};

class AskBarDetialViewDataSource : public platform::TableViewSource {
public:
    explicit AskBarDetialViewDataSource(AskBarDetialView& owner) : owner_(&owner) {}

    int NumberOfSectionsInTableView(platform::TableView& table) override;
    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    double HeightForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    AskBarDetialView* owner_;
};

}  // namespace application
