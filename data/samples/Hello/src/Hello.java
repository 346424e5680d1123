/**
 * The sample project: build it with the Build button, run it with Run.
 */
public class Hello {
    public static void main(String[] args) {
        String name = args.length > 0 ? args[0] : "world";
        for (int i = 0; i < 3; i++) {
            System.out.println("Hello, " + name + "! (" + (i + 1) + ")");
        }
    }
}
