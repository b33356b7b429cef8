#pragma once

// SQLite writes its log two system calls a page (each frame's header, then the page), so one
// batch of submissions costs thousands of them. This file system layer, registered beside the
// default one, gathers the writes to a log file that follow one another into one buffer and
// writes it out in one call at the commit's sync, and before anything reads, sizes, truncates or
// closes the file. Only log files are wrapped; every other file is the default layer's own.
//
// Why nothing can tell the difference: SQLite syncs the log of a commit before it publishes the
// new frames to readers (in the shared index), and the server acknowledges a write only after
// the commit returned, so neither a reader nor a crash sees a frame the buffer still holds. The
// log must be synced at every commit (synchronous=FULL), as the writer's is.
class wal_write_buffer {
 public:
  // Registers the layer once and gives its name, for sqlite3_open_v2.
  static const char* install();
};
