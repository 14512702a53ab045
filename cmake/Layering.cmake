# Which libraries each folder library may use: link (DEPS) and include. An entry is a folder
# library (foundation_net) or a whole subsystem (platform: every platform_* library); whatever an
# allowed library may use is allowed as well. A library missing here fails the configure step;
# a library here whose folder does not exist yet costs nothing. Test files (*_test.cpp and the
# *_test_*.h headers beside them) may also include their library's TEST_LIBS and testsupport.

# The phone platform's stand-in: nothing of the program.
halvex_allow(platform_base)
halvex_allow(platform_runtime platform_base)
halvex_allow(platform_runloop platform_runtime)
halvex_allow(platform_graphics platform_base)
halvex_allow(platform_ui platform_graphics platform_runloop)
halvex_allow(platform_http platform_runtime)
halvex_allow(platform_config platform_base)
halvex_allow(platform_sms platform_ui)
# The network switch of the reachability model also ends the HTTP exchanges.
halvex_allow(platform_reachability platform_runloop platform_http)
halvex_allow(platform_location platform_runloop)
halvex_allow(platform_map platform_location platform_ui)
halvex_allow(platform_addressbook platform_runtime)
halvex_allow(platform_capture platform_map)
halvex_allow(platform_testing platform_map platform_sms platform_reachability platform_addressbook)
halvex_allow(platform_console platform_testing platform_capture)
halvex_allow(platform_sample platform_capture platform_sms)

halvex_allow(foundation_common platform_base)
halvex_allow(foundation_net foundation_common)
halvex_allow(foundation_tablefile foundation_common)

halvex_allow(protocol foundation_net)
halvex_allow(uitoolkit foundation platform)
halvex_allow(appdata protocol uitoolkit foundation platform)

halvex_allow(transfer_stream foundation_common)
halvex_allow(transfer_testpeer transfer_stream testsupport)
halvex_allow(transfer_proxy transfer_stream)
halvex_allow(transfer_ftp transfer_proxy)
# The business-data update: the FTP library and the app data layer it fills.
halvex_allow(transfer_update transfer_ftp appdata)

# The demo service: the carrier's back end for people and tests, speaking the protocol library.
halvex_allow(tools_demo_service protocol)

# The screens: the shared widgets, the shell (home menu, login) on them, and the feature folders
# on the shell; a feature folder never uses another (it opens their screens through the widgets'
# ScreenFactory).
halvex_allow(screens_widgets appdata)
halvex_allow(screens_shell screens_widgets)
halvex_allow(screens_account screens_shell)
halvex_allow(screens_business screens_shell)
# The settings' update file list starts the business-data updater.
halvex_allow(screens_settings screens_shell transfer_update)
halvex_allow(screens_info screens_shell)
halvex_allow(screens_halls screens_shell)
halvex_allow(screens_wlan screens_shell)

# The application: every screen folder and the business-data update; and the fixture of the
# screens' tests, which runs it against the demo service (only test binaries link it).
halvex_allow(app screens transfer_update)
halvex_allow(app_testing app tools_demo_service platform_testing testsupport)

# The phonetic converter stands alone; it raises the platform's error kinds, which live in one
# header of foundation/common.
halvex_allow(phonetic HEADERS foundation/common/errors.h)

# The benchmarks' retry of a failed turn, apart from Google Benchmark.
halvex_allow(bench_turns)

# Helpers of the tests (files, programs run, loopback ports); every test binary links it. Its
# ports keep off the FTP engine's default active range, which one header names.
halvex_allow(testsupport HEADERS transfer/stream/default_active_ports.h)
