#include "cnc/control_program.h"

#include <filesystem>

#include "document/text_io.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "support/helpers.h"
#include "support/vb.h"

namespace cnc {
namespace {

// The installed mill control: a folder of its own under /opt when one was
// installed there, else under /usr/local.
constexpr const char* kFirstDir = "/opt/Stavelock Pro/";
constexpr const char* kSecondDir = "/usr/local/Stavelock Pro/";
constexpr const char* kExecutable = "zelcore";
// The location file holds one path.
constexpr platform::ReadLimit kLocationRead{64u << 10, "a program location file"};

// An unreadable folder, or one that fails while it is listed, holds none.
bool folder_holds_a_file(const std::string& dir) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) return true;
  return false;
}

// Replaces every occurrence of word (letters compared without regard to case).
std::string replace_word(const std::string& text, const std::string& word, const std::string& by) {
  const std::string upper = vb::UCase(text);
  const std::string key = vb::UCase(word);
  std::string out;
  size_t from = 0;
  for (size_t at = upper.find(key); at != std::string::npos; at = upper.find(key, from)) {
    out += text.substr(from, at - from) + by;
    from = at + key.size();
  }
  return out + text.substr(from);
}

}  // namespace

std::string location_file() { return platform::resolve_path(platform::program_dir() + "qrx_loc.dat"); }

bool read_location(std::string& path) {
  const std::string name = location_file();
  if (!MWin32API::FileExists(name)) return false;
  const auto items = document::read_text_items(name, kLocationRead);
  path = items.empty() ? std::string() : items.front();
  return true;
}

void write_location(const std::string& path) {
  platform::TextWriter text;
  text.write_line(path.empty() ? kNoPathAssigned : path);
  text.commit(location_file());
}

std::string installed_folder(const std::string& first_dir, const std::string& second_dir) {
  for (const std::string& dir : {first_dir, second_dir})
    if (folder_holds_a_file(dir)) return dir;
  return "";
}

std::string installed_folder() { return installed_folder(kFirstDir, kSecondDir); }

std::string default_executable(const std::string& first_dir, const std::string& second_dir) {
  const std::string dir = installed_folder(first_dir, second_dir);
  return (dir.empty() ? second_dir : dir) + kExecutable;
}

std::string default_executable() { return default_executable(kFirstDir, kSecondDir); }

std::string control_executable(bool lathe) {
  std::string path;
  if (!read_location(path)) path.clear();
  if (path.empty() || vb::UCase(path) == kNoPathAssigned) path = default_executable();
  if (lathe) path = replace_word(replace_word(path, "ZELCORE", "VARNOLT"), "Stavelock", "Corvale");
  // File names on this system are case-sensitive; the control's name is not.
  return platform::resolve_path(path);
}

}  // namespace cnc
