#pragma once

#include <filesystem>
#include <string>

#include "engine/core/component.h"

#include "engine/fwd.h"

// The question list converter: when its scene starts it reads test.txt from the raw-assets folder
// (blocks of six lines: question, picture page, four options with the right one starred), appends
// one bank entry line per block to output.txt, and for each picture from the public media archive
// fetches the page and appends a licence fix-up line to function.txt.
class readfile : public engine::component {
 public:
  SC_COMPONENT(readfile)
  void describe(engine::field_list& f) override;
  static void register_class(engine::app& a);

  static std::string parse_question_string(const std::string& ques);
  static std::string extract_link(const std::string& link);
  static bool is_empty_line(const std::string& temp);
  std::string getquestion_class_string(const std::string& q, const std::string& o1,
                                       const std::string& o2, const std::string& o3,
                                       const std::string& o4, const std::string& ans,
                                       const std::string& link);
  void writeinFile(const std::string& line);
  void write_copyright(const std::string& txt, int index);

  // The run over the whole input; the fetches it starts finish later.
  void run();
  // How many fetches are still waiting for their pages.
  int pending_fetches() const { return pending_; }

 protected:
  void start() override { run(); }

 private:
  engine::routine GetRequest(std::string uri, int index);
  std::filesystem::path file(const char* name) const;
  bool append(const char* name, const std::string& text);

  int total_sum = 0;
  int pending_ = 0;
};
