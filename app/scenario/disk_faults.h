#pragma once

#include <filesystem>

namespace scenario {

// A disk that fails on demand, for the files SQLite keeps under one folder: a file layer over the
// real one that refuses their writes as a full disk (SQLITE_FULL) or a failing one (an I/O error)
// would, until told to stop. Installed as the process's default file layer, it passes every other
// file, and every call while no fault is set, straight through; a connection opened before
// install() goes round it.
class disk_faults {
 public:
  enum class fault { none, full, failing };

  // Puts the layer in place; later calls do nothing.
  static void install();
  // From now on writes to files under `folder` fail as `f` says; fault::none lets them through.
  static void set(const std::filesystem::path& folder, fault f);
  // Lets every write through again.
  static void clear() { set({}, fault::none); }
};

}  // namespace scenario
