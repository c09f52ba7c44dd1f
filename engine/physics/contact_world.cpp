/*
 * Keeps the colliders of a scene in slots and, once per Step, finds the pairs that have begun to
 * touch and reports them. Resting colliders wait in a pending list until FileAll puts them in the
 * grid or the wide list; moving ones are swept afresh each step and queried against both lists and
 * each other. The sorted list of touching pairs carries over from one step to the next, and a
 * contact begins only for a pair missing from it. Slots are reused, so leaving must clear each
 * list that names the slot.
 */
#include "engine/physics/contact_world.h"

#include <algorithm>  // sort, find, binary_search
#include <cmath>      // floor, ceil, acos
#include <memory>     // colliders kept alive during delivery

#include "engine/core/object.h"        // Ref handles for delivery
#include "engine/physics/collider.h"   // the colliders
#include "engine/scene/scene.h"        // delivery of begun contacts

namespace engine {
namespace {
constexpr int kMaxSubSteps = 64;
constexpr float kMaxTurnPerSubStep = 0.26f;  // radians, about 15 degrees
constexpr float kMinThickness = 1e-4f;       // a flat collider still sweeps in bounded steps
constexpr long long kMaxCellsPerCollider = 64;
constexpr float kCellLimit = 1e9f;           // cell coordinates stay inside int range
}  // namespace

// Zero, negative and non-finite sizes are ignored. Filed colliders go back to the pending list and
// are filed by the new size at the next step; those already pending need nothing.
void ContactWorld::SetCellSize(float size) {
  if (!(size > 0.0f) || !std::isfinite(size) || size == cellSize_) return;
  for (std::size_t s = 0; s < entries_.size(); ++s) {
    Entry& e = entries_[s];
    if (!e.collider || e.moving || !e.filed) continue;
    Unfile(static_cast<int>(s));
    pending_.push_back(static_cast<int>(s));
  }
  cellSize_ = size;
}

void ContactWorld::Join(Collider& c) {
  if (c.worldSlot_ >= 0) return;
  int slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<int>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[slot];
  // A reused slot starts from a blank entry, so no pose, stamp or filing of its former holder
  // survives. The order number keeps rising, because slot numbers do not tell who joined first.
  e = Entry{};
  e.collider = &c;
  e.order = nextOrder_++;
  e.moving = c.moving;
  c.worldSlot_ = slot;
  if (e.moving) moving_.push_back(slot);
  else pending_.push_back(slot);
  ++count_;
}

void ContactWorld::Leave(Collider& c) {
  const int slot = c.worldSlot_;
  if (slot < 0 || slot >= static_cast<int>(entries_.size()) || entries_[slot].collider != &c) return;
  Entry& e = entries_[slot];
  // Without this the next collider given the slot would inherit these contacts, and its own would
  // not be seen to begin.
  DropPairsOf(slot);
  // Erasing in place keeps moving_ in joining order, which Step relies on for the delivery order.
  if (e.moving) moving_.erase(std::find(moving_.begin(), moving_.end(), slot));
  else if (e.filed) Unfile(slot);
  else pending_.erase(std::remove(pending_.begin(), pending_.end(), slot), pending_.end());
  e = Entry{};
  freeSlots_.push_back(slot);
  c.worldSlot_ = -1;
  --count_;
}

void ContactWorld::Refresh(Collider& c) {
  const int slot = c.worldSlot_;
  if (slot < 0) return;
  Entry& e = entries_[slot];
  if (e.moving || !e.filed) return;  // moving ones are read every step; pending ones will be
  // Unfiling clears `filed`, so a second call before the next step returns early and the slot is
  // queued once.
  Unfile(slot);
  pending_.push_back(slot);
}

void ContactWorld::ResetSweep(Collider& c) {
  if (c.worldSlot_ >= 0) entries_[c.worldSlot_].freshSweep = true;
}

bool ContactWorld::InContact(const Collider& a, const Collider& b) const {
  if (a.worldSlot_ < 0 || b.worldSlot_ < 0) return false;
  return std::binary_search(touching_.begin(), touching_.end(), MakePair(a.worldSlot_, b.worldSlot_));
}

ContactWorld::Cell ContactWorld::CellOf(const glm::vec3& p) const {
  auto axis = [this](float v) {
    // floor rather than truncation keeps the cells around zero equal in size: with cells of 2,
    // -0.5 gives -0.25 and so cell -1, not 0. Clamping comes first because casting a float beyond
    // int range is undefined.
    return static_cast<int>(std::floor(std::clamp(v / cellSize_, -kCellLimit, kCellLimit)));
  };
  return {axis(p.x), axis(p.y), axis(p.z)};
}

void ContactWorld::File(int slot) {
  Entry& e = entries_[slot];
  e.shape = e.collider->WorldShape();
  e.bounds = e.shape.WorldBounds();
  e.low = CellOf(e.bounds.min);
  e.high = CellOf(e.bounds.max);
  const long long cells = (static_cast<long long>(e.high.x) - e.low.x + 1) *
                          (static_cast<long long>(e.high.y) - e.low.y + 1) *
                          (static_cast<long long>(e.high.z) - e.low.z + 1);
  e.filed = true;
  // With cells of 2, a cube whose bounds run from 0 to 8 covers cells 0 to 4 on each axis; 125
  // cells exceed 64, so it goes to the wide list.
  e.wide = cells > kMaxCellsPerCollider;
  if (e.wide) {
    wide_.push_back(slot);
    return;
  }
  for (int x = e.low.x; x <= e.high.x; ++x)
    for (int y = e.low.y; y <= e.high.y; ++y)
      for (int z = e.low.z; z <= e.high.z; ++z) grid_[Cell{x, y, z}].push_back(slot);
}

void ContactWorld::Unfile(int slot) {
  Entry& e = entries_[slot];
  if (!e.filed) return;
  e.filed = false;
  if (e.wide) {
    wide_.erase(std::find(wide_.begin(), wide_.end(), slot));
    return;
  }
  // Walks the range stored by File instead of computing it again, so the right cells are found
  // even after the pose or the cell size has changed.
  for (int x = e.low.x; x <= e.high.x; ++x)
    for (int y = e.low.y; y <= e.high.y; ++y)
      for (int z = e.low.z; z <= e.high.z; ++z) {
        auto it = grid_.find(Cell{x, y, z});
        if (it == grid_.end()) continue;
        auto& list = it->second;
        auto at = std::find(list.begin(), list.end(), slot);
        if (at != list.end()) {
          *at = list.back();
          list.pop_back();
        }
        // Empty cells are removed so that the size of the grid counts occupied cells, which Step
        // weighs against the cells of a sweep.
        if (list.empty()) grid_.erase(it);
      }
}

void ContactWorld::FileAll() {
  for (int slot : pending_) {
    Entry& e = entries_[slot];
    if (e.collider && !e.moving && !e.filed) File(slot);
  }
  pending_.clear();
}

void ContactWorld::DropPairsOf(int slot) {
  // remove_if keeps the remaining pairs in order, so touching_ stays fit for binary search.
  touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                 [slot](const Pair& p) { return p.first == slot || p.second == slot; }),
                  touching_.end());
}

