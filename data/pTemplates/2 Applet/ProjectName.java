/*
 * Main.java
 * The applet of [$PROJECTNAME], created on [$PROJECTDATE]
 */

import java.applet.Applet;
import java.awt.Graphics;

public class Main extends Applet {

	@Override
	public void paint(Graphics g) {
		g.drawString("[$PROJECTNAME]", 20, 20);
	}
}
