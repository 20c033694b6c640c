/*
 * Holds one shared set of reactions, built empty on the first call.
 */
#include "document/drawing_reactions.h"

namespace document {

DrawingReactions& drawing_reactions() {
  static DrawingReactions reactions;
  return reactions;
}

}  // namespace document
