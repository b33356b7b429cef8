#include "engine/gfx/sprite.h"

namespace engine {

sprite::sprite(std::string name, std::shared_ptr<const engine::texture> tex)
    : name_(std::move(name)), texture_(std::move(tex)) {
  if (texture_)
    rect_ = {0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
}

}  // namespace engine
