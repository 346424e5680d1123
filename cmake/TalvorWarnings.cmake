# Warning flags for the project's own targets (generated and third-party code is exempt).
set(TALVOR_WARNING_FLAGS
  -Wall -Wextra -Wpedantic
  -Wnon-virtual-dtor -Woverloaded-virtual
  -Wcast-align -Wformat=2 -Wimplicit-fallthrough
  -Wno-unused-parameter)
# g++ 12 inlines std::string's copy at -O2 and then warns of overlaps that cannot happen
# (-Wrestrict false positives in libstdc++'s own headers); the Release build would print them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND TALVOR_WARNING_FLAGS $<$<CONFIG:Release>:-Wno-restrict>)
endif()
# In a unity build every source is an included file, where g++ takes a test fixture in an anonymous
# namespace for one in a header.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND TALVOR_WARNING_FLAGS -Wno-subobject-linkage)
endif()
if(TALVOR_WERROR)
  list(APPEND TALVOR_WARNING_FLAGS -Werror)
endif()
