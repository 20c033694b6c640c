#pragma once
// Where the machine-control programs live: the location file "qrx_loc.dat"
// in the program folder (one line: the mill control's executable, or
// "< NO PATH ASSIGNED >"), the default install folders, and the lathe
// control's name derived from the mill control's.
#include <string>

namespace cnc {

inline constexpr const char* kNoPathAssigned = "< NO PATH ASSIGNED >";

// The location file's full name ("qrx_loc.dat" in the program folder, any
// letter case).
std::string location_file();

// The first item of the location file; false when there is no such file.
bool read_location(std::string& path);

// Writes the location file: one line, path (or "< NO PATH ASSIGNED >" when
// path is ""), ended by CR LF.  Throws std::system_error on failure.
void write_location(const std::string& path);

// The folder the mill control is installed in: the first of the two folders
// that holds a file, "" when neither does.  Without arguments the install
// folders "/opt/Stavelock Pro/", then "/usr/local/Stavelock Pro/".
std::string installed_folder(const std::string& first_dir, const std::string& second_dir);
std::string installed_folder();

// The default mill control: the executable in the installed folder, in the
// second folder when neither holds a file.
std::string default_executable(const std::string& first_dir, const std::string& second_dir);
std::string default_executable();

// The mill control's executable: the location file's path, or the default
// when it is missing, empty or "< NO PATH ASSIGNED >".  For a lathe program
// "ZELCORE" becomes "VARNOLT" and "Stavelock" becomes "Corvale" (any case).
std::string control_executable(bool lathe);

}  // namespace cnc
