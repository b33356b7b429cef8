#pragma once

#include "tools/picture_maker/art_b_kit.h"

// The pieces art_b_drawings draws by name, each written at height 1 on its pen. Several pictures
// share the figures and horses below, so those are helpers of their own.
namespace pictures::art_b {

// A person seen from the side, facing +u: where the joints are, in the pen's own terms.
struct body {
  point head, neck, hip;
  point near_elbow, near_hand, far_elbow, far_hand;
  point near_knee, near_foot, far_knee, far_foot;
  float head_r = 0.06f;
  float build = 1;  // how broad the body is
};

// What a figure wears. Sleeves and legs say how far the shirt and the shorts (or the suit, or a
// long skirt) reach: 0 to 1 of the limb.
struct outfit {
  rgb skin = hex(0xC8906A), hair = hex(0x3A2A20), shirt = hex(0xFFFFFF), trim = hex(0xFFFFFF);
  rgb legs = hex(0x2A3040), socks = hex(0xFFFFFF), shoes = hex(0x2A2420);
  float sleeves = 0.5f, shorts = 0.5f, socks_from = 0.55f;
  bool hood = false;  // the head covered but for the face
  bool v_neck = false;
  bool skirt = false;  // a long full skirt to the ground in place of the legs, in `legs`' colour
};

void figure(raster& c, const pen& p, const body& b, const outfit& o);

enum class gait { gallop, stand };
// A horse side on, facing +u, its withers at about 0.65 and its ears at 1; with `silks` a jockey
// in them rides it crouched; with `saddle` it stands saddled and bridled.
void horse(raster& c, const pen& p, rgb coat, rgb mane, gait g, const rgb* silks, bool saddle);

// art_b_sport.cpp
void racehorses(raster& c, const pen& p, dice& d);
void saddled_horse(raster& c, const pen& p, dice& d);
void afl_goalposts(raster& c, const pen& p, dice& d);
void afl_ball(raster& c, const pen& p, dice& d);
void league_goalposts(raster& c, const pen& p, dice& d);
void league_tackle(raster& c, const pen& p, dice& d);
void cricket_stumps(raster& c, const pen& p, dice& d);
void cricket_bat(raster& c, const pen& p, dice& d);
void cricket_pitch(raster& c, const pen& p, dice& d);
void baggy_green(raster& c, const pen& p, dice& d);
void tennis_racquet(raster& c, const pen& p, dice& d);
void runner(raster& c, const pen& p, dice& d);

// art_b_civic.cpp
void voting_booths(raster& c, const pen& p, dice& d);
void ballot_box(raster& c, const pen& p, dice& d);
void timber_ballot_box(raster& c, const pen& p, dice& d);
void ballot_paper(raster& c, const pen& p, dice& d);
void folded_ballot(raster& c, const pen& p, dice& d);
void hourglass(raster& c, const pen& p, dice& d);
void parliament_front(raster& c, const pen& p, dice& d);
void crown(raster& c, const pen& p, dice& d);
void petition_roll(raster& c, const pen& p, dice& d);
void suffragists(raster& c, const pen& p, dice& d);

// art_b_home.cpp
void toast(raster& c, const pen& p, dice& d);
void spread_jar(raster& c, const pen& p, dice& d);
void choc_biscuits(raster& c, const pen& p, dice& d);
void teacup(raster& c, const pen& p, dice& d);
void barbecue(raster& c, const pen& p, dice& d);
void sausage_in_bread(raster& c, const pen& p, dice& d);
void purse(raster& c, const pen& p, dice& d);
void tv_set(raster& c, const pen& p, dice& d);
void books_and_medal(raster& c, const pen& p, dice& d);
void coins(raster& c, const pen& p, dice& d);

// art_b_outdoors.cpp
void coolibah(raster& c, const pen& p, dice& d);
void ghost_gum(raster& c, const pen& p, dice& d);
void swag_camp(raster& c, const pen& p, dice& d);
void sheep(raster& c, const pen& p, dice& d);
void didgeridoo(raster& c, const pen& p, dice& d);
void country_pub(raster& c, const pen& p, dice& d);
void speech_bubbles(raster& c, const pen& p, dice& d);
void two_mates(raster& c, const pen& p, dice& d);
void crocodile(raster& c, const pen& p, dice& d);
void bush_hat(raster& c, const pen& p, dice& d);
void clapperboard(raster& c, const pen& p, dice& d);
void poppy_wreath(raster& c, const pen& p, dice& d);
void slouch_hat(raster& c, const pen& p, dice& d);
void lighthouse(raster& c, const pen& p, dice& d);
void goldfields_stockade(raster& c, const pen& p, dice& d);
void eureka_flag(raster& c, const pen& p, dice& d);
void easel(raster& c, const pen& p, dice& d);

// art_b_things.cpp
void electric_guitar(raster& c, const pen& p, dice& d);
void amp_stack(raster& c, const pen& p, dice& d);
void music_notes(raster& c, const pen& p, dice& d);
void singing_crowd(raster& c, const pen& p, dice& d);
void racing_yachts(raster& c, const pen& p, dice& d);
void winged_keel_yacht(raster& c, const pen& p, dice& d);
void festival_stage(raster& c, const pen& p, dice& d);
void scales(raster& c, const pen& p, dice& d);
void olympic_torch(raster& c, const pen& p, dice& d);
void federation_star(raster& c, const pen& p, dice& d);
void compass_dividers(raster& c, const pen& p, dice& d);
void top_hat(raster& c, const pen& p, dice& d);
void proclamation(raster& c, const pen& p, dice& d);
void quill_and_ink(raster& c, const pen& p, dice& d);
void beach_umbrella(raster& c, const pen& p, dice& d);
void esky(raster& c, const pen& p, dice& d);
void beach_towel(raster& c, const pen& p, dice& d);

}  // namespace pictures::art_b