int ContactWorld::StepsFor(const Entry& e) const {
  const float thickness = std::max(e.shape.InnerRadius(), kMinThickness);
  const float travel = glm::length(e.shape.center - e.previous.center);
  // The dot product of two unit quaternions is the cosine of half the angle between them. fabs
  // treats q and -q as the same rotation, and min keeps rounding above 1 out of acos.
  const float turn = 2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(e.shape.rotation, e.previous.rotation))));
  // The stricter limit wins: a sphere of radius 0.25 that travels 2 units needs 8 sub-steps, while
  // a quarter turn alone needs 1.571 / 0.26, rounded up to 7.
  const float steps = std::max(travel / thickness, turn / kMaxTurnPerSubStep);
  if (!(steps < static_cast<float>(kMaxSubSteps))) return kMaxSubSteps;  // also a non-finite pose
  return std::max(1, static_cast<int>(std::ceil(steps)));
}

bool ContactWorld::TouchesAlong(const Entry& a, const Entry& b, int steps, bool& atEnd) {
  ++pairTests_;
  // The end pose is tested first because the caller needs to know it apart from a touch in
  // passing. The loop then covers the rest: 4 steps sample t = 0, 0.25, 0.5 and 0.75.
  atEnd = ShapesOverlap(a.shape, b.shape);
  if (atEnd) return true;
  for (int k = 0; k < steps; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(steps);
    const ContactShape sa = ShapeBetween(a.previous, a.shape, t);
    const ContactShape sb = b.moving ? ShapeBetween(b.previous, b.shape, t) : b.shape;
    if (ShapesOverlap(sa, sb)) return true;
  }
  return false;
}

