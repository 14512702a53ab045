/*
 * Checks which screen a name leads to: a placeholder, a class from the registry, an unknown name
 * and a maker that takes arguments. Each test launches the app first, and the stack is read only
 * after RunUntilIdle has let the push finish. The table of makers is static, so a registration
 * outlasts its test unless it is removed.
 */
#include "screens/widgets/screen_factory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/screen_fixture.h"
#include "platform/base/console.h"
#include "screens/widgets/kvn_detail_message_view.h"
#include "screens/widgets/placeholder_screen.h"
#include "screens/widgets/screen_names.h"

namespace application {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ScreenFactoryTest : public testing::ScreenTest {};

TEST_F(ScreenFactoryTest, APlaceholderOpensTheNotSupportedScreenAndABuiltScreenItself) {
    Launch();
    ScreenFactory::Register("ComingScreen", [](const ScreenArguments&) {
        return std::make_shared<PlaceholderScreen>("即将推出");
    });
    EXPECT_FALSE(ScreenFactory::Open(SelectedStack(), "ComingScreen"));
    // Takes the maker out again, so that later tests in the process do not find it.
    ScreenFactory::Register("ComingScreen", nullptr);
    RunUntilIdle();
    EXPECT_THAT(SelectedStackNames(), ElementsAre("MainMenuView", "MessageFunctionNotSupportView"));
    // No maker is registered here for this name, so the screen comes through the class registry.
    EXPECT_TRUE(ScreenFactory::Open(SelectedStack(), "KVNDetailMessageView"));
    RunUntilIdle();
    EXPECT_EQ(SelectedStackNames().back(), "KVNDetailMessageView");
    EXPECT_THROW(ScreenFactory::Create("NoSuchView"), std::invalid_argument);
    // Must throw whether the registry cannot make the name or makes an object that fails the cast
    // to a screen.
    EXPECT_THROW(ScreenFactory::Create("TableViewCell"), std::invalid_argument) << "no screen";
}

TEST_F(ScreenFactoryTest, AScreenNoFolderRegisteredOpensTheNotSupportedScreenAndTellsTheDiary) {
    Launch();
    // The capture has to start before the failing open, or the logged line would be missed.
    platform::ConsoleCapture console;
    EXPECT_FALSE(ScreenFactory::OpenOrNotSupported(SelectedStack(), "NoSuchView"));
    RunUntilIdle();
    EXPECT_THAT(SelectedStackNames(), ElementsAre("MainMenuView", "MessageFunctionNotSupportView"));
    // Create puts the class name at the end of its message, which is what reaches the log.
    EXPECT_THAT(console.Text(), HasSubstr("NoSuchView"));
    EXPECT_TRUE(ScreenFactory::OpenOrNotSupported(SelectedStack(), "KVNDetailMessageView"));
    RunUntilIdle();
    EXPECT_EQ(SelectedStackNames().back(), "KVNDetailMessageView");
}

TEST_F(ScreenFactoryTest, AScreenWithArgumentsIsMadeByTheMakerItsFolderRegistered) {
    Launch();
    ScreenFactory::Register("ArgumentsScreen", [](const ScreenArguments& arguments) {
        auto screen = std::make_shared<KVNDetailMessageView>();
        screen->SetMessageTitle(ArgumentOr(arguments, "title", "无标题"));
        return screen;
    });
    auto given = std::dynamic_pointer_cast<KVNDetailMessageView>(
        ScreenFactory::Create("ArgumentsScreen", {{"title", "服务协议"}}));
    // Stops the test on a failed cast, as the next line dereferences the pointer.
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->MessageTitle(), "服务协议");
    // Without arguments the map is empty, so ArgumentOr finds no "title" and gives its fallback.
    auto plain = std::dynamic_pointer_cast<KVNDetailMessageView>(ScreenFactory::Create("ArgumentsScreen"));
    EXPECT_EQ(plain->MessageTitle(), "无标题");
}

}  // namespace
}  // namespace application
