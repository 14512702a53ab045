#include "appdata/app_settings.h"

#include <array>
#include <filesystem>

#include "appdata/texts.h"
#include "foundation/common/ascii.h"
#include "foundation/common/date_time.h"
#include "foundation/common/kavrin_convert.h"
#include "foundation/common/kavrin_format.h"
#include "foundation/net/net_xml_message.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/config/installation_config.h"
#include "uitoolkit/log.h"

namespace kavrin::pova::orlen {

using common::Log;

std::string MemberName(SettingsEnumB mode) {
    switch (mode) {
        case SettingsEnumB::DefaultPosition:
            return "DefaultPosition";
        case SettingsEnumB::DeviceLocation:
            return "DeviceLocation";
    }
    return std::to_string(static_cast<std::int32_t>(mode));
}

namespace {

std::optional<SettingsEnumB> ParseLocationMode(std::string_view text) {
    for (auto mode : {SettingsEnumB::DefaultPosition, SettingsEnumB::DeviceLocation}) {
        if (ascii::EqualsIgnoreCase(text, MemberName(mode))) return mode;
    }
    return std::nullopt;
}

std::string SettingsPath() {
    return (platform::Folders::Documents() / std::string(texts::kSettingsFileName)).string();
}

// A value the file holds but that cannot be used: the default stays, the diary says so. The
// diary itself must not stop the start either.
void ReportBadValue(std::string_view key, std::string_view value) {
    std::string line = std::string(texts::kSettingsBadValue) + std::string(key) + "=" + std::string(value);
    try {
        Log::Write(line);
    } catch (const std::exception&) {
        platform::ConsoleWriteLine(line);
    }
}

}  // namespace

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
    std::array<bool, 6> switches{true, true, true, true, true, true};
    bool newVersionAvailable = false;
};

AppSettings::AppSettings() : values_(std::make_unique<Values>()) {
    auto config = platform::InstallationConfig::Read();
    auto configured = [&config](std::string_view key, std::string_view fallback) {
        auto found = config.find(key);
        return found != config.end() && !found->second.empty() ? found->second : std::string(fallback);
    };
    Values& v = *values_;
    v.operation06Url = configured(texts::kConfigOperation06Url, texts::kDefaultOperation06Url);
    v.serviceUrl = configured(texts::kConfigServiceUrl, texts::kDefaultServiceUrl);
    v.serviceUrlConfigured = !configured(texts::kConfigServiceUrl, {}).empty();
    v.serviceAddressTime = EarliestServiceAddressTime();
    v.ftpUserName = configured(texts::kConfigFtpUserName, texts::kDefaultFtpUserName);
    // Not built in: an installation without it cannot log in to the update server.
    v.ftpPassword = configured(texts::kConfigFtpPassword, {});
    v.dataUpdateTime = std::string(texts::kDefaultDataUpdateTime);
    v.downloadPageUrl = configured(texts::kConfigDownloadPageUrl, texts::kDefaultDownloadPageUrl);
    v.serviceSmsNumber = configured(texts::kConfigServiceSmsNumber, texts::kDefaultServiceSmsNumber);
}

AppSettings::~AppSettings() = default;

namespace {

std::mutex& InstanceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<AppSettings>& InstanceSlot() {
    static std::unique_ptr<AppSettings> instance;
    return instance;
}

}  // namespace

AppSettings& AppSettings::Instance() {
    std::lock_guard lock(InstanceMutex());
    auto& slot = InstanceSlot();
    if (!slot) {
        std::unique_ptr<AppSettings> created(new AppSettings());
        created->Load();
        slot = std::move(created);
    }
    return *slot;
}

void AppSettings::Reset() {
    std::lock_guard lock(InstanceMutex());
    InstanceSlot().reset();
}

std::string AppSettings::EarliestServiceAddressTime() {
    return KavrinFormat::DateText8(DateTime::MinValue());
}

AppSettings::Values AppSettings::Snapshot() const {
    std::lock_guard lock(mutex_);
    return *values_;
}

