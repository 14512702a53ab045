/*
 * Checks that what WaitingView registers agrees with its interface file, and that an instance
 * created by class name comes up with its view and two subviews.
 */
#include "appdata/waiting_view.h"

#include <gtest/gtest.h>

#include "platform/runtime/class_registry.h"
#include "platform/testing/harness.h"
#include "platform/ui/nib_loader.h"
#include "platform/ui/platform_classes.h"

namespace kavrin::pova::orlen {
namespace {

TEST(WaitingView, RegisteredClassMatchesItsNibAndLoadsItsView) {
    platform::AppHarness harness(HALVEX_SOURCE_DIR "/resources");
    platform::RegisterPlatformClasses();
    WaitingView::Register();
    const platform::ClassInfo* info = platform::ClassRegistry::Shared().Find(WaitingView::kClassName);
    ASSERT_NE(info, nullptr);
    // Validate returns the mismatches it finds, so an empty result means that registration and
    // interface file agree.
    EXPECT_TRUE(platform::NibLoader::Validate(WaitingView::kClassName, *info).empty());

    auto screen =
        std::dynamic_pointer_cast<WaitingView>(platform::ClassRegistry::Shared().Create("WaitingView"));
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->GetView(), nullptr);
    EXPECT_EQ(screen->GetView()->Subviews().size(), 2u);
}

}  // namespace
}  // namespace kavrin::pova::orlen
