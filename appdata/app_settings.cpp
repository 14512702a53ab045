/*
 * Keeps the application's settings in one shared object, layered from built-in defaults, then
 * halvex.conf, then the saved settings file. Instance builds the object and loads the file before
 * handing it out; the accessors then copy single values in or out under mutex_. A setter changes
 * memory only, so a change reaches the file when Save is called. Loading and saving both walk the
 * table from Fields, whose codecs decide how a missing or unusable text is treated. Save copies
 * the values under one lock and writes them under another, so a slow write does not block readers.
 */
#include "appdata/app_settings.h"

#include <array>
#include <filesystem>

#include "appdata/private_file.h"
#include "appdata/texts.h"
#include "foundation/common/ascii.h"
#include "foundation/common/date_time.h"
#include "foundation/common/kavrin_convert.h"
#include "foundation/common/kavrin_format.h"
#include "foundation/net/net_record.h"
#include "foundation/net/net_xml_message.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/config/installation_config.h"
#include "platform/http/http_client.h"
#include "uitoolkit/log.h"

namespace kavrin::pova::orlen {

using common::Log;

std::string MemberName(SettingsEnumB mode) {
    const std::string* name = EnumTypeOf(mode).NameOf(static_cast<std::int64_t>(mode));
    return name != nullptr ? *name : std::to_string(static_cast<std::int32_t>(mode));
}

namespace {

std::string SettingsPath() {
    return (platform::Folders::Documents() / std::string(texts::kSettingsFileName)).string();
}

// A value the file holds but that cannot be used: the default stays, the diary says so. The
// diary itself must not stop the start either.
void ReportBadValue(std::string_view key, std::string_view value) {
    // Built before the try so that the diary and the console fallback show the same text.
    std::string line = std::string(platform::kWarningMark) + std::string(texts::kSettingsBadValue) +
                       std::string(key) + "=" + std::string(value);
    try {
        Log::Write(line);
    } catch (const std::exception&) {
        platform::ConsoleWriteLine(line);
    }
}

}  // namespace

// Ties the two built-in defaults together. The configured values of these limits are read one by
// one in the constructor and are not compared.
static_assert(AppSettings::kDefaultDataFileMaxBytes >= platform::HttpClient::kDefaultReplyLimit);

// Save default-constructs one of these and assigns the live values to it, so each member must stay
// copyable. The initialisers are the values in force when neither halvex.conf nor the settings
// file says otherwise.
struct AppSettings::Values {
    std::string operation06Url;
    std::string serviceUrl;
    std::string fallbackServiceUrl;
    std::string ftpServer;
    std::string serviceAddressTime;
    std::string ftpUserName;
    std::string ftpPassword;
    std::string dataUpdateTime;
    std::string downloadPageUrl;
    std::string serviceSmsNumber;
    std::size_t replyMaxBytes = platform::HttpClient::kDefaultReplyLimit;
    net::NetReadBounds replyBounds{.fields = kDefaultReplyMaxFields,
                                   .listRows = kDefaultReplyMaxRows,
                                   .listColumns = kDefaultReplyMaxColumns,
                                   .tables = kDefaultReplyMaxTables,
                                   .cells = kDefaultReplyMaxCells};
    std::size_t dataFileMaxBytes = kDefaultDataFileMaxBytes;
    std::size_t dataFileMaxMarkup = kDefaultDataFileMaxMarkup;
    // halvex.conf names the service: its address wins over a saved one.
    bool serviceUrlConfigured = false;
    platform::Color barTintColor = platform::Color::FromRgb(21, 131, 185);
    std::weak_ptr<platform::Object> appDelegate;
    std::int32_t downloadAttempts = 1;
    std::int32_t requestTimeoutSeconds = 30;
    float rowHeight = 44.0F;
    platform::Size itemSize{72.0, 37.0};
    std::int32_t nearbyCount = 5;
    SettingsEnumB locationMode = SettingsEnumB::DeviceLocation;
    double mapSpan = 0.02;
    double defaultLatitude = 23.13;
    double defaultLongitude = 113.37;
    // Options are numbered from 1 outside and from 0 here: option 1 is switches[0] and option 6 is
    // switches[5].
    std::array<bool, 6> switches{true, true, true, true, true, true};
    bool newVersionAvailable = false;
};

// Applies the first two layers, the defaults and halvex.conf. The settings file is not read here;
// Instance calls Load afterwards, which relies on serviceUrlConfigured being set already.
AppSettings::AppSettings() : values_(std::make_unique<Values>()) {
    auto config = platform::InstallationConfig::Read();
    // A key that is present with an empty value counts as absent and yields the fallback.
    auto configured = [&config](std::string_view key, std::string_view fallback) {
        auto found = config.find(key);
        return found != config.end() && !found->second.empty() ? found->second : std::string(fallback);
    };
    Values& v = *values_;
    v.operation06Url = configured(texts::kConfigOperation06Url, texts::kDefaultOperation06Url);
    v.serviceUrl = configured(texts::kConfigServiceUrl, texts::kDefaultServiceUrl);
    // Looked up a second time with an empty fallback, because serviceUrl alone cannot tell a
    // configured address from the default. A configured address that equals the default still
    // counts as configured.
    v.serviceUrlConfigured = !configured(texts::kConfigServiceUrl, {}).empty();
    v.serviceAddressTime = EarliestServiceAddressTime();
    v.ftpUserName = configured(texts::kConfigFtpUserName, texts::kDefaultFtpUserName);
    // Not built in: an installation without it cannot log in to the update server.
    v.ftpPassword = configured(texts::kConfigFtpPassword, {});
    v.dataUpdateTime = std::string(texts::kDefaultDataUpdateTime);
    v.downloadPageUrl = configured(texts::kConfigDownloadPageUrl, texts::kDefaultDownloadPageUrl);
    v.serviceSmsNumber = configured(texts::kConfigServiceSmsNumber, texts::kDefaultServiceSmsNumber);
    // A missing key leaves the count at its default in silence, while a text that ParseCount
    // refuses leaves it there with a report. Unlike in configured above, an empty value is handed
    // to the parser rather than skipped.
    auto counted = [&config](std::string_view key, std::size_t most, std::size_t& count) {
        auto found = config.find(key);
        if (found == config.end()) return;
        if (auto parsed = platform::InstallationConfig::ParseCount(found->second, most)) {
            count = *parsed;
        } else {
            ReportBadValue(key, found->second);
        }
    };
    counted(texts::kConfigReplyMaxBytes, kMostConfiguredBytes, v.replyMaxBytes);
    counted(texts::kConfigReplyMaxRows, kMostConfiguredCount, v.replyBounds.listRows);
    counted(texts::kConfigReplyMaxFields, kMostConfiguredCount, v.replyBounds.fields);
    counted(texts::kConfigReplyMaxColumns, kMostConfiguredCount, v.replyBounds.listColumns);
    counted(texts::kConfigReplyMaxTables, kMostConfiguredCount, v.replyBounds.tables);
    counted(texts::kConfigReplyMaxCells, kMostConfiguredCount, v.replyBounds.cells);
    counted(texts::kConfigDataMaxBytes, kMostConfiguredBytes, v.dataFileMaxBytes);
    counted(texts::kConfigDataMaxMarkup, kMostConfiguredCount, v.dataFileMaxMarkup);
}

// Defined here because destroying the unique_ptr needs the complete Values type.
AppSettings::~AppSettings() = default;

namespace {

// Function-local statics are built on first use, so Instance works even when called during another
// file's static initialisation.
std::mutex& InstanceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<AppSettings>& InstanceSlot() {
    static std::unique_ptr<AppSettings> instance;
    return instance;
}

}  // namespace

// Load runs with the instance mutex held, so nothing it reaches may call Instance or Reset: the
// mutex is not recursive and the thread would block on itself. That includes the hook which Save
// runs when Load calls it.
AppSettings& AppSettings::Instance() {
    std::lock_guard lock(InstanceMutex());
    auto& slot = InstanceSlot();
    if (!slot) {
        std::unique_ptr<AppSettings> created(new AppSettings());
        created->Load();
        // The slot is filled only after Load has returned. If Load throws, the half-made object is
        // destroyed and the next call starts again.
        slot = std::move(created);
    }
    return *slot;
}

// Destroys the object, so references obtained from Instance earlier must not be used afterwards.
// The next Instance call reads halvex.conf and the settings file anew.
void AppSettings::Reset() {
    std::lock_guard lock(InstanceMutex());
    InstanceSlot().reset();
}

std::string AppSettings::EarliestServiceAddressTime() {
    return KavrinFormat::DateText8(DateTime::MinValue());
}

// A value the file holds that cannot be used; the field's default stays.
struct BadSetting {};

namespace setting {

using Values = AppSettings::Values;

// The platform's boolean text; anything else reads as false.
struct Switch {
    using Value = bool;
    // The returned view points into scratch and holds only until scratch is changed or destroyed;
    // the other codecs that take a scratch text work the same way.
    static std::string_view Text(Value value, std::string& scratch) {
        return scratch = KavrinConvert::ToText(value);
    }
    static void Read(Value& value, std::string_view text) {
        value = KavrinConvert::ToBool(std::string(text));
    }
};

struct Count {
    using Value = std::int32_t;
    static std::string_view Text(Value value, std::string& scratch) {
        return scratch = std::to_string(value);
    }
    static void Read(Value& value, std::string_view text) { value = KavrinConvert::ToInt(std::string(text)); }
};

struct Number {
    using Value = double;
    static std::string_view Text(Value value, std::string& scratch) {
        return scratch = KavrinConvert::ToText(value);
    }
    static void Read(Value& value, std::string_view text) {
        value = KavrinConvert::ToDouble(std::string(text));
    }
};

// The member name, read ignoring letter case; a missing or empty text is the device's location.
struct LocationMode {
    using Value = SettingsEnumB;
    static std::string_view Text(Value value, std::string& scratch) { return scratch = MemberName(value); }
    static void Read(Value& value, std::string_view text) {
        if (text.empty()) {
            value = SettingsEnumB::DeviceLocation;
            return;
        }
        for (const auto& [name, member] : EnumTypeOf(value).Members()) {
            if (ascii::EqualsIgnoreCase(text, name)) {
                value = static_cast<SettingsEnumB>(member);
                return;
            }
        }
        // The value has not been touched at this point, so the mode in force before the read
        // stays, and Load reports the text.
        throw BadSetting();
    }
};

// A text that only replaces the value when it is not empty.
struct Replacing : net::TextCodec {
    // Only reading differs from the base codec. An empty text in the file therefore keeps the
    // default instead of erasing it.
    static void Read(std::string& value, std::string_view text) {
        if (!text.empty()) value.assign(text);
    }
};

// A time stamp: one that is no date becomes the earliest date.
struct Stamp : net::TextCodec {
    // An empty text is accepted and stored as it is, which Load later takes as having no stamp to
    // judge. A text such as "abc" is replaced by the earliest date and then reported.
    static void Read(std::string& value, std::string_view text) {
        value.assign(text);
        if (!text.empty() && !DateTime::TryParse(value)) {
            value = AppSettings::EarliestServiceAddressTime();
            // The throw serves only to get the text reported: unlike in LocationMode, the value
            // has already been changed.
            throw BadSetting();
        }
    }
};

// The index is a template argument so that the lambdas capture nothing and the field can be built
// as a constant. SwitchField<2>, for example, ties the third key to switches[2], which is option
// 3.
template <std::size_t index>
constexpr net::RecordField<Values> SwitchField() {
    net::RecordField<Values> field;
    field.key = texts::kKeySwitch[index];
    field.text = [](const Values& values, std::string& scratch) {
        return Switch::Text(values.switches[index], scratch);
    };
    field.read = [](Values& values, std::string_view text) { Switch::Read(values.switches[index], text); };
    return field;
}

// A saved address replaces the default, but not one that halvex.conf names: an installation
// pointed at another service must not keep talking to the address an earlier run saved.
constexpr net::RecordField<Values> ServiceUrlField() {
    // Only the reading step is replaced, and it relies on the constructor having set
    // serviceUrlConfigured before Load runs.
    return net::Field<Replacing, &Values::serviceUrl>(texts::kKeyServiceUrl)
        .ReadBy([](Values& values, std::string_view text) {
            if (!values.serviceUrlConfigured) Replacing::Read(values.serviceUrl, text);
        });
}

}  // namespace setting

// The settings file's fields, in the order they are written and read.
net::FieldTable<AppSettings::Values> AppSettings::Fields() {
    using net::Field;
    using setting::SwitchField;
    // Static storage keeps the array alive after the return. Values not listed here, such as the
    // FTP login, the size limits, the bar colour and the timeout, are not saved and start each run
    // from their defaults or halvex.conf. The Missing texts stand in for absent keys, so an old
    // file without a number still gives its codec something to parse.
    static constexpr net::RecordField<Values> fields[] = {
        SwitchField<0>(),
        SwitchField<1>(),
        SwitchField<2>(),
        SwitchField<3>(),
        SwitchField<4>(),
        SwitchField<5>(),
        Field<setting::LocationMode, &Values::locationMode>(texts::kKeyLocationMode),
        Field<setting::Count, &Values::nearbyCount>(texts::kKeyNearbyCount).Missing(texts::kMissingCount),
        Field<setting::Number, &Values::mapSpan>(texts::kKeyMapSpan).Missing(texts::kMissingNumber),
        Field<setting::Number, &Values::defaultLatitude>(texts::kKeyLatitude).Missing(texts::kMissingNumber),
        Field<setting::Number, &Values::defaultLongitude>(texts::kKeyLongitude)
            .Missing(texts::kMissingNumber),
        setting::ServiceUrlField(),
        Field<net::TextCodec, &Values::fallbackServiceUrl>(texts::kKeyFallbackUrl),
        Field<net::TextCodec, &Values::ftpServer>(texts::kKeyFtpServer),
        Field<setting::Stamp, &Values::serviceAddressTime>(texts::kKeyServiceAddressTime)
            .NotWrittenWhenEmpty(),
        Field<setting::Replacing, &Values::dataUpdateTime>(texts::kKeyDataUpdateTime),
    };
    return fields;
}

// Takes a numbered snapshot under mutex_, builds the message without a lock, then writes under
// writeMutex_. The two locks are not held together, so getters and setters go on working during
// the file access.
void AppSettings::Save() {
    std::uint64_t taken = 0;
    Values v;
    {
        std::lock_guard lock(mutex_);
        v = *values_;
        // Counted under the same lock as the copy, so a higher number always means a later state
        // of the values.
        taken = ++snapshotsTaken_;
    }
    net::NetXmlMessage message;
    net::WriteFields(message, Fields(), v);
    // Runs with neither of the object's own locks held, so the hook may call setters or save
    // again. What it changes is not part of this snapshot.
    if (const auto& hook = BeforeWriteHook()) hook();
    // Threads save at once (the update worker, the request sender, the screens): a snapshot
    // that a later one has overtaken on its way to the file must not land over it.
    std::lock_guard write(writeMutex_);
    // If snapshots 4 and 5 are taken and 5 is written first, snapshotWritten_ is 5 and the thread
    // with 4 returns here, leaving the newer file in place.
    if (taken < snapshotWritten_) return;
    SavePrivateFile(message, SettingsPath());
    // Reached only when the write did not throw, so a failed save does not make an older waiting
    // snapshot give up.
    snapshotWritten_ = taken;
    platform::ConsoleWriteLine(std::string(texts::kSettingsSavedLine) + message.Dump());
}

std::function<void()>& AppSettings::BeforeWriteHook() {
    static std::function<void()> hook;
    return hook;
}

// The hook is stored without a lock, so set it while no other thread is saving. An empty function
// switches it off.
void AppSettings::SetBeforeWriteHook(std::function<void()> hook) {
    BeforeWriteHook() = std::move(hook);
}

void AppSettings::Load() {
    const std::string path = SettingsPath();
    std::error_code error;
    // With the error_code overload a failed check reads as "does not exist" instead of throwing,
    // and the defaults stay.
    if (!std::filesystem::exists(path, error)) return;

    net::NetXmlMessage message;
    try {
        message.FromFile(path);
    } catch (const std::exception& failure) {
        // A damaged file must not stop the start: the defaults stay.
        ReportBadValue(texts::kSettingsFileName, failure.what());
        return;
    }

    // Carried out of the locked block because Save takes mutex_ itself and must be called after it
    // is released.
    bool fresh = false;
    {
        std::lock_guard lock(mutex_);
        Values& v = *values_;
        for (const net::RecordField<Values>& field : Fields()) {
            // An absent key gives no value and is read as the field's missing text, whereas a key
            // with an empty text is read as empty.
            const std::optional<std::string_view> text = message.FindField(field.key);
            // Caught for each field separately, so one unusable text does not keep the fields
            // after it from being read. Exceptions other than BadSetting leave Load.
            try {
                field.read(v, text.value_or(field.missing));
            } catch (const BadSetting&) {
                ReportBadValue(field.key, text.value_or(field.missing));
            }
        }
        // A service-address reply of less than a day ago (or dated ahead) drops the fallback and
        // FTP addresses it brought, once business data have been installed. A missing stamp is no
        // date: nothing to judge.
        if (!message.TryGetField(texts::kKeyDataUpdateTime, "").empty() && !v.serviceAddressTime.empty()) {
            try {
                // A stamp of noon on the 10th becomes noon on the 11th: at 09:00 on the 11th it is
                // still fresh, at 13:00 it no longer is. A stamp that lies ahead of the clock
                // passes as well. The comparison needs both helpers to give the same format, one
                // that sorts in time order.
                fresh = KavrinFormat::AddDaysText(v.serviceAddressTime, 1) >= KavrinFormat::NowText();
            } catch (const std::exception&) {
                // A stamp that cannot be advanced by a day leaves fresh false, so the fallback and
                // FTP addresses are kept.
                ReportBadValue(texts::kKeyServiceAddressTime, v.serviceAddressTime);
            }
            if (fresh) {
                v.fallbackServiceUrl.clear();
                v.ftpServer.clear();
            }
        }
    }
    // Writes the cleared addresses back at once; otherwise the next start would load the old ones
    // from the file again.
    if (fresh) Save();
    platform::ConsoleWriteLine(std::string(texts::kSettingsLoadedLine) + message.Dump());
}

// Getters return copies made under the lock, so no caller holds a reference to guarded data. Each
// call is consistent by itself, but two calls in a row may see values from before and after
// another thread's change.
#define HALVEX_GET(Type, Name, member) \
    Type AppSettings::Name() const {   \
        std::lock_guard lock(mutex_);  \
        return values_->member;        \
    }
// Takes the value by copy and moves it in, without checking its range or saving it.
#define HALVEX_SET(Type, Name, member)        \
    void AppSettings::Set##Name(Type value) { \
        std::lock_guard lock(mutex_);         \
        values_->member = std::move(value);   \
    }
