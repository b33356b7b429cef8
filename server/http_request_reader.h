#pragma once

#include <cstddef>
#include <string>

#include "server/http_request.h"

// Reads HTTP/1.1 requests out of the bytes a connection has received, with limits checked before
// anything is kept: the request line and headers at most `max_header_bytes`, a body only with a
// Content-Length of at most `max_body_bytes`, and no chunked or compressed bodies. A refusal names
// its status; the connection is then closed, so nothing of the refused body is ever read.
class http_request_reader {
 public:
  struct limits {
    std::size_t max_header_bytes = 8192;
    std::size_t max_body_bytes = 4096;
  };
  enum class state { need_more, complete, refused };

  explicit http_request_reader(limits l) : limits_(l) {}

  // Looks at `in` (bytes received and not yet used); on `complete`, `request` holds the request and
  // `used` the bytes it took.
  state read(const std::string& in, http_request& request, std::size_t& used);
  // After `need_more`: whether the headers are in and the client waits for "100 Continue".
  bool wants_continue() const { return wants_continue_; }
  // After `refused`: the status and the reason.
  int status() const { return status_; }
  const std::string& reason() const { return reason_; }

 private:
  state refuse(int status, std::string reason);

  limits limits_;
  bool wants_continue_ = false;
  int status_ = 0;
  std::string reason_;
};
