/*
 * Decides and performs the step from one catalogue screen to the next. OpenBusiness looks up the
 * row's definition where it matters and picks one of the Push functions, which fill the new
 * screen's fields and hand it to the owner's navigation controller. Failed lookups are logged and
 * become null, so a caller treats an unreadable catalogue like a missing entry. The area is read
 * from SessionHub at each OpenBusiness call, so the same row can lead elsewhere once the area has
 * changed.
 */
#include "screens/business/business_navigation.h"

#include <exception>

#include "appdata/catalog_texts.h"
#include "appdata/session_hub.h"
#include "platform/ui/navigation.h"
#include "screens/business/business_detail_view.h"
#include "screens/business/business_sms_send_view.h"
#include "screens/business/business_sub_menu_view.h"
#include "screens/business/texts.h"
#include "screens/widgets/kvn_detail_message_view.h"
#include "screens/widgets/screen_log.h"

namespace application::business_navigation {

namespace orlen = kavrin::pova::orlen;

std::shared_ptr<orlen::ViewItem> DefinitionOf(std::string_view key) {
    // Getting the catalogue and the lookup both sit inside the try, so a standard exception from
    // either ends as null.
    try {
        return orlen::ViewDefinitionCatalog::Instance().GetItem(key);
    } catch (const std::exception& error) {
        screen_log::Error(std::string(orlen::catalog_texts::files::kViewDefinitions) + ": " + error.what());
        return nullptr;
    }
}

bool IsOperationsMenu(const orlen::ViewItem& definition) {
    return definition.Kind() == orlen::catalog_texts::views::kListKind;
}

std::shared_ptr<orlen::BusinessItem> FindBusiness(std::string_view code) {
    try {
        return orlen::BusinessCatalog::Instance()->FindByCode(code);
    } catch (const std::exception& error) {
        screen_log::Error(std::string(business_texts::kFilterFailed) + error.what());
        return nullptr;
    }
}

namespace {

void Push(platform::ViewController& owner, std::shared_ptr<platform::ViewController> screen) {
    // An owner without a navigation controller has nowhere to push to; the new screen is then
    // dropped without a message.
    if (auto* navigation = owner.GetNavigationController())
        navigation->PushViewController(std::move(screen), true);
}

}  // namespace

void PushOperationsMenu(platform::ViewController& owner, std::shared_ptr<orlen::ViewItem> definition) {
    auto menu = std::make_shared<BusinessSubMenuView>();
    // Filled before the push, since the screen may load as soon as it is on the stack.
    menu->Definition = std::move(definition);
    Push(owner, menu);
}

void PushDetail(platform::ViewController& owner, std::shared_ptr<orlen::BusinessItem> business) {
    auto detail = std::make_shared<BusinessDetailView>();
    detail->Business = std::move(business);
    Push(owner, detail);
}

void PushSmsSend(platform::ViewController& owner, std::string name, std::string command, std::string number) {
    auto sms = std::make_shared<BusinessSmsSendView>();
    sms->BusinessName = std::move(name);
    sms->SmsCommand = std::move(command);
    sms->SmsNumber = std::move(number);
    Push(owner, sms);
}

std::string SmsNumberOrDefault(std::string number) {
    return number.empty() ? std::string(business_texts::kDefaultSmsNumber) : number;
}

void ShowNotSupported(platform::ViewController& owner) {
    if (auto* navigation = owner.GetNavigationController()) ShowFunctionNotSupported(*navigation);
}

void OpenOther(platform::ViewController& owner, std::string_view className,
               const ScreenArguments& arguments) {
    if (auto* navigation = owner.GetNavigationController())
        ScreenFactory::OpenOrNotSupported(*navigation, className, arguments);
}

// Inside the home area the definition decides: none opens the detail, or the SMS command for kind
// 8 from Search, and an operations-menu definition opens the menu. Outside it no definition is
// read: a record with command "KTLDTX" and number "10658201" opens that SMS, an empty number is
// replaced by the default, and a record without a command leads to the not-supported screen.
void OpenBusiness(platform::ViewController& owner, const std::shared_ptr<orlen::BusinessItem>& business,
                  RowOrigin origin) {
    if (!business) return;
    if (orlen::SessionHub::Instance().IsHomeArea()) {
        auto definition = DefinitionOf(business->Code());
        if (!definition) {
            if (origin == RowOrigin::Search && business->CategoryKind() == 8) {
                PushSmsSend(owner, business->Name(), business->Area(),
                            SmsNumberOrDefault(business->SubArea()));
            } else {
                PushDetail(owner, business);
            }
        } else if (IsOperationsMenu(*definition)) {
            PushOperationsMenu(owner, definition);
        }
        // Keeps a home-area row from running on into the SMS rules below.
        return;
    }
    if (!business->Area().empty()) {
        PushSmsSend(owner, business->Name(), business->Area(), SmsNumberOrDefault(business->SubArea()));
    } else {
        ShowNotSupported(owner);
    }
}

std::string CellId(std::string_view suffix) {
    return std::string(business_texts::kCellId) + std::string(suffix);
}

}  // namespace application::business_navigation
