halvex_fuzzer(net_text ${CMAKE_SOURCE_DIR}/fuzz/net_text.cpp DEPS foundation_net)
