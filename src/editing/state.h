#pragma once
// The editing state of the drawing area: which multi-click command waits for
// the next pick (the pending action), what a plain click draws (the draw
// mode), the object-snap kinds in force, and which entities the property
// window lists.  One CState object, reached through editing::AppState().
//
// Commands that need picks only set the pending action or the draw mode here
// (and record the code in LastCommand); the mouse handlers of the drawing do
// the work on the clicks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/feature_point.h"
// Zoom window and pan mode keep this state aside and give it back.
#include "editing/view_modes.h"

namespace editing {

// What the next click on the drawing completes.  A negative value is the
// next step of a multi-click command; the mouse-up handler turns it positive.
// Each code's prompt, arming, step and tool are its row of
// editing::pick_commands() (pick_commands.h).
enum PendingActionCode : int32_t {
  paNone = 0,
  paDelete = 1,
  paFlipArc = 2,
  paChangeRadius = 4,
  paEntityInfo = 6,
  paMoveProfile = 7,
  paCopy = 8,
  paBreakSegment = 9,
  paMoveEndpoint = 10,
  paNewPosition = 11,
  paStartPosition = 12,
  paReverseArc = 14,
  paTrimEntity = 16,
  paTrimWith = 17,
  paJoinEndpoints = 18,
  paJoinSecond = 19,
  paPlacePath = 20,
  paPathDirection = 21,
  paPathFinishRef = 22,
  paSelect = 24,
  paUnselect = 25,
  paPocketPick = 26,
  paIslandPick = 27,
  paZoomWindow = 28,
  paPan = 29,
  paPlaceText = 30,
  paSelectContiguous = 31,
  paUnselectContiguous = 32,
  paPlaceCycle = 33,
  paRemoveVertex = 34,
  paSetOrigin = 35,
  paMeasure = 36,
  paScaleDrawing = 37,   // only ever a LastCommand code
  paEnterPosition = 38,  // only ever a LastCommand code
  paRoughCutPick = 39,
  paGougeGroup = 41,
  paReversePath = 42,
  paJoinArc = 43,
  paJoinArcSecond = 44,
  paJoinArcThird = 45,
  paAddFillet = 46,
  paFilletSecond = 47,
};

// What a click with no pending action draws.  4 is not used; any value not
// listed draws nothing.
enum DrawModeCode : int32_t {
  dmSelect = -1,
  dmNone = 0,
  dmLine = 1,
  dmArc3P = 2,
  dmArcC2P = 3,
  dmCircle3P = 5,
  dmRectangle = 6,
  dmCircleC1P = 7,
};

// Object-snap kinds (indexes of osnapfeatures / osnapactive; 0 and 6 unused).
enum OSnapFeature : int32_t {
  osEndpoint = 1, osCenter = 2, osMidpoint = 3, osQuadrant = 4, osPerpendicular = 5
};

class CState {
 public:
  CState() = default;
  CState(const CState&) = default;
  CState& operator=(const CState&) = default;
  // Erases the snap marker still shown.
  ~CState();

  // The pending action.  Every assignment, also of the value already held,
  // re-makes the snap kinds in force, clears the snap point, stores the code
  // and rebuilds the status bar with the new prompt.
  int32_t pendingaction() const { return pendingaction_; }
  void pendingaction(int32_t code);

  // The draw mode.  A drawing mode (neither 0 nor -1) cancels the pending
  // action; the draw-mode tools then show the new mode.
  int32_t DrawMode() const { return DrawMode_; }
  void DrawMode(int32_t mode);

  // The object-snap point whose marker is shown on the screen (null: none).
  // Setting it erases the old marker (drawn again with the not-xor pen) and
  // draws the new one.
  const std::shared_ptr<CFeaturePoint>& FeaturePoint() const { return FeaturePoint_; }
  void FeaturePoint(std::shared_ptr<CFeaturePoint> point);

  // Toggle not 0: inverts the configured snap kind Index and makes its
  // active flag follow.  Toggle 0: kind Index is active until the next
  // RevertOSnapFeatures.  Index outside 0..6 is a subscript error.
  void UpdateOSnapFeature(int16_t Toggle, int32_t Index);
  // The kinds in force become the configured ones when object snap is on,
  // none when it is off.
  void RevertOSnapFeatures();

