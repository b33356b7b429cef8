#include "game/quiz/question_database.h"

#include <algorithm>

#include "engine/app/app.h"
#include "engine/core/json_mapper.h"
#include "engine/gfx/resources.h"
#include "engine/prefs/preference_store.h"
#include "game/ads/admob_ads_manager.h"
#include "game/content/bank_file.h"
#include "game/content/licence_pass.h"
#include "game/shell/pref_keys.h"

void question_database::describe(engine::field_list& f) {
  f.add("all_questions", all_questions);
  f.add("randomarrayindexclass", randomarrayindexclass);
}

void question_database::register_class(engine::app& a) {
  a.classes()
      .add_component<question_database>()
      .method("replace_attribute", &question_database::replace_attribute)
      .method("picture_credit", &question_database::picture_credit);
}

void question_database::build_bank() {
  build_bank(true);
}

bool question_database::bank_ready() {
  if (!bank_coming_) return true;
  const int language = engine::prefs().get_int(pref_keys::language_index, 0);
  const std::string bank = "questions/" + bank_file::code_played(language) + ".json";
  if (app().resources().file_status(bank) == engine::asset_fetcher::status::coming) return false;
  build_bank(false);
  return true;
}

void question_database::build_bank(bool ask_for_file) {
  all_questions.clear();
  bank_coming_ = false;
  const int language = engine::prefs().get_int(pref_keys::language_index, 0);
  // A language without questions of its own plays the English ones rather than none.
  const std::string code = bank_file::code_played(language);
  const std::string bank = "questions/" + code + ".json";
  auto& a = app();
  auto file = a.resources().find_file(bank);
  std::vector<std::string> problems;
  if (file.empty() && ask_for_file &&
      a.resources().want_file(bank) == engine::asset_fetcher::status::coming) {
    a.log().info("the question bank " + bank + " is on its way");
    bank_coming_ = true;
    return;
  }
  if (file.empty()) {
    a.log().error("the question bank " + bank +
                  (ask_for_file ? " is missing from the assets" : " could not be had"));
  } else {
    const auto read = bank_file::read_kept(file);
    problems = read->problems;
    std::vector<const bank_entry*> entries;
    for (auto& e : read->entries) entries.push_back(&e);
    // Positions are what the stored draw order refers to: keep them in picture-number order.
    std::stable_sort(entries.begin(), entries.end(), [](const bank_entry* x, const bank_entry* y) {
      return x->img.size() != y->img.size() ? x->img.size() < y->img.size() : x->img < y->img;
    });
    for (const auto* entry : entries) {
      const auto& e = *entry;
      all_questions.push_back(std::make_shared<Question>(e.question, e.opt[0], e.opt[1], e.opt[2],
                                                         e.opt[3], e.right, e.link, e.img,
                                                         "Public Domain"));
    }
  }
  for (auto& p : problems) a.log().error(p);
  for (auto& q : all_questions) q->content_type = licence_pass::public_domain;
  for (auto [img, type] : licence_pass::fixups()) replace_attribute(img, type);

  credits = {};
  credits_reported.clear();
  auto pictures = a.resources().find_file(picture_credits::asset);
  std::vector<std::string> picture_problems;
  if (pictures.empty())
    a.log().error(std::string("the pictures' credits ") + picture_credits::asset +
                  " are missing from the assets; every picture shows the general credit");
  else
    credits = picture_credits::read(pictures, picture_problems);
  for (auto& p : picture_problems) a.log().error(p);
}

std::string question_database::picture_credit(const std::string& img) {
  std::string why;
  if (auto own = credits.credit_of(img, why)) return *own;
  if (credits_reported.insert(img).second)
    app().log().error(why + "; the credit panel shows the pictures' general credit");
  return app().settings().get("picture_credit_fallback");
}

void question_database::replace_attribute(const std::string& img, const std::string& type) {
  for (auto& q : all_questions) {
    if (q->img_name == img) {
      app().log().info(img + "attribute replaced");
      q->content_type = type;
      return;
    }
  }
}

void question_database::load_or_make_permutation() {
  auto& prefs = engine::prefs();
  const int bank = static_cast<int>(all_questions.size());
  if (prefs.has_key(pref_keys::save_index)) {
    RandomArrayIndexClass stored;
    std::string error;
    if (engine::json_mapper::from_json(prefs.get_string(pref_keys::save_index), stored, &error)) {
      randomarrayindexclass = std::move(stored);
      return;
    }
    // A document that cannot be read would leave every level without questions: make a new one.
    app().log().error("the stored draw order save_index is unreadable (" + error +
                      "); making a new one");
  }
  randomarrayindexclass = RandomArrayIndexClass(bank);
  prefs.set_string(pref_keys::save_index, engine::json_mapper::to_json(randomarrayindexclass));
}

std::vector<std::shared_ptr<Question>> question_database::get_question_data(int start, int count,
                                                                            bool all) {
  load_or_make_permutation();
  std::vector<std::shared_ptr<Question>> result;
  const int bank = static_cast<int>(all_questions.size());
  if (auto* ads = admob_ads_manager::Instance; ads && (ads->xll_level || ads->xl_level)) {
    // The extra levels: a fresh selection from the whole bank, which keeps its shuffled order.
    for (int i = 0; i < bank; ++i) {
      const int j = engine::rand_range(i, bank);
      std::swap(all_questions[static_cast<std::size_t>(i)],
                all_questions[static_cast<std::size_t>(j)]);
    }
    // A bank shorter than the play gives what it has rather than reading past its end.
    for (int p = 0; p < bank && static_cast<int>(result.size()) < count; ++p) {
      const auto& q = all_questions[static_cast<std::size_t>(p)];
      if (all || !q->all_question) result.push_back(q);
    }
    // Odd as it reads, this line's words are fixed: readers of the log count on them. Keep it.
    app().log().info(" qqq" + std::to_string(result.size()));
    return result;
  }
  if (bank == 0) return result;  // nothing to draw from (a language without a bank)
  const auto& arr = randomarrayindexclass.arr;
  for (int k = 0; k < count; ++k) {
    const long long at = static_cast<long long>(start) + k;
    // A position the bank no longer has, or one past the end of a permutation made for a smaller
    // bank, is replaced by a random one, so the level is still filled.
    long long p =
        at >= 0 && at < static_cast<long long>(arr.size()) ? arr[static_cast<std::size_t>(at)] : -1;
    if (p < 0 || p >= bank) p = engine::rand_range(0, bank);
    result.push_back(all_questions[static_cast<std::size_t>(p)]);
  }
  const int m = static_cast<int>(result.size());
  for (int i = 0; i < m; ++i) {
    const int j = engine::rand_range(0, m);
    std::swap(result[static_cast<std::size_t>(i)], result[static_cast<std::size_t>(j)]);
  }
  return result;
}

std::vector<std::shared_ptr<Question>> question_database::get_random_questions() {
  std::vector<std::shared_ptr<Question>> result = all_questions;
  const int n = static_cast<int>(result.size());
  for (int i = 0; i < n; ++i) {
    const int j = engine::rand_range(0, n);
    std::swap(result[static_cast<std::size_t>(i)], result[static_cast<std::size_t>(j)]);
  }
  return result;
}
