#include "tools/content/app_icons.h"

#include "tools/content/painter.h"
#include "tools/content/sprites.h"

namespace content {

const std::vector<AppIcon>& AppIcons() {
  static const std::vector<AppIcon> icons = {
      {"icon-192.png", 192, false},
      {"icon-512.png", 512, false},
      {"icon-maskable-512.png", 512, true},
  };
  return icons;
}

std::vector<std::uint8_t> AppIconPng(const AppIcon& icon) {
  const float s = float(icon.size);
  Painter p(icon.size, icon.size);
  if (icon.maskable) {
    // Full bleed; the logo's farthest point lies about 0.52 of its own size from its centre,
    // so at 0.74 of the side it stays inside the safe circle.
    p.Fill(Painter::RoundedRect(glm::vec2(s / 2), glm::vec2(s), 0.0f), kIconBackground);
    const float logo = s * 0.74f;
    DrawLogo(p, glm::vec2((s - logo) / 2), logo);
  } else {
    p.Fill(Painter::RoundedRect(glm::vec2(s / 2), glm::vec2(s / 2), s * 0.2f),
           Painter::Vertical(glm::vec4(0.13f, 0.16f, 0.34f, 1.0f), kIconBackground, 0, s));
    const float logo = s * 0.88f;
    DrawLogo(p, glm::vec2((s - logo) / 2, (s - logo) / 2 - s * 0.02f), logo);
  }
  return p.Png();
}

}  // namespace content
