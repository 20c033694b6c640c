#pragma once
// The docked tool windows and the band events of the main window: a tool
// window is put into its band when the band opens (or a layout loads) and
// unloaded when the band closes; the snap menu follows the snap settings;
// and the drawing's view is fitted again when the space left for it
// changes.  (The drawing's mouse handling keeps the click that opened or
// closed a band from the drawing: editing::band_opened.)
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace display {
class PictureWidget;
}  // namespace display

namespace shell {

class ToolbarControl;

// Makes the window of a docked band ("barText", "barStatistics",
// "barProperties"); the band's tool is named after the window ("frmText").
// size_band: the band takes the window's size when the window is put in.
// A window made this way is unloaded when its band closes and made again
// when it opens; a window that its subsystem hosts itself
// (ToolbarControl::host_window) without a factory stays in its band.
using ToolWindowFactory = std::function<QWidget*()>;
void set_tool_window(const QString& band, const QString& tool, ToolWindowFactory make, bool size_band);

// True when the band's tool window can be made in this build.
bool tool_window_available(const QString& band);

// Puts every tool window that has a factory into its band when the band
// hosts nothing yet ("barStatistics", "barText", "barProperties" in that
// order), whether the band is open or not (only_open_bands: only into the
// bands that are open).
void attach_tool_windows(bool only_open_bands = false);

// Connects the main window's band events (its toolbar control's) and the
// watch on the space the bands leave for its drawing picture.  The events
// act while the main window is the installed support::main_window_host().
void connect_band_events(QWidget& window, ToolbarControl& bands, display::PictureWidget& picture);

}  // namespace shell

namespace frmMain {
void abMain_BandOpen(const std::string& band);
void abMain_BandClose(const std::string& band);
void abMain_BandDock(const std::string& band);
void abMain_BandMove(const std::string& band);
// The client area (the drawing picture) was resized: after a change
// between normal and maximised the view is fitted again keeping its centre
// and size; so it is when bands alone changed the client area.
void abMain_Resize();
// The main window was resized: dragging the border of the normal window
// resets the view to the full view.
void Form_Resize();
}  // namespace frmMain
