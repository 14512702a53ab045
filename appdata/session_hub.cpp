/*
 * Keeps the one session object of the process and lets the rest of the program reach the login
 * data and the per-subscriber caches through it. The login fields sit in one private struct behind
 * a mutex, which the generated accessors, the save and the load all take. The caches are plain
 * owned pointers without that lock. Login data travels between the struct and an XML file through
 * a single field table, so reading and writing share the same keys. Logging out clears the number
 * first and saves last, so that the file ends up without the subscriber.
 */
#include "appdata/session_hub.h"

#include <filesystem>

#include "appdata/account_list_modules.h"
#include "appdata/account_record_modules.h"
#include "appdata/app_settings.h"
#include "appdata/bill_detail_cache.h"
#include "appdata/notice_store.h"
#include "appdata/private_file.h"
#include "appdata/texts.h"
#include "foundation/common/errors.h"
#include "foundation/common/kavrin_format.h"
#include "foundation/net/net_record.h"
#include "foundation/net/net_xml_message.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"

namespace kavrin::pova::orlen {

std::string MemberName(LoginKind kind) {
    const std::string* name = EnumTypeOf(kind).NameOf(static_cast<std::int64_t>(kind));
    return name != nullptr ? *name : std::to_string(static_cast<std::int32_t>(kind));
}

void SessionAuthState::Set(std::int32_t mode) {
    // Login modes 1 and 2 both end as 3, so a repeated Set(1) after the first one passes this test
    // and simply stores 3 again.
    if (mode == value_) return;
    if (mode == 0) {
        value_ = 0;
    } else if (mode == 1 || mode == 2) {
        value_ = 3;
    }
}

// The members' initial values are what a new hub reports before any file is loaded.
// presetLoginText and rememberLogin have no entry in LoginFields, so they are never written to the
// file.
struct SessionHub::Login {
    std::string userNumber;
    std::string presetLoginText;
    std::string areaCode = std::string(texts::kHomeAreaCode);
    std::string areaName = std::string(texts::kDefaultAreaName);
    std::string subAreaCode = std::string(texts::kDefaultSubAreaCode);
    std::string subAreaName = std::string(texts::kDefaultSubAreaName);
    std::string loginExpiry;
    LoginKind loginMode = LoginKind::ServicePassword;
    bool rememberLogin = false;
};

namespace {

// The member name; one that names no member (or none at all) leaves the mode as it was.
struct LoginModeName {
    using Value = LoginKind;
    // The returned view points into scratch, because MemberName yields a temporary string; the
    // view holds only while the caller keeps scratch alive and unchanged.
    static std::string_view Text(Value kind, std::string& scratch) { return scratch = MemberName(kind); }
    static void Read(Value& kind, std::string_view text) {
        if (auto member = EnumTypeOf(kind).ValueOf(text)) kind = static_cast<LoginKind>(*member);
    }
};

}  // namespace

// The login-information file's fields, in the order they are written; a missing area is the
// default one.
net::FieldTable<SessionHub::Login> SessionHub::LoginFields() {
    using net::Field;
    using net::TextCodec;
    // Static storage lets the array outlive the call, whatever the returned table keeps of it.
    static constexpr net::RecordField<Login> fields[] = {
        Field<TextCodec, &Login::userNumber>(texts::kKeyNumber),
        Field<LoginModeName, &Login::loginMode>(texts::kKeyLoginMode),
        Field<TextCodec, &Login::loginExpiry>(texts::kKeyExpiry),
        Field<TextCodec, &Login::subAreaCode>(texts::kKeySubAreaCode).Missing(texts::kDefaultSubAreaCode),
        Field<TextCodec, &Login::subAreaName>(texts::kKeySubAreaName).Missing(texts::kDefaultSubAreaName),
        Field<TextCodec, &Login::areaCode>(texts::kKeyAreaCode).Missing(texts::kHomeAreaCode),
        Field<TextCodec, &Login::areaName>(texts::kKeyAreaName).Missing(texts::kDefaultAreaName),
    };
    return fields;
}

namespace {

std::mutex& InstanceMutex() {
    // A function-local static is built on first use, so the hub can be requested even while other
    // static objects are still being initialised.
    static std::mutex mutex;
    return mutex;
}

// Callers hold InstanceMutex while they touch the slot.
std::unique_ptr<SessionHub>& InstanceSlot() {
    static std::unique_ptr<SessionHub> hub;
    return hub;
}

template <class T>
void Replace(std::unique_ptr<T>& slot, std::unique_ptr<T> part) {
    // The check comes before the move, so a refused null leaves the current part in place and the
    // accessors never dereference an empty pointer.
    if (!part) throw ArgumentNullException(std::string(texts::kNoSessionPart));
    slot = std::move(part);
}

}  // namespace

// Every part is created here, which is what allows the accessors to dereference without a null
// test.
SessionHub::SessionHub()
    : integralModule_(std::make_unique<orlen::IntegralModule>()),
      billDetailRegistry_(std::make_unique<orlen::BillDetailRegistry>()),
      feeInfoModule_(std::make_unique<orlen::FeeInfoModule>()),
      packageModule_(std::make_unique<orlen::PackageModule>()),
      noticeStore_(std::make_unique<orlen::NoticeStore>()),
      feeUseModule_(std::make_unique<orlen::FeeUseModule>()),
      myBusinessModule_(std::make_unique<orlen::MyBusinessModule>()),
      mySmsBusinessModule_(std::make_unique<orlen::MySmsBusinessModule>()),
      hallQueueModule_(std::make_unique<orlen::HallQueueModule>()),
      login_(std::make_unique<Login>()) {}

// Defined here because the header only forward-declares Login and the cache types, and unique_ptr
// needs the complete types to delete them.
SessionHub::~SessionHub() = default;

SessionHub& SessionHub::Instance() {
    // Holding the lock over both the test and the creation keeps two threads from building two
    // hubs. The mutex is not recursive, so a nested Instance() call during construction would lock
    // it twice on one thread.
    std::lock_guard lock(InstanceMutex());
    auto& slot = InstanceSlot();
    // The caches' constructors must not use the hub: it is not published until it is complete.
    if (!slot) slot.reset(new SessionHub());
    return *slot;
}

void SessionHub::Reset() {
    // References obtained earlier from Instance() dangle after this.
    std::lock_guard lock(InstanceMutex());
    InstanceSlot().reset();
}

// The types are written with orlen:: because each accessor has the same name as its type and hides
// it inside the class.
#define HALVEX_PART(Type, member)                                   \
    orlen::Type& SessionHub::Type() {                               \
        return *member;                                             \
    }                                                               \
    void SessionHub::Set##Type(std::unique_ptr<orlen::Type> part) { \
        Replace(member, std::move(part));                           \
    }

