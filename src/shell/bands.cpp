#include "shell/bands.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QWidget>
#include <vector>

#include <QPointer>

#include "display/gui/picture_widget.h"
#include "display/view.h"
#include "document/view_settings.h"
#include "shell/toolbar_control.h"
#include "support/errors.h"
#include "support/gui/main_window_host.h"

namespace shell {
namespace {

struct ToolWindow {
  QString band;
  QString tool;
  ToolWindowFactory make;
  bool size_band = false;
};

// The docked tool windows in the order a layout load attaches them (the
// main window gives the statistics and property windows their makers).
std::vector<ToolWindow>& tool_windows() {
  static std::vector<ToolWindow> rows = {
      {"barStatistics", "frmStatistics", nullptr, false},
      {"barText", "frmText", nullptr, true},
      {"barProperties", "frmProperties", nullptr, false},
  };
  return rows;
}

const ToolWindow* tool_window(const QString& band) {
  for (const auto& row : tool_windows())
    if (row.band == band) return &row;
  return nullptr;
}

// Puts the band's window in when the band hosts nothing; true when it did.
// size: the window's own size, before the band fitted it.
bool host_when_empty(ToolbarControl& ab, const ToolWindow& row, QSize* size = nullptr) {
  if (!row.make || ab.hosted_window(row.band)) return false;
  QWidget* window = row.make();
  window->setObjectName(row.tool);
  if (size) *size = window->size();
  ab.host_window(row.band, window);
  return true;
}

// The main window's state as the last refit after a change between normal
// and maximised saw it (0 normal, 2 maximised), the client size (the space
// the bands leave for the drawing) and the window size last seen.
struct WindowLayout {
  int LastWindowState = 0;
  QSize kept_client;
  QSize last_window;
};
WindowLayout layout_state;

// The main window's toolbar control, handed over with its band events.
QPointer<ToolbarControl> the_bands;

// The main window's parts the band events work on, while the window exists.
struct MainParts {
  QWidget* window = nullptr;
  ToolbarControl* bands = nullptr;
  QWidget* picture = nullptr;
  explicit operator bool() const { return window != nullptr; }
};
MainParts main_parts() {
  support::MainWindowHost* host = support::main_window_host();
  if (!host || !the_bands) return {};
  return {host->window(), the_bands.data(), host->drawing()};
}

// Whether the view's fit was made for the picture at its present size.
bool fitted_to(const QWidget& picture) {
  const auto& s = document::view_settings();
  return picture.width() == s.picwidth && picture.height() == s.picheight;
}

int window_state(const QWidget& w) {
  if (w.isMinimized()) return 1;
  return w.isMaximized() ? 2 : 0;
}

// The client area (the drawing picture) changed while the main window kept
// its size: a band opened, closed, docked elsewhere or floated.  Taken once
// the picture's image has its new size, which the fit reads.
void client_area_resized() {
  const MainParts w = main_parts();
  if (w && w.window->size() == layout_state.last_window) frmMain::abMain_Resize();
}

}  // namespace

void set_tool_window(const QString& band, const QString& tool, ToolWindowFactory make, bool size_band) {
  for (auto& row : tool_windows())
    if (row.band == band) {
      row = {band, tool, std::move(make), size_band};
      return;
    }
  tool_windows().push_back({band, tool, std::move(make), size_band});
}

bool tool_window_available(const QString& band) {
  const ToolWindow* row = tool_window(band);
  return row && row->make;
}

void attach_tool_windows(bool only_open_bands) {
  const MainParts w = main_parts();
  if (!w) return;
  for (const auto& row : tool_windows())
    if (!only_open_bands || w.bands->band_open(row.band)) host_when_empty(*w.bands, row);
}

void connect_band_events(QWidget& window, ToolbarControl& ab, display::PictureWidget& picture) {
  layout_state = {};
  the_bands = &ab;
  auto text = [](const QString& name) { return name.toStdString(); };
  QObject::connect(&ab, &ToolbarControl::bandOpen, &window, [text](const QString& n) { frmMain::abMain_BandOpen(text(n)); });
  QObject::connect(&ab, &ToolbarControl::bandClose, &window, [text](const QString& n) { frmMain::abMain_BandClose(text(n)); });
  QObject::connect(&ab, &ToolbarControl::bandDock, &window, [text](const QString& n) { frmMain::abMain_BandDock(text(n)); });
  QObject::connect(&ab, &ToolbarControl::bandMove, &window, [text](const QString& n) { frmMain::abMain_BandMove(text(n)); });
  QObject::connect(&picture, &display::PictureWidget::resized, &window, client_area_resized);
}

}  // namespace shell

