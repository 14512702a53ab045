# The memory a reply refused for its rows (in both reply forms) or its fields takes.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(pugixml REQUIRED)
halvex_benchmark(reply_bound ${CMAKE_SOURCE_DIR}/bench/reply_bound.cpp
  DEPS appdata PkgConfig::HTTPLIB pugixml::static)
