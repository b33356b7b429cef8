#include "tools/authoring/temp_test.h"

#include "engine/app/app.h"
#include "engine/net/web_request.h"
#include "engine/ui/text_label.h"

void temp_test::register_class(engine::app& a) {
  a.classes().add_component<temp_test>();
}

void temp_test::start() {
  start_routine(GetRequest(app().settings().get("test_endpoint_url")));
}

engine::routine temp_test::GetRequest(std::string uri) {
  auto request = engine::web_request::get(uri);
  co_await request->send(app().web());
  const auto slash = uri.rfind('/');
  const std::string last = slash == std::string::npos ? uri : uri.substr(slash + 1);
  switch (request->result()) {
    case engine::web_result::success:
      txt->text = request->text();
      break;
    case engine::web_result::protocol_error:
      app().log().error(last + ": HTTP Error: " + request->error());
      break;
    default:
      app().log().error(last + ": Error: " + request->error());
      break;
  }
}
