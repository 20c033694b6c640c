#include "shell/recent_files.h"

#include <QAction>
#include <QMenu>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "document/drawing_file.h"
#include "document/file_state.h"
#include "editing/status_bar.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "shell/frm_main.h"
#include "shell/main_window.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/module_data.h"
#include "support/ui.h"
#include "support/vb.h"

namespace frmMain {
namespace {

struct Slots {
  std::array<std::string, 9> paths;
};

std::string list_file() { return platform::program_dir() + "CNC/Brolt.MRU"; }
// Nine paths; a list many times their length is not one.
constexpr platform::ReadLimit kListRead{64u << 10, "a recent-file list"};

// A plain existence test: an empty name counts as missing.
bool exists(const std::string& path) { return MWin32API::FileExists(path); }

// The file a line of the list names, when it exists.  A whole line is one
// path, commas and blanks (trailing ones too) belonging to it.  The list
// is written in UTF-8; one written before in Windows-1252 is read as
// that, and one whose paths gained blanks by hand has them trimmed, when
// the line as it stands names no file.
std::optional<std::string> listed_path(const std::string& line) {
  const std::string cp1252 = platform::from_cp1252(line);
  for (const std::string& candidate : {line, cp1252, vb::Trim(line), vb::Trim(cp1252)})
    if (exists(candidate)) return candidate;
  return std::nullopt;
}

// Takes slot i out of the list: the slots behind it move up, the last
// becomes empty.
void remove_slot(size_t i) {
  auto& entries = RecentFiles();
  for (size_t k = i; k + 1 < entries.size(); ++k) entries[k] = entries[k + 1];
  entries.back().clear();
}

// A listed drawing that is no longer there (not one that cannot be read).
bool gone(const std::string& path) {
  std::error_code ec;
  return std::filesystem::status(platform::resolve_path(path), ec).type() == std::filesystem::file_type::not_found;
}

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
    lines = platform::read_lines(list_file(), kListRead, platform::Encoding::Utf8);
  } catch (...) {
    // First start: no list yet.  A list that is no plain file or too large
    // is passed over as silently as one that cannot be read at all.
    return;
  }
  auto& entries = RecentFiles();
  size_t n = 0;
  for (const auto& line : lines) {
    if (n >= entries.size()) break;
    if (const auto path = listed_path(line)) entries[n++] = *path;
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
    for (size_t i = from; i > 0; --i) entries[i] = entries[i - 1];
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
        remove_slot(j);
      } else {
        ++j;
      }
    }
  }
  for (int n = 1; n <= 9; ++n) show_slot(n, entries[static_cast<size_t>(n - 1)]);
}

void save_MRU_list() {
  try {
    // UTF-8 holds every path the file system allows; a path with a line
    // break in it cannot be one line and is left out.
    platform::TextWriter out(platform::Encoding::Utf8);
    for (const auto& path : RecentFiles())
      if (!path.empty() && path.find_first_of("\r\n") == std::string::npos && exists(path)) out.write_line(path);
    out.commit(list_file());
  } catch (const std::exception& e) {
    // The list saved before stays; the user learns why this one was not.
    support::msg_box(std::string("Recent file list could not be saved") + "\r\n\r\n" + e.what(),
                     support::MsgButtons::OK, support::MsgIcon::Exclamation);
  }
}

void open_recent_file(int n) {
  try {
    if (n < 1 || n > 9) return;
    // The path as listed: blanks at either end belong to the file's name.
    const std::string path = RecentFiles()[static_cast<size_t>(n - 1)];
    if (path.empty()) return;
    // A drawing renamed or deleted since it was listed is named as gone,
    // before any question about the drawing on the screen, and its entry
    // leaves the list, as every gone file does when the list is read or
    // written.
    if (gone(path)) {
      support::msg_box(document::cannot_open_message(path, ENOENT), support::MsgButtons::OK,
                       support::MsgIcon::Exclamation);
      remove_slot(static_cast<size_t>(n - 1));
      refresh_MRU_menu();
      return;
    }
    if (!safe_EXIT(false)) return;
    auto& s = document::file_state();
    // Split as listed (the file dialog's name rule would trim the blanks).
    std::string folder, name;
    Tesk37_X::SplitPath(path, folder, name);
    if (name.find('.') == std::string::npos) name += ".CDM";
    s.selectedname = name;
    s.selecteddir = folder;
    s.chosenpath = path;
    load_Drawing();
    Tesk37_A::update_title();
  } catch (...) {
    HuntERR31::Report("frmMain.abMain_ToolClick(tool)", {"miRecentFile" + std::to_string(n)});
  }
}

}  // namespace frmMain
