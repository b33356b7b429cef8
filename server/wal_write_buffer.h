#pragma once

// SQLite writes its log two system calls a page (each frame's header, then the page), so one
// batch of submissions costs thousands of them. This file system layer, registered beside the
// default one, gathers the writes to a log file that follow one another into one buffer and
// writes it out in one call at the commit's sync, and before anything reads, sizes, truncates or
// closes the file. Only log files are wrapped; every other file is the default layer's own.
//
// Why nothing can tell the difference: SQLite syncs the log of a commit before it publishes the
// new frames to readers (in the shared index), and the buffer goes out at that sync, so no
// reader and no crash sees a frame the buffer still holds. The log must be synced at every
// commit (synchronous=FULL), as the writer's is.
//
// The writer may also leave a commit's disk sync to a thread of its own (`deferred_syncs`): the
// buffer still goes out at the commit, before readers see the frames, but the call returns
// without waiting for the disk, and the writer makes the log durable (fdatasync on it) before
// it acknowledges the commit. Its next batch is written meanwhile.
class wal_write_buffer {
 public:
  // Registers the layer once and gives its name, for sqlite3_open_v2.
  static const char* install();

  // While one lives, the syncs of log files asked on this thread write the buffer out and skip
  // the disk sync. Only for a COMMIT whose caller syncs the log itself: a checkpoint's sync of
  // the log must stay, or the database file could hold pages the log on disk does not.
  class deferred_syncs {
   public:
    deferred_syncs();
    ~deferred_syncs();
    deferred_syncs(const deferred_syncs&) = delete;
    deferred_syncs& operator=(const deferred_syncs&) = delete;
  };
};
