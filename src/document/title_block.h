#pragma once
// The current drawing's title block and its stock: what the title block,
// the print and the CNC program's header show, the size of the stock and
// where its origin lies.  Working values: a new drawing copies them from
// the setup defaults, a drawing file brings its own.  One group of the
// process-wide settings (document/settings.h), reached through
// document::title_block().
#include <cstdint>
#include <string>

namespace document {

struct TitleBlock {
  std::string drawingtitle;
  std::string designername;
  std::string drawingrevision;
  std::string drawingdate;          // "MM-DD-YYYY"
  std::string partmaterial;
  std::string parthardness;
  std::string materialcondition;
  std::string materialcategory;
  int16_t roundstock = 0;
  float partdimx = 0, partdimy = 0, partdimz = 0;
  std::string unitsofmeasure;       // "M" millimetres; anything else inches
  int16_t xorigin = 0;              // OriginCode
  int16_t yorigin = 0;
  int16_t zorigin = -1;             // always -1: the stock lies below Z zero

  bool operator==(const TitleBlock&) const = default;
};

// The title block of the one settings instance.
TitleBlock& title_block();

}  // namespace document
