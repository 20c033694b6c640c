#include "pocketing/path_room.h"

#include "model/geometry.h"
#include "model/records.h"
#include "model/tables.h"
#include "pocketing/rough_cut.h"

namespace pocketing {

int rows_needed(int first, size_t levels, bool linked) {
  const auto& t = model::tables();
  const long long rows = t.pathcount - first + 1;
  long long gaps = 0;
  if (linked && rows > 0) {
    for (int i = first; i < t.pathcount; ++i)
      if (!Tesk37_B::points_coincide(t.psx1[i], t.psy1[i], t.psx0[i + 1], t.psy0[i + 1])) ++gaps;
    // From the end of one level down to the start of the next.
    if (levels > 1) gaps += 1;
  }
  const long long total = (first - 1) + static_cast<long long>(levels) * (rows + gaps);
  return total > model::kMaxRows ? model::kMaxRows + 1 : static_cast<int>(total);
}

bool levels_fit(int first, size_t levels, bool linked) {
  const int total = rows_needed(first, levels, linked);
  if (total <= model::kMaxRows) return true;
  abandon_roughing();
  (void)Tesk37_A::grow_path_arrays(total);  // refused: tells the user the limit
  return false;
}

}  // namespace pocketing
