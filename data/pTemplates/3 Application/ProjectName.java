/*
 * Main.java
 * The start of [$PROJECTNAME], created on [$PROJECTDATE]
 */

public class Main {

	public static void main(String[] args) {
		System.out.println("[$PROJECTNAME]");
	}
}
