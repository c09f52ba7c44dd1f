#include "tools/content/track_meshes.h"

#include <vector>  // path frames

#include <glm/geometric.hpp>  // normalize, cross
#include <glm/vec2.hpp>       // cross-section points

namespace content {
namespace {

constexpr float kThickness = 0.3f;  // the road slab under the surface
constexpr float kKerbWidth = 0.16f;
constexpr float kKerbHeight = 0.1f;
constexpr float kLineWidth = 0.05f;
constexpr float kLift = 0.012f;  // lane lines sit just above the surface
constexpr float kHalf = static_cast<float>(kRoadHalfWidth);
constexpr float kOuter = kHalf + kKerbWidth;
// Lane edges across the road: the lines lie between the cube lanes (a cube's `location` of 1
// is 0.65 units, and cubes sit on whole and half locations, at most 2 either side).
constexpr float kEdges[] = {-kHalf, -0.975f, -0.325f, 0.325f, 0.975f, kHalf};

enum Slot { kSurface = 0, kKerb = 1, kMark = 2, kLight = 3 };

// One cross-section of the road: where the path is, its right and up directions, and the
// normal its top faces are shaded with there.
struct Frame {
  glm::vec3 at, forward, right, up;
  glm::vec3 shade{0, 1, 0};
  glm::vec3 P(float x, float h) const { return at + right * x + up * h; }
};

Frame MakeFrame(glm::vec3 at, glm::vec3 forward) {
  forward = glm::normalize(forward);
  const glm::vec3 right = glm::normalize(glm::vec3(forward.z, 0, -forward.x));
  return {at, forward, right, glm::normalize(glm::cross(forward, right))};
}

// The top faces are shaded smoothly along the path: each cross-section's normal is the path's
// up (exactly vertical where the path is level, as a flat face's is), and the first and last
// are vertical, as on the level pieces a dip or a ramp meets, so the light runs on across the
// seam and down the dip without a band at every segment.
void ShadeAlongThePath(std::vector<Frame>& frames) {
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const bool end = i == 0 || i + 1 == frames.size();
    frames[i].shade = end || frames[i].up.y > 0.999999f ? glm::vec3(0, 1, 0) : frames[i].up;
  }
}

glm::vec4 TrackShade(float v) { return {v, v, v, 1.0f}; }

// The face swept by the cross-section segment s -> t (lateral x, height h) from f0 to f1; it
// faces cross(t - s, forward): a segment walked right to left faces up.
void Sweep(MeshBuilder& m, const Frame& f0, const Frame& f1, glm::vec2 s, glm::vec2 t, glm::vec4 c) {
  m.Quad(f0.P(s.x, s.y), f0.P(t.x, t.y), f1.P(t.x, t.y), f1.P(s.x, s.y), c);
}

// The same for a face that looks up (the road's surface, a kerb's top), shaded smoothly where
// the path is not level (a level face keeps its own flat normal, which is vertical).
void SweepTop(MeshBuilder& m, const Frame& f0, const Frame& f1, glm::vec2 s, glm::vec2 t, glm::vec4 c) {
  const glm::vec3 vertical(0, 1, 0);
  if (f0.shade == vertical && f1.shade == vertical) return Sweep(m, f0, f1, s, t, c);
  m.Quad(f0.P(s.x, s.y), f0.P(t.x, t.y), f1.P(t.x, t.y), f1.P(s.x, s.y), {f0.shade, f0.shade, f1.shade, f1.shade}, c);
}

// The road along the frames. The kerbs alternate two shades segment by segment, so the
// track's speed shows. `wedge`: a solid fill from the road down to the ground (height 0).
void Road(MeshBuilder& m, std::vector<Frame> frames, bool wedge) {
  ShadeAlongThePath(frames);
  for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
    const Frame &f0 = frames[i], &f1 = frames[i + 1];
    m.Use(kSurface);
    for (int k = 0; k < 5; ++k) SweepTop(m, f0, f1, {kEdges[k + 1], 0}, {kEdges[k], 0}, TrackShade(k % 2 ? 0.82f : 1.0f));
    Sweep(m, f0, f1, {-kOuter, -kThickness}, {kOuter, -kThickness}, TrackShade(0.3f));
    m.Use(kKerb);
    const glm::vec4 kerb = TrackShade(i % 2 ? 0.7f : 1.0f);
    for (float side : {-1.0f, 1.0f}) {
      // Inner wall facing the road, top, outer wall down to the slab's underside.
      const glm::vec2 in0(side * kHalf, 0), in1(side * kHalf, kKerbHeight);
      const glm::vec2 out1(side * kOuter, kKerbHeight), out0(side * kOuter, -kThickness);
      if (side > 0) {
        Sweep(m, f0, f1, in1, in0, kerb);
        SweepTop(m, f0, f1, out1, in1, kerb);
        Sweep(m, f0, f1, out0, out1, TrackShade(0.55f));
      } else {
        Sweep(m, f0, f1, in0, in1, kerb);
        SweepTop(m, f0, f1, in1, out1, kerb);
        Sweep(m, f0, f1, out1, out0, TrackShade(0.55f));
      }
    }
    m.Use(kMark);
    for (int k = 1; k < 5; ++k)
      Sweep(m, f0, f1, {kEdges[k] + kLineWidth / 2, kLift}, {kEdges[k] - kLineWidth / 2, kLift}, TrackShade(1.0f));
    if (wedge) {
      m.Use(kSurface);
      auto ground = [](const Frame& f, float x) {
        glm::vec3 p = f.P(x, -kThickness);
        p.y = 0;
        return p;
      };
      m.Quad(ground(f0, kOuter), f0.P(kOuter, -kThickness), f1.P(kOuter, -kThickness), ground(f1, kOuter), TrackShade(0.45f));
      m.Quad(f0.P(-kOuter, -kThickness), ground(f0, -kOuter), ground(f1, -kOuter), f1.P(-kOuter, -kThickness), TrackShade(0.45f));
    }
  }
  if (wedge) {  // the wedge's front, under the road's end
    const Frame& f = frames.back();
    glm::vec3 a = f.P(-kOuter, -kThickness), b = f.P(kOuter, -kThickness);
    glm::vec3 ga = a, gb = b;
    ga.y = gb.y = 0;
    m.Use(kSurface);
    m.Quad(ga, gb, b, a, TrackShade(0.4f));
  }
}

