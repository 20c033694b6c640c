#include "platform/program_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace platform {
namespace {

std::string with_slash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string home_folder() {
  if (const char* h = std::getenv("FERROWEN_HOME"); h && *h) return h;
  // A relative XDG_DATA_HOME is invalid and is ignored.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') return std::string(x) + "/ferrowen";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    home = pw && pw->pw_dir ? pw->pw_dir : "/tmp";
  }
  return std::string(home) + "/.local/share/ferrowen";
}

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool same_ignoring_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

// The entry of folder whose name equals name but for case ("" when none).
// Where several do (PLATE.CDM and plate.cdm), the one whose letters differ
// from name's in the fewest places: "plate.CDM", the command line's name
// with its extension forced, is plate.cdm, not PLATE.CDM; a tie goes to the
// first in byte order.
std::string match_in(const std::string& folder, const std::string& name) {
  std::string best;
  size_t best_diff = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (!same_ignoring_case(entry, name)) continue;
    size_t diff = 0;
    for (size_t i = 0; i < entry.size() && i < name.size(); ++i) diff += entry[i] != name[i];
    if (best.empty() || diff < best_diff || (diff == best_diff && entry < best)) best = entry, best_diff = diff;
  }
  return best;
}

}  // namespace

std::string data_dir() { return with_slash(FERROWEN_DATA_DIR); }

void seed_folder(const std::string& from, const std::string& to) {
  std::error_code ec;
  if (!fs::is_directory(from, ec)) return;
  for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path target = fs::path(to) / fs::relative(it->path(), from, ec);
    std::error_code e;
    if (it->is_directory(e)) {
      fs::create_directories(target, e);
    } else if (it->is_regular_file(e) && !fs::exists(fs::symlink_status(target, e))) {
      // Copy under a temporary name first, so that an interrupted copy
      // never leaves a half file that would then count as the user's own.
      fs::create_directories(target.parent_path(), e);
      fs::path part = target;
      part += ".seeding";
      if (fs::copy_file(it->path(), part, fs::copy_options::overwrite_existing, e)) {
        fs::rename(part, target, e);
      }
      if (e) fs::remove(part, e);
    }
  }
}

std::string program_dir() {
  static std::string prepared;
  const std::string dir = with_slash(home_folder());
  std::error_code ec;
  if (dir != prepared || !fs::is_directory(dir + "CNC", ec)) {
    fs::create_directories(dir, ec);
    seed_folder(data_dir(), dir);
    fs::create_directories(dir + "CNC", ec);
    prepared = dir;
  }
  return dir;
}

std::string drawing_dir() { return program_dir() + "CNC/"; }

std::string resolve_path(const std::string& name) {
  std::string path = name;
  for (char& c : path)
    if (c == '\\') c = '/';
  std::error_code ec;
  if (path.empty() || fs::exists(fs::symlink_status(path, ec))) return path;

  // Walk the parts: keep those that exist as written, look the others up
  // ignoring case, and give up at the first part that has no match.
  std::vector<std::string> parts;
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  std::string built = path[0] == '/' ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string part = parts[i];
    if (!fs::exists(fs::symlink_status(built + part, ec))) {
      part = match_in(built, part);
      if (part.empty()) return path;
    }
    built += part;
    if (i + 1 < parts.size()) built += '/';
  }
  if (path.back() == '/' && built.back() != '/') built += '/';
  return built;
}

}  // namespace platform
