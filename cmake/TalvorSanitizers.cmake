# Applies TALVOR_SANITIZE to every target of the build.
if(TALVOR_SANITIZE)
  set(_san -fsanitize=${TALVOR_SANITIZE} -fno-omit-frame-pointer)
  if(TALVOR_SANITIZE MATCHES "undefined")
    list(APPEND _san -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${_san})
  add_link_options(${_san})
endif()

# The address sanitizer's programs are large: as position-independent executables each start applied
# some 900,000 relocations of their own addresses, about a third of the CPU time of a short test's
# process. Linked at a fixed address they have none; the objects stay position-independent for the
# shared module. The thread sanitizer needs position-independent programs.
if(TALVOR_SANITIZE MATCHES "address")
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()

# Objects that recycle their blocks per thread (syntax-tree nodes, tokens) take them from the address
# sanitizer's allocator instead, which holds freed blocks back so that a dangling pointer is caught.
if(TALVOR_SANITIZE MATCHES "address" OR TALVOR_FUZZ)
  add_compile_definitions(TALVOR_ADDRESS_SANITIZER=1)
endif()

# TALVOR_FUZZ: libFuzzer coverage with ASan and UBSan on every target; the fuzz programs link the
# fuzzer's main themselves.
if(TALVOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TALVOR_FUZZ needs clang: configure with CMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