// The frames of a path given by a point and a tangent at each of n + 1 steps of 0..1.
template <typename Point, typename Tangent>
std::vector<Frame> Frames(int n, Point point, Tangent tangent) {
  std::vector<Frame> frames;
  for (int i = 0; i <= n; ++i) {
    const double f = double(i) / n;
    frames.push_back(MakeFrame(point(f), tangent(f)));
  }
  return frames;
}

glm::vec3 RoadPoint(double x, double y, double z) { return {float(x), float(y), float(z)}; }
glm::vec3 RoadPoint(const TrackMath::Point<double>& p) { return RoadPoint(p.x, p.y, p.z); }

}  // namespace

MeshBuilder PieceMesh(const PieceKind& kind, const std::function<double(double)>& flight) {
  MeshBuilder m;
  if (!kind.Motion().flight) {
    // The road along the path the piece moves the runner on (piece_kinds.h).
    Road(m,
         Frames(kind.roadSteps, [&](double f) { return RoadPoint(PiecePoint(kind, f)); },
                [&](double f) { return RoadPoint(PieceDirection(kind, f)); }),
         kind.Motion().wedge);
    return m;
  }
  // A landing pad over the flight's last fifth, and markers under the arc flown: the
  // runner's height is ten times the flight profile.
  const double l = kind.pathLength;
  Road(m, Frames(kind.roadSteps, [&](double f) { return RoadPoint(0, 0, l * (0.8 + 0.2 * f)); }, [](double) { return RoadPoint(0, 0, 1); }),
       false);
  // The lights in the flight's own colour (slot 3, a glow added to the scene): each a bright
  // core with a glint round it, two diamonds of fainter light facing the runner, so they read
  // as lights and not as pickups or debris.
  m.Use(kLight);
  const glm::vec4 core(1.0f), glint(0.45f, 0.45f, 0.45f, 1.0f), haze(0.1f, 0.1f, 0.1f, 1.0f);
  auto glow = [&](glm::vec3 c, float r, glm::vec4 colour) {
    const glm::vec3 up(0, r, 0), side(r, 0, 0);
    m.Quad(c - side, c - up, c + side, c + up, colour);  // seen from behind (the runner)
    m.Quad(c - side, c + up, c + side, c - up, colour);  // and from ahead
  };
  for (int i = 1; i < 8; ++i) {
    const double u = i / 8.0;
    const double h = 10.0 * flight(u);
    // A dash under the feet and a light either side, like runway lights in the air.
    m.Box(RoadPoint(0, h - 0.3, l * u), RoadPoint(0.6, 0.05, 0.08), core);
    for (double side : {-1.0, 1.0}) {
      const glm::vec3 c = RoadPoint(side * 1.62, h - 0.1, l * u);
      m.Box(c, glm::vec3(0.12f), core);
      glow(c, 0.2f, glint);
      glow(c, 0.34f, haze);
    }
  }
  return m;
}

}  // namespace content
