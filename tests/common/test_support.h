#pragma once
// Shared test fixtures: every test starts from the start-up state of all
// module data, with a fresh scripted user interface installed and the
// program folder pointed at a temporary folder of its own.
#include <string>

#include "support/ui.h"

namespace testing_support {

// The scripted user interface installed for the running test.
support::ScriptedUi& ui();

// The temporary program folder of the running test (FERROWEN_HOME): new
// and empty for every test, removed when the test ends.
std::string home();

// Reads a whole file as bytes ("" when missing).
std::string read_file(const std::string& path);
// Writes bytes to a file, creating folders as needed.
void write_file(const std::string& path, const std::string& bytes);
// A fixture file under tests/ (path relative to the tests folder).
std::string fixture(const std::string& relative);
// The terms of use accepted on this computer: the acceptance marker in the
// program folder (with its trailing "/"), so that start-up goes straight on.
void accept_terms(const std::string& program_folder);

}  // namespace testing_support
