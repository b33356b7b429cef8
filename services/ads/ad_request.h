#pragma once

#include <string>

namespace services {

// One load's request to the ads service: plain, with no keywords, test devices or extras, only the
// language the ad speaks (a two-letter code such as "de"; English when empty or unknown).
struct ad_request {
  std::string language;
};

}  // namespace services
