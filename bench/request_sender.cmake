find_package(CURL REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
halvex_benchmark(request_sender ${CMAKE_SOURCE_DIR}/bench/request_sender.cpp
  DEPS appdata PkgConfig::HTTPLIB CURL::libcurl)
