#include "server/server_options.h"

#include <charconv>
#include <sstream>

server_options server_options::parse(const std::vector<std::string>& args) {
  server_options o;
  for (const auto& a : args)
    if (a == "--help" || a == "-h") {
      o.help = true;
      return o;
    }
  for (std::size_t i = 0; i < args.size() && o.error.empty(); ++i) {
    const std::string& a = args[i];
    // An option's value never starts with "--": "--db --port 1" lacks its file.
    const bool has_value = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
    const std::string value = has_value ? args[i + 1] : "";
    if (a == "--db") {
      if (!has_value)
        o.error = "--db needs the FILE of the database";
      else
        o.db = value;
    } else if (a == "--port") {
      int port = -1;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
      if (!has_value || ec != std::errc() || end != value.data() + value.size() || port < 0 ||
          port > 65535)
        o.error = "--port needs a number from 1 to 65535 (or 0 for any free port)";
      else
        o.port = port;
    } else if (a == "--app") {
      const auto colon = value.find(':');
      if (!has_value || colon == std::string::npos || colon == 0 || colon + 1 == value.size())
        o.error = "--app needs KEY:SECRET, for example dev-api:dev-secret";
      else
        o.apps.emplace_back(value.substr(0, colon), value.substr(colon + 1));
    } else if (a == "--config") {
      if (!has_value)
        o.error = "--config needs the FILE of the configuration document";
      else
        o.config = value;
    } else {
      o.error = "unknown option " + a;
      continue;
    }
    ++i;  // the value just read
  }
  return o;
}

std::string server_options::help_text(const std::string& program) {
  const server_options d;
  std::ostringstream out;
  out << "usage: " << program << " [--db FILE] [--port N] [--app KEY:SECRET]... [--config FILE]\n"
      << "Keeps the game's leaderboard on this machine, on 127.0.0.1; Ctrl-C stops it.\n\n"
      << "  --db FILE          the SQLite database of users and scores, created when missing\n"
      << "                     (default " << d.db.string() << ")\n"
      << "  --port N           the port to listen on (default " << d.port
      << "; 0 picks a free one)\n"
      << "  --app KEY:SECRET   an app allowed to call, by its API key and secret key; may be\n"
      << "                     repeated\n"
      << "  --config FILE      a JSON document to serve at /config.json\n"
      << "  -h, --help         show this help and exit\n\n"
      << "The game finds the server through two of its settings, which name port " << d.port
      << "\nby default; for another port N start the game with\n"
      << "  --set scoreboard_url=http://127.0.0.1:N "
         "--set remote_config_url=http://127.0.0.1:N/config.json\n";
  return out.str();
}
