#include "tools/content/sprites.h"

#include <cmath>       // cos, sin
#include <numbers>  // pi
#include <functional>  // drawing functions

#include "tools/content/painter.h"

namespace content {
namespace {

using V2 = glm::vec2;
using C4 = glm::vec4;

C4 Grey(float v, float a = 1.0f) { return {v, v, v, a}; }

// A raised rounded button: a soft shadow below, a darker lip, the face with a light top, a thin
// bright edge. White and greys; the widget's colour gives the hue.
void Button(Painter& p) {
  const float w = float(p.Width()), h = float(p.Height());
  const float r = h * 0.32f, lip = h * 0.07f;
  const V2 c(w / 2, h / 2 - lip / 2), half(w / 2 - 6, h / 2 - 6 - lip / 2);
  p.Fill(Painter::RoundedRect(c + V2(0, lip + 2), half + V2(3, 3), r + 3), Grey(0, 0.25f));
  p.Fill(Painter::RoundedRect(c + V2(0, lip), half, r), Grey(0.62f));
  p.Fill(Painter::RoundedRect(c, half, r), Painter::Vertical(Grey(1.0f), Grey(0.86f), c.y - half.y, c.y + half.y));
  p.Fill(Painter::Cut(Painter::RoundedRect(c, half, r), Painter::RoundedRect(c, half - V2(3, 3), r - 3)), Grey(1.0f, 0.9f));
  // A gloss over the upper half.
  p.Fill(Painter::RoundedRect(c - V2(0, half.y * 0.45f), V2(half.x - r * 0.6f, half.y * 0.32f), half.y * 0.3f), Grey(1.0f, 0.22f));
}

// The Sync screen's beat: a white disc with a soft rim, tinted and swelled on each click.
void Pulse(Painter& p) {
  const float s = float(p.Width());
  const V2 c(s / 2, s / 2);
  p.Fill(Painter::Circle(c, s / 2 - 2), Grey(1.0f, 0.35f));
  p.Fill(Painter::Circle(c, s * 0.4f), Grey(1.0f));
}

// A flat panel with a border: behind titles and lists.
void Panel(Painter& p) {
  const float w = float(p.Width()), h = float(p.Height());
  const V2 c(w / 2, h / 2), half(w / 2 - 4, h / 2 - 4);
  const float r = 36;
  p.Fill(Painter::RoundedRect(c, half, r), Painter::Vertical(Grey(1.0f, 0.92f), Grey(0.8f, 0.92f), 0, h));
  p.Fill(Painter::Cut(Painter::RoundedRect(c, half, r), Painter::RoundedRect(c, half - V2(4, 4), r - 4)), Grey(1.0f));
}

// A song card: a rounded strip, darker at its left where the disc icon sits.
void Card(Painter& p) {
  const float w = float(p.Width()), h = float(p.Height());
  const V2 c(w / 2, h / 2), half(w / 2 - 4, h / 2 - 4);
  const float r = h * 0.28f;
  p.Fill(Painter::RoundedRect(c, half, r), Painter::Vertical(Grey(1.0f), Grey(0.82f), 0, h));
  p.Fill(Painter::Cut(Painter::RoundedRect(c, half, r), Painter::RoundedRect(c, half - V2(3, 3), r - 3)), Grey(1.0f, 0.8f));
}

// A pill for the progress bar and its fill.
void Bar(Painter& p) {
  const float w = float(p.Width()), h = float(p.Height());
  p.Fill(Painter::RoundedRect(V2(w / 2, h / 2), V2(w / 2, h / 2), h / 2), Painter::Vertical(Grey(1.0f), Grey(0.8f), 0, h));
}

// A music note: an eighth note, head at lower left, stem and flag.
void Note(Painter& p, V2 origin, float size, C4 colour) {
  const V2 head = origin + V2(0.36f, 0.74f) * size;
  p.Fill(Painter::Ellipse(head, V2(0.2f, 0.14f) * size, -25), colour);
  const V2 top = origin + V2(0.54f, 0.14f) * size;
  p.Fill(Painter::Segment(top, V2(top.x, head.y - 0.02f * size), 0.05f * size), colour);
  p.Fill(Painter::Segment(top, top + V2(0.24f, 0.2f) * size, 0.06f * size), colour);
  p.Fill(Painter::Segment(top + V2(0.24f, 0.2f) * size, top + V2(0.2f, 0.38f) * size, 0.05f * size), colour);
}

void IconNote(Painter& p) {
  const float s = float(p.Width());
  Note(p, V2(s * 0.04f, s * 0.04f), s * 0.92f, Grey(1.0f));
}

// The song card's icon: a record with a note on its label.
void IconSong(Painter& p) {
  const float s = float(p.Width());
  const V2 c(s / 2, s / 2);
  p.Fill(Painter::Circle(c, s / 2 - 2), Grey(0.12f));
  for (float r : {0.3f, 0.36f, 0.42f}) p.Fill(Painter::Ring(c, s * r, 1.2f), Grey(0.35f));
  p.Fill(Painter::Circle(c, s * 0.22f), C4(1.0f, 0.4f, 0.7f, 1));
  Note(p, c - V2(s * 0.15f, s * 0.16f), s * 0.3f, Grey(1.0f));
}

void IconPlay(Painter& p) {
  const float s = float(p.Width());
  p.Fill(Painter::Polygon({V2(s * 0.26f, s * 0.16f), V2(s * 0.86f, s * 0.5f), V2(s * 0.26f, s * 0.84f)}), Grey(1.0f));
}

// The song list's "more below": a chevron pointing down.
void IconMore(Painter& p) {
  const float s = float(p.Width());
  p.Fill(Painter::Polygon({V2(s * 0.14f, s * 0.3f), V2(s * 0.86f, s * 0.3f), V2(s * 0.5f, s * 0.74f)}), Grey(1.0f));
}

void IconPause(Painter& p) {
  const float s = float(p.Width());
  for (float x : {0.34f, 0.66f}) p.Fill(Painter::RoundedRect(V2(s * x, s / 2), V2(s * 0.1f, s * 0.34f), s * 0.04f), Grey(1.0f));
}

// Play again: an arrow round most of a circle.
void IconReplay(Painter& p) {
  const float s = float(p.Width());
  const V2 c(s / 2, s / 2);
  const float r = s * 0.32f;
  // The ring with a gap at the upper right, where the arrow head points into it.
  auto gap = Painter::Polygon({c, c + V2(s, -s * 0.05f), c + V2(s * 0.3f, -s)});
  p.Fill(Painter::Cut(Painter::Ring(c, r, s * 0.07f), gap), Grey(1.0f));
  const float a = -0.38f * std::numbers::pi_v<float>;  // where the ring stops
  const V2 end = c + V2(std::cos(a), std::sin(a)) * r;
  p.Fill(Painter::Polygon({end + V2(-s * 0.16f, -s * 0.1f), end + V2(s * 0.16f, -s * 0.02f), end + V2(-s * 0.04f, s * 0.16f)}), Grey(1.0f));
}

// The tap hint: a finger's touch, a dot and two rings.
void IconTap(Painter& p) {
  const float s = float(p.Width());
  const V2 c(s / 2, s / 2);
  p.Fill(Painter::Circle(c, s * 0.16f), Grey(1.0f));
  p.Fill(Painter::Ring(c, s * 0.3f, s * 0.04f), Grey(1.0f, 0.8f));
  p.Fill(Painter::Ring(c, s * 0.44f, s * 0.03f), Grey(1.0f, 0.45f));
}

// The "perfect" badge: a glowing ribbon with a star at each end.
void Star(Painter& p, V2 c, float r, C4 colour) {
  std::vector<V2> tri;
  for (int k = 0; k < 5; ++k) {
    // A five-pointed star as five thin triangles from the centre.
    const float a = -std::numbers::pi_v<float> / 2 + k * 2 * std::numbers::pi_v<float> / 5;
    const V2 tip = c + V2(std::cos(a), std::sin(a)) * r;
    const V2 l = c + V2(std::cos(a - 0.6f), std::sin(a - 0.6f)) * r * 0.38f;
    const V2 rr = c + V2(std::cos(a + 0.6f), std::sin(a + 0.6f)) * r * 0.38f;
    p.Fill(Painter::Polygon({tip, l, rr}), colour);
  }
  p.Fill(Painter::Circle(c, r * 0.4f), colour);
}

void Badge(Painter& p) {
  const float w = float(p.Width()), h = float(p.Height());
  const V2 c(w / 2, h / 2);
  p.Fill(Painter::RoundedRect(c, V2(w / 2 - 2, h / 2 - 2), h / 2 - 2), C4(1.0f, 0.3f, 0.75f, 0.35f));
  p.Fill(Painter::RoundedRect(c, V2(w / 2 - 22, h / 2 - 16), h / 2 - 16),
         Painter::Vertical(C4(1.0f, 0.45f, 0.85f, 1), C4(0.75f, 0.15f, 0.7f, 1), 16, h - 16));
  p.Fill(Painter::Cut(Painter::RoundedRect(c, V2(w / 2 - 22, h / 2 - 16), h / 2 - 16),
                      Painter::RoundedRect(c, V2(w / 2 - 27, h / 2 - 21), h / 2 - 21)),
         C4(1, 0.9f, 1, 1));
  for (float x : {h * 0.42f, w - h * 0.42f}) Star(p, V2(x, h / 2), h * 0.22f, C4(1.0f, 0.93f, 0.45f, 1));
}

void Logo(Painter& p) { DrawLogo(p, glm::vec2(0.0f), float(p.Width())); }

struct Entry {
  SpriteSize size;
  std::function<void(Painter&)> draw;
};

const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = {
      {{"ButtonStart", 340, 120}, Button},
      {{"ButtonSongs", 260, 84}, Button},
      {{"ButtonClose", 240, 84}, Button},
      {{"ButtonEnd", 320, 110}, Button},
      {{"ButtonIcon", 64, 64}, Button},
      {{"ButtonSmall", 110, 52}, Button},
      {{"ButtonMedium", 170, 76}, Button},
      {{"Pulse", 120, 120}, Pulse},
      {{"Panel", 460, 290}, Panel},
      {{"ListPanel", 480, 580}, Panel},
      {{"Plate", 420, 110}, Panel},
      {{"Card", 440, 96}, Card},
      {{"Bar", 440, 16}, Bar},
      {{"IconNote", 30, 30}, IconNote},
      {{"IconSong", 64, 64}, IconSong},
      {{"IconPlay", 48, 48}, IconPlay},
      {{"IconPause", 48, 48}, IconPause},
      {{"IconMore", 40, 40}, IconMore},
      {{"IconReplay", 48, 48}, IconReplay},
      {{"IconTap", 44, 44}, IconTap},
      {{"Badge", 200, 52}, Badge},
      {{"Logo", 140, 140}, Logo},
  };
  return entries;
}

}  // namespace

