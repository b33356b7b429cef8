#include "game/home/google_translate.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/app/app.h"
#include "engine/net/web_client.h"
#include "engine/net/web_request.h"

void GoogleTranslate::register_class(engine::app& a) {
  a.classes()
      .add_plain<GoogleTranslate>()
      .method("Translate", &GoogleTranslate::Translate)
      .method("Get", &GoogleTranslate::Get)
      .static_method("form_encode", &GoogleTranslate::form_encode);
}

std::string GoogleTranslate::form_encode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '!' ||
        c == '(' || c == ')' || c == '*' || c == '-' || c == '.' || c == '_') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xF];
    }
  }
  return out;
}

std::string GoogleTranslate::request_address(const std::string& text, const std::string& from,
                                             const std::string& to) {
  return engine::app::current().settings().get("translate_base_url") +
         "/translate_a/single?client=gtx&dt=t&sl=" + from + "&tl=" + to + "&q=" + form_encode(text);
}

std::size_t GoogleTranslate::body_bound() {
  auto& a = engine::app::current();
  return engine::web_limits::body_bound(a.settings(), a.log(), "translate_max_body_kb", 512);
}

std::string GoogleTranslate::translated_text(const std::string& body) {
  auto tree = nlohmann::json::parse(body, nullptr, false);
  if (tree.is_discarded() || !tree.is_array() || tree.empty() || !tree[0].is_array() ||
      tree[0].empty() || !tree[0][0].is_array() || tree[0][0].empty() || !tree[0][0][0].is_string())
    throw std::runtime_error("the translation service's answer holds no translated text");
  return tree[0][0][0].get<std::string>();
}

std::string GoogleTranslate::Translate(std::string text, std::string from, std::string to) {
  auto& a = engine::app::current();
  a.log().info("Translation function is called.");
  const std::string url = request_address(text, from, to);
  std::string body;
  try {
    body = answered_body(url);
  } catch (const engine::web_error& e) {
    // No answer is no translation, and the reason is the network's, not the answer's.
    throw std::runtime_error(std::string("the translation lookup failed: ") + e.what());
  }
  a.log().info("Get request completed!");
  a.log().info(body);
  const auto result = translated_text(body);
  a.log().info(result);
  return result;
}

engine::routine GoogleTranslate::TranslateRoutine(std::string text, std::string from,
                                                  std::string to,
                                                  std::function<void(const std::string&)> done) {
  auto& log = engine::app::current().log();
  log.info("Translation function is called.");
  auto request = engine::web_request::get(request_address(text, from, to));
  request->limit_body(body_bound());
  co_await request->send(engine::app::current().web());
  if (request->result() != engine::web_result::success) {
    log.error(std::string("translation of \"") + text + "\" failed: " + request->error());
    co_return;
  }
  const std::string& body = request->text();
  log.info("Get request completed!");
  log.info(body);
  std::string result;
  try {
    result = translated_text(body);
  } catch (const std::runtime_error& e) {
    log.error(std::string("translation of \"") + text + "\" failed: " + e.what());
    co_return;
  }
  log.info(result);
  if (done) done(result);
}

engine::routine GoogleTranslate::GetRoutine(std::string uri,
                                            std::function<void(const std::string&)> done) {
  auto request = engine::web_request::get(uri);
  request->limit_body(body_bound());
  co_await request->send(engine::app::current().web());
  auto& log = engine::app::current().log();
  if (request->result() != engine::web_result::success) {
    log.error("GET " + uri + " failed: " + request->error());
    co_return;
  }
  log.info(request->text());
  if (done) done(request->text());
}

std::string GoogleTranslate::Get(std::string uri) {
  auto body = answered_body(uri);
  engine::app::current().log().info(body);
  return body;
}

std::string GoogleTranslate::answered_body(const std::string& uri) {
  auto& a = engine::app::current();
  auto limits = a.web().limits();
  limits.max_body = std::min(limits.max_body, body_bound());
  // A page cannot wait for an answer: there the operation fails to its caller without sending.
  if (!a.web().can_block())
    throw engine::web_error("GET " + uri + " cannot wait for its answer here; use GetRoutine");
  auto answer = a.web().get_blocking(uri, limits);
  // An error status is a failed request, however readable the server's page about it.
  if (answer.status >= 400)
    throw engine::web_error("GET " + uri + " failed with HTTP status " +
                            std::to_string(answer.status));
  return std::move(answer.body);
}
