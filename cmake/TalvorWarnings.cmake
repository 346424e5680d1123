# Warning flags for the project's own targets (generated and third-party code is exempt).
set(TALVOR_WARNING_FLAGS
  -Wall -Wextra -Wpedantic
  -Wnon-virtual-dtor -Woverloaded-virtual
  -Wcast-align -Wformat=2 -Wimplicit-fallthrough
  -Wno-unused-parameter)
if(TALVOR_WERROR)
  list(APPEND TALVOR_WARNING_FLAGS -Werror)
endif()
