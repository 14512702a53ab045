# halvex_session_tests([FTP] [FTP_ROOT <dir>] [OWN_GPS <name>...]): one CTest per testdata/*.session
# of the calling folder, run through the real halvex in the terminal front end against the demo
# service on a loopback port (and, with FTP, a loopback FTP server serving FTP_ROOT, by default the
# demo update files) by scripts/run-session, both on the tests' loopback ports (halvex-test-ports).
# The device has a position only once a session gives one, but in the sessions OWN_GPS names (by
# file name without .session), where it finds one on its own as halvex does. The tests are named
# session.<folder>.<name> and labelled `session`. The session format is described in
# scripts/run-session and screens/README.md.
function(halvex_session_tests)
  if(NOT HALVEX_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "FTP" "FTP_ROOT" "OWN_GPS" ${ARGN})
  file(GLOB sessions CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/testdata/*.session)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "." folder "${folder}")
  set(options "")
  if(ARG_FTP)
    list(APPEND options --ftp)
    if(ARG_FTP_ROOT)
      list(APPEND options --ftp-root ${ARG_FTP_ROOT})
    endif()
  endif()
  foreach(session IN LISTS sessions)
    get_filename_component(name ${session} NAME_WE)
    set(session_options ${options})
    if(name IN_LIST ARG_OWN_GPS)
      list(APPEND session_options --own-gps)
    endif()
    add_test(NAME session.${folder}.${name}
      COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/run-session
        --halvex $<TARGET_FILE:halvex>
        --demo-service $<TARGET_FILE:halvex-demo-service>
        --bundle ${CMAKE_SOURCE_DIR}/resources
        --work ${CMAKE_BINARY_DIR}/test-tmp/sessions/${folder}.${name}
        --test-ports $<TARGET_FILE:halvex-test-ports>
        ${session_options} ${session})
    set_tests_properties(session.${folder}.${name} PROPERTIES LABELS session TIMEOUT 180)
  endforeach()
endfunction()
