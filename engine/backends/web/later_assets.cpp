/*
 * Keeps the books on files and pictures fetched after the first download. Both kinds draw their
 * ids from one counter and wait in asked_, where the transport's answer finds them and takes them
 * out. A file's outcome stays in files_ and goes to the listener; a picture's is queued until
 * take_arrivals. Only paths the constructor accepted are ever handed to the transport.
 */
#include "engine/backends/web/later_assets.h"

#include <sstream>
#include <system_error>

namespace engine {

namespace {

// A listed path stays inside the asset folders: no absolute path, no part that climbs.
bool plain(const std::string& relative) {
  // The search for ".." covers the whole text, so a name such as "a..b.ogg" is refused too.
  return !relative.empty() && relative.front() != '/' && relative.find("..") == std::string::npos &&
         relative.find('\\') == std::string::npos;
}

}  // namespace

later_assets::later_assets(std::filesystem::path root, const std::string& list, transport& t)
    : root_(std::move(root)), transport_(t) {
  std::istringstream in(list);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!plain(line) || !listed_.insert(line).second) continue;
    order_.push_back(line);
  }
}

asset_fetcher::status later_assets::file_status(const std::string& relative) const {
  if (!listed_.count(relative)) return status::unknown;
  auto it = files_.find(relative);
  // A file remembered as here or failed is not looked for again. Otherwise the disk decides, so a
  // listed file nobody has asked for yet also reads as coming.
  if (it != files_.end() && it->second != status::coming) return it->second;
  std::error_code ec;
  return std::filesystem::is_regular_file(root_ / relative, ec) ? status::here : status::coming;
}

asset_fetcher::status later_assets::want_file(const std::string& relative) {
  if (!listed_.count(relative)) return status::unknown;
  std::error_code ec;
  if (std::filesystem::is_regular_file(root_ / relative, ec))
    return files_[relative] = status::here;
  // Asked once while it is on its way.
  for (const auto& [id, what] : asked_)
    if (what == relative) return status::coming;
  // A failed file gets this far again, since file_done took its old id out of asked_. The entries
  // are made before the transport is called, so an answer from within the call finds its id.
  const int id = next_id_++;
  asked_[id] = relative;
  files_[relative] = status::coming;
  transport_.fetch_file(id, relative, root_ / relative);
  return status::coming;
}

bool later_assets::has_picture(const std::string& name) const {
  return listed_.count(picture_file(name)) > 0;
}

void later_assets::want_picture(const std::string& name) {
  if (!has_picture(name) || !pictures_coming_.insert(name).second) return;
  const int id = next_id_++;
  asked_[id] = name;
  transport_.fetch_picture(id, picture_file(name));
}

std::vector<asset_fetcher::arrival> later_assets::take_arrivals() {
  return std::exchange(arrivals_, {});
}

void later_assets::file_done(int id, bool ok, const std::string& why) {
  auto it = asked_.find(id);
  if (it == asked_.end()) return;
  const std::string relative = it->second;
  asked_.erase(it);
  std::error_code ec;
  // The transport's word is not enough: the file must be in place to count as here.
  ok = ok && std::filesystem::is_regular_file(root_ / relative, ec);
  files_[relative] = ok ? status::here : status::failed;
  // Told last, with the id gone and the status set, so the listener may ask for the file again at
  // once.
  if (on_file_) on_file_(relative, ok, ok ? std::string() : why);
}

void later_assets::picture_done(int id, std::optional<texture> picture, const std::string& why) {
  auto it = asked_.find(id);
  if (it == asked_.end()) return;
  const std::string name = it->second;
  asked_.erase(it);
  pictures_coming_.erase(name);
  arrival a;
  a.name = name;
  if (picture && picture->width() > 0 && picture->height() > 0)
    a.picture = std::move(picture);
  else
    a.error = why.empty() ? "no picture in " + picture_file(name) : why;
  arrivals_.push_back(std::move(a));
}

void later_assets::fill_in_background() {
  if (filling_ || order_.empty()) return;
  filling_ = true;
  transport_.fill(order_);
}

std::vector<std::string> later_assets::under(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const auto& f : order_)
    if (f.rfind(prefix, 0) == 0) out.push_back(f);
  return out;
}

}  // namespace engine
