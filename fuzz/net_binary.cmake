halvex_fuzzer(net_binary ${CMAKE_SOURCE_DIR}/fuzz/net_binary.cpp DEPS foundation_net)
