#include "engine/backends/sdl/sdl_platform.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "engine/backends/sdl/quiet_stderr.h"
#include "engine/core/logger.h"

extern char** environ;

namespace engine {

sdl_platform::sdl_platform(logger& log) : recording_platform(log) {
  std::string why;
  bool opened = false;
  {
    // Without a sound card ALSA prints a screenful about each device SDL tries; the one line
    // below says all the player needs.
    quiet_stderr quiet;
    opened = sounds_.open(1024, why);
  }
  if (!opened) log.info("no sound device, playing silently: " + why);
}

sdl_platform::~sdl_platform() {
  // Openers still running (a browser xdg-open waits for) are the system's once the game ends.
  reap_openers();
}

void sdl_platform::launch_opener(const std::string& target, bool web) {
  reap_openers();
  // The address goes to xdg-open as one argument; no shell ever sees it.
  pid_t pid;
  const char* argv[] = {"xdg-open", target.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (posix_spawnp(&pid, "xdg-open", &actions, nullptr, const_cast<char* const*>(argv), environ) ==
      0) {
    openers_.push_back({pid, target, web});
  } else {
    log().info("cannot open " + target + ": xdg-open is not available");
    if (web) unopened_.push_back(target);
  }
  posix_spawn_file_actions_destroy(&actions);
}

void sdl_platform::reap_openers() {
  std::erase_if(openers_, [this](const opener& o) {
    int status = 0;
    const pid_t done = waitpid(o.pid, &status, WNOHANG);
    if (done == 0) return false;  // still running
    if (done == o.pid && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      // xdg-open's 3: no tool to open it with, 4: the opening failed.
      log().info("cannot open " + o.target + ": xdg-open ended with status " +
                 std::to_string(WEXITSTATUS(status)));
      if (o.web) unopened_.push_back(o.target);
    }
    return true;
  });
}

std::vector<std::string> sdl_platform::take_unopened() {
  reap_openers();
  return std::exchange(unopened_, {});
}

void sdl_platform::open_web_address(const std::string& url) {
  launch_opener(url, true);
}

share_outcome sdl_platform::carry_out_share(const share_request& request) {
  // A desktop has no share sheet: the message goes on the clipboard and the picture's folder opens.
  const std::string message = request.subject + "\n" + request.text;
  if (windowed_) SDL_SetClipboardText(message.c_str());
  log().info("shared: \"" + request.subject + "\" with " + request.file.filename().string() +
             (windowed_ ? " (the text is on the clipboard)" : ""));
  launch_opener(request.file.parent_path().string(), false);
  return windowed_ ? share_outcome::clipboard : share_outcome::none;
}

void sdl_platform::audio_start(std::uint64_t source, const audio_clip& clip, bool loop,
                               float volume) {
  sounds_.start(source, clip, loop, volume, log());
}

void sdl_platform::audio_stop(std::uint64_t source) {
  sounds_.stop(source);
}

}  // namespace engine
