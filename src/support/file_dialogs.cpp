/*
 * Runs a save dialog in a loop until the user cancels or settles on a path whose files may be
 * written. Each round completes the extension from the filter, asks the caller's targets which
 * files that path means, and passes them to may_replace(), which puts its question through ui(). A
 * refusal or a No changes only the proposed name and goes round again. Names are compared and
 * looked up as file_written() resolves them.
 */
#include "support/file_dialogs.h"

#include <filesystem>
#include <system_error>

#include "platform/program_folder.h"
#include "support/helpers.h"
#include "support/ui.h"

namespace fs = std::filesystem;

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
  // Rejects a second dot as well as wildcards: "*.msu" gives "msu", while "*.tar.gz" gives "".
  if (ext.empty() || ext.find_first_of("*?.") != std::string::npos) return "";
  return ext;
}

std::string file_written(const std::string& name) { return platform::resolve_path(name); }

bool same_file(const std::string& a, const std::string& b) {
  const std::string ra = file_written(a), rb = file_written(b);
  if (ra == rb) return true;
  std::error_code ec;
  // When neither name exists on the disk, equivalent() reports an error, so two different
  // spellings of a new file count as different.
  return fs::equivalent(ra, rb, ec) && !ec;
}

bool may_replace(const std::vector<std::string>& files, const std::string& title) {
  std::vector<fs::path> found;
  for (const std::string& name : files) {
    const fs::path p = file_written(name);
    std::error_code ec;
    // The link itself is examined, not its target, so a link whose target is gone still counts as
    // an existing file and is asked about.
    const auto status = fs::symlink_status(p, ec);
    if (ec || !fs::exists(status) || fs::is_directory(status)) continue;
    bool listed_before = false;
    // Compares resolved paths, so two names that lead to the same spelling on the disk are listed
    // once.
    for (const fs::path& f : found) listed_before = listed_before || f == p;
    if (!listed_before) found.push_back(p);
  }
  if (found.empty()) return true;

  // Named as the disk has them; after the dialog has closed, the folder is
  // said too (a save may write beside the folder the dialog showed).
  bool one_folder = true;
  for (const fs::path& f : found) one_folder = one_folder && f.parent_path() == found.front().parent_path();
  // A save writes one file or a pair: "KEEP.CDM and KEEP.TPM".
  std::string text;
  for (const fs::path& f : found) {
    if (!text.empty()) text += " and ";
    text += one_folder ? f.filename().string() : f.string();
  }
  const bool several = found.size() > 1;
  text += several ? " already exist" : " already exists";
  if (one_folder) {
    const std::string folder = found.front().parent_path().string();
    text += " in " + (folder.empty() ? std::string(".") : folder);
  }
  text += several ? ".\nDo you want to replace them?" : ".\nDo you want to replace it?";

  return ui().message_box({title, text, MsgButtons::YesNo, MsgIcon::Exclamation, {}, MsgResult::No}) ==
         MsgResult::Yes;
}

}  // namespace support

namespace DlgSaveFile {

support::SaveTargets one_file(const std::string& chosen) { return {{chosen}, {}}; }

std::string DlgSaveFile(const std::string& folder, const std::string& name, const std::string& title,
                        const std::string& filter, const Targets& targets) {
  std::string proposed = name;
  try {
    for (;;) {
      // After a No the proposal is a full path, which must not be combined with the starting
      // folder.
      const bool full_path = proposed.size() >= 2 && (proposed[1] == ':' || proposed[0] == '/');
      // The program asks about replacing (below), not the dialog.
      std::string path =
          support::ui().save_file_dialog(full_path ? std::string() : folder, proposed, title, filter, false);
      if (path.empty()) return "";
      std::string chosen_dir, file;
      Tesk37_X::SplitPath(path, chosen_dir, file);
      const std::string ext = support::default_extension(filter);
      // Tests the file part alone, since a dot in a folder name is no extension: "/jobs.old/part"
      // becomes "/jobs.old/part.msu".
      if (file.find('.') == std::string::npos && !ext.empty()) {
        path += "." + ext;
        file += "." + ext;
      }
      const support::SaveTargets what = targets ? targets(path) : one_file(path);
      if (!what.refused.empty()) {
        support::msg_box(what.refused, support::MsgButtons::OK, support::MsgIcon::Exclamation, title);
        proposed = file;  // offered again in the folder the dialog started in
        continue;
      }
      if (support::may_replace(what.files, title)) return path;
      proposed = path;  // No: back to the dialog, where the user was
    }
  } catch (...) {
    // An exception from the dialog, the targets or the question ends like a cancel.
    return "";
  }
}

}  // namespace DlgSaveFile
