#pragma once

namespace services {

// One load's request to the ads service: plain, with no keywords, test devices or extras.
struct ad_request {};

}  // namespace services