void ContactWorld::Step(Scene& scene) {
  FileAll();
  pairTests_ = 0;

  // This step's pose and sweep of every moving collider.
  for (int slot : moving_) {
    Entry& e = entries_[slot];
    const ContactShape now = e.collider->WorldShape();
    // `shape` still holds the last step's pose here, so it must be saved before it is overwritten.
    // A fresh sweep starts and ends at the current pose, which gives one sub-step.
    e.previous = e.freshSweep ? now : e.shape;
    e.shape = now;
    e.freshSweep = false;
    e.bounds = e.previous.WorldBounds().Union(now.WorldBounds());
    e.steps = StepsFor(e);
  }

  nowTouching_.clear();
  begun_.clear();
  for (std::size_t mi = 0; mi < moving_.size(); ++mi) {
    const int slot = moving_[mi];
    Entry& e = entries_[slot];
    candidates_.clear();
    ++stamp_;
    auto consider = [&](int other) {
      Entry& o = entries_[other];
      // A collider filed in several of the visited cells is considered once per query.
      if (o.seen == stamp_) return;
      o.seen = stamp_;
      // Colliders on the same node never touch each other.
      if (o.collider->GetNode() != e.collider->GetNode() && o.bounds.Overlaps(e.bounds)) candidates_.push_back(other);
    };

    const Cell low = CellOf(e.bounds.min);
    const Cell high = CellOf(e.bounds.max);
    const long long cells = (static_cast<long long>(high.x) - low.x + 1) * (static_cast<long long>(high.y) - low.y + 1) *
                            (static_cast<long long>(high.z) - low.z + 1);
    if (cells > static_cast<long long>(grid_.size())) {
      // A sweep longer than the filed world (a jump across the level): fewer cells to visit
      // by walking what is filed.
      for (auto& [cell, list] : grid_) {
        if (cell.x < low.x || cell.x > high.x || cell.y < low.y || cell.y > high.y || cell.z < low.z || cell.z > high.z)
          continue;
        for (int other : list) consider(other);
      }
    } else {
      for (int x = low.x; x <= high.x; ++x)
        for (int y = low.y; y <= high.y; ++y)
          for (int z = low.z; z <= high.z; ++z) {
            auto it = grid_.find(Cell{x, y, z});
            if (it == grid_.end()) continue;
            for (int other : it->second) consider(other);
          }
    }
    for (int other : wide_) consider(other);
    // Starting after mi tests each pair of moving colliders once.
    for (std::size_t mj = mi + 1; mj < moving_.size(); ++mj) consider(moving_[mj]);

    // Grid iteration and swap-removal leave candidates in no dependable order; sorting by joining
    // order makes delivery repeatable.
    std::sort(candidates_.begin(), candidates_.end(),
              [this](int a, int b) { return entries_[a].order < entries_[b].order; });
    for (int other : candidates_) {
      const Entry& o = entries_[other];
      bool atEnd = false;
      // Both shapes are sampled at the same fractions, so the one that needs finer steps sets the
      // count for the pair.
      if (!TouchesAlong(e, o, std::max(e.steps, o.moving ? o.steps : 1), atEnd)) continue;
      const Pair key = MakePair(slot, other);
      if (atEnd) nowTouching_.push_back(key);
      // touching_ still holds the previous step's pairs here. begun_ keeps the moving collider
      // first, unlike the key, which puts the lower slot first.
      if (!std::binary_search(touching_.begin(), touching_.end(), key)) begun_.emplace_back(slot, other);
    }
  }
  std::sort(nowTouching_.begin(), nowTouching_.end());
  // Done before delivery, so callbacks that ask InContact see this step's contacts, and a collider
  // leaving during a callback drops its pairs from the current list.
  touching_.swap(nowTouching_);

  if (begun_.empty()) return;
  // Callbacks may hide, destroy or add colliders, so slots are not trusted past this point.
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> deliveries;
  deliveries.reserve(begun_.size());
  for (auto& [a, b] : begun_) deliveries.emplace_back(entries_[a].collider, entries_[b].collider);
  for (auto& [ra, rb] : deliveries) {
    std::shared_ptr<Collider> a = ra.Lock();
    std::shared_ptr<Collider> b = rb.Lock();
    if (!a || !b || !a->IsInWorld() || !b->IsInWorld()) continue;
    scene.SendContactBegin(*a->GetNode(), *b);
    // Only destruction stops the second call: if the first callback merely hides or disables a
    // collider, the other node is still sent this contact.
    if (!a->IsDestroyed() && !b->IsDestroyed()) scene.SendContactBegin(*b->GetNode(), *a);
  }
}

}  // namespace engine
