/*
 * FileName.java
 * Created FileDate
 */

public class FileName {

    public FileName() {
    }
}
