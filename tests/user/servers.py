#!/usr/bin/python3
"""A Tomcat of the distribution as a Linux user describes and runs it: the install in
/usr/share/tomcat10, an instance folder of the user's own, a web project deployed to it."""
import os
import re
import shutil
import signal
import socket
import urllib.error
import urllib.request

import journey
from journey import case, expect, expect_equal

TOMCAT_HOME = "/usr/share/tomcat10"


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def make_instance_folder(base, port):
    """A Tomcat base as a user makes one: the distribution's configuration templates in conf/, the
    HTTP connector on a port of the test's own, the empty working folders."""
    shutil.copytree(os.path.join(TOMCAT_HOME, "etc"), os.path.join(base, "conf"))
    server_xml = os.path.join(base, "conf", "server.xml")
    text = journey.read(server_xml)
    text = text.replace('port="8080"', f'port="{port}"').replace('redirectPort="8443"', 'redirectPort="-1"')
    journey.write(server_xml, text)
    for folder in ("logs", "temp", "webapps", "work", "lib"):
        os.makedirs(os.path.join(base, folder), exist_ok=True)


def make_web_project(folder, port):
    journey.write(os.path.join(folder, "web", "index.html"),
                  "<html><body><p>Hello from the shop</p></body></html>\n")
    journey.write(os.path.join(folder, "web", "WEB-INF", "web.xml"),
                  '<?xml version="1.0" encoding="UTF-8"?>\n'
                  '<web-app xmlns="https://jakarta.ee/xml/ns/jakartaee" version="5.0"/>\n')
    journey.write(os.path.join(folder, "shop.cpj"), f"""<?xml version="1.0" encoding="UTF-8" ?>
<project type="2" version="010100">
    <target name="compile_project">
        <javac outputpath="./output">
            <src path="./src" />
            <classpath path="/usr/share/java/tomcat10-servlet-api.jar" />
            <webpages path="./web" />
        </javac>
    </target>
    <target name="proj" />
    <target name="runprofiles" default="1">
        <runprofile name="Page" runningpath="./web" directoryIndex="index.html" isCustomEdit="0" customcommand="" />
    </target>
    <target name="serverprofiles">
        <serverprofile name="Tomcat 10" iscore="0" homepath="{TOMCAT_HOME}" cmdStartup="[$HOME]/bin/catalina.sh run" cmdShutdown="[$HOME]/bin/shutdown.sh" isExt="0" port="{port}" />
    </target>
</project>
""")
    # A servlet: its API comes from the server, which the project names only as its server profile.
    journey.write(os.path.join(folder, "src", "shop", "Hello.java"), SERVLET)
    return os.path.join(folder, "shop.cpj")


SERVLET = """package shop;

import jakarta.servlet.http.HttpServlet;

public class Hello extends HttpServlet {
}
"""


