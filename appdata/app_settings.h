#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/common/enum_list.h"
#include "foundation/net/net_read_bounds.h"
#include "foundation/net/net_record.h"
#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/runtime/object.h"

namespace kavrin::pova::orlen {

// Where positions come from: 1 the device's location service; any other value (the settings
// screen offers 0) the default position of the settings.
HALVEX_ENUM(SettingsEnumB, DefaultPosition, DeviceLocation)
// The member name, or the number for a value that names no member.
std::string MemberName(SettingsEnumB mode);

// The client's settings: every default, and the part the user or the service changes, which
// is kept in the settings file in Documents. One instance for the process, loaded on first use.
// Every accessor may be called from any thread.
class AppSettings {
public:
    // Created with the defaults and loaded on first use, once, whichever thread comes first.
    static AppSettings& Instance();
    // Drops the instance; the next use builds and loads a new one. Nothing may hold a
    // reference across it (tests).
    static void Reset();

    ~AppSettings();
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    // Writes the settings file (atomically, its owner's alone). Any thread: of saves that run at
    // once, the file ends with the latest state, never an earlier one that was slower to write.
    // Errors reach the caller.
    void Save();
    // Runs in every save between its snapshot and its write (tests hold a save there); empty
    // for none. Set while no save runs.
    static void SetBeforeWriteHook(std::function<void()> hook);
    // Reads the settings file, when there is one, into this instance. A file or a value that
    // cannot be read keeps the defaults concerned and is written to the log.
    void Load();

    std::string Operation06Url() const;
    std::string ServiceUrl() const;
    void SetServiceUrl(std::string value);
    // Empty: no second attempt.
    std::string FallbackServiceUrl() const;
    void SetFallbackServiceUrl(std::string value);
    std::string FtpServer() const;
    void SetFtpServer(std::string value);
    // The server of the business-data update: FtpServer when it is set, else the installation's
    // configured one, read at each call and never stored (so a new address there takes effect
    // at the next connect). "host" or "host:port"; empty when neither names one.
    std::string UpdateFtpServer() const;
    // Time stamp of the last service-address reply.
    std::string ServiceAddressTime() const;
    void SetServiceAddressTime(std::string value);
    std::string FtpUserName() const;
    void SetFtpUserName(std::string value);
    // From the installation's configuration; never built in.
    std::string FtpPassword() const;
    void SetFtpPassword(std::string value);
    std::string DataUpdateTime() const;
    void SetDataUpdateTime(std::string value);
    std::string AppTitle() const;
    // The client's download page, which the new-version alert opens.
    std::string DownloadPageUrl() const;
    // The service's number for questions sent by text message (halvex.conf may name another).
    std::string ServiceSmsNumber() const;
    // The most a service reply may be: its bytes, and what it fills (halvex.conf may set other
    // bounds). A larger reply fails its exchange.
    static constexpr std::size_t kDefaultReplyMaxRows = 10'000;
    // No reply has more than a few dozen fields, and a field read costs more than a list row
    // (a named column and its entry in the name index): at this bound a reply of field lines
    // holds less than one of list rows at theirs.
    static constexpr std::size_t kDefaultReplyMaxFields = 1'000;
    // The columns of each list, the tables, and the cells (rows times columns). No list of the
    // service has more than 10 columns, nor a reply more than two tables. A cell takes 16 bytes
    // and a row 24 more: a list of three columns meets the row bound at the cell bound, and no
    // list holds more at it than the refused row reply of two columns (bench/reply_bound.cpp).
    static constexpr std::size_t kDefaultReplyMaxColumns = 100;
    static constexpr std::size_t kDefaultReplyMaxTables = 10;
    static constexpr std::size_t kDefaultReplyMaxCells = 30'000;
    std::size_t ReplyMaxBytes() const;
    net::NetReadBounds ReplyBounds() const;
    // The most a data file may be (ReadDataFile): its bytes and the markup of its document
    // (halvex.conf may set others). A deployment's catalogues may be far larger than the demo's:
    // the bytes are a reply's, and no document our writer writes within them has this much markup
    // (an empty cell takes 19 bytes on its line); denser markup, which would cost the XML library
    // 16 times its bytes in nodes, is refused.
    static constexpr std::size_t kDefaultDataFileMaxBytes = 16 * 1024 * 1024;
    static constexpr std::size_t kDefaultDataFileMaxMarkup = kDefaultDataFileMaxBytes / 16;
    std::size_t DataFileMaxBytes() const;
    std::size_t DataFileMaxMarkup() const;
    // The most halvex.conf may set each bound to, bytes and counts (rows, columns, cells, fields,
    // tables, markup): far above any real reply or data file, and small enough that nothing the
    // code takes of a bound wraps (a byte bound and one more, the rows times the columns of a
    // list, the update record's twice the rows times the bytes of a file's entry). A larger value
    // keeps the default.
    static constexpr std::size_t kMostConfiguredBytes = std::size_t{1} << 40;
    static constexpr std::size_t kMostConfiguredCount = std::size_t{1} << 31;
    std::string ClientVersion() const;
    std::string HomeAreaCode() const;
    platform::Color DetailTextColor() const;
    platform::Color BarTintColor() const;
    void SetBarTintColor(platform::Color value);
    platform::Color DarkGreyColor() const;
    platform::Color LightGreyColor() const;
    // The application delegate, as stored by itself.
    std::shared_ptr<platform::Object> AppDelegateObject() const;
    void SetAppDelegateObject(std::weak_ptr<platform::Object> value);
    std::int32_t DownloadAttempts() const;
    void SetDownloadAttempts(std::int32_t value);
    std::int32_t RequestTimeoutSeconds() const;
    // Not a user setting: lets a test, or a deployment tool, shorten the wait.
    void SetRequestTimeoutSeconds(std::int32_t value);
    std::int32_t LoginKeepDays() const;
    float RowHeight() const;
    void SetRowHeight(float value);
    platform::Size ItemSize() const;
    void SetItemSize(platform::Size value);
    std::int32_t NearbyCount() const;
    void SetNearbyCount(std::int32_t value);
    SettingsEnumB LocationMode() const;
    void SetLocationMode(SettingsEnumB value);
    double MapSpan() const;
    void SetMapSpan(double value);
    double DefaultLatitude() const;
    void SetDefaultLatitude(double value);
    double DefaultLongitude() const;
    void SetDefaultLongitude(double value);
    // index 1 to 6, in the order of the client settings screen.
    bool OptionSwitch(int index) const;
    void SetOptionSwitch(int index, bool value);
    double NearbyMapSpan() const;
    bool NewVersionAvailable() const;
    void SetNewVersionAvailable(bool value);
    std::string BoldFontName() const;
    std::string FontName() const;

    // The default of ServiceAddressTime: the short date text of the earliest date.
    static std::string EarliestServiceAddressTime();

    // The values behind the accessors, and the settings file's fields among them.
    struct Values;
    static net::FieldTable<Values> Fields();

private:
    AppSettings();

    static std::function<void()>& BeforeWriteHook();

    mutable std::mutex mutex_;
    std::unique_ptr<Values> values_;
    std::uint64_t snapshotsTaken_ = 0;  // under mutex_
    std::mutex writeMutex_;
    std::uint64_t snapshotWritten_ = 0;  // under writeMutex_: the latest on disk
};

}  // namespace kavrin::pova::orlen