HALVEX_PART(IntegralModule, integralModule_)
HALVEX_PART(FeeInfoModule, feeInfoModule_)
HALVEX_PART(PackageModule, packageModule_)
HALVEX_PART(NoticeStore, noticeStore_)
HALVEX_PART(FeeUseModule, feeUseModule_)
HALVEX_PART(MyBusinessModule, myBusinessModule_)
HALVEX_PART(MySmsBusinessModule, mySmsBusinessModule_)
HALVEX_PART(HallQueueModule, hallQueueModule_)

#undef HALVEX_PART

orlen::BillDetailRegistry& SessionHub::BillDetailRegistry() {
    return *billDetailRegistry_;
}

// The getter returns a copy made under the lock, so the caller's value is unaffected by later
// changes. Each call locks separately: reading AreaCode and then AreaName is not one atomic step.
// Code that already holds mutex_ has to use login_ directly, since calling these would lock it
// again.
#define HALVEX_LOCKED_PROPERTY(Type, Name, member) \
    Type SessionHub::Name() const {                \
        std::lock_guard lock(mutex_);              \
        return login_->member;                     \
    }                                              \
    void SessionHub::Set##Name(Type value) {       \
        std::lock_guard lock(mutex_);              \
        login_->member = std::move(value);         \
    }

HALVEX_LOCKED_PROPERTY(std::string, UserNumber, userNumber)
HALVEX_LOCKED_PROPERTY(std::string, PresetLoginText, presetLoginText)
HALVEX_LOCKED_PROPERTY(std::string, AreaCode, areaCode)
HALVEX_LOCKED_PROPERTY(std::string, AreaName, areaName)
HALVEX_LOCKED_PROPERTY(std::string, SubAreaCode, subAreaCode)
HALVEX_LOCKED_PROPERTY(std::string, SubAreaName, subAreaName)
HALVEX_LOCKED_PROPERTY(std::string, LoginExpiry, loginExpiry)
HALVEX_LOCKED_PROPERTY(LoginKind, LoginMode, loginMode)
HALVEX_LOCKED_PROPERTY(bool, RememberLogin, rememberLogin)

#undef HALVEX_LOCKED_PROPERTY

bool SessionHub::IsHomeArea() const {
    return AreaCode() == AppSettings::Instance().HomeAreaCode();
}

