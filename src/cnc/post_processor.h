#pragma once
// The post-processor definition (".msx"): the text at the start and end of
// every CNC program, the comment prefix, the axis letters, the inch and
// millimetre number patterns and the switches for absolute arc centres and
// forced words.  Read after every setup read; never written.
#include <string>
#include <vector>

namespace frmMain {

// Finds the definition belonging to the current setup (its name with the
// extension ".msx" in the program folder, then in the working folder, else
// "standard.msx" in the program folder) and reads it.  A failure is reported
// through the error library; the values read before it stay.
void load_xsetup();

// Reads the definition file at path into the settings.  Raises an error
// (support::VbError) when the file cannot be opened, ends inside an item
// list or after a switch keyword, or a switch keyword has an empty value.
void loadxsetup2(const std::string& path);

}  // namespace frmMain

namespace cnc {

// Reads the items of a definition into the settings (what loadxsetup2 does
// with its file's items).  Unknown keywords are reported one message each.
void read_post_processor(const std::vector<std::string>& items);

// The file load_xsetup reads for the current setup.
std::string post_processor_path();

}  // namespace cnc
