// bank-validator [--assets DIR] [--rendered DIR]: checks the question banks and their pictures;
// prints one line per problem and exits 1 when there is any.
#include <iostream>

#include "tools/bank_validator/bank_validator.h"

int main(int argc, char** argv) {
  std::filesystem::path assets = "assets", rendered;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--assets" || a == "--rendered") && i + 1 < argc) {
      (a == "--assets" ? assets : rendered) = argv[++i];
    } else {
      std::cerr << "usage: bank-validator [--assets DIR] [--rendered DIR]\n";
      return 2;
    }
  }
  std::vector<std::string> problems;
  auto v = bank_validator::from_assets(assets, problems);
  if (!rendered.empty()) v.set_rendered_dir(rendered);
  for (auto& p : v.check()) problems.push_back(p);
  for (auto& p : problems) std::cout << p << "\n";
  std::cout << (problems.empty() ? "all banks pass\n"
                                 : std::to_string(problems.size()) + " problems\n");
  return problems.empty() ? 0 : 1;
}
