/*
 * Renders the text of the tool's fields and carries it over the drawing until it is added as
 * lines. A control event leads to Update, which starts a bounds pass; its completion callback
 * starts the drawing pass. BeginPlacement saves the screen, each mouse move puts that copy back
 * and inverts the text onto it, and a release waits for the rendering and adds the lines.
 * PlacementState is 0 without a placement, 1 once begun and 2 after a preview. Form_Load must come
 * first, as it makes the canvas. Inner steps pass failures on; the event handlers report them.
 */
#include "engraving/text_tool.h"

#include <algorithm>
#include <cmath>

#include "display/targets.h"
#include "display/view.h"
#include "display/view_commands.h"
#include "display/batch_add_lines.h"
#include "editing/state.h"
#include "engraving/placement_screen.h"
#include "model/entity_names.h"
#include "model/tables.h"
#include "platform/fonts.h"
#include "support/errors.h"
#include "support/event_queue.h"
#include "support/helpers.h"
#include "support/vb.h"

namespace modGDI {
// The transfer of the placement, under its own name in failure reports.
int32_t BitBlt(platform::DeviceContext* hDestDC, int32_t X, int32_t Y, int32_t nWidth, int32_t nHeight,
               platform::DeviceContext* hSrcDC, int32_t xSrc, int32_t ySrc, uint32_t dwRop) {
  try {
    return platform::BitBlt(hDestDC, X, Y, nWidth, nHeight, hSrcDC, xSrc, ySrc, dwRop);
  } catch (...) {
    HuntERR31::PassOn("modGDI.BitBlt(hDestDC,X,Y,nWidth,nHeight,hSrcDC,xSrc,ySrc,dwRop)",
                      {HuntERR31::ParamValue::Object("DC"), X, Y, nWidth, nHeight, HuntERR31::ParamValue::Object("DC"),
                       xSrc, ySrc, static_cast<int64_t>(dwRop)});
  }
}
}  // namespace modGDI

