#include "document/settings.h"

#include "support/module_data.h"

namespace document {

Settings& settings() {
  static Settings* p = support::module_instance<Settings>();
  return *p;
}

}  // namespace document
