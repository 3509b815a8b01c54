#pragma once
// File names as a save sees them: the folder and the own name of a path, and
// the symbolic links it follows to the file it replaces. zrlconv-cli names
// its results, and checks them, by the same rules.

#include <optional>
#include <string>
#include <vector>

namespace zrl {

// The folder path names its file in: "." for a bare name, "/" for a file in
// the root (C:\ on Windows).
std::string FolderOf(const std::string& path);

// The file's own name: the part of path after its last separator.
std::string NameOf(const std::string& path);

// Whether c separates the folders of a path: "/", and a backslash on Windows too.
bool IsPathSeparator(char c);

// The paths from path to the file its symbolic links end at, path first and
// that file last: a relative link is taken from its link's folder, and a
// dangling link ends at the file it names. Empty when the links go round in
// a circle or too deep.
std::vector<std::string> LinksFrom(const std::string& path);

// The file a save of path replaces or creates: the last of LinksFrom(path).
// Nothing when the links go round in a circle or too deep.
std::optional<std::string> SaveTargetOf(const std::string& path);

} // namespace zrl
