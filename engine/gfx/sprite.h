#pragma once

#include <memory>
#include <string>

#include "engine/gfx/texture.h"

namespace engine {

// A rectangle of a texture (which may be an atlas of several pictures), in pixels from the
// texture's top-left corner.
class sprite {
 public:
  struct rect_f {
    float x = 0, y = 0, w = 0, h = 0;
  };
  sprite(std::string name, std::shared_ptr<const engine::texture> tex, rect_f r)
      : name_(std::move(name)), texture_(std::move(tex)), rect_(r) {}
  // The whole texture.
  sprite(std::string name, std::shared_ptr<const engine::texture> tex);

  const std::string& name() const { return name_; }
  const std::shared_ptr<const engine::texture>& source() const { return texture_; }
  rect_f rect() const { return rect_; }
  // A picture that comes after it was first asked for (the browser fetches it) starts as an
  // empty sprite, which draws nothing, and gets its whole picture here when it arrives.
  void replace_source(std::shared_ptr<const engine::texture> tex);

 private:
  std::string name_;
  std::shared_ptr<const engine::texture> texture_;
  rect_f rect_;
};

}  // namespace engine
