/*
 * Chooses the group number and the table row for new path elements, each by scanning the live path
 * rows through model::path_group. Nothing is kept between calls, so an answer holds only until the
 * table changes.
 */
#include "toolpath/path_groups.h"

#include <algorithm>
#include <string>

#include "model/attributes.h"
#include "model/tables.h"
#include "support/ui.h"

namespace Utilities {

int16_t NextPathNumber() {
  const model::Tables& t = model::tables();
  int32_t highest = 0;
  for (int i = 1; i <= t.pathcount; ++i) highest = std::max(highest, model::path_group(t.psattr[i]));
  if (highest + 1 > model::kMaxPathGroup) {
    support::msg_box("No new path group can be made: group numbers stop at " +
                         std::to_string(model::kMaxPathGroup) +
                         " and the highest is in use. Delete the highest path groups before placing another path.",
                     support::MsgButtons::OK, support::MsgIcon::Exclamation, "Path Groups");
    return 0;
  }
  return static_cast<int16_t>(highest + 1);
}

int32_t FindGroupBoundary(int16_t Mode, int16_t Group) {
  const model::Tables& t = model::tables();
  const int32_t end = t.pathcount + 1;
  if (Mode != 1 && Mode != 2) return end;
  int32_t row = 1;
  while (row <= t.pathcount && model::path_group(t.psattr[row]) != Group) ++row;
  // With Group in rows 3 to 5 of 9, mode 1 returns 3 and mode 2 walks on to 6. A later second run
  // of the group is not looked at.
  if (Mode == 2) {
    while (row <= t.pathcount && model::path_group(t.psattr[row]) == Group) ++row;
  }
  return row;
}

}  // namespace Utilities
