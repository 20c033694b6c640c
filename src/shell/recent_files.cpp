#include "shell/recent_files.h"

#include <QAction>
#include <QMenu>

#include <filesystem>

#include "document/drawing_file.h"
#include "document/settings.h"
#include "editing/status_bar.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "shell/frm_main.h"
#include "shell/main_window.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/module_data.h"
#include "support/vb.h"

namespace frmMain {
namespace {

struct Slots {
  std::array<std::string, 9> paths;
};

std::string list_file() { return platform::program_dir() + "CNC/Brolt.MRU"; }

// A plain existence test: an empty name counts as missing.
bool exists(const std::string& path) { return MWin32API::FileExists(path); }

// Both copies of a recent-file tool: the control's own and the File menu's
// (one QAction serves both here).
void show_slot(int n, const std::string& path) {
  auto* w = shell::main_window();
  if (!w) return;
  QAction* a = w->abMain().tool(QString("miRecentFile%1").arg(n));
  if (!a) return;  // a layout without the tool: the others still update
  if (path.empty()) {
    a->setText("");
    a->setVisible(false);
  } else {
    a->setText(QString("&%1 - %2").arg(n).arg(QString::fromStdString(path)));
    a->setVisible(true);
  }
}

}  // namespace

std::array<std::string, 9>& RecentFiles() {
  static Slots* s = support::module_instance<Slots>();
  return s->paths;
}

void load_MRU_list() {
  std::vector<std::string> lines;
  try {
    lines = platform::read_lines(list_file());
  } catch (...) {
    return;  // first start: no list yet
  }
  auto& entries = RecentFiles();
  size_t n = 0;
  for (const auto& line : lines) {
    if (n >= entries.size()) break;
    // A whole line is one path: commas and inner blanks belong to it.
    const std::string path = vb::Trim(line);
    if (exists(path)) entries[n++] = path;
  }
  refresh_MRU_menu();
}

void add_MRU_file(const std::string& path) {
  auto& entries = RecentFiles();
  if (exists(path)) {
    // A path already listed leaves its own place, so that moving it to the
    // top does not push the last entry off the list.
    size_t from = entries.size() - 1;
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i] == path) {
        from = i;
        break;
      }
    for (size_t i = from; i > 0; --i) entries[i] = vb::Trim(entries[i - 1]);
    entries[0] = path;
  }
  refresh_MRU_menu();
}

void refresh_MRU_menu() {
  auto& entries = RecentFiles();
  // The first, most recent, copy of a path stays (exact comparison).
  for (size_t i = 0; i + 1 < entries.size(); ++i) {
    if (entries[i].empty()) continue;
    for (size_t j = i + 1; j < entries.size();) {
      if (entries[j] == entries[i]) {
        for (size_t k = j; k + 1 < entries.size(); ++k) entries[k] = entries[k + 1];
        entries.back().clear();
      } else {
        ++j;
      }
    }
  }
  for (int n = 1; n <= 9; ++n) show_slot(n, entries[static_cast<size_t>(n - 1)]);
}

void save_MRU_list() {
  try {
    platform::TextWriter out;
    for (const auto& path : RecentFiles())
      if (!path.empty() && exists(path)) out.write_line(path);
    out.commit(list_file());
  } catch (...) {
    // A list that cannot be written is left as it was.
  }
}

void open_recent_file(int n) {
  try {
    if (n < 1 || n > 9) return;
    const std::string path = vb::Trim(RecentFiles()[static_cast<size_t>(n - 1)]);
    if (path.empty()) return;
    if (!safe_EXIT(false)) return;
    auto& s = document::settings();
    std::string folder;
    s.selectedname = Tesk37_X::QualifyFileName(folder, path, "CDM");
    s.selecteddir = folder;
    s.chosenpath = path;
    load_Drawing();
    Tesk37_A::update_title();
  } catch (...) {
    HuntERR31::Report("frmMain.abMain_ToolClick(tool)", {"miRecentFile" + std::to_string(n)});
  }
}

}  // namespace frmMain
