// Every nib of the bundle against the class that owns it: each class, property, event, outlet
// and action the nib names exists, and the owner has every outlet connected. A screen's nib
// is named after its class; the busy overlay's outlets are its own, its owner any screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/application_classes.h"
#include "platform/runtime/class_registry.h"
#include "platform/ui/nib_loader.h"

namespace application {
namespace {

TEST(NibsTest, EveryNibOfTheBundleFitsItsOwner) {
    RegisterApplicationClasses();
    const std::map<std::string, std::string> owners = {{"BusyView", "ViewController"}};
    const std::filesystem::path folder = std::filesystem::path(HALVEX_SOURCE_DIR) / "resources/nibs";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = ".nib.xml";
        ASSERT_TRUE(file.size() > suffix.size() && file.ends_with(suffix)) << file << " is no nib";
        const std::string name = file.substr(0, file.size() - suffix.size());
        SCOPED_TRACE(name);
        auto owner = owners.count(name) ? owners.at(name) : name;
        const platform::ClassInfo* info = platform::ClassRegistry::Shared().Find(owner);
        ASSERT_NE(info, nullptr) << "no registered class owns the nib";
        std::vector<std::string> unconnected;
        ASSERT_NO_THROW(unconnected = platform::NibLoader::Validate(name, *info));
        if (!owners.count(name)) {
            EXPECT_TRUE(unconnected.empty()) << "unconnected outlet " << unconnected.front();
        }
        ++checked;
    }
    EXPECT_GE(checked, 6);
}

}  // namespace
}  // namespace application
