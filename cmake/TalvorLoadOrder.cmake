# talvor_load_order(target)
#   Lists the libraries that answer most of the dynamic loader's symbol lookups first among the
#   program's DT_NEEDED entries.
#
# Before main the loader binds about 40,000 symbols of wx, GTK and their 90 libraries, each by a walk
# of the global scope: the program's own DT_NEEDED entries in their order, then their dependencies
# breadth first. Linked as it comes, wx's core library (a third of the lookups) sat 12th, libc 20th
# and the libraries that bind their own symbols through the scope (epoxy, dbus, Lerc) 30 to 80 deep.
# In this order the loader runs about a fifth fewer instructions before main.
#
# The order (measured on Debian 12 with LD_DEBUG=bindings over the program's start) keeps every two
# libraries that define a common dynamic symbol as the scope had them: mimalloc before libstdc++ and
# libc, libm before libc, and so on, so each symbol binds to the same library as before. A library
# that is not installed or not among the program's dependencies is left out. Sanitizer builds are
# left alone: their runtime must come first in the scope.
set(TALVOR_LOAD_ORDER
  libwx_gtk3u_stc-3.2.so.0 libwx_gtk3u_aui-3.2.so.0 libwx_gtk3u_propgrid-3.2.so.0 libwx_gtk3u_html-3.2.so.0
  libwx_gtk3u_core-3.2.so.0 libwx_baseu-3.2.so.0 libepoxy.so.0 libmimalloc.so.2 libm.so.6 libc.so.6
  libglib-2.0.so.0 libstdc++.so.6 libgtk-3.so.0 libgobject-2.0.so.0 libgdk-3.so.0 libgio-2.0.so.0
  libdbus-1.so.3 libcairo.so.2 libX11.so.6 libLerc.so.4 libpango-1.0.so.0 libharfbuzz.so.0 libatk-1.0.so.0
  libpng16.so.16 libmount.so.1 libsystemd.so.0 libatspi.so.0 libfreetype.so.6 libjpeg.so.62 libtiff.so.6
  libtinyxml.so.2.6.2 libpixman-1.so.0 libatk-bridge-2.0.so.0 libzstd.so.1 libselinux.so.1
  libgdk_pixbuf-2.0.so.0 libfontconfig.so.1 libblkid.so.1 libbsd.so.0 libmd.so.0 liblzma.so.5
  libwayland-client.so.0 libz.so.1 libxcb.so.1 libxcb-render.so.0)

function(talvor_load_order target)
  if(TALVOR_SANITIZE OR TALVOR_FUZZ OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
  endif()
  # The libraries the program links itself; the rest must be among their dependencies.
  set(roots libwx_gtk3u_stc-3.2.so.0 libwx_gtk3u_aui-3.2.so.0 libwx_gtk3u_propgrid-3.2.so.0
            libwx_gtk3u_html-3.2.so.0 libwx_gtk3u_core-3.2.so.0 libwx_baseu-3.2.so.0 libtinyxml.so.2.6.2)
  if(TALVOR_MALLOC_NAME STREQUAL "mimalloc")
    list(APPEND roots libmimalloc.so.2)
  endif()
  set(present "")
  set(root_paths "")
  foreach(soname IN LISTS roots)
    find_library(path NAMES ${soname} NO_CACHE)
    if(path)
      list(APPEND present ${soname})
      list(APPEND root_paths ${path})
    endif()
    unset(path)
  endforeach()
  if(root_paths STREQUAL "")
    return()
  endif()
  execute_process(COMMAND ldd ${root_paths} OUTPUT_VARIABLE listing ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    return()
  endif()
  string(REGEX MATCHALL "[^ \t\n]+ => [^ \t\n]+" bound "${listing}")
  foreach(entry IN LISTS bound)
    string(REGEX REPLACE " => .*" "" soname "${entry}")
    list(APPEND present ${soname})
  endforeach()
  set(options "")
  foreach(soname IN LISTS TALVOR_LOAD_ORDER)
    if(NOT soname IN_LIST present)
      continue()
    endif()
    find_library(path NAMES ${soname} NO_CACHE)
    if(path)
      list(APPEND options ${path})
    endif()
    unset(path)
  endforeach()
  # Link options come before the objects and libraries, so these entries lead DT_NEEDED.
  target_link_options(${target} PRIVATE "LINKER:--push-state,--no-as-needed" ${options} "LINKER:--pop-state")
endfunction()
