// Runs javac over several argument files in one virtual machine, one compiler after the other:
// `java JavacBatch.java A1 A2 ...` compiles "@A1", then "@A2", ..., each with a compiler of its own;
// what javac prints for Ai goes to "Ai.log", its exit status to the log's last line ("exit N").
// Each compile is what the javac command does with that file; a started machine saves the start and
// the warming of one per tree.

import java.io.FileOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import javax.tools.JavaCompiler;
import javax.tools.ToolProvider;

public class JavacBatch {
    public static void main(String[] arguments) throws IOException {
        JavaCompiler compiler = ToolProvider.getSystemJavaCompiler();
        for (String file : arguments) {
            try (PrintStream log = new PrintStream(new FileOutputStream(file + ".log"), true, "UTF-8")) {
                int status = compiler.run(null, log, log, "@" + file);
                log.println("exit " + status);
            }
        }
    }
}
