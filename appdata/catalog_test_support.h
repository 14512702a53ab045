/*
 * Gives each catalogue test its own bundle and home folder and clears process-wide state around
 * it. A test writes files under Bundle or Documents with WriteDataFile, then asks for a catalogue,
 * which loads afresh because its slot was emptied. The slots, the location switch and the settings
 * outlive a single test, so the fixture resets them both before and after the test body.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "appdata/app_settings.h"
#include "appdata/area_catalog.h"
#include "appdata/business_catalog.h"
#include "appdata/catalog_mode_switch.h"
#include "appdata/catalog_singleton.h"
#include "appdata/catalog_texts.h"
#include "appdata/directory_catalog.h"
#include "appdata/hall_catalog.h"
#include "appdata/ranking_catalog.h"
#include "foundation/net/net_xml_message.h"
#include "platform/base/temp_folder.h"
#include "platform/testing/harness.h"

namespace kavrin::pova::orlen::testing {

using Row = std::vector<std::string>;

// Writes a data file: the given fields in table 0, the columns and rows in the list table.
inline void WriteDataFile(const std::filesystem::path& path, const std::vector<std::string>& columns,
                          const std::vector<Row>& rows,
                          const std::vector<std::pair<std::string, std::string>>& fields = {}) {
    std::filesystem::create_directories(path.parent_path());
    net::NetXmlMessage file;
    for (const auto& [name, value] : fields) file.AddField(name, value);
    for (const std::string& column : columns) file.AddListColumn(column);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            // List rows count from 1 and columns from 0, so rows[0][2] is stored at row 1, column
            // 2. A row shorter than the columns leaves its remaining cells unset.
            file.SetListValue(static_cast<int>(r + 1), static_cast<int>(c), rows[r][c]);
        }
    }
    file.SaveToFile(path.string());
}

// Drops every catalogue singleton and puts the location switch back to its defaults.
inline void ResetCatalogs() {
    CatalogSlot<HallCatalog>().reset();
    CatalogSlot<HotspotCatalog>().reset();
    CatalogSlot<MapSpanTable>().reset();
    CatalogSlot<AreaCatalog>().reset();
    CatalogSlot<SubAreaCatalog>().reset();
    CatalogSlot<RankingCatalog>().reset();
    CatalogSlot<RankingCategoryCatalog>().reset();
    CatalogSlot<MyMobileFunctionCatalog>().reset();
    CatalogSlot<DirectoryCatalog>().reset();
    CatalogSlot<ScoredDirectoryCatalog>().reset();
    // An empty slot is skipped. Reset has to come before the slot is emptied, since the slot gives
    // no access to the object afterwards.
    if (auto business = CatalogSlot<BusinessCatalog>()) business->Reset();
    CatalogSlot<BusinessCatalog>().reset();
    if (auto texts = CatalogSlot<BusinessTextCatalog>()) texts->Reset();
    CatalogSlot<BusinessTextCatalog>().reset();
    CatalogModeSwitch& location = CatalogModeSwitch::Instance();
    location.SetAreaCode(std::string(catalog_texts::kDefaultAreaCode));
    location.SetSubAreaCode(std::string(catalog_texts::kDefaultSubAreaCode));
}

// A temporary bundle of small hand-made files and a temporary home, with fresh catalogues.
class CatalogTest : public ::testing::Test {
protected:
    CatalogTest() {
        ResetCatalogs();
        AppSettings::Reset();
    }
    ~CatalogTest() override {
        // A destructor body runs before the members are destroyed, so the catalogues are dropped
        // while the temporary folders still exist.
        ResetCatalogs();
        AppSettings::Reset();
    }

    std::filesystem::path Bundle(std::string_view name) const { return bundle_.Path() / std::string(name); }
    std::filesystem::path Documents(std::string_view name) const {
        return harness_.Home() / "Documents" / std::string(name);
    }
    std::string Console() const { return harness_.Console(); }

    // Must stay declared before harness_, whose initialiser takes this folder's path: members are
    // built in declaration order and destroyed in reverse.
    platform::TempFolder bundle_;
    platform::AppHarness harness_{bundle_.Path()};
};

}  // namespace kavrin::pova::orlen::testing
