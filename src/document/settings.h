#pragma once
// The process-wide settings: the current drawing's title block and stock,
// how it is machined, how its CNC program is written, how it is shown and
// how the cursor snaps, the setup layer that every new drawing copies, the
// post-processor and configuration values, the number patterns, the view
// and the document's file state.  One instance, reached through
// document::settings().
//
// The fields live in groups, each a plain struct in its own header with an
// accessor to the same one instance:
//   title_block.h     TitleBlock      title_block()     title block and stock
//   setup_defaults.h  SetupDefaults   setup_defaults()  setup layer
//   machining.h       Machining       machining()       machining, machine cycles
//   cnc_output.h      CncOutput       cnc_output()      CNC program, post-processor
//   number_formats.h  NumberFormats   number_formats()  number patterns
//   view_settings.h   ViewSettings    view_settings()   display, grids and snap, view
//   file_state.h      FileState       file_state()      document and file state
// A file includes the headers of the groups it uses; the whole struct is
// for code that reads or writes most of them together (the setup file, the
// drawing file) and for tests that reset or compare everything.
//
// Types follow the house rules: 16-bit Integer -> int16_t, Single -> float,
// Boolean -> int16_t with -1 for true and 0 for false, "Variant holding a
// number" -> double.  Everything starts at 0, 0.0, false or "" unless a
// start value is written in the group's header.
//
// The drawing's saved flag and the counts at the last save live with the
// tables (model::Tables::drawingsaved, savedsegcount, savedpathcount); the
// selected tool lives with the tool chest (model::ToolTable::selectedtool).
#include "document/cnc_output.h"
#include "document/file_state.h"
#include "document/machining.h"
#include "document/number_formats.h"
#include "document/setup_defaults.h"
#include "document/title_block.h"
#include "document/view_settings.h"

namespace document {

struct Settings : TitleBlock,
                  SetupDefaults,
                  Machining,
                  CncOutput,
                  NumberFormats,
                  ViewSettings,
                  FileState {
  bool operator==(const Settings&) const = default;
};

// The one instance (reset by support::reset_all_module_data()).
Settings& settings();

}  // namespace document
