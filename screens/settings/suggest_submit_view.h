#pragma once

#include <memory>

#include "platform/ui/alert_view.h"
#include "platform/ui/controls.h"
#include "platform/ui/navigation.h"
#include "platform/ui/view_controller.h"
#include "protocol/pelcor_requests.h"

namespace application {

class BusyView;
class SuggestSubmitView;

// What the delayed send carries from the tap to the timer.
struct SuggestSubmitClosure {
    std::shared_ptr<kavrin::pova::pelcor::PelcorSuggestSubmitRequest> Request;
    SuggestSubmitView* Owner = nullptr;
};

// A suggestion to the service: a free text (with a placeholder until the user types, and a
// character counter while editing) and a contact number, sent with operation 07. The send
// button shows the busy overlay and sends 2 seconds later, so the overlay is on the screen
// before the blocking exchange; the button stays disabled from the tap to the end of it.
class SuggestSubmitView : public platform::ViewController {
public:
    SuggestSubmitView();

    void ViewDidLoad() override;

    void OnSendClicked();
    // Refuses an empty or placeholder-only suggestion with a message.
    bool Validate();
    void OnSuggestionEditingStarted();
    void OnSuggestionEditingEnded();
    void OnCounterEditingStarted();
    void OnCounterEditingEnded();
    void OnSuggestionChanged();
    void OnContactEditingStarted(platform::Object* sender);
    // The timer's action: the exchange and its outcome.
    void SendSuggestion(const SuggestSubmitClosure& closure);
    void GoBack();

    const std::shared_ptr<platform::BarButtonItem>& SendButton() const { return sendButton_; }
    const std::shared_ptr<BusyView>& Busy() const { return busy_; }

    // Outlets.
    std::shared_ptr<platform::TextView> memSuggest;
    std::shared_ptr<platform::Label> lblInputCount;
    std::shared_ptr<platform::TextField> edtContact;

private:
    std::shared_ptr<BusyView> busy_;
    std::shared_ptr<platform::BarButtonItem> sendButton_;
    std::shared_ptr<platform::AlertView> thanks_;
};

}  // namespace application
