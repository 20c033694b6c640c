#pragma once
// Replacing files so that a failed or stopped save never costs the old
// ones: one file alone written beside its target and renamed over it, and
// files that belong together (a drawing and its path file) replaced as one
// through a journal that the next open or save finishes or undoes.
//
// Failures throw std::system_error carrying errno, whose what() reads
// "<file name>: <system error text>", or ReplacementError.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/plain_file.h"

namespace platform {

// Replaces (or creates) the file with exactly these bytes: a temporary file
// in the same folder (under a short name of its own, so that any name the
// file system allows can be written), flushed to disk, then renamed over
// the target.  The target keeps its permissions.  On failure the target is
// untouched and the temporary file removed.
void write_file_atomic(const std::string& path, std::string_view bytes);
// The same without waiting for the disk: the file is replaced whole or not
// at all while the system runs, but a power cut soon after may leave it
// empty or missing.
// For files the program makes again from what it keeps (a CNC program).
void replace_file(const std::string& path, std::string_view bytes);

// Files that belong together (a drawing and its path file) replaced as
// one: an entry with bytes replaces (or creates) its file, one without
// removes it.  Every new file is written complete and flushed beside its
// target first, then a journal of the replacement beside the first file;
// only then do they take the old ones' places, in order, the old files
// kept aside until every new one is in place.  A failure before that
// leaves every target as it was and nothing of the replacement behind; a
// failure after it puts the old files back and says so (ReplacementError);
// a crash after it leaves the journal, and the next replacement or
// recover_files_together of these files finishes the replacement (or undoes
// it when it cannot be finished).  So the files are never found part old,
// part new.  Answers what recovering a stopped replacement of these files
// found that the user should be told (see recover_files_together).
//
// Files named through links: with Links::Follow they are replaced where
// the links lead (the links stay), as long as every link leads into one
// folder; the caller asks for that only where it found that the links lead
// to files that belong together as the names do (a drawing's pair kept
// elsewhere and linked to as a pair).  Otherwise, and with Links::Replace,
// each link is replaced as the link it is and the file it points to keeps
// its bytes.  (A single file is always replaced where its link leads.)
enum class Links { Replace, Follow };
struct FileReplacement {
  std::string path;
  std::optional<std::string> bytes;
};
std::string replace_files_together(const std::vector<FileReplacement>& files, Links links = Links::Replace);
// The same one file at a time, for a caller that makes the next file while
// the disk writes the one before: constructed with the files (which
// settles a stopped replacement of them and refuses a folder standing in a
// file's place), then each file written or removed, then committed.  A
// replacement destroyed before commit leaves the files as they were and
// nothing of it behind.
class FilesTogether {
 public:
  // Throws ReplacementError when a stopped replacement of these files can
  // be neither finished nor undone now (nothing is then written).
  explicit FilesTogether(const std::vector<std::string>& paths, Links links = Links::Replace);
  ~FilesTogether();
  FilesTogether(const FilesTogether&) = delete;
  FilesTogether& operator=(const FilesTogether&) = delete;
  // What settling a stopped replacement found that the user should be
  // told (as recover_files_together answers it); empty when nothing.
  const std::string& notice() const;
  // The new contents of paths[i], written beside it.
  void write(size_t i, std::string_view bytes);
  // paths[i] is removed.
  void remove(size_t i);
  // Every file given: they take their places (see replace_files_together).
  void commit();

 private:
  struct State;
  std::unique_ptr<State> s_;
};
// To be called before files that are replaced together are read (the same
// files, the first first): finishes a replacement of them that a crash or
// a failure stopped, or undoes it when it cannot be finished, and removes
// what a stopped one left beside them.  What it finds beside the files is
// untrusted: a journal that is not one of these files' own is renamed
// aside, never acted on.  Never refuses the files: what it could not do is
// told in the answer, which is empty when there is nothing to tell, and
// the files are then to be read as they stand.  The answer is sentences for
// the user naming the hidden files concerned and what to do.
// Links as the replacement of these files treats them.
std::string recover_files_together(const std::vector<std::string>& paths, Links links = Links::Replace);

// Where a name leads: resolved in any letter case (resolve_path), and
// through a link to the file it points to; the name itself when the link
// leads nowhere.
std::filesystem::path link_target(const std::string& path);

// A replacement of files together that failed once it had begun to change
// them (the old files are then back, or the message says why not), or
// that found a stopped one it could neither finish nor undo: what() is a
// whole message for the user, code() the errno of the call that failed.
class ReplacementError : public FileError {
 public:
  using FileError::FileError;
};

// For tests: every call on the file system that the writers above make to
// change what is on disk passes through the hook first, which may note it,
// fail it (answering the errno the call then fails with) or stop the
// process there; 0 lets it go on.  An empty hook removes it.
enum class FileCall {
  Write,       // path: a new file created and written (before its Sync)
  Sync,        // path: that new file flushed to disk
  SyncFolder,  // path: a folder flushed to disk
  Rename,      // path renamed over to
  Remove,      // path removed
  Link,        // to made a second name of path (an old file kept)
};
struct FileCallSeen {
  FileCall call;
  std::string path;
  std::string to;
};
using FileCallHook = std::function<int(const FileCallSeen&)>;
void set_file_call_hook(FileCallHook hook);

}  // namespace platform
