#pragma once

#include <memory>
#include <string>

#include "appdata/ranking_catalog.h"
#include "platform/ui/controls.h"
#include "screens/widgets/kvn_list_view_plain_view.h"

namespace application {

// The account functions carried out by an SMS command: outside the home area the third tab's
// root, with the functions of the fee-usage and package groups; opened by the my-account menu
// for one group, with the functions it hands over. A function opens the SMS sending screen
// prefilled with its command; one without a command opens the not-supported screen.
class OtherMyMobileListView : public KVNListViewPlainView {
public:
    OtherMyMobileListView();

    // Empty: the default groups are loaded when the view loads.
    const std::string& GroupKey() const { return groupKey_; }
    void SetGroupKey(std::string key) { groupKey_ = std::move(key); }
    const std::shared_ptr<kavrin::pova::orlen::MyMobileFunctionCatalog>& Functions() const {
        return functions_;
    }
    void SetFunctions(std::shared_ptr<kavrin::pova::orlen::MyMobileFunctionCatalog> functions) {
        functions_ = std::move(functions);
    }
    // The picture of every row.
    const std::string& IconPath() const { return iconPath_; }
    void SetIconPath(std::string path) { iconPath_ = std::move(path); }
    // Shown instead of the table when there is no function.
    const std::shared_ptr<platform::Label>& EmptyLabel() const { return emptyLabel_; }

    void ViewDidLoad() override;
    // The fee-usage group's functions, then the package group's; a failing lookup adds none.
    void LoadDefaultFunctions();
    // The list of one group of the shared catalogue, titled with its key, as the factory makes
    // it for an opener of another file (arguments kGroupKey and kIconPath); without a key, the
    // default groups.
    static std::shared_ptr<OtherMyMobileListView> ForGroup(const std::string& key,
                                                           const std::string& iconPath);

    void RowSelected(platform::TableView& table, const platform::IndexPath& path) override;
    std::shared_ptr<platform::TableViewCell> GetCell(platform::TableView& table,
                                                     const platform::IndexPath& path) override;

private:
    int FunctionCount() const;
    void ShowEmptyMessage();

    std::string groupKey_;
    std::shared_ptr<kavrin::pova::orlen::MyMobileFunctionCatalog> functions_;
    std::string iconPath_;
    std::shared_ptr<platform::Label> emptyLabel_;
};

}  // namespace application
