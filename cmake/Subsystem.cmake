# halvex_subsystem(<name> <subfolder>...): adds each subfolder that has a CMakeLists.txt (it
# defines <name>_<subfolder>) and an interface target <name> that links all of them.
function(halvex_subsystem name)
  add_library(${name} INTERFACE)
  foreach(sub IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
      add_subdirectory(${sub})
      target_link_libraries(${name} INTERFACE ${name}_${sub})
    endif()
  endforeach()
endfunction()
