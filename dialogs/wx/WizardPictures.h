#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/imaglist.h>

// The wizards' pictures, drawn here: the 100 x 64 header pictures, the 32 x 32 project template
// icons, the package trees' 16 x 16 icons and the interface tree's check boxes. Each picture has
// one colour of its own, which the screenshot tests look for.
namespace talvor {

enum class WizardPicture {
    NewFile, // also the empty project
    NewClass,
    NewInterface,
    NewPackage,
    JavaApplication,
    AppletApplication,
    WebApplication
};

wxBitmap wizardHeaderPicture(WizardPicture picture);
wxColour wizardPictureColour(WizardPicture picture);

// Four 32 x 32 icons: 0 empty project, 1 application, 2 applet, 3 web application.
wxImageList* makeTemplateIcons();
wxColour templateIconColour(int index);

// The New File lists' five 16 x 16 icons: 0 a file of no kind, 2 a category folder, 3 a Java
// source, 4 a file of another kind.
wxImageList* makeFileListImages();
wxColour fileListIconColour(int index);

// The package browser's five icons (1 package, 4 class or interface).
wxImageList* makeBrowserImages();
// The interface page's icons: 1 interface, 2 package.
wxImageList* makeInterfaceImages();
// State images of the interface tree: 8 checked, 9 unchecked (0-7 empty).
wxImageList* makeCheckStateImages();
wxColour checkMarkColour();
wxColour packageIconColour();

} // namespace talvor
