#pragma once
// The rules of the "Finishing Path Options" window: how many finishing
// passes the placement makes and how far apart they lie, gouge avoidance
// and the connecting of paths.  The window (toolpath/gui/frmFinishPath.h)
// shows the settings and hands the user's edits to these rules; the
// settings change only on OK (and finishpasses on Cancel).
#include <cstdint>
#include <optional>
#include <string>

namespace toolpath {

// What the pass-count box allows for its text while it is typed: 1
// disables both frames, 2 enables only the rough-cut clearance, 3 to 99
// both.  Anything else (0 or less, 100 or more, no number) counts as one
// pass with both frames disabled, and OK refuses it; the box keeps the
// text for the user to mend.
struct PassCountRule {
  int16_t passes = 1;
  bool valid = false;  // a count OK takes
  bool clearance_enabled = false;
  bool stepover_enabled = false;
};
PassCountRule pass_count_rule(const std::string& text);

// The step-over in the other unit, as the box shows it, for the tool in
// use (radius r): percent p gives RoundTo(2r * p / 100, 4), distance d gives
// RoundTo(d / 2r * 100, 2), r being document::step_over_radius.  Nothing
// without that radius (the other box keeps its text).
std::optional<std::string> stepover_distance_text(const std::string& percent_text);
std::optional<std::string> stepover_percent_text(const std::string& distance_text);

// What a step-over percentage typed into `field` (its text `text`, read as
// `percent`) may not be stored for: the step-over distance it gives with
// the tool in use, as derive_step_over works it out (and a setup read
// works it out again), beyond the range a drawing holds.  The message,
// naming the field and quoting the text; "" when it may be stored (also
// when there is no tool radius to work from).
std::string stepover_percent_refusal(const std::string& field, const std::string& text, float percent);

// The cut-width type the window opens with: cutwidthtype, where 0 becomes 1
// (stored at once).
int16_t opening_cut_width_type();

// What OK stores.  The boxes' texts are read leniently (their leading
// number).  The pass count must be a whole number from 1 to 99.  A box in
// use (the clearance from two passes on, the chosen step-over from three)
// must hold a number above 0: a clearance or a step-over of 0 or less
// places passes on top of each other or inside the last one.  The
// clearance and the distance are lengths of the drawing, held to its
// range, and a percentage in use to a distance within it
// (stepover_percent_refusal).  A refused box is named in a message, and
// nothing is stored.  A box not in use is stored only when it holds a
// number that would be taken in use.
struct FinishPathChoices {
  std::string passes_text = "1";
  std::string clearance_text;
  std::string percent_text;
  std::string distance_text;
  int16_t cut_width_type = 1;
  bool gouge_avoidance = false;
  bool connect_paths = false;
};
bool accept_finish_path_options(const FinishPathChoices& choices);
// Cancel: one pass, nothing else changes.
void cancel_finish_path_options();

}  // namespace toolpath
