#include "game/quiz/question_database.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/gfx/resources.h"
#include "engine/prefs/preference_store.h"
#include "game/content/bank_file.h"
#include "game/content/licence_pass.h"

void question_database::describe(engine::field_list& f) { f.add("all_questions", all_questions); }

void question_database::register_class(engine::app& a) {
  a.classes()
      .add_component<question_database>("question_database")
      .method("replace_attribute", &question_database::replace_attribute);
}

void question_database::build_bank() {
  all_questions.clear();
  const int language = engine::prefs().get_int("language_index", 0);
  if (auto code = bank_file::code_of(language)) {
    auto& a = app();
    auto file = a.resources().find_file("questions/" + *code + ".json");
    std::vector<std::string> problems;
    if (file.empty()) {
      a.log().error("the question bank questions/" + *code + ".json is missing from the assets");
    } else {
      auto entries = bank_file::read(file, problems);
      // Positions are what the stored draw order refers to: keep them in picture-number order.
      std::stable_sort(entries.begin(), entries.end(), [](const bank_entry& a, const bank_entry& b) {
        return a.img.size() != b.img.size() ? a.img.size() < b.img.size() : a.img < b.img;
      });
      for (auto& e : entries)
        all_questions.push_back(std::make_shared<Question>(e.question, e.opt[0], e.opt[1], e.opt[2], e.opt[3],
                                                           e.right, e.link, e.img, "Public Domain"));
    }
    for (auto& p : problems) a.log().error(p);
  }
  for (auto& q : all_questions) q->content_type = licence_pass::public_domain;
  for (auto [img, type] : licence_pass::fixups()) replace_attribute(img, type);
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
