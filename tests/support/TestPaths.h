// Folders and fixtures for tests.
#pragma once

#include <string>

namespace TestPaths {

// A fresh folder for one test program run, with home/, home/.config and tmp/.
std::string makeRunFolder();
void removeRunFolder(const std::string &root);

// The path of a file under tests/fixtures.
std::string fixture(const std::string &relative);

// A fresh empty folder under the run's TMPDIR.
std::string freshFolder(const std::string &prefix = "t");

// Whole-file helpers working on raw bytes.
std::string readBytes(const std::string &path);
void writeBytes(const std::string &path, const std::string &bytes);

// With ORVIN_REGEN_GOLDENS set (scripts/regen-goldens), writes bytes over the
// golden file under tests/fixtures, so that the comparison that follows
// passes and `git diff` shows what changed; otherwise does nothing.
void regenerateGolden(const std::string &relative, const std::string &bytes);

}
