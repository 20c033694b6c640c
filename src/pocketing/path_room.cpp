#include "pocketing/path_room.h"

#include <algorithm>

#include "model/records.h"
#include "model/tables.h"
#include "pocketing/linking.h"
#include "pocketing/rough_cut.h"

namespace pocketing {

int rows_needed(int first, size_t levels, const GapLinks* links, size_t more) {
  const auto& t = model::tables();
  const long long rows = t.pathcount - first + 1;
  long long joined = 0, between = 0;
  if (links && rows > 0) {
    for (int i = first; i < t.pathcount; ++i)
      if (links->joins(t.psx1[i], t.psy1[i], t.psx0[i + 1], t.psy0[i + 1])) ++joined;
    // From the end of one level to the start of the next (where the rows
    // still to come will end is not known yet).
    if (levels > 1 && more == 0 &&
        links->joins(t.psx1[t.pathcount], t.psy1[t.pathcount], t.psx0[first], t.psy0[first]))
      between = 1;
  }
  const long long n = static_cast<long long>(levels);
  const long long total =
      (first - 1) + n * (std::max(rows, 0LL) + static_cast<long long>(more) + joined) + (n > 0 ? n - 1 : 0) * between;
  return total > model::kMaxRows ? model::kMaxRows + 1 : static_cast<int>(total);
}

bool levels_fit(int first, size_t levels, const GapLinks* links, size_t more) {
  const int total = rows_needed(first, levels, links, more);
  if (total <= model::kMaxRows) return true;
  // Taken back first: while the user reads that nothing was added, nothing
  // of the roughing is in the table.
  abandon_roughing();
  (void)Tesk37_A::grow_path_arrays(total);  // refused: tells the user the limit
  return false;
}

}  // namespace pocketing