def stop_servers_of(base):
    """Ends the Tomcat this journey started (found by its base on its command line), by its id."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                argv = f.read().split(b"\0")
        except OSError:
            continue
        if any(arg == f"-Dcatalina.base={base}".encode() for arg in argv):
            try:
                os.kill(int(entry), signal.SIGKILL)
            except OSError:
                pass


def press_ok_and_read_refusal(app, dialog):
    dialog.wait("push button", "OK").click()
    # The message box carries the product's name; the editor under it is a dialog with labels too.
    question = journey.Question(app.window(name="TALVOR Vare", timeout=20))
    text = " ".join(question.text().split())  # the box breaks long lines
    question.press("OK")
    journey.journey_pause()
    return text


def port_answers(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=2):
            return True
    except OSError:
        return False


def wait_for_page_or_run_again(s, app, page, port, attempts=3):
    """Waits for the page to be opened. The program looks for the server eleven times a second apart;
    a server that takes longer to come up (a busy machine) is told as not located, and the user runs
    again once the server answers, which opens the page without starting a second server."""
    def opened_or_told():
        if page in s.opened():
            return "opened"
        for window in app.windows():
            if window.find("push button", "OK") is not None and \
                    journey.Question(window).says("Server cannot be located"):
                return journey.Question(window)
        return None

    for attempt in range(attempts):
        outcome = journey.wait_for(opened_or_told, f"the page {page} to be opened", timeout=180,
                                   describe=lambda: f"opened: {s.opened()}\n" + app.describe())
        if outcome == "opened":
            return
        expect(outcome.says(f"http://127.0.0.1:{port}/shop did not answer"),
               f"the message names the address: {outcome.text()!r}")
        outcome.press("OK")
        journey.wait_for(lambda: port_answers(port), "the server to answer", timeout=180,
                         describe=lambda: app.output_pane("Server").text())
        app.menu("Run", "Execute")
        try:
            again = app.question(timeout=5)
        except journey.JourneyFailure:
            continue
        again.press("No")  # built already: run what is there
    raise journey.JourneyFailure(f"the page {page} was never opened")


@case
def tomcat_instance_serves_project(s):
    port = free_port()
    base = s.path("tomcat base")
    make_instance_folder(base, port)
    project = make_web_project(s.path("shop"), port)
    app = s.start()
    try:
        app.menu("Tools", "Server Profiles...")
        profiles = app.dialog("Server Profiles")
        profiles.wait("push button", "Add").click()
        app.context_menu().wait("menu item", "Tomcat").click()
        editor = app.dialog("Add Server Profile")
        # The installed Tomcat is what a new profile names; its class path as a user types it.
        home = editor.edit_by_label("Home")
        expect_equal(home.text(), TOMCAT_HOME, "a new Tomcat profile's home")
        name = editor.edit_by_label("Name")
        name.click()
        s.key("ctrl+a")
        s.type("Tomcat 10")
        port_box = editor.edit_by_label("Port")
        port_box.click()
        s.key("ctrl+a")
        s.type(str(port))
        instance = editor.edit_by_label("Instance folder (CATALINA_BASE)", below=True)
        instance.click()
        s.type("/nonexistent/base")
        refusal = press_ok_and_read_refusal(app, editor)
        expect("Instance folder (CATALINA_BASE) not valid: /nonexistent/base" in refusal,
               f"the refusal names the field and the path: {refusal!r}")
        instance.click()
        s.key("ctrl+a")
        s.type(base)
        journey.wait_for(lambda: instance.text() == base, "the instance folder typed", timeout=10,
                         describe=lambda: repr(instance.text()))
        s.screenshot("server-profile-general", editor.extents())
        editor.wait("page tab", "Class Path").click()
        journey.journey_pause(1.0)  # drawn
        # The path list draws its own rows; the settings below show what it holds.
        s.screenshot("server-profile-classpath", editor.extents())
        editor.wait("push button", "OK").click()
        journey.wait_for(lambda: not any(w.name == "Add Server Profile" for w in app.windows()),
                         "the profile editor to close", describe=app.describe)
        profiles.wait("push button", "Close").click()
        journey.wait_for(lambda: not any(w.name == "Server Profiles" for w in app.windows()),
                         "the profile list to close", describe=app.describe)
        settings = journey.read(os.path.join(s.config, "talvor", "settings.xml"))
        expect(f'instancepath="{base}"' in settings, "the settings keep the instance folder")
        expect('path="./lib/jsp-api.jar"' in settings, "the settings keep the class path as typed")

        # The web project, handed to the running program as a second start does.
        status, _, err = s.run_program(project)
        expect_equal(status, 0, f"the hand-over's status ({err})")
        for _ in range(3):
            try:
                question = app.question(timeout=5)
            except journey.JourneyFailure:
                break
            question.press("No")
        # A project alone opens in a new workspace: its row shows it.
        journey.wait_for(lambda: app.main_window().find("tree item", "Project shop"), "the project to open",
                         timeout=60, describe=app.describe)
        app.menu("Run", "Execute")
        # Nothing was built yet: Yes builds the servlet first.
        question = app.question(timeout=60)
        expect(question.says("Rebuild?"), f"the run asks to build: {question.text()!r}")
        question.press("Yes")
        page = f"http://127.0.0.1:{port}/shop/index.html"
        wait_for_page_or_run_again(s, app, page, port)
        # The page was handed over once it is deployed: it answers at once.
        with urllib.request.urlopen(page, timeout=30) as answer:
            expect_equal(answer.status, 200, "the page's status")
            expect("Hello from the shop" in answer.read().decode("utf-8", "replace"), "the page's text")
        context = os.path.join(base, "conf", "Catalina", "localhost", "shop.xml")
        expect(os.path.isfile(context), "the context file lies in the instance folder")
        # The file's name gives the context's path: Tomcat warns about a path attribute there.
        expect(" path=" not in journey.read(context), f"the context file sets no path: {journey.read(context)!r}")
        server = app.output_pane("Server").text()
        expect("path attribute" not in server, f"Tomcat ignored nothing of the context file:\n{server}")
        # The servlet compiled against the server's API, which stays the server's: nothing of it is
        # deployed with the application.
        shop = os.path.dirname(project)
        expect(os.path.isfile(os.path.join(shop, "web", "WEB-INF", "classes", "shop", "Hello.class")),
               "the servlet compiled")
        lib = os.path.join(shop, "web", "WEB-INF", "lib")
        deployed = os.listdir(lib) if os.path.isdir(lib) else []
        expect(not any("servlet" in name for name in deployed), f"the server's API deployed: {deployed}")
        expect(not any(w.role == "alert" for w in app.windows()), "no error message came")
    finally:
        stop_servers_of(base)
    app.exit(answers={"Save": "No"})
    s.check_stderr(app)


@case
def a_glassfish_profile_keeps_its_fields_across_a_restart(s):
    """A GlassFish profile typed in full: listed, written when the list closes, and after a restart its
    editor shows every field as typed; the password never shows in settings.xml."""
    home = s.path("glassfish")
    os.makedirs(os.path.join(home, "domains", "shop"))
    os.makedirs(os.path.join(home, "bin"))
    journey.write(os.path.join(home, "lib", "javaee.jar"), "")  # the class path a new profile names
    launcher = os.path.join(home, "bin", "asadmin")
    journey.write(launcher, "#!/bin/sh\nexit 0\n")
    os.chmod(launcher, 0o755)
    typed = {"Name": "Fish", "Home": home, "Domain": "shop", "Port": "8383", "User": "boss",
             "Password": "s3cret-pw"}
    app = s.start()
    app.menu("Tools", "Server Profiles...")
    profiles = app.dialog("Server Profiles")
    profiles.wait("push button", "Add").click()
    app.context_menu().wait("menu item", "GlassFish").click()
    editor = app.dialog("Add Server Profile")
    for label, text in typed.items():
        edit = editor.wait("password text") if label == "Password" else editor.edit_by_label(label)
        edit.click()
        s.key("ctrl+a", "BackSpace")
        s.type(text)
        if label != "Password":
            journey.wait_for(lambda: edit.text() == text, f"{text!r} typed into {label!r}", timeout=10,
                             describe=lambda: repr(edit.text()))
    editor.wait("push button", "OK").click()
    app.wait_closed("Add Server Profile")
    journey.wait_for(lambda: profiles.find(("table cell", "list item"), "Fish") is not None, "the profile listed",
                     describe=profiles.dump)
    profiles.wait("push button", "Close").click()
    app.wait_closed("Server Profiles")
    settings = journey.read(os.path.join(s.config, "talvor", "settings.xml"))
    expect('name="Fish"' in settings, f"settings.xml holds the profile:\n{settings}")
    expect("s3cret-pw" not in settings, "settings.xml does not hold the password in the clear")
    app.exit()
    s.check_stderr(app)

    app = s.start()
    app.menu("Tools", "Server Profiles...")
    profiles = app.dialog("Server Profiles")
    profiles.wait(("table cell", "list item"), "Fish").click()
    profiles.wait("push button", "Edit").click()
    editor = app.dialog("Edit Server Profile")
    shown = {label: editor.edit_by_label(label).text() for label in typed if label != "Password"}
    expect_equal(shown, {label: text for label, text in typed.items() if label != "Password"},
                 "the profile's fields after a restart")
    s.screenshot("glassfish-profile-after-restart", editor.extents())
    editor.wait("push button", "Cancel").click()
    app.wait_closed("Edit Server Profile")
    profiles.wait("push button", "Close").click()
    app.wait_closed("Server Profiles")
    app.exit()
    s.check_stderr(app)


def tomcat_pids(base):
    """The processes of the Tomcat whose base is this folder."""
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                argv = f.read().split(b"\0")
        except OSError:
            continue
        if any(arg == f"-Dcatalina.base={base}".encode() for arg in argv):
            pids.append(int(entry))
    return pids


def answer_no_to_questions(app, timeout=5):
    for _ in range(4):
        try:
            question = app.question(timeout=timeout)
        except journey.JourneyFailure:
            return
        question.press("No")


@case
def closing_the_workspace_ends_a_tomcat_whose_stop_command_fails(s):
    """Debian's configuration has no shutdown port (-1): Tomcat's own stop command fails. Closing the
    workspace still ends the server the run started, the Server pane says how, the status bar no
    longer says a server command runs, and nothing of it reaches standard error, at the close or at
    the exit."""
    port = free_port()
    base = s.path("tomcat base")
    make_instance_folder(base, port)
    expect('<Server port="-1"' in journey.read(os.path.join(base, "conf", "server.xml")),
           "the distribution's configuration has no shutdown port")
    project = make_web_project(s.path("shop"), port)
    settings = os.path.join(s.config, "talvor", "settings.xml")
    journey.write(settings, f"""<?xml version="1.0" encoding="UTF-8" ?>
