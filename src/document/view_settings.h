#pragma once
// How the drawing is shown and how the cursor snaps: the display switches
// and colours, the grids and object snap, and the view itself (centre,
// size, scale and the picture's pixels, never stored in a file).  One group
// of the process-wide settings (document/settings.h), reached through
// document::view_settings().
#include <array>
#include <cstdint>

namespace document {

// Display colour slots of setupcolors (slot 0 unused).
enum ColorSlot : int {
  COLOR_BACKGROUND = 1, COLOR_STOCK = 2, COLOR_DRAW = 3, COLOR_SELECT = 4,
  COLOR_VERIFIED = 5, COLOR_GRID = 6, COLOR_MARKER = 7
};

struct ViewSettings {
  // --- Display switches and colours -----------------------------------------
  int16_t endmarkers = 0;           // 0 or 1
  int16_t parttemplate = 0;
  int16_t tooloutline = 0;
  int16_t showtoolpaths = 0;
  std::array<int16_t, 8> setupcolors{};  // QBColorIndex by ColorSlot, slot 0 unused
  // Working colours (copied from setupcolors by set_display_colors).
  int32_t backgroundcolor = 0, stockcolor = 0, drawcolor = 0, selectcolor = 0;
  int32_t verifiedcolor = 0, gridcolor = 0, markercolor = 0;

  // --- Grids and object snap -------------------------------------------------
  float visualgrid = 0;             // spacing of the displayed grid
  int16_t visualgridf = 0;          // displayed grid on (0 or 1)
  float cursorgrid = 0;             // snap spacing
  int16_t cursorgridf = 0;          // snap on (0 or 1)
  int16_t osnapenabled = 0;
  std::array<int16_t, 7> osnapfeatures{};  // OSnapFeature 0..6
  std::array<int16_t, 7> osnapactive{};
  float osnapfactor = 0.1f;

  // --- View (never stored in a file) ------------------------------------------
  float viewcenterx = 0, viewcentery = 0;
  float viewsize = 0;
  float aspectx = 0, aspecty = 0;
  float fullviewsize = 0;
  float fullviewcenterx = 0, fullviewcentery = 0;
  float zoomfactor = 0;
  int32_t picwidth = 0, picheight = 0;  // pixels (32 bits: wide windows pass 32767)
  float viewscalex = 0, viewscaley = 0;  // the full view's fit: stock size x 0.8 x picture size

  bool operator==(const ViewSettings&) const = default;
};

// The display, grid and view values of the one settings instance.
ViewSettings& view_settings();

}  // namespace document
