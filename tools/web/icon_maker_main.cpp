// web-icon-maker DIR: writes the web app's icons into DIR.
#include <iostream>

#include "tools/web/icon_maker.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: web-icon-maker DIR\n";
    return 2;
  }
  std::string error;
  if (!icon_maker::write_all(argv[1], &error)) {
    std::cerr << "web-icon-maker: " << error << "\n";
    return 1;
  }
  return 0;
}
