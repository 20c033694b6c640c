#include "document/table_checkpoint.h"

#include <algorithm>

#include "model/chains.h"
#include "model/records.h"
#include "support/shell_hooks.h"

namespace document {

UndoCheckpoint::UndoCheckpoint() {
  const auto& h = Utilities::undo_history();
  undo_pos_ = h.UndoPos;
  undo_top_ = h.UndoTop;
  undo_available_ = h.undoavailable;
  undo_size_ = h.UndoBuffer.size();
  // New records go in at the undo position and drop the redo side.
  redo_.assign(h.UndoBuffer.begin() + undo_pos_, h.UndoBuffer.begin() + undo_top_);
  undo_enabled_ = support::shell().tool_enabled("miUndo");
  redo_enabled_ = support::shell().tool_enabled("miRedo");
}

void UndoCheckpoint::restore() const {
  auto& h = Utilities::undo_history();
  // The buffer only grew since: the redo side goes back where it was.
  std::copy(redo_.begin(), redo_.end(), h.UndoBuffer.begin() + undo_pos_);
  h.UndoBuffer.resize(undo_size_);
  h.UndoPos = undo_pos_;
  h.UndoTop = undo_top_;
  h.undoavailable = undo_available_;
  support::shell().set_tool_enabled("miUndo", undo_enabled_);
  support::shell().set_tool_enabled("miRedo", redo_enabled_);
}

TableCheckpoint::TableCheckpoint() : refusals_(Tesk37_A::full_refusals()), tables_(model::tables()) {}

bool TableCheckpoint::refused() const { return Tesk37_A::full_refusals() != refusals_; }

void TableCheckpoint::restore() const {
  model::tables() = tables_;
  model::drawing_rows_changed();
  undo_.restore();
}

}  // namespace document
