#pragma once
// The save dialog as one call, over support::ui() (the open dialog is
// support::ui().open_file_dialog itself), and the one question every save
// asks before it replaces a file.
//
// A save dialog completes a name typed without an extension with the
// caller's own extension: the one of the first pattern of the caller's
// filter ("Setup Files (*.msu)|*.msu" gives ".msu").
//
// The dialog itself never asks about replacing: it only sees the name as
// typed, while the program writes the name its own rules give (a drawing's
// ".CDM" upper-cased, the path file beside it, a name found on the disk in
// any letter case).  So the program asks, once the caller has said which
// files a save under the chosen name will write.
#include <functional>
#include <string>
#include <vector>

namespace support {
// The extension (without ".") of the first pattern of a filter
// ("Text|*.txt;*.log|..." gives "txt"); "" when that pattern names no plain
// extension ("*.*", "*", a wildcard in the extension) or there is none.
std::string default_extension(const std::string& filter);

// The file a writer of the program replaces when told to write `name`: the
// name as the disk has it in any letter case (platform::resolve_path), so
// that "keep.CDM" finds "KEEP.CDM".
std::string file_written(const std::string& name);
// True when both names lead to one file on the disk (as file_written finds
// them), or are the same name.
bool same_file(const std::string& a, const std::string& b);

// Asks before a save replaces files that exist: every name of `files` that
// file_written finds on the disk (a folder is left to the writer, which
// refuses it) is named in one Yes/No question, titled `title`:
// "KEEP.CDM and KEEP.TPM already exist in /jobs.\nDo you want to replace
// them?"; No is the button Enter presses.  True when none exists or the
// answer was Yes.
bool may_replace(const std::vector<std::string>& files, const std::string& title);

// What a save under a chosen name would write: the files it replaces or
// creates, or, when the name is refused, the message saying why.
struct SaveTargets {
  std::vector<std::string> files;
  std::string refused;
};
}  // namespace support

namespace DlgSaveFile {
// Which files a save under a chosen full path writes (the caller's own
// rules).
using Targets = std::function<support::SaveTargets(const std::string& chosen)>;
// Targets of a save that writes the chosen path alone.
support::SaveTargets one_file(const std::string& chosen);

// The save dialog: starts in folder with name proposed (a name that is a
// full path, with a drive or from the root, ignores the folder), the title
// and the filter with its first entry chosen.  A name without "." is
// completed with the filter's extension.  Then `targets` says what a save
// under it writes: a refused name is told (the message) and a file that
// exists is asked about (support::may_replace); after either, or a No,
// the dialog is shown again with that name, as the dialog of the platform
// does.  Returns the chosen full path, or "" when the dialog was cancelled.
std::string DlgSaveFile(const std::string& folder, const std::string& name, const std::string& title,
                        const std::string& filter, const Targets& targets);
}  // namespace DlgSaveFile
