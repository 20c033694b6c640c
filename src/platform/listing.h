#pragma once
// Names told in a sentence: "a", "a and b", "a, b and c".
#include <string>
#include <vector>

namespace platform {

inline std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

}  // namespace platform
