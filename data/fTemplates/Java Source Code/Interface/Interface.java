/*
 * FileName.java
 * Created FileDate
 */

public interface FileName {
}
