// The fuzz targets' own data folder: what it holds, and emptying it between
// inputs.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace fuzz_folder {

// The names in the current folder, "." and ".." left out.
inline std::vector<std::string> Names() {
  DIR* dir = ::opendir(".");
  if (!dir) std::abort();
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
  ::closedir(dir);
  return names;
}

// Removes every file of the current folder.
inline void Clear() {
  for (const std::string& name : Names()) ::unlink(name.c_str());
}

}  // namespace fuzz_folder
