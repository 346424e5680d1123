# The installed Debian packages the build uses (scripts/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)

find_library(ANTLR2_LIBRARY NAMES antlr-pic antlr REQUIRED)
find_path(ANTLR2_INCLUDE_DIR antlr/AST.hpp REQUIRED)
find_program(RUNANTLR runantlr REQUIRED)
if(NOT TARGET Antlr2::runtime)
  add_library(Antlr2::runtime STATIC IMPORTED)
  set_target_properties(Antlr2::runtime PROPERTIES
    IMPORTED_LOCATION ${ANTLR2_LIBRARY}
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${ANTLR2_INCLUDE_DIR})
endif()

# wx is needed only by the UI folders; the headless libraries never link it.
# webview: browser documents (WebKitGTK underneath).
find_package(wxWidgets COMPONENTS webview stc aui propgrid html core base)

if(TALVOR_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TALVOR_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# One target the wx folders link: wx's headers as system headers (its own warnings are not ours).
if(wxWidgets_FOUND AND NOT TARGET Talvor::wx)
  add_library(talvor_wx_flags INTERFACE)
  target_include_directories(talvor_wx_flags SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(talvor_wx_flags INTERFACE ${wxWidgets_DEFINITIONS})
  target_compile_options(talvor_wx_flags INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(talvor_wx_flags INTERFACE ${wxWidgets_LIBRARIES})
  add_library(Talvor::wx ALIAS talvor_wx_flags)
  # The toolkit underneath, for what wx does not reach on GTK (accessibility).
  pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
  # The X library, for the program's own end when the display goes away.
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
endif()

# The search's regular expressions (editors/search).
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
