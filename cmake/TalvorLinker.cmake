# The test and fuzz builds link some seventy programs, each against most of the libraries with the
# sanitizers' runtime and line tables: lld links them in a fraction of ld's CPU time. The Release
# program keeps the system's linker. Without lld installed, the default linker links everything.
option(TALVOR_LLD "Link the sanitizer and fuzz builds with lld when it is installed" ON)
if(TALVOR_LLD AND (TALVOR_SANITIZE OR TALVOR_FUZZ))
  find_program(TALVOR_LLD_PROGRAM NAMES ld.lld)
  if(TALVOR_LLD_PROGRAM)
    add_link_options(-fuse-ld=lld)
  else()
    message(STATUS "ld.lld not found: linking with the default linker (scripts/setup.sh installs lld)")
  endif()
endif()
