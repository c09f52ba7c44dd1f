// BuffManager: the active buffs of one character, per kind, with their acquisition rules
// (layers or separate objects, series exclusion) and the per-frame timer pass.
//
// BuffDic keeps kinds in insertion order; a kind has an entry only while its list is not
// empty. Buff objects come from the type registry by the name "Vantro.Buff.<Type>Buff"; a kind
// without such a class (AddSpeed) makes no buff, silently.
#pragma once

#include <memory>   // buffs and definitions
#include <utility>  // kind/list pairs
#include <vector>   // ordered map and lists

#include "engine/scene/behaviour.h"          // base
#include "game/framework/buff/buff_base.h"   // buffs
#include "game/framework/buff/buff_data.h"   // definitions
#include "game/framework/buff/buff_enums.h"  // kinds

namespace Vantro::Buff {

class BuffManager : public engine::Behaviour {
public:
  using BuffList = std::vector<std::shared_ptr<BuffBase>>;

  // Kind -> its buffs in acquisition order, kinds in the order they were added.
  std::vector<std::pair<BuffType, BuffList>> BuffDic;

  // Time of the current frame in seconds, set at the start of each non-empty frame pass.
  float GameTime() const { return _gameTime; }
  void set_GameTime(float value) { _gameTime = value; }

  // Acquires a buff of `data`'s kind for `owner`. Null data raises ArgumentNullError.
  void GetBuff(const std::shared_ptr<BuffData>& data, engine::Object* owner);
  bool CheckOverlayType(const BuffData& data) const;
  // Ends and removes every other kind of `data`'s (non-zero) series.
  void CheckBuffSeries(const BuffData& data);
  // True when the buff's kind already holds at least one buff and its InstanceCount is reached.
  bool CheckBuffCount(const BuffBase& buff) const;
  // Adds one layer (and a BuffGet) unless EffectCount is reached; true when it added one.
  bool CheckBuffLayers(BuffBase& buff);
  // A new prepared buff for `data`, or null when its kind has no effect class.
  std::shared_ptr<BuffBase> CreateBuffIns(const std::shared_ptr<BuffData>& data, engine::Object* owner);
  // Stores a one-element list; the kind must have no entry yet (else DuplicateKeyError).
  void AddDicEffect(const std::shared_ptr<BuffBase>& buff);
  // Appends to the kind's list, making the entry when it has none.
  void AddDicInstance(const std::shared_ptr<BuffBase>& buff);
  // BuffEnd on each buff of the kind, in order, then drops the entry; nothing when it has none.
  void RemoveDic(BuffType type);
  // Takes the buff out of its kind's list (dropping an emptied entry); no BuffEnd.
  void RemoveBuff(const BuffBase& buff);

  // The kind's list, or null when it has no entry.
  BuffList* Find(BuffType type);
  const BuffList* Find(BuffType type) const;

protected:
  void OnFrame() override;

private:
  float _gameTime = 0.0f;
};

}  // namespace Vantro::Buff
