#pragma once

// Command ids in the toolkit's range. The table keeps the program's own numbers (most of them above
// 32767, which wx refuses as window and menu ids); menus, toolbars, accelerators and event bindings
// use the window id, and the command registry the command id:
//   below 27000 and 28416..28671 (the languages): the same number;
//   57344..58367 (the platform's standard commands): 27000 onwards;
//   32768..36862: 28672 onwards, up to 32766.
namespace talvor {

// The window id of the command; -1 when the command has none.
int windowIdOfCommand(unsigned command);
// The command of the window id; 0 when it stands for none.
unsigned commandOfWindowId(int windowId);

} // namespace talvor
