#include "support/procedures.h"

#include <map>

namespace support {

namespace {
// Not module data: the commands are registered once at start-up and stay.
std::map<std::string, Procedure>& procedures() {
  static std::map<std::string, Procedure> p;
  return p;
}
}  // namespace

Procedure register_procedure(const std::string& name, Procedure procedure) {
  auto& p = procedures();
  Procedure old;
  if (auto it = p.find(name); it != p.end()) old = std::move(it->second);
  if (procedure)
    p[name] = std::move(procedure);
  else
    p.erase(name);
  return old;
}

bool has_procedure(const std::string& name) { return procedures().count(name) > 0; }

bool run_procedure(const std::string& name) {
  auto& p = procedures();
  auto it = p.find(name);
  if (it == p.end()) return false;
  it->second();
  return true;
}

}  // namespace support
