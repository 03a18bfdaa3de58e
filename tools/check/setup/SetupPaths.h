// Windows paths as the setup takes them from its command line, its pages and the
// registry, in UTF-8: a forward slash separates as a backslash does, as the system
// takes it, and letter case does not tell two names apart (ASCII letters; a volume's
// own table is wider, which errs towards two names, never towards one).
#pragma once

#include <string>

namespace check {

// Forward slashes as backslashes, and no trailing backslash but a drive's root's ("C:\").
std::string CleanFolder(const std::string& path);

// name inside folder, one backslash between.
std::string InFolder(const std::string& folder, const std::string& name);

// The folder that holds path, cleaned; "" for a root or a bare name.
std::string ParentFolder(const std::string& path);

// The last component of path.
std::string LastName(const std::string& path);

// The drive ("C:") or the share ("\\server\share") a full path lies on; "" otherwise.
std::string PathRoot(const std::string& path);

// A drive-rooted or UNC path, by the plug-in's own rule.
bool IsFullPath(const std::string& path);

bool SamePath(const std::string& a, const std::string& b);

// For path's own levels from the top: true when above is path or a folder above it.
bool IsAtOrBelow(const std::string& path, const std::string& above);

}  // namespace check