#define HALVEX_GET_SET(Type, Name, member) HALVEX_GET(Type, Name, member) HALVEX_SET(Type, Name, member)

// The entries with HALVEX_GET alone have no setter here: they keep what the constructor took from
// halvex.conf or the defaults.
HALVEX_GET(std::string, Operation06Url, operation06Url)
HALVEX_GET(std::string, DownloadPageUrl, downloadPageUrl)
HALVEX_GET(std::string, ServiceSmsNumber, serviceSmsNumber)
HALVEX_GET(std::size_t, ReplyMaxBytes, replyMaxBytes)
HALVEX_GET(net::NetReadBounds, ReplyBounds, replyBounds)
HALVEX_GET(std::size_t, DataFileMaxBytes, dataFileMaxBytes)
HALVEX_GET(std::size_t, DataFileMaxMarkup, dataFileMaxMarkup)
HALVEX_GET_SET(std::string, ServiceUrl, serviceUrl)
HALVEX_GET_SET(std::string, FallbackServiceUrl, fallbackServiceUrl)
HALVEX_GET_SET(std::string, FtpServer, ftpServer)
HALVEX_GET_SET(std::string, ServiceAddressTime, serviceAddressTime)
HALVEX_GET_SET(std::string, FtpUserName, ftpUserName)
HALVEX_GET_SET(std::string, FtpPassword, ftpPassword)
HALVEX_GET_SET(std::string, DataUpdateTime, dataUpdateTime)
HALVEX_GET_SET(platform::Color, BarTintColor, barTintColor)
HALVEX_GET_SET(std::int32_t, DownloadAttempts, downloadAttempts)
HALVEX_GET_SET(std::int32_t, RequestTimeoutSeconds, requestTimeoutSeconds)
HALVEX_GET_SET(float, RowHeight, rowHeight)
HALVEX_GET_SET(platform::Size, ItemSize, itemSize)
HALVEX_GET_SET(std::int32_t, NearbyCount, nearbyCount)
HALVEX_GET_SET(SettingsEnumB, LocationMode, locationMode)
HALVEX_GET_SET(double, MapSpan, mapSpan)
HALVEX_GET_SET(double, DefaultLatitude, defaultLatitude)
HALVEX_GET_SET(double, DefaultLongitude, defaultLongitude)
HALVEX_GET_SET(bool, NewVersionAvailable, newVersionAvailable)

