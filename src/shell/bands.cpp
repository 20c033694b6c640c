#include "shell/bands.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QWidget>
#include <vector>

#include "display/gui/picture_widget.h"
#include "display/view.h"
#include "document/view_settings.h"
#include "shell/frm_statistics.h"
#include "shell/main_window.h"
#include "support/errors.h"

namespace shell {
namespace {

struct ToolWindow {
  QString band;
  QString tool;
  ToolWindowFactory make;
  bool size_band = false;
};

// The docked tool windows in the order a layout load attaches them.
std::vector<ToolWindow>& tool_windows() {
  static std::vector<ToolWindow> rows = {
      {"barStatistics", "frmStatistics",
       [] {
         auto* w = new frmStatistics;
         if (MainWindow* m = main_window()) m->show_statistics_in(w);
         return static_cast<QWidget*>(w);
       },
       false},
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
  MainWindow* w = main_window();
  if (w && w->size() == layout_state.last_window) frmMain::abMain_Resize();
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
  MainWindow* w = main_window();
  if (!w) return;
  for (const auto& row : tool_windows())
    if (!only_open_bands || w->abMain().band_open(row.band)) host_when_empty(w->abMain(), row);
}

void connect_band_events(MainWindow& window) {
  layout_state = {};
  ToolbarControl& ab = window.abMain();
  auto text = [](const QString& name) { return name.toStdString(); };
  QObject::connect(&ab, &ToolbarControl::bandOpen, &window, [text](const QString& n) { frmMain::abMain_BandOpen(text(n)); });
  QObject::connect(&ab, &ToolbarControl::bandClose, &window, [text](const QString& n) { frmMain::abMain_BandClose(text(n)); });
  QObject::connect(&ab, &ToolbarControl::bandDock, &window, [text](const QString& n) { frmMain::abMain_BandDock(text(n)); });
  QObject::connect(&ab, &ToolbarControl::bandMove, &window, [text](const QString& n) { frmMain::abMain_BandMove(text(n)); });
  QObject::connect(window.picDrawing(), &display::PictureWidget::resized, &window, client_area_resized);
}

}  // namespace shell

namespace frmMain {

using shell::main_window;

void abMain_BandOpen(const std::string& band) {
  try {
    shell::MainWindow* w = main_window();
    if (!w) return;
    auto& ab = w->abMain();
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
    shell::MainWindow* w = main_window();
    const QString name = QString::fromStdString(band);
    // A window the band made goes with it; one its own subsystem put in
    // (and keeps) stays.
    if (w && shell::tool_window_available(name) && w->abMain().hosted_window(name))
      w->abMain().host_window(name, nullptr);
    if (w && (name == "barStatistics" || name == "barProperties")) {
      w->abMain().recalc_layout();
      Tesk37_A::full_view(-1);
    }
  } catch (...) {
    HuntERR31::Report("frmMain.abMain_BandClose(Band)", {band});
  }
}

void abMain_BandDock(const std::string& band) {
  try {
    if (shell::MainWindow* w = main_window()) w->abMain().recalc_layout();
  } catch (...) {
    HuntERR31::Report("frmMain.abMain_BandDock(Band)", {band});
  }
}

void abMain_BandMove(const std::string& band) {
  try {
    shell::MainWindow* w = main_window();
    if (!w) return;
    w->abMain().recalc_layout();
    Tesk37_A::full_view(-1);
  } catch (...) {
    HuntERR31::Report("frmMain.abMain_BandMove(Band)", {band});
  }
}

void abMain_Resize() {
  shell::MainWindow* w = main_window();
  if (!w) return;
  auto& st = shell::layout_state;
  const QSize client = w->picDrawing()->size();
  try {
    const int state = shell::window_state(*w);
    if (state == 1) return;
    const bool changed = (state == 0 && st.LastWindowState == 2) || (state == 2 && st.LastWindowState == 0);
    if (w->isVisible() && client != st.kept_client) {
      if (changed) {
        w->abMain().recalc_layout();
        Tesk37_A::full_view(-1);
        st.LastWindowState = state;
      } else if (!shell::fitted_to(*w->picDrawing())) {
        // Bands took or gave back room (or the window changed size with no
        // refit of its own): the view keeps its centre and size but is
        // fitted to the new client area, so that a unit is as long across
        // as up and what a click picks is what is shown there.
        Tesk37_A::full_view(-1);
      }
    }
  } catch (...) {
    const QRect r = w->picDrawing()->geometry();
    HuntERR31::Report("frmMain.abMain_Resize(Left,Top,Width,Height)", {r.left(), r.top(), r.width(), r.height()});
  }
  st.kept_client = client;
  st.last_window = w->size();
}

void Form_Resize() {
  shell::MainWindow* w = main_window();
  if (!w || !w->isVisible()) return;
  if (shell::window_state(*w) == 0 && shell::layout_state.LastWindowState == 0) {
    w->abMain().recalc_layout();
    Tesk37_A::full_view(0);
  }
}

}  // namespace frmMain