bool SessionHub::IsLoggedIn() const {
    // The number itself is the login flag; the authorisation state plays no part.
    return !UserNumber().empty();
}

std::string SessionHub::LoginInfoPath() {
    return (platform::Folders::Documents() / std::string(texts::kLoginInfoFileName)).string();
}

void SessionHub::SaveLoginInfo() {
    const std::int32_t keepDays = AppSettings::Instance().LoginKeepDays();
    net::NetXmlMessage message;
    Login login;
    {
        // The lock covers only the expiry update and the copy. The file is then written from a
        // consistent snapshot without blocking readers of the login fields.
        std::lock_guard lock(mutex_);
        if (login_->rememberLogin) {
            login_->loginExpiry = KavrinFormat::AddDaysText(KavrinFormat::NowText(), keepDays);
        }
        login = *login_;
    }
    // Only the copy loses its number, so the user stays logged in for this run but is not restored
    // by the next load.
    if (!login.rememberLogin) login.userNumber.clear();
    net::WriteFields(message, LoginFields(), login, net::FieldWrite::Add);
    SavePrivateFile(message, LoginInfoPath());
}

void SessionHub::LoadLoginInfo() {
    const std::string path = LoginInfoPath();
    std::error_code error;
    // With the error_code overload a failed check returns false, and is treated like an absent
    // file instead of throwing.
    if (!std::filesystem::exists(path, error)) return;
    net::NetXmlMessage message;
    try {
        message.FromFile(path);
    } catch (const std::exception&) {
        platform::ConsoleWriteLine(texts::kLoginInfoUnreadable);
        return;
    }
    const std::string today = KavrinFormat::DatePart(KavrinFormat::NowText());

    std::lock_guard lock(mutex_);
    Login& login = *login_;
    net::ReadFields(message, LoginFields(), login);
    // Dates are compared as text, which relies on DatePart giving a form that sorts by date. The
    // comparison is strict: with expiry 2026-11-10 the login survives on that day and is dropped
    // on 2026-11-11.
    if (!login.loginExpiry.empty() && today > KavrinFormat::DatePart(login.loginExpiry)) {
        login.userNumber.clear();
        login.loginExpiry.clear();
    }
    // The file has no remember flag, so a number that survived the expiry test stands for it;
    // without this the next save would drop the number.
    if (!login.userNumber.empty()) login.rememberLogin = true;
}

void SessionHub::SyncLoginMode() {
    // Being static, it works on the shared instance. Either mode ends as 3: ServicePassword, for
    // example, passes 2 to Set, which stores 3.
    auto& hub = Instance();
    switch (hub.LoginMode()) {
        case LoginKind::RandomCode:
            hub.SetAuthState(1);
            break;
        case LoginKind::ServicePassword:
            hub.SetAuthState(2);
            break;
    }
}

void SessionHub::ClearUserData() {
    feeInfoModule_->Clear();
    packageModule_->Clear();
    integralModule_->Clear();
    mySmsBusinessModule_->Clear();
    myBusinessModule_->Clear();
    // The registry is replaced, not cleared, so references and module pointers taken from the old
    // one must not be used afterwards.
    billDetailRegistry_ = std::make_unique<orlen::BillDetailRegistry>();
    hallQueueModule_->Clear();
}

void SessionHub::Logout() {
    // The number has to go before the save, or the file would keep it and the next load would log
    // the subscriber in again. The save comes last because it can throw; by then memory is already
    // cleared.
    SetUserNumber({});
    ClearUserData();
    authState_.SetValue(0);
    SaveLoginInfo();
}

std::string EnumTextHelper::LoginModeText(std::int32_t mode) {
    // The range test guards the array index; other values give an empty text.
    return mode == 0 || mode == 1 ? std::string(texts::kLoginModeTexts[mode]) : std::string();
}

std::string EnumTextHelper::SettingChoiceText(std::int32_t locationMode) {
    // Unlike its neighbours, this one maps each value other than 1 to the default text, never to
    // an empty one.
    return std::string(locationMode == 1 ? texts::kLocationModeDevice : texts::kLocationModeDefault);
}

std::string EnumTextHelper::BusinessKindText(std::int32_t kind) {
    // Kinds count from 1 and the array from 0: kind 1 reads entry 0, kind 7 reads entry 6, while 0
    // and 8 give an empty text.
    return kind >= 1 && kind <= 7 ? std::string(texts::kBusinessKindTexts[kind - 1]) : std::string();
}

}  // namespace kavrin::pova::orlen
