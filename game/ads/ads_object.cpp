#include "game/ads/ads_object.h"

#include "engine/app/app.h"
#include "game/ads/admob_ads_manager.h"

admob_ads_manager& ads_object::build(engine::scene& s) {
  auto& cfg = s.world().app().settings();
  auto& m = s.create_object("AdsManager").add_component<admob_ads_manager>();
  m.IOS_APP_ID = cfg.get("IOS_APP_ID");
  m.IOS_BANNER = cfg.get("IOS_BANNER");
  m.IOS_INTER = cfg.get("IOS_INTER");
  m.IOS_REWARD = cfg.get("IOS_REWARD");
  m.ANDROID_APP_ID = cfg.get("ANDROID_APP_ID");
  m.ANDROID_BANNER = cfg.get("ANDROID_BANNER");
  m.ANDROID_INTER = cfg.get("ANDROID_INTER");
  m.ANDROID_REWARD = cfg.get("ANDROID_REWARD");
  m.is_test = cfg.get_bool("ads_is_test", true);
  return m;
}
