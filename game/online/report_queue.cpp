#include "game/online/report_queue.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/app/app.h"
#include "engine/prefs/preference_store.h"
#include "game/shell/pref_keys.h"

namespace {
engine::logger& log() {
  return engine::app::current().log();
}

const char* const kWhere = "the kept reports (preference store, pending_reports)";
}  // namespace

std::vector<report_queue::entry> report_queue::load() {
  std::vector<entry> out;
  auto& prefs = engine::prefs();
  if (!prefs.has_key(pref_keys::pending_reports)) return out;
  auto tree =
      nlohmann::json::parse(prefs.get_string(pref_keys::pending_reports, ""), nullptr, false);
  if (tree.is_discarded() || !tree.is_array()) {
    log().error(std::string(kWhere) + " are not a JSON list; they are dropped");
    return out;
  }
  auto text = [](const nlohmann::json& e, const char* key, std::string& into) {
    auto it = e.find(key);
    if (it == e.end() || !it->is_string()) return false;
    into = it->get<std::string>();
    return true;
  };
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const auto& e = tree[i];
    entry k;
    const bool ok = e.is_object() && e.contains("id") && e["id"].is_number_integer() &&
                    text(e, "language", k.report.language) && text(e, "image", k.report.image) &&
                    text(e, "reason", k.report.reason) && text(e, "text", k.report.text) &&
                    text(e, "version", k.report.version) && text(e, "user", k.report.user);
    if (!ok) {
      log().error(std::string(kWhere) + ": entry " + std::to_string(i) +
                  " is not a report; it is skipped");
      continue;
    }
    k.id = e["id"].get<std::int64_t>();
    out.push_back(std::move(k));
  }
  return out;
}

void report_queue::save(const std::vector<entry>& entries) {
  auto& prefs = engine::prefs();
  if (entries.empty()) {
    prefs.delete_key(pref_keys::pending_reports);
    return;
  }
  auto list = nlohmann::json::array();
  for (const auto& k : entries)
    list.push_back({{"id", k.id},
                    {"language", k.report.language},
                    {"image", k.report.image},
                    {"reason", k.report.reason},
                    {"text", k.report.text},
                    {"version", k.report.version},
                    {"user", k.report.user}});
  prefs.set_string(pref_keys::pending_reports, list.dump());
}

std::int64_t report_queue::keep(const services::problem_report& report) {
  auto entries = load();
  std::int64_t id = 1;
  for (const auto& k : entries) id = std::max(id, k.id + 1);
  entries.push_back({id, report});
  if (entries.size() > max_kept) {
    const auto dropped = entries.size() - max_kept;
    log().info("the oldest " + std::to_string(dropped) + " kept report(s) make room for a new one");
    entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(dropped));
  }
  save(entries);
  return id;
}

void report_queue::release(std::int64_t id) {
  auto entries = load();
  const auto before = entries.size();
  std::erase_if(entries, [id](const entry& k) { return k.id == id; });
  if (entries.size() != before) save(entries);
}
