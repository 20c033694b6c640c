// The main window's procedures by name, as the subsystems register them.
#include "support/procedures.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Procedures, RegisteredReplacedRunAndTakenOut) {
  const std::string name = "test.Procedures.one";
  int first = 0, second = 0;
  EXPECT_FALSE(support::has_procedure(name));
  EXPECT_FALSE(support::run_procedure(name));  // nothing of that name: nothing runs

  EXPECT_FALSE(support::register_procedure(name, [&] { ++first; }));  // none replaced
  EXPECT_TRUE(support::has_procedure(name));
  EXPECT_TRUE(support::run_procedure(name));

  // A second registration replaces the first and hands it back.
  support::Procedure replaced = support::register_procedure(name, [&] { ++second; });
  ASSERT_TRUE(replaced);
  replaced();
  EXPECT_TRUE(support::run_procedure(name));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);

  // An empty procedure takes the name out and hands back the last one.
  EXPECT_TRUE(support::register_procedure(name, nullptr));
  EXPECT_FALSE(support::has_procedure(name));
  EXPECT_FALSE(support::run_procedure(name));
  EXPECT_EQ(second, 1);
}

TEST(Procedures, AFailurePassesToTheCaller) {
  const std::string name = "test.Procedures.failing";
  support::register_procedure(name, [] { throw std::runtime_error("failed"); });
  EXPECT_THROW(support::run_procedure(name), std::runtime_error);
  support::register_procedure(name, nullptr);
}

}  // namespace
