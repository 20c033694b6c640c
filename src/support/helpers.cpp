#include "support/helpers.h"

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "platform/program_folder.h"
#include "support/ui.h"
#include "support/vb.h"

namespace {

// Length of the folder part of a name: up to and including the last "\" or
// "/"; without one, a drive prefix such as "C:"; otherwise nothing.  Only a
// letter and ":" at the very start count as a folder part, since ":" is an
// ordinary character of file names here.
size_t folder_length(const std::string& name) {
  const size_t sep = name.find_last_of("\\/");
  if (sep != std::string::npos) return sep + 1;
  const auto c = static_cast<unsigned char>(name.size() >= 2 ? name[0] : 0);
  if (name.size() >= 2 && name[1] == ':' && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return 2;
  return 0;
}

}  // namespace

namespace Tesk37_X {

float RoundTo(float x, int n) {
  // Powers of ten up to 10^22 are exact doubles: the table holds the very
  // values pow gives, without its cost for every coordinate of a save.
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const double scale = n >= 0 && n <= 22 ? kPow10[n] : std::pow(10.0, n);
  return static_cast<float>(std::floor(static_cast<double>(x) * scale + 0.5) / scale);
}

float NonZero(float x) { return x == 0 ? 0.000001f : x; }

std::string QualifyFileName(std::string& dir, const std::string& name, const std::string& ext) {
  const bool forced = !ext.empty() && ext[0] == '.';
  const std::string extension = forced ? ext.substr(1) : ext;
  const std::string trimmed = vb::Trim(name);
  const size_t cut = folder_length(trimmed);
  if (cut > 0) dir = trimmed.substr(0, cut);
  const std::string file = trimmed.substr(cut);
  const size_t dot = file.find('.');
  if (forced) return file.substr(0, dot) + "." + extension;
  if (dot != std::string::npos) return file;
  return file + "." + extension;
}

void SplitPath(const std::string& full_name, std::string& dir, std::string& file_name) {
  const size_t cut = folder_length(full_name);
  dir = full_name.substr(0, cut);
  file_name = full_name.substr(cut);
}

}  // namespace Tesk37_X

namespace Utilities {

double ParseNumber(const std::string& s) {
  const std::string text = vb::Trim(s);
  double v = 0;
  bool fraction = false, minus = false;
  int k = 1;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      const int digit = c - '0';
      if (!fraction) {
        v = v * 10 + digit;
      } else {
        v += digit / std::pow(10.0, k);
        ++k;
      }
    } else if (c == '.') {
      fraction = true;
    } else if (c == '-' && v == 0) {
      minus = true;
    }
  }
  return minus ? -v : v;
}

}  // namespace Utilities

namespace Tesk37_A {

void ask_user(const std::string& text, int kind, int& answer) {
  using support::MsgButtons;
  using support::MsgIcon;
  using support::MsgResult;
  switch (kind) {
    case 1:
      support::msg_box(text, MsgButtons::OK, MsgIcon::Information);
      answer = 1;
      break;
    case 2:
      answer = support::msg_box(text, MsgButtons::OKCancel, MsgIcon::Information) == MsgResult::OK ? 1 : 2;
      break;
    case 3: {
      const MsgResult r = support::msg_box(text, MsgButtons::YesNoCancel, MsgIcon::Information);
      answer = r == MsgResult::Yes ? 1 : r == MsgResult::No ? 2 : 3;
      break;
    }
    default:
      break;
  }
}

void show_error_code(int code) {
  if (code >= 0) return;
  int answer = 0;
  ask_user(" ZT error code:" + std::to_string(code) + "~ ", 1, answer);
}

}  // namespace Tesk37_A

namespace MWin32API {

bool FileExists(const std::string& name) {
  if (name.empty()) return false;
  std::error_code ec;
  const auto status = std::filesystem::status(platform::resolve_path(name), ec);
  return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

void SetBusyPointer(int mode) {
  if (mode == 0 || mode == 2) support::ui().set_busy_pointer(mode);
}

}  // namespace MWin32API

namespace Win32API {

std::string GetTempFileName(const std::string& dir, const std::string& prefix) {
  std::error_code ec;
  std::string folder = dir.empty() ? std::filesystem::temp_directory_path(ec).string() : platform::resolve_path(dir);
  if (folder.empty()) return "";
  if (folder.back() != '/') folder += '/';
  std::string name = folder + prefix + "XXXXXX.tmp";
  const int fd = mkstemps(name.data(), 4);
  if (fd < 0) return "";
  close(fd);
  return name;
}

}  // namespace Win32API
