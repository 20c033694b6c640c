#pragma once
// What the windows of the subsystems ask of the main window: to be owned by
// it, to reach its drawing picture, and to dock in one of its bands.  The
// shell's main window installs itself as the host while it exists; a
// subsystem's window reaches it here and needs nothing of the shell.
#include <QString>
#include <QStringList>
#include <functional>

class QObject;
class QWidget;

namespace support {

class MainWindowHost {
 public:
  virtual ~MainWindowHost() = default;
  // The main window itself and its drawing picture.
  virtual QWidget* window() const = 0;
  virtual QWidget* drawing() const = 0;
  // The bands by name ("barText", "miFile", ...) and the band of a name
  // (nullptr for none).
  virtual QStringList band_names() const = 0;
  virtual QWidget* band(const QString& name) const = 0;
  // Puts a window into a docked band (nullptr empties it), shows or hides a band.
  virtual void host_window(const QString& band, QWidget* window) = 0;
  virtual void set_band_visible(const QString& band, bool visible) = 0;
  // Calls changed with the band's name and widget each time a band opens or
  // closes, as long as context lives.
  using BandWatcher = std::function<void(const QString& name, QWidget* band, bool opened)>;
  virtual void watch_bands(QObject* context, BandWatcher changed) = 0;
};

// The main window while it exists (nullptr before and after).
MainWindowHost* main_window_host();
// Installs the host; nullptr when the main window goes.
void set_main_window_host(MainWindowHost* host);

}  // namespace support
