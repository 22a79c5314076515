# One static library per subsystem folder. Sources are globbed so that adding a class is adding
# its two files; CONFIGURE_DEPENDS re-runs the glob on every build.
function(sw_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(SKIPWAGON_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # Every program of a sanitizer build keeps the libraries it loads (cmake/KeepLibrariesLoaded.cpp);
  # the symbol is exported so that libraries opened at run time (Mesa, GLFW) call it too.
  get_target_property(_type ${target} TYPE)
  if(SKIPWAGON_KEEP_LIBRARIES_LOADED AND _type STREQUAL "EXECUTABLE")
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/KeepLibrariesLoaded.cpp)
    target_link_options(${target} PRIVATE -Wl,--export-dynamic-symbol=dlclose)
  endif()
endfunction()

# sw_sources(<out> <folder> <flat>): the folder's .cpp files, its subfolders' too unless <flat>.
function(sw_sources out folder flat)
  if(flat)
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  endif()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# sw_module(<target> <folder> [FLAT] [DEPS <libs...>]): FLAT takes only the folder's own files,
# leaving its subfolders to modules of their own (engine/platform and its back ends).
function(sw_module target folder)
  cmake_parse_arguments(ARG "FLAT" "" "DEPS" ${ARGN})
  sw_sources(srcs ${folder} ${ARG_FLAT})
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    sw_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# sw_test(<name> <folder> [FLAT] DEPS <libs...>): every .cpp in tests/<folder> becomes one
# GoogleTest binary; FLAT leaves the subfolders to binaries of their own, as sw_module does.
function(sw_test name folder)
  cmake_parse_arguments(ARG "FLAT" "" "DEPS" ${ARGN})
  sw_sources(srcs ${folder} ${ARG_FLAT})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} sw_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  sw_warnings(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "SKIPWAGON_TEST_BIN=${CMAKE_BINARY_DIR}/tests")
endfunction()

# System include folders for a module, whether it has sources yet or not.
function(sw_system_includes target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} SYSTEM INTERFACE ${ARGN})
  else()
    target_include_directories(${target} SYSTEM PUBLIC ${ARGN})
  endif()
endfunction()
