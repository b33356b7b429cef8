/*
 * Puts a layer between SQLite and its real file system, so that writes under one chosen folder can
 * be made to fail. install registers the layer once as the default, do_open wraps each file opened
 * through it, and the do_ functions hand each call on to the real file behind the wrapper. Only
 * do_write asks fault_for whether to refuse. The fault and its folder are process-wide and read at
 * each write, so set also affects files that are already open.
 */
#include "app/scenario/disk_faults.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <string>

namespace scenario {

namespace {

// One open file: ours in front, the real layer's right behind it in the same block.
struct wrapped_file {
  // Must stay first: SQLite hands back a pointer to this member, and the functions below cast it
  // to the whole wrapper.
  sqlite3_file base;
  // Points just past this struct, into the space SQLite allocated with it, so it is never freed on
  // its own.
  sqlite3_file* real;
  const char* name;  // SQLite keeps it valid until the file is closed; null for temporary files
};

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_layer;
// Guards g_folder and g_fault, which set may change while SQLite is writing.
std::mutex g_mutex;
// The slash keeps siblings out: "/t/data/" matches "/t/data/p.db" but not "/t/data2/p.db".
std::string g_folder;  // with a trailing '/', or empty
disk_faults::fault g_fault = disk_faults::fault::none;

sqlite3_file* real_of(sqlite3_file* f) {
  return reinterpret_cast<wrapped_file*>(f)->real;
}
const sqlite3_io_methods& real_methods(sqlite3_file* f) {
  return *real_of(f)->pMethods;
}

// Gives the code a write to this file should return. The test is a plain prefix match, so journals
// beside a database fail with it, while temporary files have no name and are never refused.
int fault_for(const char* name) {
  if (!name) return SQLITE_OK;
  std::lock_guard<std::mutex> hold(g_mutex);
  if (g_fault == disk_faults::fault::none || g_folder.empty() ||
      std::strncmp(name, g_folder.c_str(), g_folder.size()) != 0)
    return SQLITE_OK;
  return g_fault == disk_faults::fault::full ? SQLITE_FULL : SQLITE_IOERR_WRITE;
}

int do_close(sqlite3_file* f) {
  return real_methods(f).xClose(real_of(f));
}
int do_read(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
  return real_methods(f).xRead(real_of(f), buf, amount, offset);
}
// The fault is checked before the real layer is called, so a refused write leaves the file's bytes
// as they were.
int do_write(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
  if (int rc = fault_for(reinterpret_cast<wrapped_file*>(f)->name); rc != SQLITE_OK) return rc;
  return real_methods(f).xWrite(real_of(f), buf, amount, offset);
}
int do_truncate(sqlite3_file* f, sqlite3_int64 size) {
  return real_methods(f).xTruncate(real_of(f), size);
}
int do_sync(sqlite3_file* f, int flags) {
  return real_methods(f).xSync(real_of(f), flags);
}
int do_file_size(sqlite3_file* f, sqlite3_int64* size) {
  return real_methods(f).xFileSize(real_of(f), size);
}
int do_lock(sqlite3_file* f, int level) {
  return real_methods(f).xLock(real_of(f), level);
}
int do_unlock(sqlite3_file* f, int level) {
  return real_methods(f).xUnlock(real_of(f), level);
}
int do_check_reserved(sqlite3_file* f, int* out) {
  return real_methods(f).xCheckReservedLock(real_of(f), out);
}
int do_file_control(sqlite3_file* f, int op, void* arg) {
  return real_methods(f).xFileControl(real_of(f), op, arg);
}
int do_sector_size(sqlite3_file* f) {
  return real_methods(f).xSectorSize(real_of(f));
}
int do_device(sqlite3_file* f) {
  return real_methods(f).xDeviceCharacteristics(real_of(f));
}
// g_methods declares version 3, so SQLite may call this even when the real table is older. The
// version is tested first because an older table does not have the member at all.
int do_shm_map(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  if (real_methods(f).iVersion < 2) return SQLITE_IOERR_SHMMAP;
  return real_methods(f).xShmMap(real_of(f), page, size, extend, out);
}
int do_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
  if (real_methods(f).iVersion < 2) return SQLITE_IOERR_SHMLOCK;
  return real_methods(f).xShmLock(real_of(f), offset, n, flags);
}
void do_shm_barrier(sqlite3_file* f) {
  if (real_methods(f).iVersion >= 2) real_methods(f).xShmBarrier(real_of(f));
}
int do_shm_unmap(sqlite3_file* f, int remove) {
  if (real_methods(f).iVersion < 2) return SQLITE_OK;
  return real_methods(f).xShmUnmap(real_of(f), remove);
}
// A null page with SQLITE_OK means that nothing is mapped, and SQLite then reads through xRead
// instead.
int do_fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  if (real_methods(f).iVersion < 3) {
    *out = nullptr;
    return SQLITE_OK;
  }
  return real_methods(f).xFetch(real_of(f), offset, amount, out);
}
int do_unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
  if (real_methods(f).iVersion < 3) return SQLITE_OK;
  return real_methods(f).xUnfetch(real_of(f), offset, p);
}

const sqlite3_io_methods g_methods = {
    3,
    do_close,
    do_read,
    do_write,
    do_truncate,
    do_sync,
    do_file_size,
    do_lock,
    do_unlock,
    do_check_reserved,
    do_file_control,
    do_sector_size,
    do_device,
    do_shm_map,
    do_shm_lock,
    do_shm_barrier,
    do_shm_unmap,
    do_fetch,
    do_unfetch,
};

// The real layer gets g_real and its own part of the block, so it never sees the wrapper.
int do_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
  auto* w = reinterpret_cast<wrapped_file*>(f);
  w->real = reinterpret_cast<sqlite3_file*>(w + 1);
  w->name = name;
  // Cleared first, so that an open which fails before setting its methods is seen below as having
  // none.
  w->real->pMethods = nullptr;
  const int rc = g_real->xOpen(g_real, name, w->real, flags, out_flags);
  // SQLite closes a file whose methods are set, even when its opening failed.
  w->base.pMethods = w->real->pMethods ? &g_methods : nullptr;
  return rc;
}

}  // namespace

// Runs once because a second pass would find this layer as the default and make it forward to
// itself.
void disk_faults::install() {
  static std::once_flag once;
  std::call_once(once, [] {
    g_real = sqlite3_vfs_find(nullptr);
    if (!g_real) return;
    // The real layer's own calls work on ours: they read only its application data.
    g_layer = *g_real;
    g_layer.zName = "disk-faults";
    // SQLite allocates this many bytes per file, so it has to cover both parts: with 8-byte
    // pointers, 24 for the wrapper plus the real layer's size.
    g_layer.szOsFile = static_cast<int>(sizeof(wrapped_file)) + g_real->szOsFile;
    g_layer.xOpen = do_open;
    g_layer.pNext = nullptr;
    // The 1 makes it the default. SQLite keeps the pointer, which is why g_layer is static.
    sqlite3_vfs_register(&g_layer, 1);
  });
}

void disk_faults::set(const std::filesystem::path& folder, fault f) {
  // SQLite names its files by their full path, symlinks resolved.
  std::error_code ec;
  // The weak form accepts a path whose last parts do not exist yet; on an error the folder is used
  // as given.
  auto full = folder.empty() ? folder : std::filesystem::weakly_canonical(folder, ec);
  if (ec) full = folder;
  std::lock_guard<std::mutex> hold(g_mutex);
  g_fault = f;
  // Appending an empty part adds the trailing slash, or keeps the one already there.
  g_folder = full.empty() ? std::string() : (full / "").string();
}

}  // namespace scenario
