// ContactWorld: the trigger colliders of one scene and the contact step that runs after
// animation each frame (Scene::System<ContactWorld>(); the runtime steps it).
//
// A step:
//   1. resting colliders that joined or called PoseChanged read their pose and are filed in a
//      grid of cells by their world bounds (a very large one goes to a short list of wide
//      colliders instead of thousands of cells);
//   2. each moving collider reads its pose; its sweep from the previous step's pose to this
//      one is cut into sub-steps no longer than the collider is thick (and no more than about
//      15 degrees of turn), so a foot moving a lane per frame at 20 frames a second still meets
//      a cube it passed between frames;
//   3. candidates are the resting colliders filed in the cells its swept bounds cover, the wide
//      ones, and the other moving colliders; each candidate pair is tested along the sweep;
//   4. a pair that touches at the end of the step is "in contact"; a pair that touched during
//      the step (at the end or in passing) and was not in contact before begins a contact.
//   5. begun contacts are delivered in a fixed order (moving colliders in joining order, then
//      their partners in joining order): both nodes' enabled behaviours get OnContactBegin with
//      the other collider, first the moving collider's node. A contact whose collider left the
//      world (hidden, disabled, destroyed) in an earlier delivery of the same step is dropped,
//      so a cube hidden by the first foot that met it is not met by the second.
// So the cost of a step grows with the moving colliders and what lies near them, not with far
// resting ones. A collider that leaves the world ends its contacts; joining again can begin new.
//
// Does not: simulate bodies, report contact ends or points, or step by itself.
#pragma once

#include <cstddef>        // counts
#include <cstdint>        // joining order
#include <unordered_map>  // the grid
#include <utility>        // pairs
#include <vector>         // entries, lists

#include "engine/physics/contact_shape.h"  // volumes and bounds

namespace engine {

class Collider;
class Scene;

class ContactWorld {
public:
  ContactWorld() = default;
  ContactWorld(const ContactWorld&) = delete;
  ContactWorld& operator=(const ContactWorld&) = delete;

  // Edge length of a grid cell in world units; resting colliders are refiled when it changes.
  void SetCellSize(float size);
  float CellSize() const { return cellSize_; }

  // One contact step over `scene`'s colliders, delivering begun contacts through the scene.
  void Step(Scene& scene);

  // Diagnostics: colliders in the world, pairs in contact, and pair tests of the last step.
  std::size_t ColliderCount() const { return count_; }
  std::size_t ContactCount() const { return touching_.size(); }
  std::size_t PairTestsLastStep() const { return pairTests_; }
  bool InContact(const Collider& a, const Collider& b) const;

private:
  friend class Collider;
  void Join(Collider& c);
  void Leave(Collider& c);
  void Refresh(Collider& c);      // a resting collider's pose is read again next step
  void ResetSweep(Collider& c);   // a moving collider's sweep starts afresh next step

  struct Cell {
    int x = 0, y = 0, z = 0;
    bool operator==(const Cell& o) const { return x == o.x && y == o.y && z == o.z; }
  };
  struct CellHash {
    std::size_t operator()(const Cell& c) const {
      return static_cast<std::size_t>(static_cast<uint32_t>(c.x) * 73856093u ^ static_cast<uint32_t>(c.y) * 19349663u ^
                                      static_cast<uint32_t>(c.z) * 83492791u);
    }
  };
  struct Entry {
    Collider* collider = nullptr;  // null for a free slot
    uint64_t order = 0;            // joining order, for a fixed delivery order
    bool moving = false;
    bool filed = false;            // resting: in the grid or the wide list
    bool wide = false;
    bool freshSweep = true;        // moving: no previous pose yet
    Cell low, high;                // resting: the cells it is filed in
    ContactShape shape;            // pose at the last step (resting: when filed)
    ContactShape previous;         // moving: pose at the step before
    Bounds bounds;                 // resting: of `shape`; moving: of the whole sweep
    int steps = 1;                 // moving: sub-steps of this step's sweep
    uint32_t seen = 0;             // candidate stamp of the current query
  };
  using Pair = std::pair<int, int>;  // slots, lower first

  Cell CellOf(const glm::vec3& p) const;
  void File(int slot);
  void Unfile(int slot);
  void FileAll();
  void DropPairsOf(int slot);
  int StepsFor(const Entry& e) const;
  bool TouchesAlong(const Entry& a, const Entry& b, int steps, bool& atEnd);
  static Pair MakePair(int a, int b) { return a < b ? Pair{a, b} : Pair{b, a}; }

  float cellSize_ = 2.0f;
  std::vector<Entry> entries_;
  std::vector<int> freeSlots_;
  std::vector<int> moving_;   // slots of moving colliders, in joining order
  std::vector<int> pending_;  // resting slots waiting to be filed
  std::vector<int> wide_;     // resting slots too large for the grid
  std::unordered_map<Cell, std::vector<int>, CellHash> grid_;
  std::vector<Pair> touching_;  // sorted
  std::size_t count_ = 0;
  uint64_t nextOrder_ = 0;
  uint32_t stamp_ = 0;
  std::size_t pairTests_ = 0;
  // Scratch lists kept between steps so a step allocates nothing once warm.
  std::vector<int> candidates_;
  std::vector<Pair> nowTouching_;
  std::vector<Pair> begun_;
};

}  // namespace engine
