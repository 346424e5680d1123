// The JDK compiler's parser alone, for bench-java-parser: reads the files of a list into memory,
// then parses all of them ROUNDS times in one virtual machine, so that the later rounds run warm.
// Prints one line a round: "round <n> <seconds> <units> <errors>". With "each", then parses every
// file alone ROUNDS times (warm by then) and prints "file <index> <median seconds>" for each.
//
// usage: java -cp FOLDER JavacParseDriver ROUNDS LISTFILE [each]

import com.sun.source.tree.CompilationUnitTree;
import com.sun.source.util.JavacTask;

import java.io.IOException;
import java.net.URI;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.atomic.AtomicInteger;

import javax.tools.Diagnostic;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileObject;
import javax.tools.SimpleJavaFileObject;
import javax.tools.StandardJavaFileManager;
import javax.tools.ToolProvider;

public final class JavacParseDriver {
    // A source held in memory, so that a round measures parsing and not reading.
    private static final class MemorySource extends SimpleJavaFileObject {
        private final String text;

        MemorySource(Path path, String text) {
            super(URI.create("mem://" + path.toAbsolutePath()), JavaFileObject.Kind.SOURCE);
            this.text = text;
        }

        @Override
        public CharSequence getCharContent(boolean ignoreEncodingErrors) {
            return text;
        }
    }

    public static void main(String[] args) throws IOException {
        if (args.length != 2 && !(args.length == 3 && args[2].equals("each"))) {
            System.err.println("usage: JavacParseDriver ROUNDS LISTFILE [each]");
            System.exit(2);
        }
        final int rounds = Integer.parseInt(args[0]);
        final List<JavaFileObject> sources = new ArrayList<>();
        for (String line : Files.readAllLines(Path.of(args[1]), StandardCharsets.UTF_8)) {
            if (line.isEmpty())
                continue;
            final Path path = Path.of(line);
            sources.add(new MemorySource(path, Files.readString(path, StandardCharsets.UTF_8)));
        }
        final JavaCompiler compiler = ToolProvider.getSystemJavaCompiler();
        if (compiler == null) {
            System.err.println("no system Java compiler");
            System.exit(1);
        }
        final StandardJavaFileManager files = compiler.getStandardFileManager(null, null, StandardCharsets.UTF_8);
        for (int round = 1; round <= rounds; ++round) {
            final AtomicInteger errors = new AtomicInteger();
            final JavacTask task = (JavacTask) compiler.getTask(null, files, diagnostic -> {
                if (diagnostic.getKind() == Diagnostic.Kind.ERROR)
                    errors.incrementAndGet();
            }, List.of("-proc:none"), null, sources);
            final long start = System.nanoTime();
            int units = 0;
            for (CompilationUnitTree unit : task.parse()) {
                if (unit != null)
                    ++units;
            }
            final double seconds = (System.nanoTime() - start) / 1e9;
            System.out.printf(Locale.ROOT, "round %d %.6f %d %d%n", round, seconds, units, errors.get());
        }
        if (args.length == 3) {
            for (int index = 0; index < sources.size(); ++index) {
                final double[] times = new double[rounds];
                for (int round = 0; round < rounds; ++round) {
                    final JavacTask task = (JavacTask) compiler.getTask(null, files, diagnostic -> {
                    }, List.of("-proc:none"), null, List.of(sources.get(index)));
                    final long start = System.nanoTime();
                    task.parse();
                    times[round] = (System.nanoTime() - start) / 1e9;
                }
                java.util.Arrays.sort(times);
                System.out.printf(Locale.ROOT, "file %d %.6f%n", index, times[rounds / 2]);
            }
        }
        files.close();
    }
}
