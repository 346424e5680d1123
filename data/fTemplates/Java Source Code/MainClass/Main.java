/*
 * FileName.java
 * Created FileDate
 */

public class FileName {

    public static void main(String[] args) {
        System.out.println("Hello from FileName");
    }
}