#undef HALVEX_GET_SET
#undef HALVEX_SET
#undef HALVEX_GET

std::string AppSettings::UpdateFtpServer() const {
    // FtpServer locks and unlocks by itself, so no lock may be taken around it here. A stored
    // address wins; once Load has cleared it, the one in halvex.conf applies again. That fallback
    // is not copied into the values, so Save does not write it.
    std::string stored = FtpServer();
    if (!stored.empty()) return stored;
    return platform::InstallationConfig::ValueOr(texts::kConfigFtpServer, {});
}

// Only a weak reference is kept, so the settings do not prolong the delegate's life. The result is
// null when none was set or it has been destroyed; otherwise it keeps the object alive while the
// caller holds it.
std::shared_ptr<platform::Object> AppSettings::AppDelegateObject() const {
    std::lock_guard lock(mutex_);
    return values_->appDelegate.lock();
}

void AppSettings::SetAppDelegateObject(std::weak_ptr<platform::Object> value) {
    std::lock_guard lock(mutex_);
    values_->appDelegate = std::move(value);
}

bool AppSettings::OptionSwitch(int index) const {
    // Checked before the subtraction and the cast: index 0 would otherwise turn into a huge
    // unsigned position. Indexes 0 and 7 throw, 1 and 6 are the ends of the range.
    if (index < 1 || index > 6) throw IndexOutOfRangeException("option switch " + std::to_string(index));
    std::lock_guard lock(mutex_);
    return values_->switches[static_cast<std::size_t>(index - 1)];
}

