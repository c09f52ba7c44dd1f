/*
 * Looks up, sets and copies a material's named properties. The getters search without inserting,
 * so asking for a missing name gives the fallback, or null for a texture, and adds no entry.
 */
#include "engine/render/material.h"

namespace engine {

float Material::GetFloat(const std::string& name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

Colour Material::GetColour(const std::string& name, const Colour& fallback) const {
  auto it = colours_.find(name);
  return it == colours_.end() ? fallback : it->second;
}

// Null removes the name, so the list from Textures() gains no empty entries.
void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
  if (texture)
    textures_[name] = std::move(texture);
  else
    textures_.erase(name);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

void Material::CopyPropertiesFrom(const Material& other) {
  if (&other == this) return;
  floats_ = other.floats_;
  colours_ = other.colours_;
  textures_ = other.textures_;
  blend_ = other.blend_;
}

}  // namespace engine
