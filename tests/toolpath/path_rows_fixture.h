#pragma once
// The path table written and read whole for the path editing tests.
#include <gtest/gtest.h>

#include <vector>

#include "model/table_rows.h"
#include "model/tables.h"

namespace path_rows {

// Writes the path table: one row per entry, nothing else.
inline void put_paths(const std::vector<table_rows::Path>& rows) {
  ASSERT_TRUE(Tesk37_A::grow_path_arrays(static_cast<int>(rows.size())));
  for (size_t k = 0; k < rows.size(); ++k) table_rows::put_path(static_cast<int>(k + 1), rows[k]);
  model::tables().pathcount = static_cast<int16_t>(rows.size());
}

// The whole path table, row 1 first.
inline std::vector<table_rows::Path> table() {
  std::vector<table_rows::Path> out;
  for (int i = 1; i <= model::tables().pathcount; ++i) out.push_back(table_rows::path(i));
  return out;
}

}  // namespace path_rows
