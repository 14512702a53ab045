#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "appdata/business_catalog.h"
#include "appdata/view_definition.h"
#include "platform/ui/view_controller.h"
#include "screens/widgets/screen_factory.h"

// The ways the catalogue's screens open one another, shared by the list, the category, the
// search, the ranking and the operations menu.
namespace application::business_navigation {

// The view definition of a key, or null (also when the definition catalogue cannot be read,
// which is written to the diary).
std::shared_ptr<kavrin::pova::orlen::ViewItem> DefinitionOf(std::string_view key);
bool IsOperationsMenu(const kavrin::pova::orlen::ViewItem& definition);
// The shared catalogue's business of a code; null when there is none or the catalogue cannot be
// read.
std::shared_ptr<kavrin::pova::orlen::BusinessItem> FindBusiness(std::string_view code);

void PushOperationsMenu(platform::ViewController& owner,
                        std::shared_ptr<kavrin::pova::orlen::ViewItem> definition);
void PushDetail(platform::ViewController& owner, std::shared_ptr<kavrin::pova::orlen::BusinessItem> business);
void PushSmsSend(platform::ViewController& owner, std::string name, std::string command, std::string number);
// The recipient of a business's command: its own number, or the default one when it names none.
std::string SmsNumberOrDefault(std::string number);
void ShowNotSupported(platform::ViewController& owner);
// A screen of another folder by its registered name; the not-supported screen while there is no
// such screen yet.
void OpenOther(platform::ViewController& owner, std::string_view className,
               const ScreenArguments& arguments = {});

// What a business row of the category (and of the search, which opens the SMS command of a
// quick business at once) opens.
enum class RowOrigin { Category, Search };
void OpenBusiness(platform::ViewController& owner,
                  const std::shared_ptr<kavrin::pova::orlen::BusinessItem>& business, RowOrigin origin);

// The cell reuse identifier of the catalogue's lists, with a suffix.
std::string CellId(std::string_view suffix = {});

}  // namespace application::business_navigation
