find_package(pugixml REQUIRED)
halvex_benchmark(net_message ${CMAKE_SOURCE_DIR}/bench/net_message.cpp DEPS foundation_net appdata pugixml::static)
