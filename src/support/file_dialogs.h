#pragma once
// The save dialog as one call, over support::ui() (the open dialog is
// support::ui().open_file_dialog itself).
//
// A save dialog completes a name typed without an extension with the
// caller's own extension: the one of the first pattern of the caller's
// filter ("Setup Files (*.msu)|*.msu" gives ".msu").  The Qt dialog applies
// the same rule before it asks about replacing a file, so that "part" can
// never replace "part.msu" unasked.
#include <string>

namespace support {
// The extension (without ".") of the first pattern of a filter
// ("Text|*.txt;*.log|..." gives "txt"); "" when that pattern names no plain
// extension ("*.*", "*", a wildcard in the extension) or there is none.
std::string default_extension(const std::string& filter);
}  // namespace support

namespace DlgSaveFile {
// The save dialog: starts in folder with name proposed (a name that is a
// full path, with a drive or from the root, ignores the folder), the title
// and the filter with its first entry chosen.  asks_before_replacing: the
// dialog asks before an existing file is replaced.  Returns the chosen full
// path, a name without "." completed with the filter's extension, or ""
// when nothing was chosen.
std::string DlgSaveFile(const std::string& folder, const std::string& name, const std::string& title,
                        const std::string& filter, bool asks_before_replacing = true);
}  // namespace DlgSaveFile
