// The screen's own colormap for every window of the program (internal to
// the layer; RunApplication uses it).
//
// Qt's X plugin makes a colormap of its own and gives it to every window,
// also to a window of the screen's default visual, where a colormap changes
// no pixel. A reader of the screen that reads it window by window, grouped
// by visual and colormap (xwd -root, and grabbers built on the same code),
// then counts a window lying wholly inside a lower window of the same group
// (a dialog, a message box, a menu or a tooltip over the main window) as
// part of that lower one and reads it through the lower window, which it
// covers: such a picture shows black where the upper window is. With the
// screen's default colormap the program's windows are in the root's group,
// and the screen is read as one picture.
//
// UI thread only. Without X (another platform) nothing is changed; a window
// of another visual (one with an alpha channel) keeps Qt's colormap, which
// its visual needs.
#pragma once

namespace orvo::ui {

// From now on, each native window made on the X screen's default visual
// gets the screen's default colormap as soon as it is created (before it
// is mapped), or, when Qt made it again as it showed it, at its first
// expose; call once the QApplication exists.
void UseScreenColormapForWindows();

}  // namespace orvo::ui
