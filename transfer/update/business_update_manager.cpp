/*
 * Runs the update check and keeps its latest reply in a process-wide instance. A check first puts
 * an empty reply in place and takes a number, then sends the request unlocked, and stores a reply
 * with groups only if its number is still the newest. The background start wraps the same check in
 * a thread and lets one through until ClearResponse. mutex_ guards the reply, the start flag, the
 * counter and the thread list.
 */
#include "transfer/update/business_update_manager.h"

#include <exception>
#include <string>

#include "appdata/app_settings.h"
#include "appdata/service_request_packet.h"
#include "platform/runloop/thread.h"
#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_requests.h"
#include "transfer/update/texts.h"
#include "uitoolkit/log.h"

namespace kavrin::pova::orlen {

namespace {

std::mutex& InstanceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<BusinessUpdateManager>& InstanceSlot() {
    static std::unique_ptr<BusinessUpdateManager> slot;
    return slot;
}

}  // namespace

BusinessUpdateManager& BusinessUpdateManager::Instance() {
    std::lock_guard lock(InstanceMutex());
    auto& slot = InstanceSlot();
    // The constructor is private, which std::make_unique could not call.
    if (!slot) slot.reset(new BusinessUpdateManager());
    return *slot;
}

void BusinessUpdateManager::Reset() {
    std::lock_guard lock(InstanceMutex());
    InstanceSlot().reset();
}

BusinessUpdateManager::ResponsePtr BusinessUpdateManager::Response() const {
    std::lock_guard lock(mutex_);
    return response_;
}

void BusinessUpdateManager::SetResponse(ResponsePtr response) {
    std::lock_guard lock(mutex_);
    response_ = std::move(response);
}

bool BusinessUpdateManager::HasUpdates() const {
    // One copy serves both tests, so a check that swaps the reply in between cannot put a null
    // behind the second.
    ResponsePtr response = Response();
    return response != nullptr && response->GroupCount() > 0;
}

bool BusinessUpdateManager::CheckForUpdates() {
    pelcor::PelcorUpdateCheckRequest request;
    request.SetDataStamp(AppSettings::Instance().DataUpdateTime());
    std::uint64_t check = 0;
    {
        // From here until a reply with groups, there are no updates to offer.
        std::lock_guard lock(mutex_);
        check = ++checks_;
        response_ = std::make_shared<pelcor::PelcorUpdateCheckResponse>();
    }

    // Sent without the lock, so readers get the empty reply at once instead of waiting for the
    // service.
    ResponsePtr found = ServiceRequestPacket::SendTyped(request);
    // Both early returns leave the empty reply in place, which is not null and so still stops a
    // background start.
    if (found == nullptr || found->Result() != pelcor::PelcorResultCode::Success) return false;
    if (found->GroupCount() == 0) return true;

    std::lock_guard lock(mutex_);
    // An older check that ends late must not hide what a newer one found.
    if (check == checks_) response_ = std::move(found);
    return true;
}

void BusinessUpdateManager::CheckForUpdatesInBackground() {
    {
        std::lock_guard lock(mutex_);
        // A kept reply stops the start too, even an empty one or one from a check made directly on
        // a calling thread.
        if (checkStarted_ || response_ != nullptr) return;
        checkStarted_ = true;
    }
    try {
        auto thread = std::make_shared<platform::Thread>(
            [this] {
                // An exception must not leave the thread's function; it is logged here, and
                // checkStarted_ stays set.
                try {
                    CheckForUpdates();
                } catch (const std::exception& error) {
                    common::Log::Write(std::string(texts::kUpdateCheckFailed) + error.what());
                }
            },
            std::string(texts::kUpdateCheckThreadName));
        thread->Start();
        std::lock_guard lock(mutex_);
        // Drops threads that have ended, so the list does not grow with repeated ClearResponse and
        // start.
        std::erase_if(backgroundChecks_, [](const auto& check) { return check->IsFinished(); });
        backgroundChecks_.push_back(std::move(thread));
    } catch (const std::exception& error) {
        common::Log::Write(std::string(texts::kUpdateCheckNotStarted) + error.what());
        std::lock_guard lock(mutex_);
        checkStarted_ = false;
    }
}

void BusinessUpdateManager::WaitForBackgroundCheck() {
    std::vector<std::shared_ptr<platform::Thread>> checks;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole list leaves it empty, so a second wait returns at once.
        checks.swap(backgroundChecks_);
    }
    // Unlocked: the check takes the lock itself on its way out.
    for (const auto& check : checks) check->Join();
}

void BusinessUpdateManager::ClearResponse() {
    std::lock_guard lock(mutex_);
    response_ = nullptr;
    // Both conditions of the background start have to go: with the flag left set, no new check
    // would start.
    checkStarted_ = false;
}

}  // namespace kavrin::pova::orlen
