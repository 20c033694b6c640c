// The main window's rounding of the drawing.  Unlike the module record
// operations it carries a handler that adds its line to an error report.
#include "model/chains.h"
#include "model/records.h"
#include "support/errors.h"
#include "support/helpers.h"

namespace frmMain {

void roundall() {
  try {
    model::Tables& t = model::tables();
    model::drawing_rows_changed();
    for (int i = 1; i <= t.segcount; ++i) {
      for (auto* column : {&t.x0, &t.y0, &t.x1, &t.y1, &t.xc, &t.yc})
        (*column)[i] = Tesk37_X::RoundTo((*column)[i], 5);
    }
  } catch (...) {
    HuntERR31::PassOn("frmMain.roundall");
  }
}

}  // namespace frmMain
