#pragma once

#include <string>

// The message for a file at `path` (UTF-8) that the window will not read
// because it is not a regular file once links are followed: a named pipe, a
// device, a socket ("Could not open "FILE": it is not a regular file but a
// named pipe."); empty for a regular file, a folder or a path that cannot be
// looked at, whose reader says what is wrong. Looks without opening: a pipe
// with no writer would hold the window until one comes, and a device may
// never end.
std::string NotRegularFileText(const std::string& path);
