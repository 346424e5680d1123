"""Files the journeys set up: projects, workspaces, and reading and writing text."""

import os
import shutil

from .core import expect

def copy_tree(source, target):
    shutil.copytree(source, target, symlinks=False)
    return target


def project_xml(source="./src", classpath=(), web_pages=None, applet=False, main_class=None):
    """The text of a project file compiling `source` into ./output with the jars of `classpath`; a web
    project when it has `web_pages`, an applet project when `applet`; with `main_class`, its one run
    profile, named after the class's simple name, runs that class."""
    entries = [f'            <src path="{source}" />']
    entries += [f'            <classpath path="{jar}" />' for jar in classpath]
    if web_pages is not None:
        entries.append(f'            <webpages path="{web_pages}" />')
    project_type = 2 if web_pages is not None else 1 if applet else 0
    run_profiles = "" if main_class is None else (
        '    <target name="runprofiles">\n'
        f'        <runprofile name="{main_class.rsplit(".", 1)[-1]}" mainclass="{main_class}" mainclassparameter="" '
        'javaexe="[$JAVAHOME]/bin/java" classpath="" isCustomEdit="0" customcommand="" />\n    </target>\n')
    return (f'<?xml version="1.0" encoding="UTF-8" ?>\n<project version="010100" type="{project_type}">\n'
            '    <target name="compile_project">\n        <javac outputpath="./output">\n'
            + "\n".join(entries) + '\n        </javac>\n    </target>\n'
            '    <target name="proj">\n    </target>\n' + run_profiles + '</project>\n')


def write_workspace(root, name, sources, open_files, web_pages=None, classpath=(), applet=False):
    """A workspace of one project under `root`: sources (relative path -> text) in its src folder,
    pages in its web folder (a web project then), the jars or folders of `classpath` on its class path,
    and `open_files` (paths relative to the project) open, the first one active; an applet project
    when `applet`. Returns the .cws path."""
    write(os.path.join(root, name + ".cpj"),
          project_xml(classpath=classpath, web_pages="./web" if web_pages is not None else None, applet=applet))
    write(os.path.join(root, name + ".cws"),
          f'<?xml version="1.0" encoding="UTF-8" ?>\n<project version="010100">\n    <target name="workspace">\n'
          f'        <property name="name" value="{name}" />\n        <projs>\n            <proj>./{name}.cpj</proj>\n'
          f'        </projs>\n        <setting>\n            <activeproj>{name}</activeproj>\n        </setting>\n'
          '    </target>\n</project>\n')
    opened = "".join(f"            <file>\n                <path>./{path}</path>\n                <lineno>1</lineno>\n"
                     "            </file>\n" for path in reversed(open_files))
    write(os.path.join(root, name + ".cwi"),
          '<?xml version="1.0" encoding="UTF-8" ?>\n<project version="010100">\n    <target name="workspacelayout">\n'
          f'        <openeddocuments>\n{opened}        </openeddocuments>\n'
          f'        <activedocument>./{open_files[0]}</activedocument>\n    </target>\n'
          '    <target name="bookmarks" nextnewbookmarkid="0">\n    </target>\n</project>\n')
    for relative, text in sources.items():
        write(os.path.join(root, "src", relative), text)
    for relative, text in (web_pages or {}).items():
        write(os.path.join(root, "web", relative), text)
    return os.path.join(root, name + ".cws")


# Debian's hamcrest archive (package libhamcrest-java): the class-path library of the journeys' projects.
HAMCREST = "/usr/share/java/hamcrest-2.2.jar"


def hamcrest():
    """The hamcrest archive's path; fails the journey when it is not installed."""
    expect(os.path.exists(HAMCREST), f"{HAMCREST} is installed (Debian's libhamcrest-java)")
    return HAMCREST


def frame_grey(pixel, grey):
    """The grey of a placeholder box's frame, also under a translucent line band."""
    return all(abs(c - g) <= 40 for c, g in zip(pixel, grey)) and max(pixel) - min(pixel) <= 40


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def write_workspace_of(folder, name, projects):
    """Writes the workspace `name`.cws in `folder` listing the project files `projects` (relative to it),
    the first one active; returns its path."""
    entries = "".join(f"            <proj>./{p}</proj>\n" for p in projects)
    active = os.path.splitext(os.path.basename(projects[0]))[0]
    return write(os.path.join(folder, f"{name}.cws"), f"""<?xml version="1.0" encoding="UTF-8" ?>
<project version="010100">
    <target name="workspace">
        <property name="name" value="{name}" />
        <projs>
{entries}        </projs>
        <setting>
            <activeproj>{active}</activeproj>
        </setting>
    </target>
</project>
""")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path
