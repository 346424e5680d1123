#!/usr/bin/python3
"""Building and running the sample from the menus, judged by the output panes' texts."""
import journey
from journey import case


@case
def build_then_execute_the_sample(s):
    app = s.start()
    app.menu("Build", "Build Project")
    journey.wait_for(lambda: ">Build Process Completed" in app.output_pane("Build").text(),
                     "the Build pane to say the build completed", timeout=120, describe=app.describe)
    app.menu("Run", "Execute")
    journey.wait_for(lambda: "Hello, world!" in app.output_pane("Run").text(),
                     "the Run pane to show the program's greeting", timeout=120, describe=app.describe)
    app.menu("File", "Exit")
    app.wait_exit()
    s.check_stderr(app)


if __name__ == "__main__":
    journey.main()
