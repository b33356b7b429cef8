#include "engine/gfx/sprite.h"

namespace engine {

sprite::sprite(std::string name, std::shared_ptr<const engine::texture> tex)
    : name_(std::move(name)) {
  replace_source(std::move(tex));
}

void sprite::replace_source(std::shared_ptr<const engine::texture> tex) {
  texture_ = std::move(tex);
  rect_ = texture_ ? rect_f{0, 0, static_cast<float>(texture_->width()),
                            static_cast<float>(texture_->height())}
                   : rect_f{};
}

}  // namespace engine