// The logo: a record turning under a skate blade, with a note rising from it.
void DrawLogo(Painter& p, glm::vec2 at, float s) {
  const V2 c = at + V2(s / 2, s * 0.55f);
  p.Fill(Painter::Circle(c, s * 0.42f), Painter::Vertical(C4(0.2f, 0.25f, 0.55f, 1), C4(0.08f, 0.06f, 0.2f, 1), c.y - s * 0.42f, c.y + s * 0.42f));
  for (float r : {0.26f, 0.32f, 0.38f}) p.Fill(Painter::Ring(c, s * r, s / 175.0f), C4(0.45f, 0.55f, 0.95f, 0.6f));
  p.Fill(Painter::Circle(c, s * 0.17f), C4(1.0f, 0.82f, 0.23f, 1));
  p.Fill(Painter::Circle(c, s * 0.035f), C4(0.08f, 0.06f, 0.2f, 1));
  // The skate: a boot over a blade, across the lower part of the record.
  const V2 b = at + V2(s * 0.5f, s * 0.8f);
  p.Fill(Painter::RoundedRect(b + V2(-s * 0.02f, -s * 0.09f), V2(s * 0.2f, s * 0.06f), s * 0.05f), C4(1.0f, 0.48f, 0.1f, 1));
  p.Fill(Painter::RoundedRect(b + V2(-s * 0.12f, -s * 0.17f), V2(s * 0.08f, s * 0.1f), s * 0.04f), C4(1.0f, 0.48f, 0.1f, 1));
  p.Fill(Painter::Segment(b + V2(-s * 0.24f, 0), b + V2(s * 0.24f, 0), s * 0.018f), Grey(0.95f));
  p.Fill(Painter::Segment(b + V2(s * 0.24f, 0), b + V2(s * 0.28f, -s * 0.05f), s * 0.018f), Grey(0.95f));
  Note(p, at + V2(s * 0.56f, s * 0.02f), s * 0.34f, C4(1.0f, 0.4f, 0.75f, 1));
}

const std::vector<SpriteSize>& Sprites() {
  static const std::vector<SpriteSize> sizes = [] {
    std::vector<SpriteSize> out;
    for (const Entry& e : Entries()) out.push_back(e.size);
    return out;
  }();
  return sizes;
}

std::vector<std::uint8_t> SpritePng(const std::string& name) {
  for (const Entry& e : Entries()) {
    if (e.size.name != name) continue;
    Painter p(e.size.width * 2, e.size.height * 2);
    e.draw(p);
    return p.Png();
  }
  return {};
}

}  // namespace content
