#include "appdata/account_data.h"

#include "appdata/account_texts.h"
#include "foundation/common/errors.h"

namespace kavrin::pova::orlen {

namespace {

template <class T>
void Register() {
    SessionHub::RegisterPart(AccountPartRole<T>::kRole, [] { return std::make_unique<T>(); });
}

// Before main, so that the first hub already holds the parts. The factories live in a
// function-local table of the hub, which is safe to reach from here.
[[maybe_unused]] const bool kRegistered = (RegisterAccountDataParts(), true);

}  // namespace

void RegisterAccountDataParts() {
    Register<IntegralModule>();
    Register<BillDetailRegistry>();
    Register<FeeInfoModule>();
    Register<PackageModule>();
    Register<NoticeStore>();
    Register<FeeUseModule>();
    Register<MyBusinessModule>();
    Register<MySmsBusinessModule>();
    Register<HallQueueModule>();
}

void ThrowMissingPart(SessionPartRole role) {
    throw InvalidOperationException(std::string(account_texts::kAccountPartMissing) +
                                    std::to_string(static_cast<int>(role)));
}

}  // namespace kavrin::pova::orlen
