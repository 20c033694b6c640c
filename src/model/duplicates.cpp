#include "model/duplicates.h"

#include "model/records.h"
#include "model/tables.h"
#include "support/ui.h"

namespace {

bool removable_pair(int i, int j) {
  const auto& t = model::tables();
  if (t.sgtype[i] != t.sgtype[j] || t.xc[i] != t.xc[j] || t.yc[i] != t.yc[j]) return false;
  const bool same = t.x0[i] == t.x0[j] && t.y0[i] == t.y0[j] && t.x1[i] == t.x1[j] && t.y1[i] == t.y1[j];
  if (same) return true;
  // Exchanged ends describe the same entity only for a line: an arc with
  // its ends exchanged is the other part of its circle.
  return t.sgtype[i] == model::SEG_LINE && t.x0[i] == t.x1[j] && t.y0[i] == t.y1[j] && t.x1[i] == t.x0[j] &&
         t.y1[i] == t.y0[j];
}

}  // namespace

namespace Utilities {

void FindDuplicateEntities(int16_t Silent) {
  auto& t = model::tables();
  bool asked = Silent != 0;
  const int n = t.segcount;
  for (int i = 1; i <= n; ++i) {
    for (int j = t.segcount; j >= i + 1; --j) {
      if (!removable_pair(i, j)) continue;
      if (!asked) {
        const auto answer = support::msg_box(
            "There are duplicate drawing entities.  Would you like to delete all duplicates?",
            support::MsgButtons::YesNo, support::MsgIcon::Question, "Duplicate Entities");
        if (answer != support::MsgResult::Yes) return;
        asked = true;
      }
      Tesk37_A::delete_seg(j);
    }
  }
}

}  // namespace Utilities
