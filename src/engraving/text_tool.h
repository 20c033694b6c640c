#pragma once
// The text tool apart from its window: the settings as the window's fields
// show them, the re-rendering after every accepted change, and the hover
// placement of the rendered text on the drawing.
//
// Every accepted change runs Update: the engine's canvas is cleared and a
// bounds pass is started; when it is done, a drawing pass with the same
// settings follows.  The rendered text becomes visible, and becomes drawing
// lines, only through the placement: "&Hover Text" sets pending action 30,
// the preview follows the mouse as an inverted image, the wheel changes
// spacing, curvature, orientation or size, and a left-button release adds
// the lines at the release point in one undoable action.
//
// The placement ends with "&Clear", a key press or a drop-down opened in a
// tool field, a commit, or the pending action leaving 30 for any reason (a
// right click on the drawing, another command): the screen then shows the
// drawing again.  A failure on the way puts the main window's input, the
// wheel guard, the placement and the picture back as they were before it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engraving/canvas.h"
#include "engraving/frm_canvas.h"
#include "display/main_window_events.h"
#include "platform/picture.h"

namespace engraving {

// The fields of the window as the user sees them.
struct TextToolFields {
  std::string txtText;
  std::vector<std::string> cboFont_list;
  int cboFont = -1;  // the selected entry, -1 none
  std::string cboFontSize;
  int cboStyle = -1;
  std::string cboOrientation;
  std::string cboResolution;
  std::string cboCurvature = "Straight";
  std::vector<std::string> cboCurvature_list = {"Straight"};
  std::string txtTrackingDelta = "0";
  bool chkMirrorX = false;
  bool chkMirrorY = false;
};

inline const std::vector<std::string> kFontSizes = {"6", "7", "8", "9", "10", "11", "12", "24", "36", "72"};
inline const std::vector<std::string> kStyles = {"Regular", "Bold", "Italic", "Bold Italic"};
inline const std::vector<std::string> kOrientations = {"0",   "30",  "60",  "90",  "120", "150",
                                                       "180", "210", "240", "270", "300", "330"};
inline const std::vector<std::string> kResolutions = {"0.0005", "0.001", "0.002", "0.005",
                                                      "0.010",  "0.020", "0.050", "0.100"};
inline constexpr const char* kStraight = "Straight";

// The controls whose events the tool handles, and the events.
enum class TextControl { Font, FontSize, Style, Orientation, Resolution, Curvature, MirrorX, MirrorY, Text, Tracking };
enum class TextEvent { Click, LostFocus, GotFocus, Validate, DropDown, KeyPress };

class TextTool : public frmMain::MainWindowEvents {
 public:
  TextTool();
  ~TextTool() override;
  TextTool(const TextTool&) = delete;
  TextTool& operator=(const TextTool&) = delete;

  TextToolFields f;
  // Called when the tool changed its fields (a wheel step, a normalised
  // text, a rebuilt list); the window shows them again.
  std::function<void()> fields_changed;

  // --- life cycle --------------------------------------------------------
  // Fills the lists, selects the defaults, becomes the listener of the main
  // window's placement events.  Failures are reported.
  void Form_Load();
  // Ends the placement and lets the engine go.
  void Form_Unload();
  bool IsLoaded() const { return IsLoaded_; }

  // --- settings and rendering ----------------------------------------------
  void Update();
  // The radius a curvature text stands for: a number, "Straight" (0), or a
  // reference to an arc or circle ("+[Entity 3-CCW Arc]+0.25").
  double RadiusFromText(const std::string& text);
  static std::string TextFromRadius(double Radius);
  void EnumerateFonts();
  void TextCanvas_DrawTextDone(bool BoundsOnly);
  // An event of a control, as the table of the tool says; failures are
  // reported.
  void event(TextControl control, TextEvent what, int16_t KeyAscii = 0);

  // --- placement ---------------------------------------------------------
  void BeginPlacement();
  void CancelPlacement();
  void PlaceDrawing(float X, float Y);
  void MapCoordindates(platform::Picture& Src, float X, float Y, float& TX, float& TY);
  void Drawing_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
  void Drawing_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
  void Drawing_MouseWheel(int32_t Scroll, int16_t Button, int16_t Shift, float X, float Y, bool& handled);
  void ScrollSize(int16_t Direction);
  void ScrollOrientation(int16_t Direction);
  void ScrollCurvature(int16_t Direction);
  void ScrollTracking(int16_t Direction);
  void cmdPlaceText_Click();
  void cmdCancel_Click();

  // The main window's mouse events (they reach the handlers above; the
  // wheel comes through the wheel relay's listener).
  void MouseMove(int16_t Button, int16_t Shift, float X, float Y) override { Drawing_MouseMove(Button, Shift, X, Y); }
  void MouseUp(int16_t Button, int16_t Shift, float X, float Y) override { Drawing_MouseUp(Button, Shift, X, Y); }

  // --- state ---------------------------------------------------------------
  int32_t PlacementState = 0;
  float PreviewOriginX = 0, PreviewOriginY = 0;
  float LastX = 0, LastY = 0;
  int32_t LastShift = 0;
  bool InWheel = false;
  frmCanvas& TextCanvas() { return *TextCanvas_; }
  clsCanvas* SavedDrawing() { return SavedDrawing_.get(); }

 private:
  std::unique_ptr<frmCanvas> TextCanvas_;
  std::unique_ptr<clsCanvas> SavedDrawing_;
  bool IsLoaded_ = false;
  int pending_token_ = 0;
  bool own_change_ = false;  // the tool itself is setting the pending action

  void changed() {
    if (fields_changed) fields_changed();
  }
  void start_pass(bool BoundsOnly);
  void set_pending(int32_t code);
  void pending_changed(int32_t previous, int32_t code);
  void restore_after_failure();
  void stop_listening();
  void end_placement_quietly();
};

}  // namespace engraving
