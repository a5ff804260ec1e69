#pragma once
// Setting a damaged SQLite file aside where a person can find it, so that a new one can start in
// its place: the settings store and the analytics event file do it alike.

#include <string>

namespace engine {

// Moves the file, with its journal files, to "<path>.damaged-<UTC time>" (a number added when that
// name is taken) and answers the new path; empty, with `error` set, when it could not be moved.
std::string MoveFileAside(const std::string& path, std::string& error);

} // namespace engine
