#pragma once

#include <memory>
#include <string>

#include "appdata/business_catalog.h"
#include "appdata/ranking_catalog.h"
#include "platform/ui/view_controller.h"

namespace application {

// Subscribes the subscriber to a business: online (operation 04, after the login and
// authorisation checks) or by handing its SMS command to the composer. Screens it opens go on the
// owner's stack; the composer is presented from the owner, which keeps the action alive.
class BusinessAcceptAction : public std::enable_shared_from_this<BusinessAcceptAction> {
public:
    explicit BusinessAcceptAction(platform::ViewController& owner) : owner_(&owner) {}
    virtual ~BusinessAcceptAction() = default;
    BusinessAcceptAction(const BusinessAcceptAction&) = delete;
    BusinessAcceptAction& operator=(const BusinessAcceptAction&) = delete;

    virtual void SendBySms();
    virtual void Accept();
    virtual void Run() = 0;

    platform::ViewController& Owner() const { return *owner_; }
    // The business's name and code, else the ranking record's, else empty.
    std::string BusinessName() const;
    std::string BusinessCode() const;

    std::shared_ptr<kavrin::pova::orlen::BusinessItem> Business;
    // Only used when no business is set.
    std::shared_ptr<kavrin::pova::orlen::RankingCategory> Ranking;

private:
    void SendOnline();

    platform::ViewController* owner_;
};

}  // namespace application
