# stunt_sources(<out> <root> <folder>...): every .cpp under <root>/<folder>.
function(stunt_sources out root)
  set(sources)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${root}/${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# stunt_layer(<target> FOLDERS <folder>... [EXCLUDE <regex>] [LINKS ...]):
# a static library of every .cpp under the folders (relative to src/), with
# src/ as its include root. A layer with no sources yet is an interface target.
function(stunt_layer target)
  cmake_parse_arguments(ARG "" "EXCLUDE" "FOLDERS;LINKS" ${ARGN})
  stunt_sources(sources "${PROJECT_SOURCE_DIR}/src" ${ARG_FOLDERS})
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# stunt_tests(<target> FOLDERS <folder>... [LINKS ...] [ENVIRONMENT VAR=value...]):
# one test program of every .cpp under tests/<folder>, registered with CTest
# test by test.
function(stunt_tests target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LINKS;ENVIRONMENT" ${ARGN})
  stunt_sources(sources "${PROJECT_SOURCE_DIR}/tests" ${ARG_FOLDERS})
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests" "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} test_support GTest::gtest_main GTest::gmock)
  if(ARG_ENVIRONMENT)
    gtest_discover_tests(${target} WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  else()
    gtest_discover_tests(${target} WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
