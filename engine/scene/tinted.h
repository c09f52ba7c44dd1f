// Tinted: a behaviour with a colour (RGBA, alpha in w) that other systems may drive — animation
// clips drive an interface widget's colour and alpha through it without knowing the widget.
//
// Does: declare the two calls. Does not: store anything; the behaviour that implements it
// keeps its own colour.
#pragma once

#include <glm/vec4.hpp>  // RGBA

namespace engine {

class Tinted {
public:
  virtual ~Tinted() = default;
  virtual glm::vec4 Tint() const = 0;
  virtual void SetTint(const glm::vec4& rgba) = 0;
};

}  // namespace engine
