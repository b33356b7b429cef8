#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/scoreboard/scoreboard_client.h"

// The reports of wrong questions that the scoreboard has not answered yet, kept in the preference
// store so that a report made without the network (or cut off by the app's end) goes out at the
// next launch. A report is kept before it is sent and let go once the server has answered it.
class report_queue {
 public:
  // Reports beyond this many push out the oldest: a player offline for months should not carry a
  // growing list.
  static constexpr std::size_t max_kept = 20;

  // One kept report, with the number that tells it from the others.
  struct entry {
    std::int64_t id = 0;
    services::problem_report report;
  };

  // The kept reports, oldest first; an unreadable entry is logged and left out.
  static std::vector<entry> load();
  // Keeps the report and returns its number.
  static std::int64_t keep(const services::problem_report& report);
  // Lets the report with that number go (sent, or refused for good).
  static void release(std::int64_t id);

 private:
  static void save(const std::vector<entry>& entries);
};
