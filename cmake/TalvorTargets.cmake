# talvor_add_library(name SOURCES ... [DEPS ...])
#   A static library of the project's own code, with the warning flags, included from the source root.
function(talvor_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_compile_options(${name} PRIVATE ${TALVOR_WARNING_FLAGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# talvor_add_executable(name SOURCES ... [DEPS ...])
#   A program, with the executables' allocator (cmake/TalvorMalloc.cmake).
function(talvor_add_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TALVOR_WARNING_FLAGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} Talvor::malloc)
endfunction()

# talvor_add_gtest(name LABEL unit|integration|gui SOURCES ... [DEPS ...] [TIMEOUT s])
#   One GoogleTest binary; each test case becomes a ctest test with the label.
function(talvor_add_gtest name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TALVOR_WARNING_FLAGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock Talvor::malloc)
  target_compile_definitions(${name} PRIVATE
    TALVOR_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
endfunction()
