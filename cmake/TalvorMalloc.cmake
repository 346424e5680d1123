# The general allocator of the executables. mimalloc serves the small blocks that parsing makes and
# drops by the million (syntax-tree nodes, tokens, the ANTLR runtime's count blocks) faster than
# glibc's malloc and without its per-block header. Sanitizer builds keep the sanitizer's allocator,
# which must see every block to find use-after-free and leaks.
option(TALVOR_MIMALLOC "Link mimalloc into the executables (ignored when a sanitizer is configured)" ON)

add_library(talvor_malloc INTERFACE)
if(TALVOR_MIMALLOC AND NOT TALVOR_SANITIZE AND NOT TALVOR_FUZZ)
  find_package(mimalloc CONFIG REQUIRED)
  # Linked as a shared library before libc, its malloc, free and operator new take the place of
  # glibc's in the whole process, the runtime libraries' calls included.
  target_link_libraries(talvor_malloc INTERFACE mimalloc)
  # Its settings, made at start-up in each program that links it.
  target_sources(talvor_malloc INTERFACE ${CMAKE_SOURCE_DIR}/platform/malloc/MallocSettings.cpp)
  target_compile_definitions(talvor_malloc INTERFACE TALVOR_MALLOC_NAME="mimalloc" TALVOR_MALLOC_MIMALLOC)
  set(TALVOR_MALLOC_NAME mimalloc)
else()
  target_compile_definitions(talvor_malloc INTERFACE TALVOR_MALLOC_NAME="system")
  set(TALVOR_MALLOC_NAME system)
endif()
add_library(Talvor::malloc ALIAS talvor_malloc)
message(STATUS "Allocator of the executables: ${TALVOR_MALLOC_NAME}")