void AppSettings::Save() {
    Values v = Snapshot();
    net::NetXmlMessage message;
    for (std::size_t i = 0; i < v.switches.size(); ++i)
        message.SetField(texts::kKeySwitch[i], KavrinConvert::ToText(v.switches[i]));
    message.SetField(texts::kKeyLocationMode, MemberName(v.locationMode));
    message.SetField(texts::kKeyNearbyCount, std::to_string(v.nearbyCount));
    message.SetField(texts::kKeyMapSpan, KavrinConvert::ToText(v.mapSpan));
    message.SetField(texts::kKeyLatitude, KavrinConvert::ToText(v.defaultLatitude));
    message.SetField(texts::kKeyLongitude, KavrinConvert::ToText(v.defaultLongitude));
    message.SetField(texts::kKeyServiceUrl, v.serviceUrl);
    message.SetField(texts::kKeyFallbackUrl, v.fallbackServiceUrl);
    message.SetField(texts::kKeyFtpServer, v.ftpServer);
    if (!v.serviceAddressTime.empty()) message.SetField(texts::kKeyServiceAddressTime, v.serviceAddressTime);
    message.SetField(texts::kKeyDataUpdateTime, v.dataUpdateTime);

    platform::Folders::EnsureCreated();
    message.SaveToFile(SettingsPath());
    platform::ConsoleWriteLine(std::string(texts::kSettingsSavedLine) + message.Dump());
}

void AppSettings::Load() {
    const std::string path = SettingsPath();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return;

    net::NetXmlMessage message;
    try {
        message.FromFile(path);
    } catch (const std::exception& failure) {
        // A damaged file must not stop the start: the defaults stay.
        ReportBadValue(texts::kSettingsFileName, failure.what());
        return;
    }
    auto field = [&message](std::string_view key) { return message.TryGetField(key, ""); };

    bool fresh = false;
    {
        std::lock_guard lock(mutex_);
        Values& v = *values_;

        std::string mode = field(texts::kKeyLocationMode);
        if (mode.empty()) {
            v.locationMode = SettingsEnumB::DeviceLocation;
        } else if (auto parsed = ParseLocationMode(mode)) {
            v.locationMode = *parsed;
        } else {
            ReportBadValue(texts::kKeyLocationMode, mode);
        }

        for (std::size_t i = 0; i < v.switches.size(); ++i)
            v.switches[i] = KavrinConvert::ToBool(field(texts::kKeySwitch[i]));
        v.nearbyCount =
            KavrinConvert::ToInt(message.TryGetField(texts::kKeyNearbyCount, texts::kMissingCount));
        v.mapSpan = KavrinConvert::ToDouble(message.TryGetField(texts::kKeyMapSpan, texts::kMissingNumber));
        v.defaultLatitude =
            KavrinConvert::ToDouble(message.TryGetField(texts::kKeyLatitude, texts::kMissingNumber));
        v.defaultLongitude =
            KavrinConvert::ToDouble(message.TryGetField(texts::kKeyLongitude, texts::kMissingNumber));

        std::string stamp = field(texts::kKeyServiceAddressTime);
        if (!stamp.empty() && !DateTime::TryParse(stamp)) {
            ReportBadValue(texts::kKeyServiceAddressTime, stamp);
            stamp = EarliestServiceAddressTime();
        }
        v.serviceAddressTime = stamp;

        // An installation pointed at another service (halvex.conf) must not keep talking to the
        // address an earlier run saved.
        if (std::string url = field(texts::kKeyServiceUrl); !url.empty() && !v.serviceUrlConfigured)
            v.serviceUrl = url;
        v.fallbackServiceUrl = field(texts::kKeyFallbackUrl);
        v.ftpServer = field(texts::kKeyFtpServer);

        std::string updated = field(texts::kKeyDataUpdateTime);
        if (!updated.empty()) {
            v.dataUpdateTime = updated;
            // A service-address reply of less than a day ago (or dated ahead) drops the
            // fallback and FTP addresses it brought. A missing stamp is no date: nothing to judge.
            if (!v.serviceAddressTime.empty()) {
                try {
                    fresh = KavrinFormat::AddDaysText(v.serviceAddressTime, 1) >= KavrinFormat::NowText();
                } catch (const std::exception&) {
                    ReportBadValue(texts::kKeyServiceAddressTime, v.serviceAddressTime);
                }
            }
            if (fresh) {
                v.fallbackServiceUrl.clear();
                v.ftpServer.clear();
            }
        }
    }
    if (fresh) Save();
    platform::ConsoleWriteLine(std::string(texts::kSettingsLoadedLine) + message.Dump());
}

