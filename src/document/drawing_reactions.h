#pragma once
// What the layers above the document do when it empties or replaces the
// drawing, or converts it into other units: the editing state lets go of
// the old entities and the property window lists the empty selection, the
// marker cross goes back to the origin, the view is fitted to the new
// drawing.  The document calls them at the points where its change
// happens; the editing layer fills them in
// (editing::connect_document_reactions, which the program runs at start-up
// and the tests before they start).  An empty one does nothing.
#include <functional>

namespace document {

struct DrawingReactions {
  std::function<void()> unselect_all;        // nothing stays selected
  std::function<void()> refresh_properties;  // the property window lists the selection again
  std::function<void()> reset_marker;        // the marker cross back to the origin
  std::function<void()> full_view;           // the full view of the stock
  std::function<void()> zoom_extents;        // the view fitted to what is drawn
  // The drawing was taken into other units, its values multiplied by the
  // factor: what the layers above hold in drawing units follows (the
  // cursor position the status bar reads out), and the drawing is shown
  // converted (the full view: refitted, redrawn, the status bar new).
  std::function<void(float factor)> units_converted;
};
// Not module data: filled in once, kept through resets.
DrawingReactions& drawing_reactions();

// Runs a reaction when one is filled in.
inline void react(const std::function<void()>& reaction) {
  if (reaction) reaction();
}

}  // namespace document
