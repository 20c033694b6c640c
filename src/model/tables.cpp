/*
 * Fetches each table's instance once and keeps the pointer for all later calls.
 */
#include "model/tables.h"

#include "support/module_data.h"

namespace model {

Tables& tables() {
  static Tables* t = support::module_instance<Tables>();
  return *t;
}

ToolTable& tools() {
  static ToolTable* t = support::module_instance<ToolTable>();
  return *t;
}

}  // namespace model