#define HALVEX_GET(Type, Name, member) \
    Type AppSettings::Name() const {   \
        std::lock_guard lock(mutex_);  \
        return values_->member;        \
    }
#define HALVEX_SET(Type, Name, member)        \
    void AppSettings::Set##Name(Type value) { \
        std::lock_guard lock(mutex_);         \
        values_->member = std::move(value);   \
    }
#define HALVEX_PROPERTY(Type, Name, member) HALVEX_GET(Type, Name, member) HALVEX_SET(Type, Name, member)

HALVEX_GET(std::string, Operation06Url, operation06Url)
HALVEX_GET(std::string, DownloadPageUrl, downloadPageUrl)
HALVEX_GET(std::string, ServiceSmsNumber, serviceSmsNumber)
HALVEX_PROPERTY(std::string, ServiceUrl, serviceUrl)
HALVEX_PROPERTY(std::string, FallbackServiceUrl, fallbackServiceUrl)
HALVEX_PROPERTY(std::string, FtpServer, ftpServer)
HALVEX_PROPERTY(std::string, ServiceAddressTime, serviceAddressTime)
HALVEX_PROPERTY(std::string, FtpUserName, ftpUserName)
HALVEX_PROPERTY(std::string, FtpPassword, ftpPassword)
HALVEX_PROPERTY(std::string, DataUpdateTime, dataUpdateTime)
HALVEX_PROPERTY(platform::Color, BarTintColor, barTintColor)
HALVEX_PROPERTY(std::int32_t, DownloadAttempts, downloadAttempts)
HALVEX_PROPERTY(std::int32_t, RequestTimeoutSeconds, requestTimeoutSeconds)
HALVEX_PROPERTY(float, RowHeight, rowHeight)
HALVEX_PROPERTY(platform::Size, ItemSize, itemSize)
HALVEX_PROPERTY(std::int32_t, NearbyCount, nearbyCount)
HALVEX_PROPERTY(SettingsEnumB, LocationMode, locationMode)
HALVEX_PROPERTY(double, MapSpan, mapSpan)
HALVEX_PROPERTY(double, DefaultLatitude, defaultLatitude)
HALVEX_PROPERTY(double, DefaultLongitude, defaultLongitude)
HALVEX_PROPERTY(bool, NewVersionAvailable, newVersionAvailable)

#undef HALVEX_PROPERTY
#undef HALVEX_SET
#undef HALVEX_GET

std::string AppSettings::UpdateFtpServer() const {
    std::string stored = FtpServer();
    if (!stored.empty()) return stored;
    return platform::InstallationConfig::ValueOr(texts::kConfigFtpServer, {});
}

std::shared_ptr<platform::Object> AppSettings::AppDelegateObject() const {
    std::lock_guard lock(mutex_);
    return values_->appDelegate.lock();
}

void AppSettings::SetAppDelegateObject(std::weak_ptr<platform::Object> value) {
    std::lock_guard lock(mutex_);
    values_->appDelegate = std::move(value);
}

bool AppSettings::OptionSwitch(int index) const {
    if (index < 1 || index > 6) throw IndexOutOfRangeException("option switch " + std::to_string(index));
    std::lock_guard lock(mutex_);
    return values_->switches[static_cast<std::size_t>(index - 1)];
}

void AppSettings::SetOptionSwitch(int index, bool value) {
    if (index < 1 || index > 6) throw IndexOutOfRangeException("option switch " + std::to_string(index));
    std::lock_guard lock(mutex_);
    values_->switches[static_cast<std::size_t>(index - 1)] = value;
}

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
