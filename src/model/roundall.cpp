// Kept apart from the other record operations: it is the only one that
// needs the rounding helper.
#include "model/records.h"
#include "support/helpers.h"

namespace frmMain {

void roundall() {
  model::Tables& t = model::tables();
  for (int i = 1; i <= t.segcount; ++i) {
    for (auto* column : {&t.x0, &t.y0, &t.x1, &t.y1, &t.xc, &t.yc}) (*column)[i] = Tesk37_X::RoundTo((*column)[i], 5);
  }
}

}  // namespace frmMain
