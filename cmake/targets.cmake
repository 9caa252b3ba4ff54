# The few kinds of target in the project. A folder's CMakeLists.txt is usually one call.

set(TARVO_COMMON_HEADERS
    <algorithm> <array> <chrono> <cmath> <coroutine> <deque> <filesystem> <functional> <map> <memory> <mutex>
    <optional> <set> <span> <string> <unordered_map> <variant> <vector> <fmt/core.h> <glm/glm.hpp>
    <glm/gtc/quaternion.hpp>)

# A target that exists only to precompile headers for the targets that are built with the same options.
function(tarvo_precompile name optimization)
  file(CONFIGURE OUTPUT ${name}.cpp CONTENT "")
  add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/${name}.cpp)
  target_compile_options(${name} PRIVATE ${optimization})
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

tarvo_precompile(common-headers ${TARVO_OPTIMIZATION} ${TARVO_COMMON_HEADERS})
tarvo_precompile(test-headers -O0 ${TARVO_COMMON_HEADERS} <gmock/gmock.h> <gtest/gtest.h>)

function(tarvo_compile_as_product target)
  target_compile_options(${target} PRIVATE ${TARVO_OPTIMIZATION})
  target_precompile_headers(${target} REUSE_FROM common-headers)
endfunction()

function(tarvo_glob_sources result)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# Adds those of the folders that have a CMakeLists.txt; with no arguments, every such folder right below.
function(tarvo_add_folders)
  set(patterns ${ARGN})
  if(NOT patterns)
    set(patterns *)
  endif()
  list(TRANSFORM patterns APPEND /CMakeLists.txt)
  foreach(pattern IN LISTS patterns)
    file(GLOB lists CONFIGURE_DEPENDS ${pattern})
    foreach(list IN LISTS lists)
      cmake_path(GET list PARENT_PATH folder)
      add_subdirectory(${folder})
    endforeach()
  endforeach()
endfunction()

# tarvo_library(NAME [WHOLE] [SOURCES file...] [LINK library...])
# The library tarvo::NAME, by default of every .cpp file below this folder. A WHOLE library is linked in full,
# which classes that register themselves need.
function(tarvo_library name)
  cmake_parse_arguments(arg "WHOLE" "" "SOURCES;LINK" ${ARGN})
  if(NOT arg_SOURCES)
    tarvo_glob_sources(arg_SOURCES)
  endif()
  add_library(${name} STATIC ${arg_SOURCES})
  tarvo_compile_as_product(${name})
  target_link_libraries(${name} PUBLIC ${arg_LINK})

  add_library(${name}-link INTERFACE)
  add_library(tarvo::${name} ALIAS ${name}-link)
  if(arg_WHOLE)
    target_link_libraries(${name}-link INTERFACE $<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>)
  else()
    target_link_libraries(${name}-link INTERFACE ${name})
  endif()
endfunction()

# tarvo_program(NAME [SOURCES file...] [LINK library...] [NEEDS target...])
# A program in bin/. It NEEDS the targets whose output it runs or reads.
function(tarvo_program name)
  cmake_parse_arguments(arg "" "" "SOURCES;LINK;NEEDS" ${ARGN})
  if(NOT arg_SOURCES)
    tarvo_glob_sources(arg_SOURCES)
  endif()
  add_executable(${name} ${arg_SOURCES})
  tarvo_compile_as_product(${name})
  target_link_libraries(${name} PRIVATE ${arg_LINK})
  if(arg_NEEDS)
    add_dependencies(${name} ${arg_NEEDS})
  endif()
endfunction()

# tarvo_tests(LABEL [LINK library...] [NEEDS target...])
# One test program of every .cpp file below this folder, built by the targets tests-LABEL and tests.
# Test bodies are not optimised: that halves their build time. The tests of a suite whose name ends in OnPostgreSQL
# need a PostgreSQL server: they have the label postgresql as well, which only `./dev test --postgresql` runs.
# Those of a suite whose name ends in AsRoot mount disks of their own: they have the label root, which `./dev test`
# runs only for the administrator. A suite whose name ends in OnPostgreSQLAsRoot needs both.
add_custom_target(tests)
include(GoogleTest)
function(tarvo_tests label)
  cmake_parse_arguments(arg "" "" "LINK;NEEDS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(MAKE_C_IDENTIFIER ${folder} program)
  tarvo_glob_sources(sources)
  add_executable(${program} EXCLUDE_FROM_ALL ${sources})
  target_compile_options(${program} PRIVATE -O0)
  target_precompile_headers(${program} REUSE_FROM test-headers)
  target_link_libraries(${program} PRIVATE ${arg_LINK} deps::gtest)
  set(discovery DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
  gtest_discover_tests(${program} ${discovery} TEST_FILTER -*OnPostgreSQL.*:*AsRoot.* PROPERTIES LABELS ${label}
                       TIMEOUT 600)
  # The discovered tests' properties take no list, so the second label is given once they are known.
  gtest_discover_tests(${program} ${discovery} TEST_FILTER *OnPostgreSQL.* TEST_LIST ${program}_on_postgresql
                       PROPERTIES TIMEOUT 600)
  gtest_discover_tests(${program} ${discovery} TEST_FILTER *AsRoot.* TEST_LIST ${program}_as_root
                       PROPERTIES TIMEOUT 600)
  file(CONFIGURE OUTPUT ${program}_labels.cmake CONTENT [[
foreach(test IN LISTS @program@_on_postgresql)
  set_tests_properties("${test}" PROPERTIES LABELS "@label@;postgresql")
endforeach()
foreach(test IN LISTS @program@_as_root)
  if(test MATCHES "OnPostgreSQLAsRoot\\.")
    set_tests_properties("${test}" PROPERTIES LABELS "@label@;postgresql;root")
  else()
    set_tests_properties("${test}" PROPERTIES LABELS "@label@;root")
  endif()
endforeach()
]] @ONLY)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${program}_labels.cmake)

  if(NOT TARGET tests-${label})
    add_custom_target(tests-${label})
    add_dependencies(tests tests-${label})
  endif()
  add_dependencies(tests-${label} ${program} ${arg_NEEDS})
endfunction()
