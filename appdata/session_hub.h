#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/common/enum_list.h"
#include "foundation/net/net_record.h"

namespace kavrin::pova::orlen {

// The login mode chosen on the login and authorisation screens; stored by member name. The
// service password (1) is the default; the SMS code (0) is the one the service sends on request.
HALVEX_ENUM(LoginKind, RandomCode, ServicePassword)
// The member name, or the number for a value that names no member.
std::string MemberName(LoginKind kind);

// The session's authorisation: 0 not authorised, 3 authorised.
class SessionAuthState {
public:
    std::int32_t Value() const { return value_; }
    void SetValue(std::int32_t value) { value_ = value; }
    // 0 → 0; 1 or 2 → 3; the current value or any other mode → nothing.
    void Set(std::int32_t mode);
    void Clear() { value_ = 0; }

private:
    std::atomic<std::int32_t> value_{0};
};

class BillDetailRegistry;
class FeeInfoModule;
class FeeUseModule;
class HallQueueModule;
class IntegralModule;
class MyBusinessModule;
class MySmsBusinessModule;
class NoticeStore;
class PackageModule;

// The session: who is logged in, the subscriber's area, the login options, the authorisation
// state, and one instance of every per-subscriber cache, which the hub builds itself. One
// instance for the process. The login fields may be read from any thread; the caches belong to
// the main thread.
class SessionHub {
public:
    // Created on first use (nothing is loaded then), once, whichever thread comes first.
    static SessionHub& Instance();
    // Drops the instance; the next use builds a new one (tests).
    static void Reset();

    ~SessionHub();
    SessionHub(const SessionHub&) = delete;
    SessionHub& operator=(const SessionHub&) = delete;

    SessionAuthState& AuthState() { return authState_; }
    // The session's authorisation state (the value of AuthState).
    std::int32_t SessionKind() const { return authState_.Value(); }

    // The session's caches. A reference stays valid while the hub lives and the cache is not
    // replaced; the bill-detail registry is replaced by ClearUserData. A setter takes a cache
    // in place of the current one (ArgumentNullException for none).
    orlen::IntegralModule& IntegralModule();
    void SetIntegralModule(std::unique_ptr<orlen::IntegralModule> module);
    orlen::BillDetailRegistry& BillDetailRegistry();
    orlen::FeeInfoModule& FeeInfoModule();
    void SetFeeInfoModule(std::unique_ptr<orlen::FeeInfoModule> module);
    orlen::PackageModule& PackageModule();
    void SetPackageModule(std::unique_ptr<orlen::PackageModule> module);
    orlen::NoticeStore& NoticeStore();
    void SetNoticeStore(std::unique_ptr<orlen::NoticeStore> store);
    orlen::FeeUseModule& FeeUseModule();
    void SetFeeUseModule(std::unique_ptr<orlen::FeeUseModule> module);
    orlen::MyBusinessModule& MyBusinessModule();
    void SetMyBusinessModule(std::unique_ptr<orlen::MyBusinessModule> module);
    orlen::MySmsBusinessModule& MySmsBusinessModule();
    void SetMySmsBusinessModule(std::unique_ptr<orlen::MySmsBusinessModule> module);
    orlen::HallQueueModule& HallQueueModule();
    void SetHallQueueModule(std::unique_ptr<orlen::HallQueueModule> module);

    std::string UserNumber() const;
    void SetUserNumber(std::string value);
    std::string PresetLoginText() const;
    void SetPresetLoginText(std::string value);
    std::string AreaCode() const;
    void SetAreaCode(std::string value);
    std::string AreaName() const;
    void SetAreaName(std::string value);
    std::string SubAreaCode() const;
    void SetSubAreaCode(std::string value);
    std::string SubAreaName() const;
    void SetSubAreaName(std::string value);
    // After this date a remembered login is forgotten; empty: no expiry.
    std::string LoginExpiry() const;
    void SetLoginExpiry(std::string value);
    LoginKind LoginMode() const;
    void SetLoginMode(LoginKind value);
    bool RememberLogin() const;
    void SetRememberLogin(bool value);

    // The session's area is the home area of the settings.
    bool IsHomeArea() const;
    bool IsLoggedIn() const;

    // Writes the login-information file (atomically, readable by its owner only). A remembered
    // number gets a new expiry, LoginKeepDays from now. Errors reach the caller.
    void SaveLoginInfo();
    // Reads the login-information file when there is one; a remembered login whose expiry day
    // has passed is forgotten. An unreadable file is ignored (console line).
    void LoadLoginInfo();

    // Marks the session authorised according to the login mode.
    static void SyncLoginMode();
    void SetAuthState(std::int32_t mode) { authState_.Set(mode); }
    void ClearSessionKind() { authState_.SetValue(0); }
    // Empties the account caches in memory, except fee usage and the notice store; files stay,
    // and so does the subscriber.
    void ClearUserData();
    // Forgets the subscriber: caches emptied, not authorised, login information saved.
    void Logout();

    static std::string LoginInfoPath();

private:
    SessionHub();
    struct Login;
    static net::FieldTable<Login> LoginFields();

    SessionAuthState authState_;
    std::unique_ptr<orlen::IntegralModule> integralModule_;
    std::unique_ptr<orlen::BillDetailRegistry> billDetailRegistry_;
    std::unique_ptr<orlen::FeeInfoModule> feeInfoModule_;
    std::unique_ptr<orlen::PackageModule> packageModule_;
    std::unique_ptr<orlen::NoticeStore> noticeStore_;
    std::unique_ptr<orlen::FeeUseModule> feeUseModule_;
    std::unique_ptr<orlen::MyBusinessModule> myBusinessModule_;
    std::unique_ptr<orlen::MySmsBusinessModule> mySmsBusinessModule_;
    std::unique_ptr<orlen::HallQueueModule> hallQueueModule_;
    mutable std::mutex mutex_;
    std::unique_ptr<Login> login_;
};

// Display texts of the session's enumerations.
class EnumTextHelper {
public:
    EnumTextHelper() = delete;
    static std::string LoginModeText(std::int32_t mode);
    static std::string SettingChoiceText(std::int32_t locationMode);
    static std::string BusinessKindText(std::int32_t kind);
};

}  // namespace kavrin::pova::orlen
