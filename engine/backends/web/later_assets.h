#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/gfx/asset_fetcher.h"

namespace engine {

// The browser build's assets that are not in its first download: the question pictures (WebP,
// "img/12.webp" for the picture "img/12"), the banks of the other languages, the sounds and the
// music. The build lists them, one relative path a line; each is fetched from the page's
// `assets/` folder when it is wanted, files into the first asset folder and pictures decoded by
// the browser, and all of them are fetched once in the background so that the page's worker
// keeps them for offline play. How a fetch is done is the transport's (the page's fetch); this
// class keeps what is asked, what came and what failed.
class later_assets : public asset_fetcher {
 public:
  // What carries the fetches out. Each fetch is answered later, once, through file_done or
  // picture_done with its id.
  class transport {
   public:
    virtual ~transport() = default;
    virtual void fetch_file(int id, const std::string& relative,
                            const std::filesystem::path& to) = 0;
    virtual void fetch_picture(int id, const std::string& relative) = 0;
    // Fetches each in turn, after whatever is wanted, for the page's worker to keep.
    virtual void fill(const std::vector<std::string>& relatives) = 0;
  };

  // `list`: the build's list of later files; `root`: where files are put (the first asset folder).
  later_assets(std::filesystem::path root, const std::string& list, transport& t);

  status file_status(const std::string& relative) const override;
  status want_file(const std::string& relative) override;
  bool has_picture(const std::string& name) const override;
  void want_picture(const std::string& name) override;
  std::vector<arrival> take_arrivals() override;

  // The transport's answers. A file that came is in place under the root; one that failed says
  // why and is fetched again when next wanted.
  void file_done(int id, bool ok, const std::string& why);
  void picture_done(int id, std::optional<texture> picture, const std::string& why);
  // Every later file fetched once in the background (only the first call does anything).
  void fill_in_background();
  // Told of every file that came or failed, and why (the sounds wait for theirs).
  void on_file(
      std::function<void(const std::string& relative, bool ok, const std::string& why)> listener) {
    on_file_ = std::move(listener);
  }

  std::size_t size() const { return listed_.size(); }
  // The later files whose path starts with `prefix` ("sfx/").
  std::vector<std::string> under(const std::string& prefix) const;
  const std::filesystem::path& root() const { return root_; }

 private:
  static std::string picture_file(const std::string& name) { return name + ".webp"; }
  std::filesystem::path root_;
  transport& transport_;
  std::vector<std::string> order_;  // as listed, for the background fill
  std::set<std::string> listed_;
  std::map<std::string, status> files_;  // files asked for, by path
  std::map<int, std::string> asked_;     // fetches on their way: their file or picture
  std::set<std::string> pictures_coming_;
  std::vector<arrival> arrivals_;
  int next_id_ = 1;
  bool filling_ = false;
  std::function<void(const std::string&, bool, const std::string&)> on_file_;
};

}  // namespace engine
