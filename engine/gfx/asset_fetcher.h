#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/texture.h"

namespace engine {

// Assets that are not in the game's package from the start but are brought while it runs: the
// browser's page keeps its first download small and fetches the rest as it is wanted. Files are
// put in place under the first asset folder, where `resources` then finds them; pictures are
// handed over decoded. The desktop has none: every asset there is a file from the start.
class asset_fetcher {
 public:
  enum class status { unknown, coming, here, failed };
  virtual ~asset_fetcher() = default;

  // How far the file `relative` ("questions/de.json") is: unknown when it is none that comes
  // later, here once it is in place.
  virtual status file_status(const std::string& relative) const = 0;
  // Asks for the file now, before whatever is being brought in the background; its status. A
  // file that could not be had is asked for again.
  virtual status want_file(const std::string& relative) = 0;

  // Whether the picture `name` ("img/12") is one that comes later.
  virtual bool has_picture(const std::string& name) const = 0;
  // Asks for the picture now; it comes, decoded, among the arrivals of a later frame.
  virtual void want_picture(const std::string& name) = 0;
  // A picture asked for, once it came: decoded, or with the reason it could not be had.
  struct arrival {
    std::string name;
    std::optional<texture> picture;
    std::string error;
  };
  // The pictures that came since the last call.
  virtual std::vector<arrival> take_arrivals() = 0;
};

}  // namespace engine
