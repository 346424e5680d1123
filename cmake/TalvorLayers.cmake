# The libraries, lowest first: code in a folder may include only its own layer and those listed
# before it. The root CMakeLists.txt adds them in this order, tests/CMakeLists.txt adds one test folder
# per layer, and tests/layering checks every library's includes against it.
set(TALVOR_LAYERS
    platform
    resources
    core
    symbols
    classpath
    langservices
    parsers/java
    parsers/web
    project
    editing
    editors
    shell
    panes
    dialogs
    tools)

# The folders whose code may include wx headers; every other library folder is headless, and may not
# include these folders' headers either.
set(TALVOR_WX_FOLDERS
    platform/wx
    project/ui
    editing/wx
    editors/views
    shell
    panes
    dialogs
    tools/wx)
