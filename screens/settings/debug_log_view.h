#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

// The client's own log files on the device, for a support engineer: the files of the log
// folder, and a file's whole text. It only reads.
class DebugLogView : public platform::ViewController {
public:
    DebugLogView();

    void ViewDidLoad() override;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;
};

class DebugLogViewDataSource : public platform::TableViewSource {
public:
    // Lists the folder once; no folder gives no rows.
    explicit DebugLogViewDataSource(DebugLogView& owner);

    const std::string& LogFolder() const { return logFolder_; }
    const std::vector<std::string>& Files() const { return files_; }

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    DebugLogView* owner_;
    std::string logFolder_;
    std::vector<std::string> files_;
};

// The whole text of one log file; a file that is gone leaves the nib's text.
class DebugLogDetailView : public platform::ViewController {
public:
    DebugLogDetailView();

    const std::string& FilePath() const { return filePath_; }
    void SetFilePath(std::string path) { filePath_ = std::move(path); }

    void ViewDidLoad() override;

    // Outlets.
    std::shared_ptr<platform::TextView> memLog;

private:
    std::string filePath_;
};

}  // namespace application