namespace frmMain {


void abMain_BandOpen(const std::string& band) {
  try {
    const shell::MainParts w = shell::main_parts();
    if (!w) return;
    auto& ab = *w.bands;
    const QString name = QString::fromStdString(band);
    if (const auto* row = shell::tool_window(name)) {
      QSize size;
      if (shell::host_when_empty(ab, *row, &size) && row->size_band) ab.size_band(name, size);
    } else if (name == "OSnapMenu") {
      QAction* osnap = ab.tool("OSnap");
      const bool snapping = osnap && osnap->isChecked();
      if (QWidget* menu = ab.band(name))
        for (QAction* a : menu->actions()) {
          if (a->isSeparator()) continue;
          a->setVisible(shell::ToolbarControl::selector(a) == 0 ? snapping : !snapping);
        }
      // The configured kinds, not those active for a single pick.
      const auto& f = document::view_settings().osnapfeatures;
      const struct {
        const char* key;
        int kind;
      } kinds[] = {{"93", 1}, {"94", 2}, {"103", 3}, {"105", 5}, {"107", 4}};
      for (const auto& k : kinds)
        if (QAction* a = ab.tool_by_key(name, k.key)) a->setChecked(f[k.kind] != 0);
    }
  } catch (...) {
    HuntERR31::Report("frmMain.abMain_BandOpen(Band,Cancel)", {band, 0});
  }
}

void abMain_BandClose(const std::string& band) {
  try {
    const shell::MainParts w = shell::main_parts();
    const QString name = QString::fromStdString(band);
    // A window the band made goes with it; one its own subsystem put in
    // (and keeps) stays.
    if (w && shell::tool_window_available(name) && w.bands->hosted_window(name))
      w.bands->host_window(name, nullptr);
    if (w && (name == "barStatistics" || name == "barProperties")) {
      w.bands->recalc_layout();
      Tesk37_A::full_view(-1);
    }
  } catch (...) {
    HuntERR31::Report("frmMain.abMain_BandClose(Band)", {band});
  }
}

void abMain_BandDock(const std::string& band) {
  try {
    if (const shell::MainParts w = shell::main_parts()) w.bands->recalc_layout();
  } catch (...) {
    HuntERR31::Report("frmMain.abMain_BandDock(Band)", {band});
  }
}

void abMain_BandMove(const std::string& band) {
  try {
    const shell::MainParts w = shell::main_parts();
    if (!w) return;
    w.bands->recalc_layout();
    Tesk37_A::full_view(-1);
  } catch (...) {
    HuntERR31::Report("frmMain.abMain_BandMove(Band)", {band});
  }
}

void abMain_Resize() {
  const shell::MainParts w = shell::main_parts();
  if (!w) return;
  auto& st = shell::layout_state;
  const QSize client = w.picture->size();
  try {
    const int state = shell::window_state(*w.window);
    if (state == 1) return;
    const bool changed = (state == 0 && st.LastWindowState == 2) || (state == 2 && st.LastWindowState == 0);
    if (w.window->isVisible() && client != st.kept_client) {
      if (changed) {
        w.bands->recalc_layout();
        Tesk37_A::full_view(-1);
        st.LastWindowState = state;
      } else if (!shell::fitted_to(*w.picture)) {
        // Bands took or gave back room (or the window changed size with no
        // refit of its own): the view keeps its centre and size but is
        // fitted to the new client area, so that a unit is as long across
        // as up and what a click picks is what is shown there.
        Tesk37_A::full_view(-1);
      }
    }
  } catch (...) {
    const QRect r = w.picture->geometry();
    HuntERR31::Report("frmMain.abMain_Resize(Left,Top,Width,Height)", {r.left(), r.top(), r.width(), r.height()});
  }
  st.kept_client = client;
  st.last_window = w.window->size();
}

void Form_Resize() {
  const shell::MainParts w = shell::main_parts();
  if (!w || !w.window->isVisible()) return;
  if (shell::window_state(*w.window) == 0 && shell::layout_state.LastWindowState == 0) {
    w.bands->recalc_layout();
    Tesk37_A::full_view(0);
  }
}

}  // namespace frmMain
