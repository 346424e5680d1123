// Runs the JDK's tools (javac, javap, jar) for a test process in one virtual machine, one request after
// the other: the machine's start and the warming of the compiler are paid once per process instead of
// once per run. Compiled once for all the test processes (tests/support/CompiledJavaProgram.h) and
// started by tests/support/JdkToolService.h.
//
// A request is one line on standard input: the path of a request file, whose first line names the tool
// and whose further lines are its arguments, one a line. What the tool prints goes to the request
// file's path + ".out" and + ".err"; the answer is one line on standard output, "exit N", N being the
// status the tool's command gives. The server ends at the end of its input.

import java.io.BufferedReader;
import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.spi.ToolProvider;

public class JdkToolServer {
    public static void main(String[] arguments) throws IOException {
        BufferedReader requests = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));
        PrintStream answers = new PrintStream(new FileOutputStream(FileDescriptor.out), true, "UTF-8");
        // Nothing a tool prints by itself may be taken for an answer.
        System.setOut(System.err);
        Map<String, Optional<ToolProvider>> tools = new HashMap<>();
        for (String request; (request = requests.readLine()) != null;) {
            int status;
            try (PrintStream out = new PrintStream(new FileOutputStream(request + ".out"), true);
                 PrintStream err = new PrintStream(new FileOutputStream(request + ".err"), true)) {
                try {
                    List<String> lines = Files.readAllLines(Paths.get(request), StandardCharsets.UTF_8);
                    String name = lines.isEmpty() ? "" : lines.get(0);
                    Optional<ToolProvider> tool = tools.computeIfAbsent(name, ToolProvider::findFirst);
                    if (tool.isPresent()) {
                        status = tool.get().run(out, err, lines.subList(1, lines.size()).toArray(new String[0]));
                    } else {
                        err.println("no tool named \"" + name + "\" in this JDK");
                        status = 2;
                    }
                } catch (Throwable failure) {
                    failure.printStackTrace(err);
                    status = 4;
                }
            }
            answers.println("exit " + status);
        }
    }
}
