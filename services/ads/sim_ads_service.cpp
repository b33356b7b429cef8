#include "services/ads/sim_ads_service.h"

#include <algorithm>

#include "engine/app/app.h"
#include "engine/ui/accessible.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_builder.h"

namespace services {

namespace {
// The service's own words, in the languages its ads can speak.
struct ad_words {
  const char* code;
  const char* ad;
  const char* interstitial;
  const char* rewarded;
  const char* watch;
  const char* close;
};
constexpr ad_words kWords[] = {
    {"en", "Ad", "Advertisement\n\nA test interstitial of the ads service",
     "Rewarded video\n\nA test video of the ads service.\nWatch it to the end to earn the reward.",
     "Watch to the end", "Close"},
    {"es", "Anuncio", "Publicidad\n\nUn anuncio intersticial de prueba del servicio de anuncios",
     "Vídeo con recompensa\n\nUn vídeo de prueba del servicio de anuncios.\nMíralo hasta el "
     "final para ganar la recompensa.",
     "Ver hasta el final", "Cerrar"},
    {"de", "Anzeige", "Werbung\n\nEine Test-Vollbildanzeige des Werbedienstes",
     "Video mit Belohnung\n\nEin Testvideo des Werbedienstes.\nSieh es bis zum Ende an, um die "
     "Belohnung zu erhalten.",
     "Bis zum Ende ansehen", "Schließen"},
    {"fr", "Annonce", "Publicité\n\nUne publicité interstitielle de test du service publicitaire",
     "Vidéo récompensée\n\nUne vidéo de test du service publicitaire.\nRegarde-la jusqu’au bout "
     "pour gagner la récompense.",
     "Regarder jusqu’au bout", "Fermer"},
    {"pt", "Anúncio", "Publicidade\n\nUm anúncio intersticial de teste do serviço de anúncios",
     "Vídeo com recompensa\n\nUm vídeo de teste do serviço de anúncios.\nVê-o até ao fim para "
     "ganhar a recompensa.",
     "Ver até ao fim", "Fechar"},
    {"tr", "Reklam", "Reklam\n\nReklam hizmetinin deneme geçiş reklamı",
     "Ödüllü video\n\nReklam hizmetinin deneme videosu.\nÖdülü kazanmak için sonuna kadar izle.",
     "Sonuna kadar izle", "Kapat"},
};

const ad_words& words_in(const std::string& language) {
  for (const auto& w : kWords)
    if (language == w.code) return w;
  return kWords[0];
}

const engine::color kAdBlue{0.15f, 0.22f, 0.30f, 1}, kAdPaper{0.97f, 0.97f, 0.95f, 1},
    kAdInk{0.1f, 0.1f, 0.1f, 1}, kAdGreen{0.12f, 0.47f, 0.22f, 1}, kAdGrey{0.45f, 0.45f, 0.5f, 1};
}  // namespace

void sim_ads_service::describe(engine::field_list& f) {
  f.add("fill", fill_);
  f.add("reward_loaded", reward_loaded_);
  f.add("reward_showing", reward_showing_);
}

void sim_ads_service::register_class(engine::app& a) {
  a.classes()
      .add_component<sim_ads_service>()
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
  auto& banner_panel = ui.panel("AdBanner", root, {{0, 0}, {1, 0}, {0, 0}, {0, 130}}, kAdBlue);
  banner_text_ =
      &ui.label("AdBannerText", &banner_panel, engine::layout_rect::fill(10), "", 34, kAdPaper);
  banner_view_ = &banner_panel;
  banner_panel.set_active(false);

  auto& inter = ui.panel("AdInterstitial", root, engine::layout_rect::fill(), kAdPaper);
  interstitial_text_ = &ui.label("AdInterstitialText", &inter,
                                 engine::layout_rect::centered(0, 80, 900, 500), "", 56, kAdInk);
  interstitial_close_words_ =
      &ui.text_button("AdInterstitialClose", &inter, {{1, 1}, {1, 1}, {-170, -170}, {-40, -40}},
                      kAdGrey, "X", 60, engine::binding(*this, "close_top"))
           .object()
           .add_component<engine::accessible>();
  interstitial_text_->object().set_landscape_layout(
      engine::layout_rect::centered(0, 40, 1400, 500));
  interstitial_view_ = &inter;
  inter.set_active(false);

  auto& reward = ui.panel("AdRewardedVideo", root, engine::layout_rect::fill(), kAdBlue);
  reward_text_ = &ui.label("AdRewardedText", &reward,
                           engine::layout_rect::centered(0, 200, 900, 500), "", 50, kAdPaper);
  const auto caption = [](engine::button& b) {
    return b.object().get_component_in_children<engine::text_label>();
  };
  reward_watch_ = caption(ui.text_button("AdRewardedWatch", &reward,
                                         engine::layout_rect::centered(0, -260, 640, 140), kAdGreen,
                                         " ", 50, engine::binding(*this, "watch_reward_to_end")));
  reward_close_ = caption(ui.text_button("AdRewardedClose", &reward,
                                         engine::layout_rect::centered(0, -440, 640, 120), kAdGrey,
                                         " ", 46, engine::binding(*this, "close_top")));
  // Held sideways, the words above and the two buttons side by side under them.
  reward_text_->object().set_landscape_layout(engine::layout_rect::centered(0, 170, 1400, 460));
  reward_watch_->object().parent()->set_landscape_layout(
      engine::layout_rect::centered(-340, -300, 640, 140));
  reward_close_->object().parent()->set_landscape_layout(
      engine::layout_rect::centered(340, -300, 640, 140));
  reward_view_ = &reward;
  reward.set_active(false);
}

void sim_ads_service::refresh_overlay() {
  const banner* shown = nullptr;
  for (auto& [h, b] : banners_)
    if (b.loaded && !b.hidden) shown = &b;
  banner_view_->set_active(shown != nullptr);
  if (shown) banner_text_->text = std::string(words_in(shown->language).ad) + " · " + shown->unit;
  interstitial_view_->set_active(!showing_interstitials_.empty());
  if (!showing_languages_.empty()) {
    interstitial_text_->text = words_in(showing_languages_.back()).interstitial;
    interstitial_close_words_->label = words_in(showing_languages_.back()).close;
  }
  reward_view_->set_active(reward_showing_);
  const auto& reward_words = words_in(reward_language_);
  reward_text_->text = reward_words.rewarded;
  reward_watch_->text = reward_words.watch;
  reward_close_->text = reward_words.close;
  // Ads lie over everything the game shows.
  if (shown || reward_showing_ || !showing_interstitials_.empty())
    object().world().bring_to_front(object());
}

void sim_ads_service::initialize(const std::string& app_id) {
  last_ids_["app"] = app_id;
}

int sim_ads_service::create_banner(const std::string& unit, banner_size, banner_position) {
  const int h = next_handle_++;
  banners_[h] = {unit, {}};
  ++banner_created_;
  last_ids_["banner"] = unit;
  return h;
}

void sim_ads_service::load_banner(int h, const ad_request& request) {
  auto it = banners_.find(h);
  if (it == banners_.end()) return;
  it->second.language = request.language;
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
  interstitials_[h] = {unit, {}};
  last_ids_["interstitial"] = unit;
  return h;
}

void sim_ads_service::load_interstitial(int h, const ad_request& request) {
  auto it = interstitials_.find(h);
  if (it == interstitials_.end()) return;
  it->second.language = request.language;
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
  showing_languages_.push_back(it->second.language);
  refresh_overlay();
}

void sim_ads_service::destroy_interstitial(int h) {
  interstitials_.erase(h);
}

void sim_ads_service::load_rewarded(const ad_request& request, const std::string& unit) {
  reward_unit_ = unit;
  reward_language_ = request.language;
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
    showing_languages_.pop_back();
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
