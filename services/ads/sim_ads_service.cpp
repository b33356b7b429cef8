#include "services/ads/sim_ads_service.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_builder.h"

namespace services {

namespace {
const engine::color kAdBlue{0.15f, 0.22f, 0.30f, 1}, kAdPaper{0.97f, 0.97f, 0.95f, 1},
    kAdInk{0.1f, 0.1f, 0.1f, 1}, kAdGreen{0.18f, 0.6f, 0.3f, 1}, kAdGrey{0.45f, 0.45f, 0.5f, 1};
}

void sim_ads_service::describe(engine::field_list& f) {
  f.add("fill", fill_);
  f.add("reward_loaded", reward_loaded_);
  f.add("reward_showing", reward_showing_);
}

void sim_ads_service::register_class(engine::app& a) {
  a.classes()
      .add_component<sim_ads_service>("sim_ads_service")
      .method("watch_reward_to_end", &sim_ads_service::watch_reward_to_end)
      .method("close_top", &sim_ads_service::close_top);
}

sim_ads_service& sim_ads_service::get() {
  bool made = false;
  auto& s = engine::app::current().world().kept_service<sim_ads_service>("AdsService", made);
  if (made) s.build_overlay();
  return s;
}

void sim_ads_service::build_overlay() {
  engine::ui_builder ui(object().owner_scene());
  auto* root = &object();
  // The ads service's views lie over anything the game shows, its panels included.
  root->set_layer(engine::game_object::stacking::system);
  auto& banner = ui.panel("AdBanner", root, {{0, 0}, {1, 0}, {0, 0}, {0, 130}}, kAdBlue);
  banner_text_ =
      &ui.label("AdBannerText", &banner, engine::layout_rect::fill(10), "", 34, kAdPaper);
  banner_view_ = &banner;
  banner.set_active(false);

  auto& inter = ui.panel("AdInterstitial", root, engine::layout_rect::fill(), kAdPaper);
  ui.label("AdInterstitialText", &inter, engine::layout_rect::centered(0, 80, 900, 500),
           "Advertisement\n\nA test interstitial of the ads service", 56, kAdInk);
  ui.text_button("AdInterstitialClose", &inter, {{1, 1}, {1, 1}, {-170, -170}, {-40, -40}}, kAdGrey,
                 "X", 60, engine::binding(*this, "close_top"));
  interstitial_view_ = &inter;
  inter.set_active(false);

  auto& reward = ui.panel("AdRewardedVideo", root, engine::layout_rect::fill(), kAdBlue);
  ui.label(
      "AdRewardedText", &reward, engine::layout_rect::centered(0, 200, 900, 500),
      "Rewarded video\n\nA test video of the ads service.\nWatch it to the end to earn the reward.",
      50, kAdPaper);
  ui.text_button("AdRewardedWatch", &reward, engine::layout_rect::centered(0, -260, 640, 140),
                 kAdGreen, "Watch to the end", 50, engine::binding(*this, "watch_reward_to_end"));
  ui.text_button("AdRewardedClose", &reward, engine::layout_rect::centered(0, -440, 640, 120),
                 kAdGrey, "Close", 46, engine::binding(*this, "close_top"));
  reward_view_ = &reward;
  reward.set_active(false);
}

void sim_ads_service::refresh_overlay() {
  const banner* shown = nullptr;
  for (auto& [h, b] : banners_)
    if (b.loaded && !b.hidden) shown = &b;
  banner_view_->set_active(shown != nullptr);
  if (shown) banner_text_->text = "Ad · " + shown->unit;
  interstitial_view_->set_active(!showing_interstitials_.empty());
  reward_view_->set_active(reward_showing_);
  // Ads lie over everything the game shows.
  if (shown || reward_showing_ || !showing_interstitials_.empty())
    object().world().bring_to_front(object());
}

void sim_ads_service::start(const std::string& app_id) {
  last_ids_["app"] = app_id;
}

int sim_ads_service::create_banner(const std::string& unit, banner_size, banner_position) {
  const int h = next_handle_++;
  banners_[h] = {unit};
  ++banner_created_;
  last_ids_["banner"] = unit;
  return h;
}

void sim_ads_service::load_banner(int h, const ad_request&) {
  auto it = banners_.find(h);
  if (it == banners_.end()) return;
  last_ids_["banner"] = it->second.unit;
  if (fill_) it->second.load_frame = app().clock().frame();
}

void sim_ads_service::hide_banner(int h) {
  if (auto it = banners_.find(h); it != banners_.end()) it->second.hidden = true;
  refresh_overlay();
}

void sim_ads_service::destroy_banner(int h) {
  banners_.erase(h);
  refresh_overlay();
}

int sim_ads_service::create_interstitial(const std::string& unit) {
  const int h = next_handle_++;
  interstitials_[h] = {unit};
  last_ids_["interstitial"] = unit;
  return h;
}

void sim_ads_service::load_interstitial(int h, const ad_request&) {
  auto it = interstitials_.find(h);
  if (it == interstitials_.end()) return;
  last_ids_["interstitial"] = it->second.unit;
  if (fill_) it->second.load_frame = app().clock().frame();
}

void sim_ads_service::show_interstitial(int h) {
  ++interstitial_show_requests_;
  auto it = interstitials_.find(h);
  if (it == interstitials_.end() || !it->second.loaded) return;  // nothing loaded: nothing shows
  ++interstitial_shown_;
  it->second.loaded = false;
  showing_interstitials_.push_back(h);
  refresh_overlay();
}

void sim_ads_service::destroy_interstitial(int h) {
  interstitials_.erase(h);
}

void sim_ads_service::load_rewarded(const ad_request&, const std::string& unit) {
  reward_unit_ = unit;
  last_ids_["rewarded"] = unit;
  reward_loaded_ = false;
  reward_load_frame_ = fill_ ? app().clock().frame() : -1;
}

void sim_ads_service::show_rewarded() {
  ++reward_show_requests_;
  if (!reward_loaded_) return;
  reward_loaded_ = false;
  reward_showing_ = true;
  refresh_overlay();
}

void sim_ads_service::watch_reward_to_end() {
  if (!reward_showing_) return;
  // Every registered handler hears of the reward, then the video closes.
  auto handlers = reward_handlers_;
  for (auto& h : handlers) h();
  reward_showing_ = false;
  refresh_overlay();
}

void sim_ads_service::close_top() {
  if (reward_showing_) {
    reward_showing_ = false;
  } else if (!showing_interstitials_.empty()) {
    showing_interstitials_.pop_back();
  }
  refresh_overlay();
}

void sim_ads_service::update() {
  const auto now = app().clock().frame();
  bool changed = false;
  for (auto& [h, b] : banners_)
    if (b.load_frame >= 0 && b.load_frame < now) {
      b.loaded = true;
      b.load_frame = -1;
      changed = true;
    }
  for (auto& [h, i] : interstitials_)
    if (i.load_frame >= 0 && i.load_frame < now) {
      i.loaded = true;
      i.load_frame = -1;
    }
  if (reward_load_frame_ >= 0 && reward_load_frame_ < now) {
    reward_loaded_ = true;
    reward_load_frame_ = -1;
  }
  if (changed) refresh_overlay();
}

std::map<std::string, int> sim_ads_service::counters() const {
  return {{"banner_live", static_cast<int>(banners_.size())},
          {"banner_created", banner_created_},
          {"interstitial_show_requests", interstitial_show_requests_},
          {"interstitial_shown", interstitial_shown_},
          {"reward_show_requests", reward_show_requests_},
          {"reward_showing", reward_showing_ ? 1 : 0}};
}

std::string sim_ads_service::last_id(const std::string& kind) const {
  auto it = last_ids_.find(kind);
  return it == last_ids_.end() ? "" : it->second;
}

}  // namespace services
