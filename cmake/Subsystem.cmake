# halvex_subsystem(<name> <subfolder>...): adds each subfolder (its CMakeLists.txt defines
# <name>_<subfolder>) and an interface target <name> that links all of them. A subfolder named
# here without a CMakeLists.txt is a configure error: name a folder once its first file lands.
function(halvex_subsystem name)
  add_library(${name} INTERFACE)
  foreach(sub IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
      file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${sub})
      message(FATAL_ERROR "${folder}: named in ${name}'s CMakeLists.txt but has no CMakeLists.txt of its own")
    endif()
    add_subdirectory(${sub})
    target_link_libraries(${name} INTERFACE ${name}_${sub})
  endforeach()
endfunction()
