/*
 * Turns a list of text items into the settings that shape CNC programs, writing them straight into
 * the shared output settings and number formats. The file to read is chosen from the setup name,
 * its items are loaded in one go, and a cursor then hands them out in order, each keyword taking
 * its value from the items after it. Errors raised while reading travel up to the outermost
 * loader, which reports them.
 */
#include "cnc/post_processor.h"

#include "document/cnc_output.h"
#include "document/file_state.h"
#include "document/number_formats.h"
#include "document/text_io.h"
#include "platform/program_folder.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/shell_hooks.h"
#include "support/vb.h"

namespace cnc {
namespace {

// A post-processor definition is a few dozen lines.
constexpr platform::ReadLimit kPostProcessorRead{1u << 20, "a post-processor definition"};

// A key the reader does not know: shown on the main window while the program
// is starting, in an information box afterwards; reading goes on.
void report_bad_key(const std::string& key) {
  std::string text = "Error in Post processor definition file:" + key;
  if (support::shell().starting_up()) {
    support::shell().print_on_main_window(text);
  } else {
    int answer = 0;
    Tesk37_A::ask_user(text, 1, answer);
  }
}

// The items of a definition, read one after the other.
class Items {
 public:
  // Keeps a reference, not a copy: the list must outlive the reader and stay unchanged while it is
  // read.
  explicit Items(const std::vector<std::string>& items) : items_(items) {}
  bool at_end() const { return next_ == items_.size(); }
  const std::string& next() {
    if (at_end()) support::vb_raise(support::vberr::InputPastEndOfFile);
    return items_[next_++];
  }

 private:
  const std::vector<std::string>& items_;
  size_t next_ = 0;
};

// HEADERTEXT and TRAILERTEXT: every item up to LISTEND, joined by CR LF.
std::string read_list(Items& items) {
  // Empty items before the first text leave no line, later ones do: "", "A", "", "B" gives A, a
  // blank line, B. Without a LISTEND, next() raises and the caller's setting keeps its former
  // text.
  std::string text;
  for (std::string item = items.next(); vb::UCase(item) != "LISTEND"; item = items.next()) {
    if (!text.empty()) text += "\r\n";
    text += item;
  }
  return text;
}

// Only the first letter counts, in either case: "yes" gives -1, "No" or "1" gives 0.
int16_t read_switch(Items& items) {
  const std::string& item = items.next();
  if (item.empty()) support::vb_raise(support::vberr::InvalidProcedureCall);
  return vb::UCase(item.substr(0, 1)) == "Y" ? -1 : 0;
}

bool exists(const std::string& name) { return MWin32API::FileExists(platform::resolve_path(name)); }

}  // namespace

void read_post_processor(const std::vector<std::string>& list) {
  auto& s = document::cnc_output();
  auto& fmt = document::number_formats();
  Items items(list);
  while (!items.at_end()) {
    std::string key = vb::UCase(items.next());
    // Empty items are skipped only where a keyword is due; right after a keyword an empty item is
    // its value.
    if (key.empty()) continue;
    if (key == "LISTSTART") {
      std::string list = vb::UCase(items.next());
      if (list == "HEADERTEXT") {
        s.headertext = read_list(items);
      } else if (list == "TRAILERTEXT") {
        s.trailertext = read_list(items);
      }
    } else if (key == "COMMENTCHR") {
      s.commentchr = items.next();
    } else if (key == "ABSCENTER") {
      s.abscenter = read_switch(items);
    } else if (key == "FORCEXYZ") {
      s.forcexyz = read_switch(items);
    } else if (key == "FORCEIJK") {
      s.forceijk = read_switch(items);
    } else if (key == "MAP") {
      s.axismap = vb::Trim(vb::UCase(items.next()));
    } else if (key == "INFORMAT") {
      fmt.inchcncformat = vb::Trim(vb::UCase(items.next()));
    } else if (key == "MMFORMAT") {
      fmt.mmcncformat = vb::Trim(vb::UCase(items.next()));
    } else {
      report_bad_key(key);
    }
  }
}

std::string post_processor_path() {
  std::string dir;
  std::string name = Tesk37_X::QualifyFileName(dir, document::file_state().setupname, ".msx");
  if (exists(platform::program_dir() + name)) return platform::resolve_path(platform::program_dir() + name);
  if (exists(name)) return platform::resolve_path(name);
  // Returned without a check that it exists; loadxsetup2 raises the error if it does not.
  return platform::resolve_path(platform::program_dir() + "standard.msx");
}

}  // namespace cnc

namespace frmMain {

void loadxsetup2(const std::string& path) {
  try {
    if (!MWin32API::FileExists(path)) support::vb_raise(support::vberr::FileNotFound, "", "File not found: " + path);
    cnc::read_post_processor(document::read_text_items(path, cnc::kPostProcessorRead));
  } catch (...) {
    HuntERR31::PassOn("frmMain.loadxsetup2(path$)", {path});
  }
}

void load_xsetup() {
  try {
    loadxsetup2(cnc::post_processor_path());
  } catch (...) {
    HuntERR31::Report("frmMain.load_xsetup");
  }
}

}  // namespace frmMain