void AppSettings::SetOptionSwitch(int index, bool value) {
    if (index < 1 || index > 6) throw IndexOutOfRangeException("option switch " + std::to_string(index));
    std::lock_guard lock(mutex_);
    values_->switches[static_cast<std::size_t>(index - 1)] = value;
}

// From here to the end the getters return constants. They read nothing from values_, so they need
// no lock, and neither the settings file nor halvex.conf changes them.
std::string AppSettings::AppTitle() const {
    return std::string(texts::kAppTitle);
}
std::string AppSettings::ClientVersion() const {
    return std::string(texts::kClientVersion);
}
std::string AppSettings::HomeAreaCode() const {
    return std::string(texts::kHomeAreaCode);
}
platform::Color AppSettings::DetailTextColor() const {
    return platform::Color::FromRgb(0, 153, 204);
}
platform::Color AppSettings::DarkGreyColor() const {
    return platform::Color::FromRgb(140, 140, 140);
}
platform::Color AppSettings::LightGreyColor() const {
    return platform::Color::FromRgb(200, 200, 200);
}
std::int32_t AppSettings::LoginKeepDays() const {
    return 7;
}
// Equal to the starting value of mapSpan but independent of it: a saved span or SetMapSpan does
// not alter this one.
double AppSettings::NearbyMapSpan() const {
    return 0.02;
}
std::string AppSettings::BoldFontName() const {
    return std::string(texts::kBoldFontName);
}
std::string AppSettings::FontName() const {
    return std::string(texts::kFontName);
}

}  // namespace kavrin::pova::orlen
