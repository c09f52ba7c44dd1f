// Material: a shader name plus named float, colour and texture properties, shared by every
// renderer that draws with it.
//
// Does: hold and change properties by name ("_Color", "_MainTex", "_IsSpeed"); copy every
// property of another material; take another material's shader; blend mode and draw queue.
// Renderers hold the material itself, so a change shows on everything drawn with it in the next
// frame. Does not: compile shaders or know which properties a shader reads (a backend binds
// the ones its shader declares and gives the rest their defaults).
//
// Built-in shaders: "lit" (diffuse sun + ambient, _Color, _MainTex), "unlit" (_Color, _MainTex),
// "sky" (vertical gradient _SkyColor / _HorizonColor / _GroundColor), "glow" (lit, plus
// _GlowColor times the float _IsSpeed). Every shader multiplies by vertex colour and is fogged,
// except the sky.
#pragma once

#include <map>     // properties by name, ordered for stable output
#include <memory>  // textures
#include <string>  // names

#include "engine/core/colour.h"     // colour properties
#include "engine/core/object.h"     // materials are assets
#include "engine/render/texture.h"  // texture properties

namespace engine {

enum class BlendMode { Opaque, Alpha, Additive };

class Material : public Object {
public:
  Material() = default;
  explicit Material(std::string shader) : shader_(std::move(shader)) {}

  const std::string& Shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }
  // Takes the other material's shader (its properties stay as they are).
  void TakeShaderOf(const Material& other) { shader_ = other.shader_; }

  BlendMode Blend() const { return blend_; }
  void SetBlend(BlendMode blend) { blend_ = blend; }
  bool IsTransparent() const { return blend_ != BlendMode::Opaque; }

  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name, float fallback = 0.0f) const;
  bool HasFloat(const std::string& name) const { return floats_.count(name) > 0; }
  void SetColour(const std::string& name, const Colour& value) { colours_[name] = value; }
  Colour GetColour(const std::string& name, const Colour& fallback = Colour()) const;
  bool HasColour(const std::string& name) const { return colours_.count(name) > 0; }
  void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;

  // Replaces every property (floats, colours, textures) and the blend mode with the other
  // material's; the shader stays. Copying from itself changes nothing.
  void CopyPropertiesFrom(const Material& other);

  const std::map<std::string, float>& Floats() const { return floats_; }
  const std::map<std::string, Colour>& Colours() const { return colours_; }
  const std::map<std::string, std::shared_ptr<Texture>>& Textures() const { return textures_; }

private:
  std::string shader_ = "unlit";
  BlendMode blend_ = BlendMode::Opaque;
  std::map<std::string, float> floats_;
  std::map<std::string, Colour> colours_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
