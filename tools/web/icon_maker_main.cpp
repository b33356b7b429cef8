// web-icon-maker DIR: writes the web app's icons into DIR.
// web-icon-maker --hicolor DIR NAME: writes the desktop's icons as DIR/NxN/apps/NAME.png.
#include <iostream>
#include <string>

#include "tools/web/icon_maker.h"

int main(int argc, char** argv) {
  const bool hicolor = argc == 4 && std::string(argv[1]) == "--hicolor";
  if (argc != 2 && !hicolor) {
    std::cerr << "usage: web-icon-maker DIR\n"
                 "       web-icon-maker --hicolor DIR NAME\n";
    return 2;
  }
  std::string error;
  const bool written = hicolor ? icon_maker::write_hicolor(argv[2], argv[3], &error)
                               : icon_maker::write_all(argv[1], &error);
  if (!written) {
    std::cerr << "web-icon-maker: " << error << "\n";
    return 1;
  }
  return 0;
}
