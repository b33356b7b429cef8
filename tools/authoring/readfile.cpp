#include "tools/authoring/readfile.h"

#include <fstream>

#include "engine/app/app.h"
#include "engine/net/web_request.h"
#include "tools/authoring/question_list.h"

void readfile::describe(engine::field_list& f) {
  f.add("total_sum", total_sum);
}

void readfile::register_class(engine::app& a) {
  a.classes()
      .add_component<readfile>()
      .method("run", &readfile::run)
      .method("writeinFile", &readfile::writeinFile)
      .method("write_copyright", &readfile::write_copyright)
      .method("getquestion_class_string", &readfile::getquestion_class_string)
      .static_method("parse_question_string", &readfile::parse_question_string)
      .static_method("extract_link", &readfile::extract_link)
      .static_method("is_empty_line", &readfile::is_empty_line);
}

std::filesystem::path readfile::file(const char* name) const {
  return app().paths().raw_assets_dir / name;
}

bool readfile::append(const char* name, const std::string& text) {
  std::ofstream out(file(name), std::ios::app | std::ios::binary);
  if (out && out.write(text.data(), static_cast<std::streamsize>(text.size()))) return true;
  app().log().error("cannot write " + file(name).string());
  return false;
}

std::string readfile::parse_question_string(const std::string& ques) {
  const auto dash = ques.find('-');
  return dash == std::string::npos ? ques : ques.substr(dash + 1);
}

std::string readfile::extract_link(const std::string& link) {
  const auto at = link.find("http");
  // An "http" in the last four characters cannot start an address.
  if (at == std::string::npos || at + 4 >= link.size()) return link;
  return link.substr(at);
}

bool readfile::is_empty_line(const std::string& temp) {
  return temp.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

std::string readfile::getquestion_class_string(const std::string& q, const std::string& o1,
                                               const std::string& o2, const std::string& o3,
                                               const std::string& o4, const std::string& ans,
                                               const std::string& link) {
  ++total_sum;
  std::string line = "all_questions.Add(new Question(";
  for (const auto* t : {&q, &o1, &o2, &o3, &o4, &ans, &link}) line += "\"" + *t + "\",";
  return line + "\"" + std::to_string(total_sum) + "\",\"Public Domain\"));";
}

void readfile::writeinFile(const std::string& line) {
  append("output.txt", line + "\n");
}

void readfile::write_copyright(const std::string& txt, int index) {
  app().log().info("Added " + txt);
  append("function.txt", "replace_attribute(\"" + std::to_string(index) + "\",\"" + txt + "\");\n");
}

void readfile::run() {
  auto& log = app().log();
  std::ifstream in(file("test.txt"), std::ios::binary);
  if (!in) {
    log.error("cannot read " + file("test.txt").string());
    return;
  }
  total_sum = 0;
  const std::string fragment = app().settings().get("media_archive_fragment");
  question_list list;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (is_empty_line(line)) continue;
    log.info(line);
    const auto b = list.add_line(line);
    if (!b) continue;
    writeinFile(getquestion_class_string(b->question, b->opt[0], b->opt[1], b->opt[2], b->opt[3],
                                         b->answer, b->link) +
                "\n");
    if (!fragment.empty() && b->link.find(fragment) != std::string::npos)
      start_routine(GetRequest(b->link, total_sum));
  }
}

engine::routine readfile::GetRequest(std::string uri, int index) {
  ++pending_;
  auto request = engine::web_request::get(uri);
  co_await request->send(app().web());
  --pending_;
  if (request->result() != engine::web_result::success) co_return;
  append("page.txt", "");
  auto& log = app().log();
  log.info("Wrote");
  const std::string& text = request->text();
  const std::string marker = ":\"Creative";
  for (std::size_t p = 0; p + 10 < text.size(); ++p) {
    if (text.compare(p, marker.size(), marker) != 0) continue;
    const auto end = text.find('"', p + 2);
    // A page whose licence text never closes names no licence we could trust.
    if (end == std::string::npos) {
      log.error("the licence on " + uri + " has no end; nothing written for entry " +
                std::to_string(index));
      co_return;
    }
    const std::string licence = text.substr(p + 2, end - (p + 2));
    log.info(licence);
    write_copyright(licence, index);
    co_return;
  }
}
