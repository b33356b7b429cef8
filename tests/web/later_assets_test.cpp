/*
 * Drives later_assets through a transport that records requests instead of serving them, so each
 * test decides when a fetch ends and how. A wanted file or picture becomes a record with an id,
 * and the test hands that id back through file_done or picture_done. Files are then judged by
 * their status and the on_file callback, pictures by what take_arrivals returns.
 */
#include "engine/backends/web/later_assets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/fixtures/scratch_dir.h"

namespace {

using status = engine::asset_fetcher::status;

// Keeps what was asked for; the test answers.
struct asked_transport : engine::later_assets::transport {
  struct fetch {
    int id;
    std::string relative;
    std::filesystem::path to;
  };
  std::vector<fetch> files, pictures;
  // One inner list per call, so a repeated fill would show up as a second entry.
  std::vector<std::vector<std::string>> fills;
  void fetch_file(int id, const std::string& relative, const std::filesystem::path& to) override {
    files.push_back({id, relative, to});
  }
  void fetch_picture(int id, const std::string& relative) override {
    // The target path stays empty because a picture is handed back as a decoded texture, not as a
    // file on disk.
    pictures.push_back({id, relative, {}});
  }
  void fill(const std::vector<std::string>& relatives) override { fills.push_back(relatives); }
};

struct later_assets_test : ::testing::Test {
  fixtures::scratch_dir scratch{"later-assets"};
  asked_transport transport;
  // As the build lists them; a path that would leave the asset folders is not taken.
  const std::string list =
      "questions/de.json\nimg/12.webp\r\nimg/12.webp\nsfx/tap.wav\n../up.json\n/abs.json\n"
      "music/southern_breeze.wav\n";
  // Members are built in declaration order, so this one has to stay below the folder, list and
  // transport it is given.
  engine::later_assets later{scratch.path(), list, transport};

  // Plays a fetch that succeeded. The file must be on disk before file_done, since a reported
  // success without a file counts as failed; the temporary stream is closed at the end of its
  // statement.
  void arrive(const asked_transport::fetch& f) {
    std::filesystem::create_directories(f.to.parent_path());
    std::ofstream(f.to) << "[]";
    later.file_done(f.id, true, "");
  }
};

TEST_F(later_assets_test, a_file_is_fetched_once_while_on_its_way_and_is_here_once_it_came) {
  // Seven lines leave four names: the second img/12.webp, ../up.json and /abs.json drop out. The
  // first img/12.webp ends in \r\n, so the \r has to be cut for the two to match.
  EXPECT_EQ(later.size(), 4u);
  EXPECT_EQ(later.file_status("questions/fr.json"), status::unknown);  // not a later file
  EXPECT_EQ(later.want_file("../up.json"), status::unknown);
  EXPECT_EQ(later.file_status("questions/de.json"), status::coming);  // can be had
  EXPECT_TRUE(transport.files.empty());  // asking how far fetches nothing
  std::vector<std::pair<std::string, bool>> told;
  later.on_file([&](const std::string& r, bool ok, const std::string&) {
    told.push_back({r, ok});
  });

  EXPECT_EQ(later.want_file("questions/de.json"), status::coming);
  EXPECT_EQ(later.want_file("questions/de.json"), status::coming);
  ASSERT_EQ(transport.files.size(), 1u);
  EXPECT_EQ(transport.files[0].to, scratch.path() / "questions/de.json");
  arrive(transport.files[0]);
  EXPECT_EQ(later.file_status("questions/de.json"), status::here);
  EXPECT_EQ(later.want_file("questions/de.json"), status::here);
  EXPECT_EQ(transport.files.size(), 1u);
  // Three calls to want_file lead to one notice, for the arrival itself.
  EXPECT_EQ(told, (std::vector<std::pair<std::string, bool>>{{"questions/de.json", true}}));
}

TEST_F(later_assets_test, a_file_that_could_not_be_had_is_fetched_again_when_next_wanted) {
  std::string why;
  later.on_file([&](const std::string&, bool, const std::string& w) { why = w; });
  later.want_file("sfx/tap.wav");
  later.file_done(transport.files.at(0).id, false, "HTTP 503");
  EXPECT_EQ(why, "HTTP 503");
  EXPECT_EQ(later.file_status("sfx/tap.wav"), status::failed);
  // A fetch said to have come that left no file did not come.
  later.want_file("sfx/tap.wav");
  // Index 1 exists only if wanting the failed file started a second fetch; at() throws otherwise.
  later.file_done(transport.files.at(1).id, true, "");
  EXPECT_EQ(later.file_status("sfx/tap.wav"), status::failed);
  EXPECT_EQ(later.want_file("sfx/tap.wav"), status::coming);
  EXPECT_EQ(transport.files.size(), 3u);
  later.file_done(999, true, "");  // an answer to nothing asked changes nothing
  // The third fetch is still open, so the stray id must not settle it.
  EXPECT_EQ(later.file_status("sfx/tap.wav"), status::coming);
}

TEST_F(later_assets_test, a_picture_comes_decoded_or_with_its_reason_and_each_once) {
  EXPECT_TRUE(later.has_picture("img/12"));
  EXPECT_FALSE(later.has_picture("img/13"));
  later.want_picture("img/12");
  later.want_picture("img/12");
  later.want_picture("img/13");
  // Three wishes make one request: the repeat joins the open fetch, and img/13 is not in the list.
  ASSERT_EQ(transport.pictures.size(), 1u);
  EXPECT_EQ(transport.pictures[0].relative, "img/12.webp");
  EXPECT_TRUE(later.take_arrivals().empty());
  later.picture_done(transport.pictures[0].id, engine::texture(4, 2), "");
  auto came = later.take_arrivals();
  ASSERT_EQ(came.size(), 1u);
  EXPECT_EQ(came[0].name, "img/12");
  ASSERT_TRUE(came[0].picture);
  EXPECT_EQ(came[0].picture->width(), 4);
  EXPECT_TRUE(later.take_arrivals().empty());

  later.want_picture("img/12");  // asked again after it came: fetched again (the worker keeps it)
  ASSERT_EQ(transport.pictures.size(), 2u);
  // An empty texture counts as a failure even without an error text, and the reason is then made
  // from the file's name.
  later.picture_done(transport.pictures[1].id, engine::texture(), "");
  came = later.take_arrivals();
  ASSERT_EQ(came.size(), 1u);
  EXPECT_FALSE(came[0].picture);
  EXPECT_EQ(came[0].error, "no picture in img/12.webp");
}

TEST_F(later_assets_test, the_background_fill_asks_for_every_file_once_in_the_listed_order) {
  later.fill_in_background();
  later.fill_in_background();
  ASSERT_EQ(transport.fills.size(), 1u);
  EXPECT_EQ(transport.fills[0],
            (std::vector<std::string>{"questions/de.json", "img/12.webp", "sfx/tap.wav",
                                      "music/southern_breeze.wav"}));
  EXPECT_EQ(later.under("sfx/"), std::vector<std::string>{"sfx/tap.wav"});
}

}  // namespace
