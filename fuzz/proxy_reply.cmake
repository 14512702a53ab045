halvex_fuzzer(proxy_reply ${CMAKE_SOURCE_DIR}/fuzz/proxy_reply.cpp DEPS transfer_proxy)
