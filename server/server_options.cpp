#include "server/server_options.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace {

// A PostgreSQL URL with a password in its user part (USER:PASSWORD@) or its parameters.
bool holds_password(const std::string& url) {
  if (url.rfind("postgresql://", 0) != 0 && url.rfind("postgres://", 0) != 0) return false;
  const auto from = url.find("://") + 3;
  const auto authority_end = std::min(url.find_first_of("/?", from), url.size());
  const auto at = url.rfind('@', authority_end);
  if (at != std::string::npos && at >= from && url.find(':', from) < at) return true;
  const auto query = url.find('?');
  return query != std::string::npos && (url.find("?password=", query) != std::string::npos ||
                                        url.find("&password=", query) != std::string::npos);
}

// A whole number from `low` to `high`, the whole text, into `out`; false (and `out` as it was)
// for anything else.
template <typename T>
bool read_number(const std::string& text, long long low, long long high, T& out) {
  long long n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n < low || n > high)
    return false;
  out = static_cast<T>(n);
  return true;
}

bool read_port(const std::string& text, int& port) {
  return read_number(text, 0, 65535, port);
}

}  // namespace

server_options server_options::parse(const std::vector<std::string>& args) {
  server_options o;
  for (const auto& a : args)
    if (a == "--help" || a == "-h") {
      o.help = true;
      return o;
    }
  std::size_t first = 0;
  if (!args.empty() && args[0] == "reports") {
    o.command = "reports";
    first = 1;
  }
  for (std::size_t i = first; i < args.size() && o.error.empty(); ++i) {
    const std::string& a = args[i];
    // An option's value never starts with "--": "--db --port 1" lacks its file.
    const bool has_value = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
    const std::string value = has_value ? args[i + 1] : "";
    if (a == "--db") {
      if (!has_value)
        o.error = "--db needs the FILE of the database (or sqlite:FILE, or postgresql://...)";
      else if (holds_password(value))
        // The command line shows in every user's process list.
        o.error =
            "--db must not hold the PostgreSQL password, which would show in the process list; "
            "leave it out of the URL and give it in PGPASSWORD or a PGPASSFILE (~/.pgpass by "
            "default), which libpq reads";
      else
        o.db = value;
    } else if (a == "--port") {
      if (!has_value || !read_port(value, o.port))
        o.error = "--port needs a number from 1 to 65535 (or 0 for any free port)";
    } else if (a == "--listen") {
      // ADDR:PORT; an IPv6 address goes in brackets, [::]:8766.
      const auto colon = value.rfind(':');
      std::string host = colon == std::string::npos ? "" : value.substr(0, colon);
      if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
      if (!has_value || host.empty() || !read_port(value.substr(colon + 1), o.port))
        o.error =
            "--listen needs ADDR:PORT, for example 0.0.0.0:8766 (every address of this machine)";
      else
        o.host = host;
    } else if (a == "--web") {
      if (!has_value)
        o.error = "--web needs the DIR of the browser game (build/web after make web)";
      else
        o.web = value;
    } else if (a == "--tls-cert" || a == "--tls-key") {
      if (!has_value)
        o.error = a + " needs a FILE in PEM form";
      else
        (a == "--tls-cert" ? o.tls_cert : o.tls_key) = value;
    } else if (a == "--app") {
      // A secret on the command line shows in every user's process list.
      o.error =
          "--app is gone: secrets on the command line show in the process list; put KEY:SECRET "
          "lines in a file for --apps-file FILE, or in SCOREBOARD_APPS";
    } else if (a == "--apps-file") {
      if (!has_value)
        o.error = "--apps-file needs the FILE of KEY:SECRET lines";
      else
        o.apps_file = value;
    } else if (a == "--threads") {
      if (!has_value || !read_number(value, 1, 256, o.threads))
        o.error = "--threads needs a number from 1 to 256";
    } else if (a == "--max-connections" || a == "--max-per-address") {
      auto& out = a == "--max-connections" ? o.max_connections : o.max_per_address;
      if (!has_value || !read_number(value, 1, 1000000, out))
        o.error = a + " needs a number from 1 to 1000000";
    } else if (a == "--registrations-per-address" || a == "--registrations-per-app") {
      auto& out = a == "--registrations-per-address" ? o.registrations_per_address
                                                     : o.registrations_per_app;
      if (!has_value || !read_number(value, 1, 1000000, out))
        o.error = a + " needs a number from 1 to 1000000";
    } else if (a == "--top-cache-ms") {
      if (!has_value || !read_number(value, 0, 60000, o.top_cache_ms))
        o.error = "--top-cache-ms needs a number of milliseconds from 0 to 60000";
    } else if (a == "--db-deadline-ms") {
      if (!has_value || !read_number(value, 100, 600000, o.db_deadline_ms))
        o.error = "--db-deadline-ms needs a number of milliseconds from 100 to 600000";
    } else if (a == "--trusted-proxy") {
      if (!has_value) {
        o.error = "--trusted-proxy needs the ADDRESS of a proxy in front of the server";
        continue;
      }
      std::stringstream list(value);
      for (std::string one; std::getline(list, one, ',');)
        if (!one.empty()) o.trusted_proxies.push_back(one);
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
  if (o.error.empty() && o.tls_cert.empty() != o.tls_key.empty())
    o.error = "HTTPS needs both --tls-cert FILE and --tls-key FILE";
  return o;
}

std::string server_options::help_text(const std::string& program) {
  const server_options d;
  std::ostringstream out;
  out << "usage: " << program
      << " [--db FILE|URL] [--port N | --listen ADDR:PORT] [--apps-file FILE] [--config FILE]\n"
      << "       [--web DIR] [--tls-cert FILE --tls-key FILE] [--trusted-proxy ADDR[,ADDR]]\n"
      << "       [--threads N] [--max-connections N] [--max-per-address N]\n"
      << "       [--registrations-per-address N] [--registrations-per-app N] [--db-deadline-ms N]\n"
      << "       [--top-cache-ms N]\n"
      << "       " << program << " reports [--db FILE|URL]\n"
      << "Keeps the game's leaderboard on this machine, on " << d.host
      << " unless --listen says otherwise; Ctrl-C stops it.\n\n"
      << "  --db FILE          the SQLite database of users and scores, created when missing\n"
      << "                     (default " << d.db << "; also sqlite:FILE)\n"
      << "  --db postgresql://USER@HOST:PORT/DB\n"
      << "                     a PostgreSQL database, which any number of servers may share\n"
      << "  --port N           the port to listen on (default " << d.port
      << "; 0 picks a free one)\n"
      << "  --apps-file FILE   the apps allowed to call: KEY:SECRET lines (an API key and its\n"
      << "                     secret key); SCOREBOARD_APPS may hold more, separated by commas.\n"
      << "                     A SIGHUP reads the file again: a key left out stops working\n"
      << "  --listen ADDR:PORT the address and port to listen on; 0.0.0.0:PORT lets a phone on\n"
      << "                     the same network reach it\n"
      << "  --config FILE      a JSON document to serve at /config.json\n"
      << "  --web DIR          serve the browser game in DIR (make web builds build/web): the\n"
      << "                     page opens at /, beside the scoreboard, from one origin\n"
      << "  --tls-cert FILE    with --tls-key FILE: HTTPS with this certificate and key (PEM);\n"
      << "                     a phone installs the game and keeps it offline only over HTTPS\n"
      << "  --threads N        threads answering requests (default: one a core on SQLite, 16 on\n"
      << "                     PostgreSQL)\n"
      << "  --max-connections N  open connections at most (default: the file limit, which the\n"
      << "                     server raises to its hard limit, less 64 for its own files);\n"
      << "                     when all are taken, the longest idle or slowest makes room\n"
      << "  --max-per-address N  open connections from one address at most (default "
      << d.max_per_address << "; a\n"
      << "                     trusted proxy's are not counted)\n"
      << "  --registrations-per-address N\n"
      << "                     new players a minute from one address (default "
      << d.registrations_per_address << ")\n"
      << "  --registrations-per-app N\n"
      << "                     new players a second with one app key (default "
      << d.registrations_per_app << "); past either, 429\n"
      << "  --db-deadline-ms N how long one call to PostgreSQL may take before the request is\n"
      << "                     answered 503 (default " << d.db_deadline_ms
      << "); a server started\n"
      << "                     before its database waits for it\n"
      << "  --top-cache-ms N   on PostgreSQL, how long a board's top list is answered from this\n"
      << "                     server's memory (default " << d.top_cache_ms
      << "; 0: never); its own writes to\n"
      << "                     the board end it at once, other servers' after that time\n"
      << "  --trusted-proxy ADDR[,ADDR]\n"
      << "                     proxies (HAProxy with option forwardfor) whose X-Forwarded-For\n"
      << "                     names the client; from anyone else the header is ignored\n"
      << "  reports            list the players' reports of wrong questions in the database,\n"
      << "                     by bank and question, the most reported first, and exit\n"
      << "  -h, --help         show this help and exit\n\n"
      << "The game finds the server through two of its settings, which name port " << d.port
      << "\nby default; for another port N start the game with\n"
      << "  --set scoreboard_url=http://127.0.0.1:N "
         "--set remote_config_url=http://127.0.0.1:N/config.json\n";
  return out.str();
}