  // The entities the property window shows, in the order of selection;
  // each number at most once.  Selecting, unselecting and asking whether a
  // number is selected take constant time, so a chain of any length is
  // selected and listed in linear time.
  const std::vector<int32_t>& Selected() const;
  bool IsSelected(int32_t n) const { return position(n) >= 0; }
  void UnselectAll();
  void SelectAll();
  void SelectEntity(int32_t n);
  void UnselectEntity(int32_t n);
  void SetUpdatePropertyFlag(int16_t Flag = 0);
  bool property_refresh_pending() const { return refresh_ != 0; }
  // When the refresh flag is set: clears it and hands the selected numbers
  // that are still live, selected entities to the property window.
  void UpdatePropertyWindow();
  // The numbers UpdatePropertyWindow hands on: those of Selected() that are
  // rows of the drawing whose entity is still selected, in selection order.
  std::vector<int> ListedEntities() const;

 private:
  // Where n stands in Selected_, -1 when it is not selected.
  int32_t position(int32_t n) const;
  void set_position(int32_t n, int32_t index) const;
  // Closes the gaps unselecting left in Selected_.
  void close_gaps() const;

  std::shared_ptr<CFeaturePoint> FeaturePoint_;
  // The numbers in the order of selection.  Unselecting leaves a gap (an
  // entry whose number no longer points back at it) instead of shifting
  // every later entry; the gaps are closed when they outnumber the
  // selected entries and before the list is handed out.
  mutable std::vector<int32_t> Selected_;
  mutable int32_t gaps_ = 0;
  // The position of each number in Selected_ (-1 or absent: not selected):
  // by number for entity numbers, in a map for any other value.
  mutable std::vector<int32_t> positions_;
  mutable std::unordered_map<int32_t, int32_t> other_positions_;
  int16_t refresh_ = 0;
  int32_t pendingaction_ = 0;
  int32_t DrawMode_ = 0;
};

// The one editing state (reset by support::reset_all_module_data()).
CState& AppState();

// Told after every assignment of the pending action, with the code before
// and the code now (a tool window that runs a pending action of its own
// learns so when something else ends it).  Returns a token for removal.
using PendingActionListener = std::function<void(int32_t previous, int32_t code)>;
int add_pending_action_listener(PendingActionListener listener);
void remove_pending_action_listener(int token);

// Fields of the main window that the editing commands share.
struct MainFields {
  // PendingActionCode of the last repeatable command (37 scale drawing and
  // 38 enter position are codes of their own); F3/F12 repeat it.
  int16_t LastCommand = 0;
  // -1 while the edit target is the tool path (tool "miEditSegsOrPaths").
  int16_t EditPaths = 0;
  // -1 while an edit field of a tool window owns the keyboard.
  int16_t KeyboardCaptured = 0;
  // -1 while a mouse button went down on the drawing and is not yet up.
  int16_t MouseIsDown = 0;
  // Set by the path-placement commands: -1 when the last one placed a
  // finish path (the repeat key then places a finish path again).
  int16_t PlacingFinishPath = 0;
  // Set by the machine-cycle command: the chosen cycle, below 0 when none.
  int16_t CycleIndex = -1;
  // The snapped cursor position and the depth shown beside it.
  float cursorx = 0, cursory = 0, cursorz = 0;
};
MainFields& main_fields();

// The main-window procedure the repeat keys run again for a LastCommand
// code ("" when the code repeats nothing, and for 20 and 33, which
// repeat_last_command decides itself).
std::string repeat_procedure(int16_t code);

}  // namespace editing

namespace frmMain {
// F3 / F12: repeats LastCommand.  `run` calls a main-window procedure by its
// name ("frmMain.mnuEditFlipArc_Click"); a repeated cycle placement (33) only
// sets the pending action and the draw mode again, when a cycle was chosen.
void repeat_last_command(const std::function<void(const std::string&)>& run);
}  // namespace frmMain

namespace Utilities {
// Drawing rows 1..segcount whose attribute is exactly 30008 (selected, pen 8).
int16_t CountSelectedEntities();
}  // namespace Utilities
