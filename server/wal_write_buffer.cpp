#include "server/wal_write_buffer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

constexpr const char* layer_name = "scoreboard-wal-buffer";
// A batch's frames fit many times over; past this the buffer goes out early.
constexpr int max_buffered = 8 << 20;

// A log file: the default layer's file (right behind this struct, in the memory SQLite gives)
// and the bytes not yet written, which begin at `at` in the file.
struct buffered_file {
  sqlite3_file base;
  sqlite3_file* real;
  char* bytes;
  int length;
  int capacity;
  sqlite3_int64 at;
};

sqlite3_vfs* g_real = nullptr;
thread_local bool t_deferring = false;
sqlite3_vfs g_layer;

buffered_file* of(sqlite3_file* f) {
  return reinterpret_cast<buffered_file*>(f);
}
const sqlite3_io_methods* real_methods(buffered_file* f) {
  return f->real->pMethods;
}

// The default layer writes at most 128 KB a call (it masks larger sizes), so the buffer goes out
// in pieces of 64 KB: still one call where there were a hundred.
constexpr int max_piece = 64 << 10;

int flush(buffered_file* f) {
  int rc = SQLITE_OK;
  for (int done = 0; done < f->length && rc == SQLITE_OK; done += max_piece)
    rc = real_methods(f)->xWrite(f->real, f->bytes + done, std::min(max_piece, f->length - done),
                                 f->at + done);
  f->length = 0;
  return rc;
}

int x_write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  auto* f = of(file);
  if (f->length > 0 && (offset != f->at + f->length || f->length + amount > max_buffered)) {
    const int rc = flush(f);
    if (rc != SQLITE_OK) return rc;
  }
  if (amount > max_piece) return real_methods(f)->xWrite(f->real, data, amount, offset);
  if (f->length + amount > f->capacity) {
    int grown = f->capacity ? f->capacity : 64 << 10;
    while (grown < f->length + amount) grown *= 2;
    auto* bigger = static_cast<char*>(sqlite3_realloc(f->bytes, grown));
    if (!bigger) {
      const int rc = flush(f);
      return rc != SQLITE_OK ? rc : real_methods(f)->xWrite(f->real, data, amount, offset);
    }
    f->bytes = bigger;
    f->capacity = grown;
  }
  if (f->length == 0) f->at = offset;
  std::memcpy(f->bytes + f->length, data, static_cast<std::size_t>(amount));
  f->length += amount;
  return SQLITE_OK;
}

int x_close(sqlite3_file* file) {
  auto* f = of(file);
  const int flushed = flush(f);
  sqlite3_free(f->bytes);
  f->bytes = nullptr;
  f->capacity = 0;
  const int rc = real_methods(f)->xClose(f->real);
  return flushed != SQLITE_OK ? flushed : rc;
}

int x_read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
  auto* f = of(file);
  const int rc = flush(f);
  return rc != SQLITE_OK ? rc : real_methods(f)->xRead(f->real, data, amount, offset);
}

int x_truncate(sqlite3_file* file, sqlite3_int64 size) {
  auto* f = of(file);
  const int rc = flush(f);
  return rc != SQLITE_OK ? rc : real_methods(f)->xTruncate(f->real, size);
}

int x_sync(sqlite3_file* file, int flags) {
  auto* f = of(file);
  const int rc = flush(f);
  if (rc != SQLITE_OK || t_deferring) return rc;
  return real_methods(f)->xSync(f->real, flags);
}

int x_file_size(sqlite3_file* file, sqlite3_int64* size) {
  auto* f = of(file);
  const int rc = flush(f);
  return rc != SQLITE_OK ? rc : real_methods(f)->xFileSize(f->real, size);
}

int x_file_control(sqlite3_file* file, int op, void* arg) {
  auto* f = of(file);
  const int rc = flush(f);
  return rc != SQLITE_OK ? rc : real_methods(f)->xFileControl(f->real, op, arg);
}

// The rest is the default layer's, as it is.
int x_lock(sqlite3_file* f, int level) {
  return real_methods(of(f))->xLock(of(f)->real, level);
}
int x_unlock(sqlite3_file* f, int level) {
  return real_methods(of(f))->xUnlock(of(f)->real, level);
}
int x_check_reserved_lock(sqlite3_file* f, int* out) {
  return real_methods(of(f))->xCheckReservedLock(of(f)->real, out);
}
int x_sector_size(sqlite3_file* f) {
  return real_methods(of(f))->xSectorSize(of(f)->real);
}
int x_device_characteristics(sqlite3_file* f) {
  return real_methods(of(f))->xDeviceCharacteristics(of(f)->real);
}
int x_shm_map(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return real_methods(of(f))->xShmMap(of(f)->real, page, size, extend, out);
}
int x_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
  return real_methods(of(f))->xShmLock(of(f)->real, offset, n, flags);
}
void x_shm_barrier(sqlite3_file* f) {
  real_methods(of(f))->xShmBarrier(of(f)->real);
}
int x_shm_unmap(sqlite3_file* f, int delete_flag) {
  return real_methods(of(f))->xShmUnmap(of(f)->real, delete_flag);
}
int x_fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  // A log file is never mapped; nothing is handed out.
  *out = nullptr;
  return SQLITE_OK;
}
int x_unfetch(sqlite3_file*, sqlite3_int64, void*) {
  return SQLITE_OK;
}

const sqlite3_io_methods g_methods = {
    3,
    x_close,
    x_read,
    x_write,
    x_truncate,
    x_sync,
    x_file_size,
    x_lock,
    x_unlock,
    x_check_reserved_lock,
    x_file_control,
    x_sector_size,
    x_device_characteristics,
    x_shm_map,
    x_shm_lock,
    x_shm_barrier,
    x_shm_unmap,
    x_fetch,
    x_unfetch,
};

int x_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
  // Every file but a log is the default layer's own, in the same memory.
  if (!(flags & SQLITE_OPEN_WAL)) return g_real->xOpen(g_real, name, file, flags, out_flags);
  auto* f = of(file);
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  f->bytes = nullptr;
  f->length = f->capacity = 0;
  f->at = 0;
  const int rc = g_real->xOpen(g_real, name, f->real, flags, out_flags);
  f->base.pMethods = rc == SQLITE_OK && f->real->pMethods ? &g_methods : nullptr;
  return rc;
}

}  // namespace

wal_write_buffer::deferred_syncs::deferred_syncs() {
  t_deferring = true;
}
wal_write_buffer::deferred_syncs::~deferred_syncs() {
  t_deferring = false;
}

const char* wal_write_buffer::install() {
  static std::once_flag once;
  std::call_once(once, [] {
    g_real = sqlite3_vfs_find(nullptr);
    g_layer = *g_real;
    g_layer.pNext = nullptr;
    g_layer.zName = layer_name;
    g_layer.szOsFile = static_cast<int>(sizeof(buffered_file)) + g_real->szOsFile;
    g_layer.xOpen = x_open;
    sqlite3_vfs_register(&g_layer, 0);
  });
  return layer_name;
}
