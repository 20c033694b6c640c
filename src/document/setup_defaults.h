#pragma once
// The setup layer: the title block, stock and grid values the setup reader
// fills and every new drawing copies (applydefaults).  One group of the
// process-wide settings (document/settings.h), reached through
// document::setup_defaults().
#include <string>

namespace document {

struct SetupDefaults {
  std::string defaultdrawingtitle;
  std::string defaultdesignername;
  std::string defaultdrawingrevision;
  std::string defaultpartmaterial;
  float defaultpartdimx = 0, defaultpartdimy = 0, defaultpartdimz = 0;
  std::string defaultunits;
  double defaultxorigin = 0, defaultyorigin = 0, defaultzorigin = 0;
  float defaultvisualgrid = 0;
  double defaultvisualgridf = 0;
  float defaultcursorgrid = 0;
  double defaultcursorgridf = 0;

  bool operator==(const SetupDefaults&) const = default;
};

// The setup layer of the one settings instance.
SetupDefaults& setup_defaults();

}  // namespace document
