# The libraries, lowest first: code in a folder may include only its own layer and those listed
# before it, and a library may link only libraries of those layers (talvor_add_library refuses
# the rest). The root CMakeLists.txt adds them in this order, tests/CMakeLists.txt adds one test
# folder per layer, and tests/layering checks every library's includes against it.
set(TALVOR_LAYERS
    platform
    resources
    core
    editing
    symbols
    classpath
    parsers/java
    parsers/web
    langservices
    sourcemodel
    project
    ui
    editors
    panes
    dialogs
    shell
    tools)

# The folders whose code may include wx headers: each layer's wx/ subfolder. Every other library
# folder is headless, and may not include these folders' headers either. Inside them, only gtk/
# folders include GTK, ATK or GLib headers (tests/layering holds that rule too).
set(TALVOR_WX_FOLDERS)
foreach(layer IN LISTS TALVOR_LAYERS)
  list(APPEND TALVOR_WX_FOLDERS ${layer}/wx)
endforeach()
