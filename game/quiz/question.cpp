#include "game/quiz/question.h"

Question::Question(std::string q, std::string o1, std::string o2, std::string o3, std::string o4,
                   std::string right, std::string img, bool all)
    : question(std::move(q)),
      opt{std::move(o1), std::move(o2), std::move(o3), std::move(o4)},
      right_opt(std::move(right)),
      img_name(std::move(img)),
      all_question(all) {}

Question::Question(std::string q, std::string o1, std::string o2, std::string o3, std::string o4,
                   std::string right, std::string link_, std::string img, std::string domain)
    : question(std::move(q)),
      opt{std::move(o1), std::move(o2), std::move(o3), std::move(o4)},
      right_opt(std::move(right)),
      img_name(std::move(img)),
      all_question(true),
      link(std::move(link_)),
      content_type(std::move(domain)) {}

void Question::describe(engine::field_list& f) {
  f.add("question", question);
  f.add("opt", opt);
  f.add("right_opt", right_opt);
  f.add("img_name", img_name);
  f.add("all_question", all_question);
  f.add("link", link);
  f.add("content_type", content_type);
}
