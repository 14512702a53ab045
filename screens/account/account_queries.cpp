/*
 * Keeps the cached account modules tied to the subscriber they were fetched for. A query reads the
 * session's number, sends a typed request for it, and only on success copies the reply into the
 * module, marks it with that number and saves it. The owner mark is what IsCurrent later compares
 * with the session, so data of another number is not taken for the current one's.
 */
#include "screens/account/account_queries.h"

#include <string>

#include "appdata/service_request_packet.h"
#include "appdata/session_hub.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "screens/account/texts.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace pelcor = kavrin::pova::pelcor;
using orlen::SessionHub;

bool IsCurrent(const orlen::CachedDataModule& module) {
    const std::string number = SessionHub::Instance().UserNumber();
    // Without the empty test, a module with no owner would match while nobody is logged in.
    return !number.empty() && module.Owner() == number;
}

void LoadWhenForeign(orlen::CachedDataModule& module) {
    // The owner is not tested again after loading, so callers must still ask IsCurrent.
    if (!IsCurrent(module)) module.Load();
}

const orlen::PackageModule& ShownPackage() {
    // Static, so the returned reference outlives the call.
    static const orlen::PackageModule kNone;
    const auto& module = SessionHub::Instance().PackageModule();
    return IsCurrent(module) ? module : kNone;
}

FeeQuery QueryFeeInfo(orlen::FeeInfoModule& module) {
    // Read once, so the number sent and the owner stored agree even if the session changes
    // meanwhile.
    const std::string number = SessionHub::Instance().UserNumber();
    pelcor::PelcorFeeInfoRequest request;
    request.SetUserNumber(number);
    const auto fee = orlen::ServiceRequestPacket::SendTyped(request);
    if (!fee) return FeeQuery::NoReply;
    if (fee->Result() != pelcor::PelcorResultCode::Success) return FeeQuery::Refused;
    module.SetFeeText1(fee->FeeText1());
    module.SetFeeText2(fee->FeeText2());
    module.SetFeeText3(fee->FeeText3());
    module.SetFeeText4(fee->FeeText4());
    module.SetOwner(number);
    switch (fee->FeeKind()) {
        case pelcor::PelcorFeeInfoKind::Prepaid:
            module.SetFeeKind(orlen::ModuleValueKind::Prepaid);
            break;
        case pelcor::PelcorFeeInfoKind::Postpaid:
            module.SetFeeKind(orlen::ModuleValueKind::Postpaid);
            break;
        case pelcor::PelcorFeeInfoKind::Combined:
            module.SetFeeKind(orlen::ModuleValueKind::Combined);
            break;
        default:
            // An unlisted kind overwrites the old one with None, so no stale kind stays beside new
            // texts.
            module.SetFeeKind(orlen::ModuleValueKind::None);
            break;
    }
    // Saved last, so the file gets the texts, owner and kind together.
    module.Save();
    return FeeQuery::Stored;
}

bool QueryPackage(orlen::PackageModule& module) {
    const std::string number = SessionHub::Instance().UserNumber();
    pelcor::PelcorPackageInfoRequest request;
    request.SetUserNumber(number);
    const auto package = orlen::ServiceRequestPacket::SendTyped(request);
    // The null test must come first; either failure returns before the module is touched.
    if (!package || package->Result() != pelcor::PelcorResultCode::Success) return false;
    // The fallback is stored and saved like a received name, so later readers cannot tell them
    // apart.
    auto named = [](const std::string& name, std::string_view fallback) {
        return name.empty() ? std::string(fallback) : name;
    };
    module.SetOwner(number);
    module.SetPackageCount2(package->PackageCount2());
    module.SetPackageCount1(package->PackageCount1());
    module.SetPackageText1(named(package->PackageText1(), account_texts::kPackageItem1Stored));
    module.SetPackageCount4(package->PackageCount4());
    module.SetPackageCount3(package->PackageCount3());
    module.SetPackageText2(named(package->PackageText2(), account_texts::kPackageItem2Stored));
    module.SetPackageAmount2(package->PackageAmount2());
    module.SetPackageAmount1(package->PackageAmount1());
    module.SetPackageText3(named(package->PackageText3(), account_texts::kPackageItem3Stored));
    module.Save();
    return true;
}

}  // namespace application
