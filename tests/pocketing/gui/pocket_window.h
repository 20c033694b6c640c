#pragma once
// The real main window for the pocketing tests, offscreen, in a program
// folder of its own: commands chosen from its menus with the mouse, outlines
// selected on the drawing, and the cutting moves of a written program read
// back.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <QDialog>
#include <QTimer>

// Boost.Geometry trips gcc's may-be-uninitialized analysis in its headers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cnc/make_cnc.h"
#include "display/targets.h"
#include "editing/pending.h"
#include "editing/state.h"
#include "common/main_window_fixture.h"
#include "common/test_support.h"
#include "document/drawing_file.h"
#include "document/settings.h"
#include "model/attributes.h"
#include "model/geom_rows.h"
#include "model/tables.h"
#include "platform/program_folder.h"
#include "pocketing/pocket_state.h"
#include "shell/frm_main.h"
#include "shell/main_window.h"
#include "toolpath/pocketing_services.h"

namespace pocket_window {


namespace bg = boost::geometry;
using Pt = bg::model::d2::point_xy<double>;
using Poly = bg::model::polygon<Pt, false>;
using Seg = bg::model::segment<Pt>;

inline Poly box(double x0, double y0, double x1, double y1) {
  Poly p;
  bg::append(p.outer(), Pt(x0, y0));
  bg::append(p.outer(), Pt(x1, y0));
  bg::append(p.outer(), Pt(x1, y1));
  bg::append(p.outer(), Pt(x0, y1));
  bg::append(p.outer(), Pt(x0, y0));
  return p;
}

// One straight cutting move of a program: from, to, depth.
struct Move {
  double x0, y0, x1, y1, z;
};

// Reads the straight feed moves (G01) below Z 0 that change X or Y: the
// words G, X, Y, Z of each line, G and the coordinates modal.
inline std::vector<Move> cutting_moves(const std::string& program) {
  std::vector<Move> moves;
  std::istringstream in(program);
  std::string line;
  int g = 0;
  double x = 0, y = 0, z = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == ';' || line[0] == '%') continue;
    std::istringstream words(line);
    std::string w;
    double nx = x, ny = y, nz = z;
    while (words >> w) {
      const double v = std::atof(w.c_str() + 1);
      switch (w[0]) {
        case 'G': g = static_cast<int>(v); break;
        case 'X': nx = v; break;
        case 'Y': ny = v; break;
        case 'Z': nz = v; break;
        default: break;
      }
    }
    if (g == 1 && nz < 0 && z < 0 && (nx != x || ny != y)) moves.push_back({x, y, nx, ny, nz});
    x = nx, y = ny, z = nz;
  }
  return moves;
}

class PocketWindow : public testing_support::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    cnc::make_cnc_hooks().show_program = [this](const std::string& path) { shown_.push_back(path); };
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    toolpath::set_pocketing(nullptr);
  }

  // Chooses a command from the menu bar's menu `band` with the mouse.
  void choose(const char* band, const char* tool) {
    auto* menu = qobject_cast<QMenu*>(window_->abMain().band(band));
    ASSERT_NE(menu, nullptr) << band;
    QAction* action = window_->abMain().tool(tool);
    ASSERT_TRUE(action->isEnabled()) << tool;
    menu->popup(window_->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QApplication::processEvents();
    EXPECT_FALSE(menu->isVisible()) << tool;
  }

  // Draw > Select Contiguous and a click on the drawing near (x, y): the
  // outline through the entity there is selected.
  void select_outline_at(float x, float y) {
    choose("miDraw", "miSelectContiguous");
    editing::main_fields().cursorx = x;
    editing::main_fields().cursory = y;
    frmMain::hand_off_click(display::ScreenProxy());
  }

  // Runs `steps` on the modal window named `name` as soon as the command
  // about to be chosen shows it; closes it afterwards if the steps did not,
  // so that a failed step never leaves the test waiting.  `seen_` tells
  // whether it showed.
  void when_shown(const char* name, std::function<void(QDialog&)> steps) {
    seen_ = false;
    auto* poll = new QTimer(window_.get());
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [this, poll, name, steps, tries = 0]() mutable {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (!dialog || w->objectName() != name || !w->isVisible()) continue;
        poll->stop();
        poll->deleteLater();
        seen_ = true;
        steps(*dialog);
        if (dialog->isVisible()) dialog->reject();
        return;
      }
      if (++tries > 400) {
        poll->stop();
        poll->deleteLater();
      }
    });
    poll->start();
  }

  // What the drawing shows now, the stock about the part, kept as a
  // picture (when pictures are kept).
  void look(const char* name) {
    if (!testing_support::keeping_pictures()) return;
    auto& s = document::settings();
    s.partdimx = 5, s.partdimy = 3, s.xorigin = 1, s.yorigin = 1, s.roundstock = 0;
    window_->resize(1200, 800);
    window_->show();
    choose("miView", "miFullView");
    QTest::qWait(600);  // the staged redraw
    keep_window_picture(name);
  }

  bool seen_ = false;
  std::vector<std::string> shown_;
};

}  // namespace pocket_window
