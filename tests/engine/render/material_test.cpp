// Materials: properties by name, copying every property, taking a shader.
#include <memory>  // shared textures

#include <gtest/gtest.h>  // tests

#include "engine/render/material.h"  // under test

namespace {
TEST(Material, CopyPropertiesReplacesAllButTheShader) {
  engine::Material theme("glow");
  theme.SetColour("_Color", {1, 0, 0, 1});
  theme.SetFloat("_IsSpeed", 1.0f);
  theme.SetTexture("_MainTex", std::make_shared<engine::Texture>());
  theme.SetBlend(engine::BlendMode::Additive);

  engine::Material live("lit");
  // Set only on the target, so its absence after the copy shows that properties are replaced, not
  // merged.
  live.SetFloat("_Stale", 3.0f);
  live.CopyPropertiesFrom(theme);
  EXPECT_EQ(live.Shader(), "lit");
  EXPECT_EQ(live.GetColour("_Color"), engine::Colour(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(live.GetFloat("_IsSpeed"), 1.0f);
  EXPECT_FALSE(live.HasFloat("_Stale"));
  // Compares pointers: both materials share one texture object.
  EXPECT_EQ(live.GetTexture("_MainTex"), theme.GetTexture("_MainTex"));
  // The blend mode travels with the properties, so additive blending arrives from theme.
  EXPECT_TRUE(live.IsTransparent());

  live.TakeShaderOf(theme);
  EXPECT_EQ(live.Shader(), "glow");
  // A copy that cleared the target before reading the source would lose _IsSpeed here.
  live.CopyPropertiesFrom(live);  // from itself: unchanged
  EXPECT_FLOAT_EQ(live.GetFloat("_IsSpeed"), 1.0f);
}

TEST(Material, MissingPropertiesAnswerTheFallback) {
  engine::Material m;
  EXPECT_EQ(m.Shader(), "unlit");
  // The caller's fallback comes back when the name is not set.
  EXPECT_FLOAT_EQ(m.GetFloat("_IsSpeed", 0.5f), 0.5f);
  EXPECT_EQ(m.GetColour("_Color"), engine::Colour());
  EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
  m.SetTexture("_MainTex", std::make_shared<engine::Texture>());
  // Setting null erases the entry instead of storing an empty one, so the texture list ends up
  // empty.
  m.SetTexture("_MainTex", nullptr);  // clearing removes it
  EXPECT_TRUE(m.Textures().empty());
}
}  // namespace
