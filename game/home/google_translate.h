#pragma once

#include <functional>
#include <string>

#include "engine/core/class_registry.h"
#include "engine/core/field_ref.h"
#include "engine/core/routine.h"

#include "engine/fwd.h"

// Translates a text through the machine-translation web service of the settings, and fetches any
// web address; both wait for their answer. Nothing in the game calls it; it is there for other
// code.
class GoogleTranslate {
  SC_PLAIN_CLASS(GoogleTranslate)
  std::string q = "我";
  std::string sl;
  std::string tl;

  void describe(engine::field_list& f) {
    f.add("q", q);
    f.add("sl", sl);
    f.add("tl", tl);
  }
  static void register_class(engine::app& a);

  // The translation of `q` from language `sl` to `tl`; raises std::runtime_error when the answer
  // is not the service's nested arrays.
  std::string Translate(std::string q, std::string sl, std::string tl);
  // The body of the answer for `uri`, decompressed; raises engine::web_error when no HTTP answer
  // can be had or the answer has an error status.
  std::string Get(std::string uri);

  // The two lookups for code that must not wait, as in the browser, whose page never blocks and
  // has no blocking GET: routines that await the request, then hand the text to `done`. A failure
  // is logged and `done` is not called. Start them with component::start_routine.
  static engine::routine TranslateRoutine(std::string q, std::string sl, std::string tl,
                                          std::function<void(const std::string&)> done);
  static engine::routine GetRoutine(std::string uri, std::function<void(const std::string&)> done);

  // Form URL encoding: letters, digits and ! ( ) * - . _ pass, a space becomes +, the rest %XX.
  static std::string form_encode(const std::string& text);

 private:
  static std::string request_address(const std::string& text, const std::string& from,
                                     const std::string& to);
  // The first segment's text of the service's answer; raises std::runtime_error for any other
  // body.
  static std::string translated_text(const std::string& body);
  // The body of a successful answer; raises engine::web_error for a failed request.
  static std::string answered_body(const std::string& uri);
  // The most a translation answer may hold: translate_max_body_kb.
  static std::size_t body_bound();
};
