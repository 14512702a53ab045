#pragma once

#include "appdata/account_list_modules.h"
#include "appdata/account_record_modules.h"
#include "appdata/bill_detail_cache.h"
#include "appdata/notice_store.h"
#include "appdata/session_hub.h"

// The account caches, the bill-detail registry and the notice store as parts of the session
// hub: their factories, registered with the hub when the program starts, and typed access to
// the hub's instances.
namespace kavrin::pova::orlen {

// Registers a factory for each of the nine parts with SessionHub (a hub built later holds
// them). Done once by itself before main wherever AccountPart is used; calling it again (tests
// that replaced the factories) is harmless.
void RegisterAccountDataParts();

template <class T>
struct AccountPartRole;
template <>
struct AccountPartRole<IntegralModule> {
    static constexpr SessionPartRole kRole = SessionPartRole::IntegralModule;
};
template <>
struct AccountPartRole<BillDetailRegistry> {
    static constexpr SessionPartRole kRole = SessionPartRole::BillDetailRegistry;
};
template <>
struct AccountPartRole<FeeInfoModule> {
    static constexpr SessionPartRole kRole = SessionPartRole::FeeInfoModule;
};
template <>
struct AccountPartRole<PackageModule> {
    static constexpr SessionPartRole kRole = SessionPartRole::PackageModule;
};
template <>
struct AccountPartRole<NoticeStore> {
    static constexpr SessionPartRole kRole = SessionPartRole::NoticeStore;
};
template <>
struct AccountPartRole<FeeUseModule> {
    static constexpr SessionPartRole kRole = SessionPartRole::FeeUseModule;
};
template <>
struct AccountPartRole<MyBusinessModule> {
    static constexpr SessionPartRole kRole = SessionPartRole::MyBusinessModule;
};
template <>
struct AccountPartRole<MySmsBusinessModule> {
    static constexpr SessionPartRole kRole = SessionPartRole::MySmsBusinessModule;
};
template <>
struct AccountPartRole<HallQueueModule> {
    static constexpr SessionPartRole kRole = SessionPartRole::HallQueueModule;
};

// Raises InvalidOperationException: the hub holds no part of the type for this role.
[[noreturn]] void ThrowMissingPart(SessionPartRole role);

// The hub's instance of a part: AccountPart<FeeInfoModule>().Load(). The reference stays valid
// while the hub lives, except the bill-detail registry's, which SessionHub::ClearUserData
// replaces. InvalidOperationException when the hub holds no such part.
template <class T>
T& AccountPart(SessionHub& hub = SessionHub::Instance()) {
    T* part = hub.PartAs<T>(AccountPartRole<T>::kRole);
    if (part == nullptr) ThrowMissingPart(AccountPartRole<T>::kRole);
    return *part;
}

}  // namespace kavrin::pova::orlen
