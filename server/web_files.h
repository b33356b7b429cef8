#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The browser game's files as the scoreboard server serves them: "/" is the page, every other
// path a file under the root, with its content type, gzip where the browser
// takes it and it makes the file smaller (a FILE.gz the build left beside FILE, unless FILE is
// newer, or compressed on the way), and cache headers that make the browser ask again each time, so
// that a new build's service worker is seen at the next launch; an unchanged file is answered with
// 304.
//
// Nothing outside the root is ever served: a request path is taken apart into plain names (no
// empty, "." or ".." part, no backslash, percent sign or control character), and the file it
// names, once every symlink is resolved, must still lie under the root. The files are read at each
// request, so a new build copied into the root is served without a restart.
class web_files {
 public:
  explicit web_files(std::filesystem::path root);

  struct reply {
    int status = 404;
    std::string body;
    std::string content_type = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
  };
  reply get(const std::string& path, const std::string& accept_encoding,
            const std::string& if_none_match) const;

  // By the file's extension; application/octet-stream for any other.
  static std::string content_type(const std::filesystem::path& file);
  const std::filesystem::path& root() const { return root_; }

 private:
  // The file a request names, resolved, or empty when it names none under the root.
  std::filesystem::path resolve(const std::filesystem::path& relative) const;

  std::filesystem::path root_;
};