namespace engraving {
namespace {

// An error of the tool's own that the user reads as a message.
inline constexpr int32_t kErrNoFonts = HuntERR31::APP_ERROR_FIRST + 401;
inline constexpr int32_t kErrNoSuchEntity = HuntERR31::APP_ERROR_FIRST + 402;

// The shapes whose radius a curvature can borrow; others count as radius 0 and are left out of the
// curvature drop-down.
bool is_round(int32_t type) { return type == 2 || type == 3 || type == 5; }

// The radius of the entity a curvature names ("Entity 3-CCW Arc"; 0 for a
// line or a rectangle).  A name of no live entity is refused with a
// message: read as radius 0 it would bend the text round nothing.
double referenced_radius(const std::string& name) {
  // Stays 0 when the name cannot be read, so the range test below refuses that case with the same
  // message as a row outside the table.
  int32_t n = 0;
  try {
    n = model::entity_number(name);
  } catch (...) {
    // A number beyond any row names no entity either.
  }
  if (n < 1 || n > model::tables().segcount)
    support::vb_raise(kErrNoSuchEntity, "frmText",
                      "The curvature names \"" + name + "\", which is no entity of the drawing.");
  return is_round(model::entity_shape(n)) ? model::entity_radius(n) : 0;
}

int sign_of(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// What the engraving takes.  Beyond these a setting means nothing anyone
// cuts (letters a hundred yards high, miles between them, a chord error
// larger than the letters) and drives the pen's whole-number positions out
// of their range.
constexpr double kLargestFontSize = 10000;     // points
constexpr double kLargestTracking = 10000;     // points, either way
constexpr double kFinestResolution = 0.00001;  // drawing units
constexpr double kCoarsestResolution = 1;

[[noreturn]] void refuse_setting(const std::string& text) { support::vb_raise(kErrBadTextSetting, "frmText", text); }

// Refuses a font size, extra tracking or resolution out of range, naming
// the field; a text that is no number is the conversion's own type error.
void check_settings(const TextToolFields& f) {
  const double size = vb::CDbl(f.cboFontSize);
  const double tracking = vb::CDbl(f.txtTrackingDelta);
  const double resolution = vb::CDbl(f.cboResolution);
  // The comparisons are negated so that a NaN, for which every ordered comparison is false, is
  // refused as well.
  if (!(size > 0)) refuse_setting("The font size must be greater than 0.");
  if (!(size <= kLargestFontSize)) refuse_setting("The font size must be at most 10000 points.");
  if (!(std::fabs(tracking) <= kLargestTracking))
    refuse_setting("The extra tracking must be from -10000 to 10000 points.");
  if (!(resolution >= kFinestResolution && resolution <= kCoarsestResolution))
    refuse_setting("The resolution must be from 0.00001 to 1.");
}

// The picture's inner size in pixels.
void picture_pixels(int32_t& W, int32_t& H) {
  platform::Picture& pic = display::screen_picture();
  // The absolute value keeps the size positive when the picture's scale runs the other way, as
  // with a y axis that points up.
  W = vb::CLng(std::fabs(pic.ScaleX(pic.ScaleWidth(), pic.ScaleMode(), 3)));
  H = vb::CLng(std::fabs(pic.ScaleY(pic.ScaleHeight(), pic.ScaleMode(), 3)));
}

// These names go only into the failure reports that event() builds, so a changed name alters the
// reports and not the behaviour.
const char* control_name(TextControl c) {
  switch (c) {
    case TextControl::Font: return "cboFont";
    case TextControl::FontSize: return "cboFontSize";
    case TextControl::Style: return "cboStyle";
    case TextControl::Orientation: return "cboOrientation";
    case TextControl::Resolution: return "cboResolution";
    case TextControl::Curvature: return "cboCurvature";
    case TextControl::MirrorX: return "chkMirrorX";
    case TextControl::MirrorY: return "chkMirrorY";
    case TextControl::Text: return "txtText";
    case TextControl::Tracking: return "txtTrackingDelta";
  }
  return "";
}

}  // namespace

TextTool::TextTool() = default;

// Both registrations hold a pointer to this object. The pending-action listener outlives
// Form_Unload and is removed only here; after an unload it finds PlacementState 0 and does
// nothing.
TextTool::~TextTool() {
  stop_listening();
  if (pending_token_) editing::remove_pending_action_listener(pending_token_);
}

// ---------------------------------------------------------------------------
// Life cycle

void TextTool::stop_listening() {
  // If another object has become the event listener since, both of its registrations stay
  // untouched.
  if (frmMain::event_listener() != this) return;
  frmMain::set_event_listener(nullptr);
  frmMain::set_MouseWheel_listener(nullptr);
}

void TextTool::Form_Load() {
  try {
    InWheel = false;
    frmMain::set_event_listener(this);
    frmMain::set_MouseWheel_listener([this](int32_t Scroll, int16_t Button, int16_t Shift, float X, float Y,
                                            bool& handled) { Drawing_MouseWheel(Scroll, Button, Shift, X, Y, handled); });
    // Registered once: the token survives an unload, so loading the tool again does not add a
    // second listener.
    if (!pending_token_)
      pending_token_ = editing::add_pending_action_listener(
          [this](int32_t previous, int32_t code) { pending_changed(previous, code); });
    TextCanvas_ = std::make_unique<frmCanvas>();
    TextCanvas_->DrawTextDone = [this](bool BoundsOnly) { TextCanvas_DrawTextDone(BoundsOnly); };
    EnumerateFonts();
    f.cboStyle = 0;
    // The last entry but one, "36" in the present list; the resolution taken by index 5 below is
    // "0.020". A change to either list moves these defaults.
    f.cboFontSize = kFontSizes[kFontSizes.size() - 2];
    f.cboOrientation = kOrientations.front();
    f.cboResolution = kResolutions[5];
    changed();
    support::DoEvents();
    // Set last, so that on a first load Update ignores control events that arrive while DoEvents
    // runs and the defaults are still being filled in.
    IsLoaded_ = true;
  } catch (...) {
    changed();
    HuntERR31::Report("frmText.Form_Load");
  }
}

void TextTool::Form_Unload() {
  try {
    // The placement ends while the canvas still exists, and the canvas gets its own unload call
    // before it is freed.
    CancelPlacement();
    if (TextCanvas_) {
      int16_t cancel = 0;
      TextCanvas_->Form_QueryUnload(cancel, 0);
    }
    TextCanvas_.reset();
    IsLoaded_ = false;
    stop_listening();
  } catch (...) {
    HuntERR31::Report("frmText.Form_Unload(Cancel)", {0});
  }
}

void TextTool::EnumerateFonts() {
  try {
    f.cboFont_list.clear();
    for (const std::string& name : platform::font_full_names()) {
      // Only names that start with a letter from A to Z, in either case, enter the list. An empty
      // name is read as a zero character and drops out too.
      const char first = name.empty() ? '\0' : vb::UCase(name.substr(0, 1))[0];
      if (first >= 'A' && first <= 'Z') f.cboFont_list.push_back(name);
    }
    // Alphabetical, ignoring letter case, so a family's faces stand together.
    std::stable_sort(f.cboFont_list.begin(), f.cboFont_list.end(),
                     [](const std::string& a, const std::string& b) { return vb::UCase(a) < vb::UCase(b); });
    if (f.cboFont_list.empty())
      support::vb_raise(kErrNoFonts, "frmText", "No TrueType or OpenType font is installed: text cannot be engraved.");
    // The first family, in its regular upright face: the style box starts at
    // "Regular", and the face shown is the one that is cut.
    const std::string regular = platform::regular_face_of(f.cboFont_list.front());
    const auto at = std::find(f.cboFont_list.begin(), f.cboFont_list.end(), regular);
    // Falls back to the first entry when the regular face is not in the list under exactly that
    // name.
    f.cboFont = at == f.cboFont_list.end() ? 0 : static_cast<int>(at - f.cboFont_list.begin());
  } catch (...) {
    HuntERR31::PassOn("frmText.EnumerateFonts");
  }
}

// ---------------------------------------------------------------------------
// Settings and rendering

void TextTool::start_pass(bool BoundsOnly) {
  // Both passes come through here and read the fields afresh, so the check is repeated for the
  // drawing pass in case a field changed after the bounds pass began.
  check_settings(f);
  const std::string font =
      f.cboFont >= 0 && f.cboFont < static_cast<int>(f.cboFont_list.size()) ? f.cboFont_list[f.cboFont] : "";
  // No selection (-1) counts as "Regular". The index doubles as a pair of bits, bold in the lowest
  // and italic in the next: 3, "Bold Italic", sets both. The order of kStyles must keep to this.
  const int style = std::max(f.cboStyle, 0);
  const bool bold = (style & 1) != 0, italic = (style & 2) != 0;
  const double curvature = RadiusFromText(f.cboCurvature);
  const double resolution = vb::CDbl(f.cboResolution);
  const double size = vb::CDbl(f.cboFontSize);
  const double tracking = vb::CDbl(f.txtTrackingDelta);
  // Degrees become radians: "90" gives about 1.5708.
  const double orientation = vb::CDbl(f.cboOrientation) * 3.1415927 / 180;
  TextCanvas_->DrawTextEx(BoundsOnly, f.txtText, resolution, font, bold, italic, size, tracking, f.chkMirrorX,
                          f.chkMirrorY, orientation, curvature, 0, 0, frmMain::PixelsPerInchX(),
                          frmMain::PixelsPerInchY());
}

void TextTool::Update() {
  if (!IsLoaded_) return;
  try {
    // Remembered because CancelPlacement clears the state. A running placement is begun again
    // further down, with a new copy of the screen. With blank text, or when a setting is refused,
    // it stays ended.
    const bool placing = PlacementState != 0;
    CancelPlacement();
    // The settings are read before the canvas is cleared: a curvature
    // reference that cannot be read, or a setting out of range, leaves the
    // last rendering in place.
    RadiusFromText(f.cboCurvature);
    check_settings(f);
    TextCanvas_->Clear();
    if (vb::Trim(f.txtText).empty()) return;
    if (placing) BeginPlacement();
    start_pass(true);
  } catch (...) {
    HuntERR31::PassOn("frmText.Update");
  }
}

void TextTool::TextCanvas_DrawTextDone(bool BoundsOnly) {
  try {
    // Only the bounds pass has a successor; the end of the drawing pass starts nothing, which
    // closes the chain that Update began.
    if (BoundsOnly) start_pass(false);
  } catch (...) {
    HuntERR31::Report("frmText.TextCanvas_DrawTextDone(BoundsOnly)", {BoundsOnly});
  }
}

// Plain numbers and "Straight" are settled first; anything else is read as sign, bracketed entity
// name and offset. With a radius of 2 for entity 3, "+[Entity 3-CCW Arc]+0.25" splits into the
// name "Entity 3-CCW Arc" and the offset "+0.25" and gives 2.25, while "-[Entity 3-CCW Arc]-0"
// gives -2. A leading minus turns only the radius, not the offset. An empty text counts as 1.
double TextTool::RadiusFromText(const std::string& text) {
  try {
    if (vb::IsNumeric(text)) return vb::CDbl(text);
    if (text == kStraight) return 0;
    if (text.empty()) return 1;
    // The entity name: after the last "[" before the first "]".
    const std::string first = text.substr(0, text.find(']'));
    const std::string name = first.substr(first.rfind('[') == std::string::npos ? 0 : first.rfind('[') + 1);
    const size_t last_bracket = text.rfind(']');
    const std::string offset_text = last_bracket == std::string::npos ? text : text.substr(last_bracket + 1);
    if (offset_text.empty()) return 1;
    const double offset = vb::Val(offset_text);
    const double sign = text[0] == '-' ? -1 : 1;
    return sign * referenced_radius(name) + offset;
  } catch (...) {
    HuntERR31::PassOn("frmText.RadiusFromText(text)", {text});
  }
}

std::string TextTool::TextFromRadius(double Radius) {
  try {
    return Radius == 0 ? std::string(kStraight) : vb::CStrD(Radius);
  } catch (...) {
    HuntERR31::PassOn("frmText.TextFromRadius(Radius)", {Radius});
  }
}

void TextTool::event(TextControl control, TextEvent what, int16_t KeyAscii) {
  // Put together before the work starts, so that the one catch below can report under the
  // handler's own name, such as "frmText.cboFont_Click".
  const std::string name = std::string("frmText.") + control_name(control) + "_";
  std::string method;
  HuntERR31::ParamValues values;
  switch (what) {
    case TextEvent::Click: method = name + "Click"; break;
    case TextEvent::LostFocus: method = name + "LostFocus"; break;
    case TextEvent::GotFocus: method = name + "GotFocus"; break;
    case TextEvent::Validate: method = name + "Validate(Cancel)", values = {0}; break;
    case TextEvent::DropDown: method = name + "DropDown"; break;
    case TextEvent::KeyPress: method = name + "KeyPress(KeyAscii)", values = {KeyAscii}; break;
  }
  try {
    using C = TextControl;
    using E = TextEvent;
    switch (what) {
      case E::Click:
        // Resolution, curvature, text and tracking are missing here on purpose of the table: they
        // render on Validate instead of on each click.
        if (control == C::Font || control == C::FontSize || control == C::Style || control == C::Orientation ||
            control == C::MirrorX || control == C::MirrorY)
          Update();
        break;
      case E::LostFocus:
        if (control == C::FontSize || control == C::Orientation) Update();
        if (control == C::Text) editing::main_fields().KeyboardCaptured = 0;
        break;
      case E::GotFocus:
        // Marks the keyboard as taken while the text box has the focus; LostFocus above clears the
        // mark, so the two must stay a pair.
        if (control == C::Text) editing::main_fields().KeyboardCaptured = -1;
        break;
      case E::Validate:
        if (control == C::Curvature) {
          // Writes the number back into the field. An entity reference thus becomes its present
          // radius and no longer follows the entity, and a radius of 0 becomes "Straight".
          f.cboCurvature = TextFromRadius(RadiusFromText(f.cboCurvature));
          changed();
          Update();
        } else if (control == C::Tracking) {
          // Val reads the number a text starts with, so "12abc" becomes "12" and a text without a
          // number becomes "0" before Update checks it.
          f.txtTrackingDelta = vb::CStrD(vb::Val(f.txtTrackingDelta));
          changed();
          Update();
        } else if (control == C::Resolution || control == C::MirrorX || control == C::MirrorY || control == C::Text) {
          Update();
        }
        break;
      case E::DropDown:
        if (control == C::Curvature) {
          // Rebuilt at each opening from the current selection, since the selected entities may
          // have changed.
          f.cboCurvature_list = {kStraight};
          for (int32_t n : editing::AppState().Selected()) {
            // Passes over selected rows outside the entity table and shapes without a usable
            // radius. Each remaining entity adds two entries, one for either sign of its radius,
            // in the form RadiusFromText reads.
            if (n < 1 || n > model::tables().segcount || !is_round(model::entity_shape(n))) continue;
            f.cboCurvature_list.push_back("+[" + model::entity_name(n) + "]+0");
            f.cboCurvature_list.push_back("-[" + model::entity_name(n) + "]-0");
          }
          changed();
          CancelPlacement();
        } else if (control != C::MirrorX && control != C::MirrorY && control != C::Text && control != C::Tracking) {
          CancelPlacement();
        }
        break;
      case E::KeyPress:
        // Typing in the tracking field leaves the placement running; a key in another field ends
        // it.
        if (control != C::Tracking) CancelPlacement();
        break;
    }
  } catch (...) {
    HuntERR31::Report(method, values);
  }
}

// ---------------------------------------------------------------------------
// Placement

void TextTool::set_pending(int32_t code) {
  // Tells pending_changed that the change is the tool's own. The flag is cleared on a failure too,
  // as otherwise later changes by other commands would be ignored and the preview would stay on
  // the screen.
  own_change_ = true;
  try {
    editing::AppState().pendingaction(code);
  } catch (...) {
    own_change_ = false;
    throw;
  }
  own_change_ = false;
}

// The pending action left 30 by someone else's doing (a right click on the
// drawing, another command): the placement is over, and the screen must
// show the drawing again.
void TextTool::pending_changed(int32_t, int32_t code) {
  if (own_change_ || code == editing::paPlaceText || PlacementState == 0) return;
  end_placement_quietly();
}

// Leaves the pending action alone, because pending_changed calls this when another command has
// just set a code of its own.
void TextTool::end_placement_quietly() {
  PlacementState = 0;
  placement_screen().SetAutoRedraw(true);
  display::screen_picture().Refresh();
}

void TextTool::restore_after_failure() {
  try {
    // Input comes back first, so that a failure in one of the later steps cannot leave the main
    // window switched off.
    placement_screen().SetMainWindowEnabled(true);
    MWin32API::SetBusyPointer(0);
    display::screen_picture().SetMousePointer(0);
    InWheel = false;
    PlacementState = 0;
    if (editing::AppState().pendingaction() == editing::paPlaceText) set_pending(0);
    end_placement_quietly();
  } catch (...) {
    // The failure being reported matters more than one of this.
  }
}

void TextTool::BeginPlacement() {
  try {
    HuntERR31SysH::guarded([&] {
      PlacementState = 1;
      set_pending(editing::paPlaceText);
      // Must precede the copy below: only with auto-redraw off does hDC() stand for the screen,
      // which is what the preview later draws on and restores from.
      placement_screen().SetAutoRedraw(false);
      int32_t W = 0, H = 0;
      picture_pixels(W, H);
      // Made anew for each placement, in the picture's present size, so the copy matches the
      // drawing as it looks now.
      SavedDrawing_ = std::make_unique<clsCanvas>();
      SavedDrawing_->Initialize(W, H);
      modGDI::BitBlt(SavedDrawing_->DC(), 0, 0, W, H, placement_screen().hDC(), 0, 0, platform::SRCCOPY);
    });
  } catch (...) {
    restore_after_failure();
    HuntERR31::PassOn("frmText.BeginPlacement");
  }
}

void TextTool::CancelPlacement() {
  try {
    // Cleared before the pending action and the screen are touched, so mouse events from here on
    // no longer draw a preview. The saved copy is kept until the next placement replaces it.
    PlacementState = 0;
    // Only the placement's own pending action is ended: a command that
    // waits for picks of its own keeps waiting.
    if (editing::AppState().pendingaction() == editing::paPlaceText) set_pending(0);
    placement_screen().SetAutoRedraw(true);
    display::screen_picture().Refresh();
  } catch (...) {
    HuntERR31::PassOn("frmText.CancelPlacement");
  }
}

// Expects pixels, not drawing units; the callers convert with MapCoordindates first. Without a
// glyph or a begun placement it does nothing.
void TextTool::PlaceDrawing(float X, float Y) {
  try {
    int32_t W = 0, H = 0;
    picture_pixels(W, H);
    if (!TextCanvas_ || !TextCanvas_->Glyph) return;
    if (PlacementState != 1 && PlacementState != 2) return;
    const int32_t w = TextCanvas_->PixelWidth(), h = TextCanvas_->PixelHeight();
    PlacementState = 2;
    // Shifts the bitmap so that the text's origin lies under the mouse: at X = 300 with OriginX =
    // 40 its left edge goes to 260.
    PreviewOriginX = static_cast<float>(X - TextCanvas_->Glyph->OriginX);
    PreviewOriginY = static_cast<float>(Y - TextCanvas_->Glyph->OriginY);
    platform::DeviceContext* screen = placement_screen().hDC();
    // Putting the saved screen back first removes the preceding preview; without it the inverted
    // images would pile up along the mouse's path.
    modGDI::BitBlt(screen, 0, 0, W, H, SavedDrawing_ ? SavedDrawing_->DC() : nullptr, 0, 0, platform::SRCCOPY);
    const int32_t ox = vb::CLng(PreviewOriginX), oy = vb::CLng(PreviewOriginY);
    // Black inverts nothing: only the part of w x h that holds ink is sent.
    platform::MemoryDC* text = TextCanvas_->DC();
    int l = 0, t = 0, r = 0, b = 0;
    if (text && text->ink_extent(l, t, r, b)) {
      // The corners are inclusive, so l = 10 and r = 19 send 10 columns. Ink that lies wholly
      // outside the canvas size leaves r below l or b below t, and nothing is sent.
      r = std::min(r, w - 1), b = std::min(b, h - 1);
      if (r >= l && b >= t) modGDI::BitBlt(screen, ox + l, oy + t, r - l + 1, b - t + 1, text, l, t, platform::SRCINVERT);
    }
  } catch (...) {
    HuntERR31::PassOn("frmText.PlaceDrawing(X,Y)", {X, Y});
  }
}

void TextTool::MapCoordindates(platform::Picture& Src, float X, float Y, float& TX, float& TY) {
  try {
    // The scale's left edge is taken off before converting: with ScaleLeft 2, X = 5 is 3 units
    // from the edge, and those 3 units become pixels.
    TX = Src.ScaleX(X - Src.ScaleLeft(), Src.ScaleMode(), 3);
    TY = Src.ScaleY(Y - Src.ScaleTop(), Src.ScaleMode(), 3);
  } catch (...) {
    HuntERR31::PassOn("frmText.MapCoordindates(Src,X,Y,TX,TY)",
                      {HuntERR31::ParamValue::Object("PictureBox"), X, Y, TX, TY});
  }
}

void TextTool::Drawing_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
  try {
    if (PlacementState != 0) {
      float tx = 0, ty = 0;
      MapCoordindates(display::screen_picture(), X, Y, tx, ty);
      PlaceDrawing(tx, ty);
    }
    // Kept in the picture's own units and also without a placement; the wheel handler converts
    // them when it redraws the preview.
    LastShift = Shift;
    LastX = X;
    LastY = Y;
  } catch (...) {
    restore_after_failure();
    HuntERR31::Report("frmText.Drawing_MouseMove(Button,Shift,X,Y)", {Button, Shift, X, Y});
  }
}

void TextTool::Drawing_MouseUp(int16_t Button, int16_t Shift, float X, float Y) {
  try {
    if (PlacementState == 0) {
      LastShift = 0;
      LastX = X;
      LastY = Y;
      return;
    }
    // Keeps the user from changing a setting or releasing the button a second time while the wait
    // below runs.
    placement_screen().SetMainWindowEnabled(false);
    MWin32API::SetBusyPointer(2);
    // GetLines may be asked only once the outstanding passes are done, since the release can come
    // while the text is still being rendered.
    TextCanvas_->DrawTextWaitAll();
    MWin32API::SetBusyPointer(0);
    placement_screen().SetMainWindowEnabled(true);
    // Switched on before the lines are added, so that they are drawn into the persistent image and
    // the preview disappears from view.
    placement_screen().SetAutoRedraw(true);
    // X and Y go in as drawing units here, unlike the pixels PlaceDrawing works with.
    auto Lines = TextCanvas_->GetLines(X, Y);
    frmMain::BatchAddLines(std::move(Lines));
    set_pending(0);
    PlacementState = 0;
    LastShift = 0;
    LastX = X;
    LastY = Y;
  } catch (...) {
    restore_after_failure();
    HuntERR31::Report("frmText.Drawing_MouseUp(Button,Shift,X,Y)", {Button, Shift, X, Y});
  }
}

void TextTool::Drawing_MouseWheel(int32_t Scroll, int16_t Button, int16_t Shift, float X, float Y, bool& handled) {
  // InWheel turns away wheel events that arrive while a step is still being worked off. Such
  // events, and those without a placement, leave handled as it was.
  if (InWheel || PlacementState == 0) return;
  try {
    handled = true;
    InWheel = true;
    const auto d = static_cast<int16_t>(sign_of(Scroll));
    // The whole value selects the setting, so 3 has a meaning of its own. Other values change no
    // setting but still redraw the preview. Each case stops the running rendering before its
    // setting changes.
    switch (Shift) {
      case 3:
        TextCanvas_->Abort();
        ScrollSize(d);
        break;
      case 2:
        TextCanvas_->Abort();
        ScrollOrientation(d);
        break;
      case 1:
        TextCanvas_->Abort();
        ScrollCurvature(d);
        break;
      case 0:
        TextCanvas_->Abort();
        // Clamped because a plain cast could lose the direction: 65536 would become 0.
        // ScrollTracking uses only the sign.
        ScrollTracking(static_cast<int16_t>(std::clamp<int32_t>(Scroll, -32768, 32767)));
        break;
      default:
        break;
    }
    float tx = 0, ty = 0;
    // Update has begun the placement again and removed the preview, so it is drawn once more at
    // the last known mouse position, without waiting for a move.
    MapCoordindates(display::screen_picture(), LastX, LastY, tx, ty);
    PlaceDrawing(tx, ty);
    InWheel = false;
  } catch (...) {
    restore_after_failure();
    HuntERR31::Report("frmText.Drawing_MouseWheel(Scroll,Button,Shift,X,Y)", {Scroll, Button, Shift, X, Y});
  }
}

void TextTool::ScrollSize(int16_t Direction) {
  try {
    // Sets no limit of its own; Update refuses a size outside the permitted range, and the wheel
    // handler then ends the placement.
    f.cboFontSize = vb::CStrD(vb::CDbl(f.cboFontSize) + Direction);
    changed();
    Update();
  } catch (...) {
    HuntERR31::PassOn("frmText.ScrollSize(Direction)", {Direction});
  }
}

void TextTool::ScrollOrientation(int16_t Direction) {
  try {
    // Steps of 5 degrees that wrap round: 355 goes up to 0, and 0 goes down to 355.
    double v = vb::CDbl(f.cboOrientation) + 5.0 * Direction;
    if (v < 0)
      v += 360;
    else if (v >= 360)
      v -= 360;
    f.cboOrientation = vb::CStrD(v);
    changed();
    Update();
  } catch (...) {
    HuntERR31::PassOn("frmText.ScrollOrientation(Direction)", {Direction});
  }
}

void TextTool::ScrollCurvature(int16_t Direction) {
  try {
    // "Straight" acts as the step above 10: from 10 upwards the field becomes "Straight", and from
    // there downwards "10". A result of 0 or less is held at "0.1", as a radius of 0 would mean
    // straight text.
    if (f.cboCurvature != kStraight) {
      const double v = RadiusFromText(f.cboCurvature) + 0.1 * Direction;
      if (v > 10)
        f.cboCurvature = kStraight;
      else if (v <= 0)
        f.cboCurvature = "0.1";
      else
        f.cboCurvature = vb::CStrD(v);
    } else if (Direction < 0) {
      f.cboCurvature = "10";
    }
    changed();
    Update();
  } catch (...) {
    HuntERR31::PassOn("frmText.ScrollCurvature(Direction)", {Direction});
  }
}

void TextTool::ScrollTracking(int16_t Direction) {
  try {
    const int32_t v = vb::CLng(vb::Val(f.txtTrackingDelta) + sign_of(Direction));
    // Whole numbers from 0 to 32000 are kept; a step past either end gives "0", so 32000 goes up
    // to 0 and 0 goes down to 0.
    f.txtTrackingDelta = v >= 0 && v <= 32000 ? std::to_string(v) : "0";
    changed();
    Update();
  } catch (...) {
    HuntERR31::PassOn("frmText.ScrollTracking(Direction)", {Direction});
  }
}

void TextTool::cmdPlaceText_Click() {
  try {
    display::screen_picture().SetMousePointer(13);
    // Renders with the current settings and ends any earlier placement before a new one begins.
    // The rendering is not waited for here; Drawing_MouseUp does that before it takes the lines.
    Update();
    BeginPlacement();
    display::screen_picture().SetMousePointer(0);
  } catch (...) {
    restore_after_failure();
    HuntERR31::Report("frmText.cmdPlaceText_Click");
  }
}

void TextTool::cmdCancel_Click() {
  try {
    CancelPlacement();
  } catch (...) {
    HuntERR31::Report("frmText.cmdCancel_Click");
  }
}

}  // namespace engraving
