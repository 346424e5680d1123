// The declarations javac binds, for the name-resolution comparison test: compiles the sources named
// in LISTFILE together (errors do not stop the attribution) and writes one line to OUTFILE for every
// method call whose receiver and arguments javac could type and every field access through a
// qualifier whose target javac knows:
//   FILE \t LINE \t COLUMN \t call|field \t DECLARING CLASS \t NAME \t ERASED PARAMETER TYPES (",")
// LINE and COLUMN (from 1, tabs expanded to 8) are those of the name; the class is its canonical
// name ("java.util.Map.Entry"); fields have no parameter column text.
//
// usage: java -cp FOLDER JavacBindings LISTFILE OUTFILE

import com.sun.source.tree.CompilationUnitTree;
import com.sun.source.tree.ExpressionTree;
import com.sun.source.tree.IdentifierTree;
import com.sun.source.tree.LineMap;
import com.sun.source.tree.MemberSelectTree;
import com.sun.source.tree.MethodInvocationTree;
import com.sun.source.tree.Tree;
import com.sun.source.util.JavacTask;
import com.sun.source.util.SourcePositions;
import com.sun.source.util.TreePath;
import com.sun.source.util.TreePathScanner;
import com.sun.source.util.Trees;

import java.io.IOException;
import java.io.PrintWriter;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

import javax.lang.model.element.Element;
import javax.lang.model.element.ElementKind;
import javax.lang.model.element.ExecutableElement;
import javax.lang.model.element.NestingKind;
import javax.lang.model.element.TypeElement;
import javax.lang.model.element.VariableElement;
import javax.lang.model.type.TypeKind;
import javax.lang.model.type.TypeMirror;
import javax.lang.model.util.Types;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileObject;
import javax.tools.StandardJavaFileManager;
import javax.tools.ToolProvider;

public final class JavacBindings {
    public static void main(String[] args) throws IOException {
        if (args.length != 2) {
            System.err.println("usage: JavacBindings LISTFILE OUTFILE");
            System.exit(2);
        }
        final List<Path> paths = new ArrayList<Path>();
        for (String line : Files.readAllLines(Path.of(args[0]), StandardCharsets.UTF_8)) {
            if (!line.isEmpty())
                paths.add(Path.of(line));
        }
        final JavaCompiler compiler = ToolProvider.getSystemJavaCompiler();
        if (compiler == null) {
            System.err.println("no system Java compiler");
            System.exit(1);
        }
        final StandardJavaFileManager files = compiler.getStandardFileManager(null, null, StandardCharsets.UTF_8);
        final Iterable<? extends JavaFileObject> units = files.getJavaFileObjectsFromPaths(paths);
        final List<String> options = List.of("-proc:none", "-nowarn", "-Xlint:none", "-XDshould-stop.ifError=FLOW",
                "-XDshould-stop.at=FLOW", "-encoding", "UTF-8");
        // Diagnostics are dropped: a corpus with a missing library still binds what it can.
        final JavacTask task = (JavacTask) compiler.getTask(null, files, diagnostic -> {}, options, null, units);
        final Iterable<? extends CompilationUnitTree> trees = task.parse();
        task.analyze();
        final Trees treeUtilities = Trees.instance(task);
        final Types types = task.getTypes();
        try (PrintWriter out = new PrintWriter(Files.newBufferedWriter(Path.of(args[1]), StandardCharsets.UTF_8))) {
            for (CompilationUnitTree unit : trees)
                new Scanner(unit, treeUtilities, types, out).scan(unit, null);
        }
    }

    private static final class Scanner extends TreePathScanner<Void, Void> {
        private final CompilationUnitTree unit;
        private final Trees trees;
        private final Types types;
        private final PrintWriter out;
        private final SourcePositions positions;
        private final String file;

        Scanner(CompilationUnitTree unit, Trees trees, Types types, PrintWriter out) {
            this.unit = unit;
            this.trees = trees;
            this.types = types;
            this.out = out;
            this.positions = trees.getSourcePositions();
            this.file = Path.of(unit.getSourceFile().toUri()).toAbsolutePath().normalize().toString();
        }

        @Override
        public Void visitMethodInvocation(MethodInvocationTree node, Void unused) {
            final ExpressionTree select = node.getMethodSelect();
            final Element element = trees.getElement(new TreePath(getCurrentPath(), select));
            if (element instanceof ExecutableElement && element.getKind() == ElementKind.METHOD && typed(node))
                report(select, "call", element);
            return super.visitMethodInvocation(node, unused);
        }

        @Override
        public Void visitMemberSelect(MemberSelectTree node, Void unused) {
            final Tree parent = getCurrentPath().getParentPath().getLeaf();
            final boolean calledName = parent instanceof MethodInvocationTree
                    && ((MethodInvocationTree) parent).getMethodSelect() == node;
            if (!calledName) {
                final Element element = trees.getElement(getCurrentPath());
                if (element instanceof VariableElement
                        && (element.getKind() == ElementKind.FIELD || element.getKind() == ElementKind.ENUM_CONSTANT))
                    report(node, "field", element);
            }
            return super.visitMemberSelect(node, unused);
        }

        // Whether every argument and the receiver have types: with a class of a missing library among
        // them, javac's choice of overload is its error recovery, not a binding.
        private boolean typed(MethodInvocationTree node) {
            final List<ExpressionTree> parts = new ArrayList<ExpressionTree>(node.getArguments());
            if (node.getMethodSelect() instanceof MemberSelectTree)
                parts.add(((MemberSelectTree) node.getMethodSelect()).getExpression());
            for (ExpressionTree part : parts) {
                final TypeMirror type = trees.getTypeMirror(new TreePath(getCurrentPath(), part));
                if (type == null || type.getKind() == TypeKind.ERROR)
                    return false;
            }
            return true;
        }

        private void report(ExpressionTree name, String kind, Element element) {
            if (!(element.getEnclosingElement() instanceof TypeElement))
                return; // an array's length
            final TypeElement type = (TypeElement) element.getEnclosingElement();
            if (type.getNestingKind() == NestingKind.LOCAL || type.getNestingKind() == NestingKind.ANONYMOUS)
                return; // a member of a class that has no qualified name
            final String owner = type.getQualifiedName().toString();
            final String simple = element.getSimpleName().toString();
            if (simple.equals("class") || simple.equals("this") || simple.equals("super"))
                return; // class literals and qualified this: no declaration
            if (owner.isEmpty())
                return;
            long start;
            if (name instanceof MemberSelectTree)
                start = positions.getEndPosition(unit, name) - simple.length();
            else if (name instanceof IdentifierTree)
                start = positions.getStartPosition(unit, name);
            else
                return;
            if (start < 0)
                return;
            final LineMap lines = unit.getLineMap();
            final StringBuilder parameters = new StringBuilder();
            if (element instanceof ExecutableElement) {
                for (VariableElement parameter : ((ExecutableElement) element).getParameters()) {
                    if (parameter != ((ExecutableElement) element).getParameters().get(0))
                        parameters.append(',');
                    parameters.append(types.erasure(parameter.asType()).toString());
                }
            }
            out.println(file + '\t' + lines.getLineNumber(start) + '\t' + lines.getColumnNumber(start) + '\t' + kind
                    + '\t' + owner + '\t' + simple + '\t' + parameters);
        }
    }
}
