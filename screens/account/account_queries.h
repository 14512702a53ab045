#pragma once

#include "appdata/account_record_modules.h"
#include "appdata/cached_data_module.h"

// The parts of the query pattern the account screens share: the owner test, the cache load,
// and the fee and package queries that two screens each send.
namespace application {

// The module belongs to the logged-in subscriber (nobody logged in: no module does).
bool IsCurrent(const kavrin::pova::orlen::CachedDataModule& module);
// Reads the module's cache file when the module is not the current subscriber's.
void LoadWhenForeign(kavrin::pova::orlen::CachedDataModule& module);
// The session's package module when it is the logged-in subscriber's, else an empty one:
// another subscriber's package is never shown.
const kavrin::pova::orlen::PackageModule& ShownPackage();

enum class FeeQuery {
    NoReply,  // nothing usable came back (the sender told the user)
    Refused,  // a reply with a failure result: the module stays as it was
    Stored,   // copied, owned by the number sent, saved
};
// Operation 16 for the logged-in subscriber into the module.
FeeQuery QueryFeeInfo(kavrin::pova::orlen::FeeInfoModule& module);
// Operation 19 into the module; true when it was stored. Empty item names get fallbacks.
bool QueryPackage(kavrin::pova::orlen::PackageModule& module);

}  // namespace application
