/*
 * Looks up a drawing by its name and runs the function that paints it. One table pairs each name
 * with a painting function, and the listing, the membership test and the drawing itself all read
 * that table, so they can't disagree about which kinds exist. To draw, the placement's fractions
 * of the picture are turned into a pen in raster units, which goes to the painting function with
 * the raster and the dice.
 */
#include "tools/picture_maker/art_b_drawings.h"

#include <map>

#include "tools/picture_maker/art_b_pieces.h"

namespace pictures {
namespace {

using piece = void (*)(raster&, const art_b::pen&, dice&);

// The table is built on the first call and not changed afterwards, so references and iterators
// into it stay good. `std::less<>` lets `find` compare a `string_view` with the keys without first
// making a `std::string`.
const std::map<std::string, piece, std::less<>>& pieces() {
  // Keys match exactly, case included. If a key were listed twice, only its first entry would be
  // kept, with no error.
  static const std::map<std::string, piece, std::less<>> all = {
      {"afl_ball", art_b::afl_ball},
      {"afl_goalposts", art_b::afl_goalposts},
      {"amp_stack", art_b::amp_stack},
      {"baggy_green", art_b::baggy_green},
      {"ballot_box", art_b::ballot_box},
      {"ballot_paper", art_b::ballot_paper},
      {"barbecue", art_b::barbecue},
      {"beach_towel", art_b::beach_towel},
      {"beach_umbrella", art_b::beach_umbrella},
      {"books_and_medal", art_b::books_and_medal},
      {"bush_hat", art_b::bush_hat},
      {"choc_biscuits", art_b::choc_biscuits},
      {"clapperboard", art_b::clapperboard},
      {"coins", art_b::coins},
      {"compass_dividers", art_b::compass_dividers},
      {"coolibah", art_b::coolibah},
      {"country_pub", art_b::country_pub},
      {"cricket_bat", art_b::cricket_bat},
      {"cricket_pitch", art_b::cricket_pitch},
      {"cricket_stumps", art_b::cricket_stumps},
      {"crocodile", art_b::crocodile},
      {"crown", art_b::crown},
      {"didgeridoo", art_b::didgeridoo},
      {"easel", art_b::easel},
      {"electric_guitar", art_b::electric_guitar},
      {"esky", art_b::esky},
      {"eureka_flag", art_b::eureka_flag},
      {"federation_star", art_b::federation_star},
      {"festival_stage", art_b::festival_stage},
      {"folded_ballot", art_b::folded_ballot},
      {"ghost_gum", art_b::ghost_gum},
      {"goldfields_stockade", art_b::goldfields_stockade},
      {"hourglass", art_b::hourglass},
      {"league_goalposts", art_b::league_goalposts},
      {"league_tackle", art_b::league_tackle},
      {"lighthouse", art_b::lighthouse},
      {"music_notes", art_b::music_notes},
      {"olympic_torch", art_b::olympic_torch},
      {"parliament_front", art_b::parliament_front},
      {"petition_roll", art_b::petition_roll},
      {"poppy_wreath", art_b::poppy_wreath},
      {"proclamation", art_b::proclamation},
      {"purse", art_b::purse},
      {"quill_and_ink", art_b::quill_and_ink},
      {"racehorses", art_b::racehorses},
      {"racing_yachts", art_b::racing_yachts},
      {"runner", art_b::runner},
      {"saddled_horse", art_b::saddled_horse},
      {"sausage_in_bread", art_b::sausage_in_bread},
      {"scales", art_b::scales},
      {"sheep", art_b::sheep},
      {"singing_crowd", art_b::singing_crowd},
      {"slouch_hat", art_b::slouch_hat},
      {"speech_bubbles", art_b::speech_bubbles},
      {"spread_jar", art_b::spread_jar},
      {"suffragists", art_b::suffragists},
      {"swag_camp", art_b::swag_camp},
      {"teacup", art_b::teacup},
      {"tennis_racquet", art_b::tennis_racquet},
      {"timber_ballot_box", art_b::timber_ballot_box},
      {"toast", art_b::toast},
      {"top_hat", art_b::top_hat},
      {"tv_set", art_b::tv_set},
      {"two_mates", art_b::two_mates},
      {"voting_booths", art_b::voting_booths},
      {"winged_keel_yacht", art_b::winged_keel_yacht},
  };
  return all;
}

}  // namespace

const std::vector<std::string>& art_b_drawings::names() {
  // Copied once from the table; the order comes from the map's sorted keys, not from how the
  // entries are written.
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    for (const auto& [name, paint] : pieces()) out.push_back(name);
    return out;
  }();
  return list;
}

bool art_b_drawings::contains(std::string_view kind) {
  return pieces().find(kind) != pieces().end();
}

bool art_b_drawings::draw(const drawing& what, raster& c, dice& d) {
  const auto it = pieces().find(what.kind);
  // An unknown kind leaves before the raster or the dice are touched.
  if (it == pieces().end()) return false;
  // Size is scaled by height, like y, so a wider raster moves a drawing across without enlarging
  // it. On an 800 by 400 raster, x 0.5, y 0.75 and size 0.25 give 400, 300 and 100.
  const art_b::pen p{what.x * static_cast<float>(c.width()),
                     what.y * static_cast<float>(c.height()),
                     what.size * static_cast<float>(c.height()), what.flip};
  // The caller's own dice are passed on, so a piece that rolls, such as `toast`, changes what
  // later rolls give.
  it->second(c, p, d);
  return true;
}

}  // namespace pictures
