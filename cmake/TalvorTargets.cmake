# talvor_add_library(name SOURCES ... [DEPS ...])
#   A static library of the project's own code, with the warning flags, included from the source root.
#   Its layer is the folder it is declared in (cmake/TalvorLayers.cmake); configuring fails when it
#   links a library of a later layer, or links wx from a headless folder.
function(talvor_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  # The recognisers' headers are the tool's output: exempt from our warnings, as its sources are.
  target_include_directories(${name} SYSTEM PUBLIC ${PROJECT_BINARY_DIR}/generated)
  target_compile_options(${name} PRIVATE ${TALVOR_WARNING_FLAGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  _talvor_place_in_layer(${name} "${ARG_DEPS}")
endfunction()

# Records the layer of the library declared in the current folder and, once every folder is read
# (a library may link one of its own layer declared after it), checks what it links.
function(_talvor_place_in_layer name deps)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  _talvor_deepest_folder("${folder}" "${TALVOR_LAYERS}" layer)
  _talvor_deepest_folder("${folder}" "${TALVOR_WX_FOLDERS}" wx_folder)
  # Support libraries of the tests and benchmarks sit above every layer and may link any of them.
  if(folder MATCHES "^(tests|bench)(/|$)")
    return()
  endif()
  if(layer STREQUAL "")
    message(FATAL_ERROR "${name} is declared in ${folder}/, which is no layer of cmake/TalvorLayers.cmake")
  endif()
  list(FIND TALVOR_LAYERS ${layer} index)
  set(uses_wx NO)
  if(NOT wx_folder STREQUAL "")
    set(uses_wx YES)
  endif()
  set_target_properties(${name} PROPERTIES TALVOR_LAYER ${layer} TALVOR_LAYER_INDEX ${index}
                                           TALVOR_USES_WX ${uses_wx} TALVOR_DEPS "${deps}"
                                           TALVOR_FOLDER "${folder}")
  get_property(libraries GLOBAL PROPERTY TALVOR_LIBRARIES)
  if("${libraries}" STREQUAL "")
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _talvor_check_all_links)
  endif()
  set_property(GLOBAL APPEND PROPERTY TALVOR_LIBRARIES ${name})
endfunction()

# The longest of folders that holds path, compared by whole components; empty when none does.
function(_talvor_deepest_folder path folders out)
  set(best "")
  foreach(candidate IN LISTS folders)
    string(LENGTH "${candidate}" length)
    string(LENGTH "${best}" best_length)
    string(FIND "${path}/" "${candidate}/" at)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best ${candidate})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Runs at the end of the root folder, when every library exists.
function(_talvor_check_all_links)
  get_property(libraries GLOBAL PROPERTY TALVOR_LIBRARIES)
  foreach(library IN LISTS libraries)
    _talvor_check_links(${library})
  endforeach()
endfunction()

# The link rule: a library links only libraries of its own layer and the layers before it, and a
# headless library links nothing that uses wx.
function(_talvor_check_links name)
  get_target_property(deps ${name} TALVOR_DEPS)
  get_target_property(index ${name} TALVOR_LAYER_INDEX)
  get_target_property(uses_wx ${name} TALVOR_USES_WX)
  get_target_property(folder ${name} TALVOR_FOLDER)
  foreach(dep IN LISTS deps)
    if(NOT TARGET ${dep})
      continue()
    endif()
    get_target_property(aliased ${dep} ALIASED_TARGET)
    if(aliased)
      set(dep_target ${aliased})
    else()
      set(dep_target ${dep})
    endif()
    if(NOT uses_wx AND dep STREQUAL "Talvor::wx")
      message(FATAL_ERROR "${folder}/CMakeLists.txt: ${name} links ${dep}: a headless library may not link wx; "
                          "only a layer's wx/ folder may")
    endif()
    get_target_property(dep_index ${dep_target} TALVOR_LAYER_INDEX)
    if(dep_index STREQUAL "dep_index-NOTFOUND")
      continue()
    endif()
    get_target_property(dep_layer ${dep_target} TALVOR_LAYER)
    get_target_property(dep_uses_wx ${dep_target} TALVOR_USES_WX)
    if(dep_index GREATER index)
      message(FATAL_ERROR "${folder}/CMakeLists.txt: ${name} links ${dep} of ${dep_layer}/, a later layer: a library "
                          "may link only its own layer and those before it (cmake/TalvorLayers.cmake)")
    endif()
    if(NOT uses_wx AND dep_uses_wx)
      message(FATAL_ERROR "${folder}/CMakeLists.txt: ${name} links ${dep}, which uses wx: a headless library may not "
                          "link wx; only a layer's wx/ folder may")
    endif()
  endforeach()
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

# talvor_add_gui_suites(program)
#   The GUI tests of a GoogleTest program (label gui), one ctest test per suite whose cases run in
#   one process: a process's start and end (the sanitizers, the toolkit and its theme, the leak check)
#   cost several times a short case. A failing case is named in the test's output; one case alone
#   runs as `program --gtest_filter=Suite.Case`. The list is read at test time (cmake/GuiTestSuites.cmake).
function(talvor_add_gui_suites program)
  set(gui ${PROJECT_SOURCE_DIR}/tests/gui)
  # GTK's style parser skips blanks with strspn over the rest of the theme's text: with
  # strict_string_checks the sanitizer's strspn reads that whole text at each call, which made loading
  # the theme most of a process's start. None of our code calls it.
  # A suite that failed nothing but skipped a case exits 77 (GuiTestMain.cpp): ctest shows it as not run.
  set(properties "LABELS gui SKIP_RETURN_CODE 77 ENVIRONMENT [=[LSAN_OPTIONS=suppressions=${gui}/lsan.supp:print_suppressions=0]=] \
ENVIRONMENT_MODIFICATION [=[ASAN_OPTIONS=string_append::intercept_strspn=0;\
TSAN_OPTIONS=string_append::suppressions=${gui}/tsan.supp]=]")
  set(settings "${CMAKE_CURRENT_BINARY_DIR}/${program}_suites_include.cmake")
  file(GENERATE OUTPUT "${settings}" CONTENT
"set(GUI_SUITES_PROGRAM [==[$<TARGET_FILE:${program}>]==])
set(GUI_SUITES_WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(GUI_SUITES_CASE_TIMEOUT 120)
set(GUI_SUITES_PROPERTIES [==[${properties}]==])
set(GUI_SUITES_SETTINGS [==[${settings}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/GuiTestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${settings}")
endfunction()
