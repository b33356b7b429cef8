#pragma once

#include "engine/backends/web/later_assets.h"

namespace engine {

// The page's side of later_assets: each file fetched from `assets/` beside the page (through the
// page's worker, which keeps what passes), one fetch a file however many ask for it; a file is
// written into the page's file system, a picture decoded by the browser (off the main thread)
// and handed over as RGBA. The background fill waits until the worker keeps what the page
// fetches, then fetches every listed file in turn; each answer wakes the game's loop. One
// transport at a time answers for its later_assets.
class browser_fetch : public later_assets::transport {
 public:
  browser_fetch();
  ~browser_fetch() override;
  browser_fetch(const browser_fetch&) = delete;
  browser_fetch& operator=(const browser_fetch&) = delete;

  // Who the answers go to.
  void answer_to(later_assets* assets) { assets_ = assets; }
  later_assets* assets() const { return assets_; }

  void fetch_file(int id, const std::string& relative, const std::filesystem::path& to) override;
  void fetch_picture(int id, const std::string& relative) override;
  void fill(const std::vector<std::string>& relatives) override;

 private:
  later_assets* assets_ = nullptr;
};

}  // namespace engine