<settings>
    <servers iDefault="0">
        <server type="1" name="Tomcat 10" homepath="{TOMCAT_HOME}" instancepath="{base}" port="{port}"
            cmdStartup="[$HOME]/bin/catalina.sh run" cmdShutdown="[$HOME]/bin/shutdown.sh">
            <classpath path="./lib/jsp-api.jar" />
            <classpath path="./lib/servlet-api.jar" />
        </server>
    </servers>
</settings>
""")
    app = s.start(project)
    try:
        answer_no_to_questions(app)
        journey.wait_for(lambda: app.main_window().find("tree item", "Project shop"), "the project to open",
                         timeout=60, describe=app.describe)
        app.menu("Run", "Execute")
        question = app.question(timeout=60)
        expect(question.says("Rebuild?"), f"the run asks to build: {question.text()!r}")
        question.press("Yes")
        # A loaded machine can take a minute to deploy: the run is asked again until the page opens.
        wait_for_page_or_run_again(s, app, f"http://127.0.0.1:{port}/shop/index.html", port, attempts=8)
        expect(tomcat_pids(base), "the run started Tomcat")

        # File > Close names the workspace when its row is chosen.
        workspace_row = app.main_window().wait("tree item", "Workspace Untitled", timeout=30)
        workspace_row.click()
        journey.wait_for(lambda: workspace_row.selected, "the workspace's row selected", describe=app.describe)
        app.menu("File", "Close Workspace")
        answer_no_to_questions(app, timeout=3)
        server = app.output_pane("Server")
        journey.wait_for(lambda: ">The server has ended." in server.text(), "the Server pane to tell the end",
                         timeout=90, describe=lambda: server.text()[-3000:])
        journey.wait_for(lambda: not tomcat_pids(base), "no Tomcat process left", timeout=30,
                         describe=lambda: f"left: {tomcat_pids(base)}")
        expect(not port_answers(port), "the page no longer answers")
        told = server.text()
        # Tomcat's own reason and what the program did about it, in the pane.
        expect("No shutdown port configured" in told, f"the stop command's words in the pane:\n{told[-2000:]}")
        # Tomcat's stop command exits with 0 even so: the server outlives it and is ended after a while.
        expect(">The server has not ended 5 s after its stop command." in told,
               f"the pane says the server outlived its stop command:\n{told[-2000:]}")
        expect(">The server is ended without it." in told, f"the pane says the server was ended:\n{told[-2000:]}")
        journey.wait_for(lambda: not any("Running the server command" in text for text in app.status_texts()),
                         "the status bar to let go of the server command", timeout=10,
                         describe=lambda: repr(app.status_texts()))
        s.screenshot("server-pane-after-close", app.main_window().extents())
    finally:
        stop_servers_of(base)
    app.exit(answers={"Save": "No"})
    # Neither the close nor the exit left Tomcat's words or a stack trace on standard error.
    s.check_stderr(app, only_log=True)


if __name__ == "__main__":
    journey.main()
