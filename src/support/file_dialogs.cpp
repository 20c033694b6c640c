#include "support/file_dialogs.h"

#include "support/helpers.h"
#include "support/ui.h"

namespace support {

std::string default_extension(const std::string& filter) {
  const size_t bar = filter.find('|');
  if (bar == std::string::npos) return "";
  std::string patterns = filter.substr(bar + 1);
  patterns = patterns.substr(0, patterns.find('|'));
  std::string first = patterns.substr(0, patterns.find(';'));
  while (!first.empty() && first.front() == ' ') first.erase(first.begin());
  while (!first.empty() && first.back() == ' ') first.pop_back();
  if (first.rfind("*.", 0) != 0) return "";
  const std::string ext = first.substr(2);
  if (ext.empty() || ext.find_first_of("*?.") != std::string::npos) return "";
  return ext;
}

}  // namespace support

namespace DlgSaveFile {

std::string DlgSaveFile(const std::string& folder, const std::string& name, const std::string& title,
                        const std::string& filter, bool asks_before_replacing) {
  try {
    std::string dir = folder;
    std::string proposed = name;
    if (name.size() >= 2 && (name[1] == ':' || name[0] == '/')) dir.clear();  // a full path
    std::string path = support::ui().save_file_dialog(dir, proposed, title, filter, asks_before_replacing);
    if (path.empty()) return "";
    std::string chosen_dir, file;
    Tesk37_X::SplitPath(path, chosen_dir, file);
    const std::string ext = support::default_extension(filter);
    if (file.find('.') == std::string::npos && !ext.empty()) path += "." + ext;
    return path;
  } catch (...) {
    return "";
  }
}

}  // namespace DlgSaveFile
