// Leaks on purpose, to show what the sanitizer build's leak suppressions let through:
// `leak-probe theirs` leaves a message allocated inside libdbus, as SDL leaves a buffer of it at
// every exit of a game in a window; `leak-probe ours` loses a block allocated here.
#include <dbus/dbus.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The block is filled so that it is not optimised away, and its address is not kept.
__attribute__((noinline)) void lose_a_block() {
  auto* volatile block = static_cast<char*>(std::malloc(1032));
  std::memset(block, 1, 1032);
  block = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc == 2 ? argv[1] : "";
  if (what == "theirs") {
    if (!dbus_message_new_method_call("org.example.Probe", "/probe", "org.example.Probe", "leak"))
      return 2;
  } else if (what == "ours") {
    lose_a_block();
  } else {
    std::fprintf(stderr, "usage: leak-probe theirs|ours\n");
    return 2;
  }
  return 0;
}
