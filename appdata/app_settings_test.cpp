/*
 * Checks the settings through their accessors and the two files behind them: halvex.conf in the
 * home directory, and settings.xml in Documents, which Save writes. A test puts one or both in
 * place, takes the instance with Instance or Restart, and reads back what the load made of them.
 * Order matters: an instance loads once, so a file written after its first use shows only after
 * Restart, except the configured update server, which is read at each call. The last tests run
 * threads against one instance to check the first load and overlapping saves.
 */
#include "appdata/app_settings.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "appdata/appdata_test_support.h"
#include "foundation/common/kavrin_format.h"
#include "foundation/net/net_xml_message.h"

namespace kavrin::pova::orlen {
namespace {

using namespace std::chrono_literals;
using testing::ReadFile;
using testing::WriteFile;

// Adds the handling of the settings file and the log to the base fixture, which supplies the
// directories, the restart and the captured console.
class AppSettingsTest : public testing::AppDataTest {
protected:
    std::filesystem::path SettingsFile() const { return Documents() / "settings.xml"; }

    // A settings file holding exactly these fields.
    void WriteSettings(std::initializer_list<std::pair<std::string_view, std::string_view>> fields) {
        // A test may write its file before anything else has made the directory; for an existing
        // one this does nothing.
        std::filesystem::create_directories(Documents());
        net::NetXmlMessage message;
        // Only the named fields get into the file, so a test can tell an absent field from an
        // empty one.
        for (const auto& [key, value] : fields) message.SetField(key, value);
        message.SaveToFile(SettingsFile().string());
    }
    // Joins every file in the log directory, in whatever order the iterator gives them, so search
    // the result for single entries only. The iterator throws when the directory does not exist:
    // call this after something has been logged.
    std::string LogText() const {
        std::string text;
        for (const auto& entry : std::filesystem::directory_iterator(Documents() / "logs"))
            text += ReadFile(entry.path());
        return text;
    }
};

TEST_F(AppSettingsTest, FirstStartHasTheDefaultsAndWritesNothing) {
    auto& settings = AppSettings::Instance();
    EXPECT_EQ(settings.ServiceUrl(), "http://service.pova-mobile.example/orlen/gateway/entry.cgi");
    EXPECT_EQ(settings.Operation06Url(), "http://entry.pova-mobile.example/orlen/address6");
    EXPECT_EQ(settings.FallbackServiceUrl(), "");
    EXPECT_EQ(settings.FtpServer(), "");
    EXPECT_EQ(settings.FtpPassword(), "") << "no password is built in";
    EXPECT_EQ(settings.ServiceAddressTime(), "00010101");
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(settings.OptionSwitch(i)) << i;
    EXPECT_EQ(settings.LocationMode(), SettingsEnumB::DeviceLocation);
    EXPECT_EQ(settings.RequestTimeoutSeconds(), 30);
    EXPECT_EQ(settings.LoginKeepDays(), 7);
    EXPECT_EQ(settings.NearbyCount(), 5);
    EXPECT_EQ(settings.MapSpan(), 0.02);
    EXPECT_EQ(settings.ServiceSmsNumber(), "10658800");
    // Loading without a settings file must not create one; the file appears with the first save.
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

TEST_F(AppSettingsTest, InstallationConfigurationSuppliesPasswordAndAddresses) {
    // The password has a # inside it and is expected back whole: the character must not cut the
    // value short as a comment would.
    WriteFile(Home() / "halvex.conf",
              "ftp_password = s3cret-pass#01\n"
              "service_url = http://127.0.0.1:8123/svc\n"
              "operation06_url = http://127.0.0.1:8123/op06\n"
              "service_sms_number = 10658801\n");
    auto& settings = Restart();
    EXPECT_EQ(settings.ServiceSmsNumber(), "10658801");
    EXPECT_EQ(settings.FtpPassword(), "s3cret-pass#01");
    EXPECT_EQ(settings.ServiceUrl(), "http://127.0.0.1:8123/svc");
    EXPECT_EQ(settings.Operation06Url(), "http://127.0.0.1:8123/op06");
    settings.Save();
    // Searches for a fragment, so that a password written in part or with its last characters
    // escaped is found too.
    EXPECT_EQ(ReadFile(SettingsFile()).find("s3cret"), std::string::npos) << "the password is never stored";
    EXPECT_EQ(harness_.Console().find("s3cret"), std::string::npos);
}

TEST_F(AppSettingsTest, TheConfiguredServiceAddressWinsOverTheSavedOne) {
    WriteSettings({{"serviceUrl", "http://127.0.0.1:4000/old"}});
    EXPECT_EQ(Restart().ServiceUrl(), "http://127.0.0.1:4000/old") << "without halvex.conf the saved one";
    // The settings file still holds the old address, so this restart finds both and has to choose.
    WriteFile(Home() / "halvex.conf", "service_url = http://127.0.0.1:5000/new\n");
    EXPECT_EQ(Restart().ServiceUrl(), "http://127.0.0.1:5000/new");
}

TEST_F(AppSettingsTest, TheReplyBoundsComeFromTheConfigurationAndKeepTheirDefaultsOtherwise) {
    auto& defaults = AppSettings::Instance();
    EXPECT_EQ(defaults.ReplyMaxBytes(), 16u * 1024 * 1024);
    // Puts the five bounds in one vector, so that one comparison covers them and a failure prints
    // them all. The expected lists below follow the same order: rows, fields, columns, tables,
    // cells.
    const auto bounds = [](const AppSettings& settings) {
        const net::NetReadBounds b = settings.ReplyBounds();
        return std::vector<std::size_t>{b.listRows, b.fields, b.listColumns, b.tables, b.cells};
    };
    const std::vector<std::size_t> defaultBounds{10'000, 1'000, 100, 10, 30'000};
    EXPECT_EQ(bounds(defaults), defaultBounds);

    // Every value differs from the others and from its default, so a key read into the wrong bound
    // shows.
    WriteFile(Home() / "halvex.conf",
              "reply_max_bytes = 1048576\nreply_max_rows = 500\nreply_max_fields = 40\n"
              "reply_max_columns = 12\nreply_max_tables = 3\nreply_max_cells = 700\n");
    EXPECT_EQ(Restart().ReplyMaxBytes(), 1048576u);
    EXPECT_EQ(bounds(AppSettings::Instance()), (std::vector<std::size_t>{500, 40, 12, 3, 700}));

    // Six ways to be no bound: a unit suffix, zero, a word, a negative number, a fraction and
    // nothing at all. Zero is a readable number, but it too must leave the default.
    WriteFile(Home() / "halvex.conf",
              "reply_max_bytes = 32M\nreply_max_rows = 0\nreply_max_fields = many\n"
              "reply_max_columns = -1\nreply_max_tables = 2.5\nreply_max_cells =\n");
    auto& unreadable = Restart();
    EXPECT_EQ(unreadable.ReplyMaxBytes(), 16u * 1024 * 1024);
    EXPECT_EQ(bounds(unreadable), defaultBounds);
    EXPECT_NE(harness_.Console().find("reply_max_bytes=32M"), std::string::npos) << "the diary says so";
}

// A bound past its ceiling would wrap what the code takes of it (a byte bound and one more, the
// rows twice over): it is told as an unreadable value and the default stays; the ceiling itself
// holds.
TEST_F(AppSettingsTest, ABoundPastItsCeilingKeepsTheDefault) {
    const auto rows = [](const AppSettings& settings) { return settings.ReplyBounds().listRows; };
    const auto bytes = [](const AppSettings& settings) { return settings.DataFileMaxBytes(); };
    // One byte bound and one count bound, since the two kinds have different ceilings:
    // 1099511627776 for bytes and 2147483648 for counts.
    const struct {
        std::string key;
        std::function<std::size_t(const AppSettings&)> bound;
        std::size_t defaultValue;
        std::size_t ceiling;
    } bounds[] = {
        {"data_max_bytes", bytes, 16u * 1024 * 1024, std::size_t{1} << 40},
        {"reply_max_rows", rows, 10'000, std::size_t{1} << 31},
    };
    for (const auto& b : bounds) {
        // The first value is the largest of 64 bits, where one more wraps to 0; the second is 2 to
        // the 63rd, which wraps to 0 when doubled. The last two stand on either side of the
        // ceiling: for data_max_bytes, 1099511627777 is refused and 1099511627776 is taken.
        const struct {
            std::string value;
            std::size_t read;
        } cases[] = {
            {"18446744073709551615", b.defaultValue},
            {"9223372036854775808", b.defaultValue},
            {std::to_string(b.ceiling + 1), b.defaultValue},
            {std::to_string(b.ceiling), b.ceiling},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(b.key + " = " + c.value);
            WriteFile(Home() / "halvex.conf", b.key + " = " + c.value + "\n");
            EXPECT_EQ(b.bound(Restart()), c.read);
            // The line break in the searched text ends the value, so a longer number that merely
            // begins with the same digits does not match.
            const bool told =
                harness_.Console().find("default kept: " + b.key + "=" + c.value + "\n") != std::string::npos;
            // No ceiling equals its default, so a default read back means a refusal. The
            // comparison therefore works both ways: a refused value must be told, and the accepted
            // ceiling must not be.
            EXPECT_EQ(told, c.read == b.defaultValue) << harness_.Console();
        }
    }
}

TEST_F(AppSettingsTest, TheUpdateLoginAndServerComeFromTheConfigurationUnlessTheSettingsNameAServer) {
    auto& defaults = AppSettings::Instance();
    EXPECT_EQ(defaults.FtpUserName(), "pova-update-01");
    EXPECT_EQ(defaults.UpdateFtpServer(), "") << "no server anywhere";

    WriteFile(Home() / "halvex.conf", "ftp_user = demo-updater\nftp_server = 127.0.0.1:2121\n");
    auto& settings = Restart();
    EXPECT_EQ(settings.FtpUserName(), "demo-updater");
    EXPECT_EQ(settings.FtpServer(), "") << "the configured server is no setting";
    EXPECT_EQ(settings.UpdateFtpServer(), "127.0.0.1:2121");
    // Read at each use: a new port written by the run command takes effect without a restart.
    WriteFile(Home() / "halvex.conf", "ftp_server = 127.0.0.1:2199\n");
    EXPECT_EQ(settings.UpdateFtpServer(), "127.0.0.1:2199");
    settings.Save();
    EXPECT_EQ(ReadFile(SettingsFile()).find("2199"), std::string::npos) << "never stored";

    settings.SetFtpServer("ftp.pova-mobile.example");
    EXPECT_EQ(settings.UpdateFtpServer(), "ftp.pova-mobile.example") << "the service's own address wins";
}

TEST_F(AppSettingsTest, SavedValuesComeBackInFileOrderAndUnsavedOnesKeepTheirDefaults) {
    auto& settings = AppSettings::Instance();
    // An uneven pattern: shifted by one place or reversed it is a different one, so a switch
    // stored under a neighbour's number shows.
    const bool switches[6] = {true, false, true, false, false, true};
    for (int i = 1; i <= 6; ++i) settings.SetOptionSwitch(i, switches[i - 1]);
    settings.SetLocationMode(SettingsEnumB::DefaultPosition);
    settings.SetNearbyCount(12);
    settings.SetMapSpan(0.125);
    settings.SetDefaultLatitude(-33.8688);
    settings.SetDefaultLongitude(151.2093);
    settings.SetServiceUrl("http://a.example/s");
    settings.SetFallbackServiceUrl("http://b.example/s");
    settings.SetFtpServer("ftp.example");
    // Old enough that the load does not count the reply as recent. A stamp of an hour ago would
    // make it drop the fallback address and the FTP server, which are expected back below.
    const std::string twoDaysAgo = KavrinFormat::AddDaysText(KavrinFormat::NowText(), -2);
    settings.SetServiceAddressTime(twoDaysAgo);
    settings.SetDataUpdateTime("2026-01-02 03:04:05");
    // This value and the next two belong to the running process only: after the restart they are
    // back at 44, 1 and false.
    settings.SetRowHeight(50);
    settings.SetDownloadAttempts(4);
    settings.SetNewVersionAvailable(true);
    settings.Save();

    net::NetXmlMessage file;
    file.FromFile(SettingsFile().string());
    const char* order[] = {"switch1",
                           "switch2",
                           "switch3",
                           "switch4",
                           "switch5",
                           "switch6",
                           "locationMode",
                           "nearbyCount",
                           "mapSpan",
                           "latitude",
                           "longitude",
                           "serviceUrl",
                           "fallbackServiceUrl",
                           "ftpServer",
                           "serviceAddressTime",
                           "dataUpdateTime"};
    // Fatal on a mismatch, so the loop below never asks for a column that is not there. The exact
    // count also shows that row height, download attempts and the new-version flag got no column.
    ASSERT_EQ(file.GetTable(0).ColumnCount(), 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(file.GetTable(0).GetColumnName(i), order[i]) << i;
    EXPECT_EQ(file.GetField("switch2"), "False");
    EXPECT_EQ(file.GetField("locationMode"), "DefaultPosition");

    auto& loaded = Restart();
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(loaded.OptionSwitch(i), switches[i - 1]) << i;
    EXPECT_EQ(loaded.LocationMode(), SettingsEnumB::DefaultPosition);
    EXPECT_EQ(loaded.NearbyCount(), 12);
    EXPECT_EQ(loaded.MapSpan(), 0.125);
    // Compared exactly, not within a tolerance: the text in the file must keep enough digits to
    // give the same double again.
    EXPECT_EQ(loaded.DefaultLatitude(), -33.8688);
    EXPECT_EQ(loaded.DefaultLongitude(), 151.2093);
    EXPECT_EQ(loaded.ServiceUrl(), "http://a.example/s");
    EXPECT_EQ(loaded.FallbackServiceUrl(), "http://b.example/s");
    EXPECT_EQ(loaded.FtpServer(), "ftp.example");
    EXPECT_EQ(loaded.ServiceAddressTime(), twoDaysAgo);
    EXPECT_EQ(loaded.DataUpdateTime(), "2026-01-02 03:04:05");
    EXPECT_EQ(loaded.RowHeight(), 44.0F);
    EXPECT_EQ(loaded.DownloadAttempts(), 1);
    EXPECT_FALSE(loaded.NewVersionAvailable());
}

TEST_F(AppSettingsTest, MissingAndEmptyFieldsTakeTheLoadDefaults) {
    WriteSettings({{"serviceUrl", ""}, {"fallbackServiceUrl", ""}, {"locationMode", "defaultposition"}});
    auto& settings = AppSettings::Instance();
    // A file that lacks a field is not the same as no file: the switches read as off and the
    // numbers as 0, where a first start has them on and at 5 and 0.02.
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(settings.OptionSwitch(i)) << "a missing switch reads as off";
    EXPECT_EQ(settings.ServiceUrl(), "http://service.pova-mobile.example/orlen/gateway/entry.cgi");
    EXPECT_EQ(settings.FallbackServiceUrl(), "");
    EXPECT_EQ(settings.LocationMode(), SettingsEnumB::DefaultPosition) << "member names match in any case";
    EXPECT_EQ(settings.NearbyCount(), 0);
    EXPECT_EQ(settings.MapSpan(), 0.0);
    EXPECT_EQ(settings.ServiceAddressTime(), "");
    EXPECT_EQ(settings.DataUpdateTime(), "2012-01-01 00:00:00");

    WriteSettings({{"locationMode", ""}});
    EXPECT_EQ(Restart().LocationMode(), SettingsEnumB::DeviceLocation);
}

TEST_F(AppSettingsTest, UnreadableValuesKeepTheirDefaultsAndAreLogged) {
    WriteSettings({{"locationMode", "Satellite"},
                   {"serviceAddressTime", "yesterday-ish"},
                   {"fallbackServiceUrl", "http://b.example/s"},
                   {"dataUpdateTime", "2026-01-02 03:04:05"},
                   {"nearbyCount", "7"}});
    auto& settings = AppSettings::Instance();
    EXPECT_EQ(settings.LocationMode(), SettingsEnumB::DeviceLocation);
    EXPECT_EQ(settings.ServiceAddressTime(), "00010101");
    EXPECT_EQ(settings.FallbackServiceUrl(), "http://b.example/s") << "no date, no freshness judgement";
    EXPECT_EQ(settings.NearbyCount(), 7) << "the readable values are still read";
    std::string log = LogText();
    EXPECT_NE(log.find("locationMode=Satellite"), std::string::npos) << log;
    EXPECT_NE(log.find("serviceAddressTime=yesterday-ish"), std::string::npos) << log;

    // Here the document as a whole cannot be read, so no field counts as missing: the switches
    // stay on and the count stays 5, unlike in a readable file without those fields.
    WriteFile(SettingsFile(), "\xEF\xBB\xBF<not a settings document");
    auto& damaged = Restart();
    EXPECT_EQ(damaged.NearbyCount(), 5);
    EXPECT_TRUE(damaged.OptionSwitch(1));
}

TEST_F(AppSettingsTest, ARecentServiceAddressReplyDropsFallbackAndFtpServerAtLoad) {
    // Taken once for all cases. The stamps lie at least an hour from it, so the time the test
    // takes cannot move a case across the limit.
    const std::string now = KavrinFormat::NowText();
    struct Case {
        std::string stamp;
        std::string dataUpdateTime;
        bool dropped;
    };
    // The limit lies between one hour and two days. A stamp ahead of the clock counts as recent,
    // and an empty update time turns the judgement off even for a fresh stamp.
    const Case cases[] = {
        {KavrinFormat::AddDaysText(now, -2), "2026-01-01 00:00:00", false},
        {KavrinFormat::AddSecondsText(now, -3600), "2026-01-01 00:00:00", true},
        {KavrinFormat::AddDaysText(now, 3), "2026-01-01 00:00:00", true},  // dated ahead
        {"00010101", "2026-01-01 00:00:00", false},
        {KavrinFormat::AddSecondsText(now, -3600), "", false},  // no update time: no judgement
    };
    for (const Case& c : cases) {
        WriteSettings({{"fallbackServiceUrl", "http://b.example/s"},
                       {"ftpServer", "ftp.example"},
                       {"serviceAddressTime", c.stamp},
                       {"dataUpdateTime", c.dataUpdateTime}});
        auto& settings = Restart();
        EXPECT_EQ(settings.FallbackServiceUrl().empty(), c.dropped) << c.stamp;
        EXPECT_EQ(settings.FtpServer().empty(), c.dropped) << c.stamp;
        net::NetXmlMessage file;
        file.FromFile(SettingsFile().string());
        // The test never calls Save, so a changed file shows that the load itself stored the drop.
        // Without it, the old addresses would still be in the file.
        EXPECT_EQ(file.TryGetField("fallbackServiceUrl", "").empty(), c.dropped)
            << "saved again: " << c.stamp;
        // The file was written without switches. When the load saves again, the missing switch has
        // been read as off and is written as False; otherwise the field is still absent and the
        // lookup gives the empty text.
        EXPECT_EQ(file.TryGetField("switch1", "") == "False", c.dropped) << "a re-save writes every field";
    }
}

TEST_F(AppSettingsTest, ThreadsRacingForTheFirstUseShareOneLoadedInstance) {
    WriteSettings({{"nearbyCount", "9"}});
    AppSettings* seen[4] = {};
    std::vector<std::thread> threads;
    // Each thread writes only its own element of the array, and the elements are read after the
    // joins, so no lock is needed.
    for (auto& slot : seen) threads.emplace_back([&slot] { slot = &AppSettings::Instance(); });
    for (auto& thread : threads) thread.join();
    for (auto* instance : seen) {
        EXPECT_EQ(instance, seen[0]);
        EXPECT_EQ(instance->NearbyCount(), 9);
    }
}

// The update worker saves the data stamp while the screens and the request sender save too. A
// save held between its snapshot and its write is overtaken by a later one.
TEST_F(AppSettingsTest, ASaveOvertakenOnItsWayToTheFileLeavesTheLaterStateThere) {
    // The hook is static and refers to locals of this test, so it must be gone before they are
    // used again. Declared first, this is destroyed last, after firstEnds has joined the saving
    // thread: the hook may only change while no save runs.
    struct HookReset {
        ~HookReset() { AppSettings::SetBeforeWriteHook(nullptr); }
    } hookReset;
    auto& settings = AppSettings::Instance();
    std::mutex mutex;
    std::condition_variable changed;
    int saves = 0;
    bool released = false;
    AppSettings::SetBeforeWriteHook([&] {
        std::unique_lock lock(mutex);
        // Only the first save is held; any later one passes straight through. The counter is
        // changed under the lock because the hook runs on the threads that save.
        if (++saves > 1) return;
        changed.notify_all();
        // The wait gives up the mutex, which lets the test thread see the count and later set the
        // flag. The time limit turns a lost release into a failure instead of a hang.
        EXPECT_TRUE(changed.wait_for(lock, 10s, [&] { return released; })) << "never released";
    });

    // Runs twice on the normal path, once in the test and once from the guard; the second time
    // changes nothing.
    const std::function<void()> release = [&] {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
    };

    settings.SetDataUpdateTime("2026-12-15 07:30:00");
    std::thread first([&] { settings.Save(); });
    // Released and joined on every way out of the test: a thread left joinable ends the binary.
    struct ReleaseAndJoin {
        std::thread& thread;
        const std::function<void()>& release;
        ~ReleaseAndJoin() {
            // Must come before the join, which would otherwise sit out the hook's whole time
            // limit.
            release();
            if (thread.joinable()) thread.join();
        }
    } firstEnds{first, release};
    {
        // Once the count is 1, the first save has its snapshot with 07:30 and waits before its
        // write, so the changes below cannot get into it. The block ends the lock, which the
        // second save's hook needs.
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return saves == 1; }));
    }
    settings.SetDataUpdateTime("2026-12-16 08:00:00");
    settings.SetNearbyCount(8);
    std::thread second([&] { settings.Save(); });
    // Ends while the first save is still held, so the later state is on disk before the older
    // snapshot is let go. It also requires that a held save does not block others.
    second.join();
    release();
    first.join();

    AppSettings& restarted = Restart();
    EXPECT_EQ(restarted.DataUpdateTime(), "2026-12-16 08:00:00");
    EXPECT_EQ(restarted.NearbyCount(), 8);
}

// Without a hold, threads that each change a switch and save: once all are done, the file has
// every change.
TEST_F(AppSettingsTest, ThreadsSavingAtOnceLeaveEveryChangeInTheFile) {
    auto& settings = AppSettings::Instance();
    std::vector<std::thread> threads;
    for (int index = 1; index <= 6; ++index) {
        threads.emplace_back([&settings, index] {
            for (int round = 0; round < 5; ++round) {
                // The rounds set true, false, true, false, true, so each switch ends on. One found
                // off after the restart means that an older snapshot was written last.
                settings.SetOptionSwitch(index, round % 2 == 0);
                settings.Save();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    AppSettings& restarted = Restart();
    for (int index = 1; index <= 6; ++index) EXPECT_TRUE(restarted.OptionSwitch(index)) << index;
}

}  // namespace
}  // namespace kavrin::pova::orlen
