// Shader names: the built-in shaders a material can name, shared by every backend so that the
// GL renderer and the headless twin accept and refuse the same names.
//
//   "lit"    sun + ambient light on _Color x _MainTex x vertex colour, fogged
//   "unlit"  _Color x _MainTex x vertex colour, fogged
//   "glow"   lit, plus _GlowColor x the float _IsSpeed (0 off, 1 full), fogged
//   "sky"    a vertical gradient _SkyColor (up) / _HorizonColor / _GroundColor (down), for the
//            skybox; unfogged
#pragma once

#include <string_view>  // names

namespace engine {

inline constexpr std::string_view kBuiltInShaders[] = {"lit", "unlit", "glow", "sky"};

inline bool IsBuiltInShader(std::string_view name) {
  for (std::string_view s : kBuiltInShaders)
    if (s == name) return true;
  return false;
}

}  // namespace engine
