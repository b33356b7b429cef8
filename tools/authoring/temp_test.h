#pragma once

#include <string>

#include "engine/core/component.h"

#include "engine/fwd.h"

// The diagnostic fetch of the authoring scene: when its scene starts it requests the test
// endpoint and shows the answer on its label, or logs why the request failed.
class temp_test : public engine::component {
 public:
  SC_COMPONENT(temp_test)
  void describe(engine::field_list& f) override { f.add("txt", txt); }
  static void register_class(engine::app& a);

  engine::text_label* txt = nullptr;

 protected:
  void start() override;

 private:
  engine::routine GetRequest(std::string uri);
};
