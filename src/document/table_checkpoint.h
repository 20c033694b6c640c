#pragma once
// A command that appends rows must never leave a table half done.  Most
// know their row count first and ask for the room of all their rows before
// changing anything (Tesk37_A::room_for_segs / room_for_paths).  Some learn
// it only by making the rows: a profile placement with its passes, levels,
// leads and links.  Those keep a checkpoint first and put everything back
// when a growth of either table was refused on the way (the user was told
// once, by the growth).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/undo.h"
#include "model/tables.h"

namespace document {

// The undo history as it stands, kept for a command that may have to take
// back what it recorded: its position, the redo side that new records
// would write over, and the states of the tools "miUndo" and "miRedo".
// What lies before the position is not copied, so keeping it costs the
// redo side only, however long the history.
class UndoCheckpoint {
 public:
  UndoCheckpoint();

  // Puts the history and the tool states back.  The command must only have
  // appended undo records at the undo position or moved that position (as
  // recording, undo and redo do): the history before the checkpoint's
  // position is not kept.
  void restore() const;

 private:
  int32_t undo_pos_ = 0, undo_top_ = 0;
  int16_t undo_available_ = 0;
  std::size_t undo_size_ = 0;
  std::vector<clsSegment> redo_;
  bool undo_enabled_ = false, redo_enabled_ = false;
};

class TableCheckpoint {
 public:
  // Keeps both tables with their counts, group bookkeeping and saved flag,
  // and the undo history with its redo side and the states of the tools
  // "miUndo" and "miRedo".
  TableCheckpoint();

  // A growth of either table was refused since the checkpoint.
  bool refused() const;

  // Puts everything kept back.  The command must only have appended undo
  // records at the undo position or moved that position (as recording,
  // undo and redo do): the history before the checkpoint's position is not
  // kept.
  void restore() const;

 private:
  uint64_t refusals_;
  model::Tables tables_;
  UndoCheckpoint undo_;
};

}  // namespace document
