/*
 * Serves picture descriptions from a map that is filled on the first lookup. The file is located
 * through the app's resources and its tree comes from picture_credits, so credits and subjects
 * share one parse; only the texts needed are copied out.
 */
#include "game/content/picture_subjects.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/app/app.h"
#include "engine/gfx/resources.h"
#include "game/content/picture_credits.h"

namespace {

std::map<std::string, std::string> read_subjects(engine::app& a) {
  std::map<std::string, std::string> out;
  auto& log = a.log();
  const auto file = a.resources().find_file("pictures/pictures.json");
  if (file.empty()) {
    log.error_once("picture subjects",
                   "pictures/pictures.json is not among the assets: the "
                   "pictures have no words for a screen reader");
    return out;
  }
  // The same parse as the credits'.
  const auto tree = picture_credits::tree_of(file);
  // A discarded value is no array, so an unreadable file takes the same error path below as a
  // broken one.
  static const nlohmann::json none(nlohmann::json::value_t::discarded);
  const nlohmann::json& doc = *tree ? **tree : none;
  if (!doc.is_array()) {
    log.error_once("picture subjects", file.string() +
                                           " is no JSON array: the pictures have no "
                                           "words for a screen reader");
    return out;
  }
  for (const auto& entry : doc) {
    if (!entry.is_object()) continue;
    const auto img = entry.find("img"), subject = entry.find("subject");
    // Assignment lets the last of two entries with the same number win. Entries lacking either
    // text are passed over without a message.
    if (img != entry.end() && img->is_string() && subject != entry.end() && subject->is_string())
      out[img->get<std::string>()] = subject->get<std::string>();
  }
  return out;
}

}  // namespace

// Only the first call's app is used to fill the map. A failed read leaves it empty for the rest of
// the process, and later calls then return "" without trying again.
std::string picture_subjects::of(engine::app& a, const std::string& img) {
  // The same assets for as long as the process runs; the scenario runner's apps share them too.
  static const std::map<std::string, std::string> subjects = read_subjects(a);
  const auto it = subjects.find(img);
  return it == subjects.end() ? std::string() : it->second;
}
