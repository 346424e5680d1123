# Applies TALVOR_SANITIZE to every target of the build.
if(TALVOR_SANITIZE)
  set(_san -fsanitize=${TALVOR_SANITIZE} -fno-omit-frame-pointer)
  if(TALVOR_SANITIZE MATCHES "undefined")
    list(APPEND _san -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${_san})
  add_link_options(${_san})
endif()
