#include "game/framework/buff/buff_manager.h"

#include <algorithm>  // find_if
#include <iterator>   // ssize
#include <string>     // composed class names

#include "engine/core/errors.h"            // argument and key failures
#include "engine/core/object.h"            // manager handle for callbacks
#include "engine/reflect/type_registry.h"  // effect classes by name
#include "engine/scene/scene.h"            // frame clock

namespace Vantro::Buff {
namespace {
const char* const kBuffNamespace = "Vantro.Buff";

BuffType KindOf(const BuffBase& buff) {
  if (!buff.BuffData) throw engine::ArgumentNullError("a buff without its BuffData has no kind");
  return buff.BuffData->Type;
}
}  // namespace

BuffManager::BuffList* BuffManager::Find(BuffType type) {
  auto it = std::find_if(BuffDic.begin(), BuffDic.end(), [type](const auto& e) { return e.first == type; });
  return it == BuffDic.end() ? nullptr : &it->second;
}

const BuffManager::BuffList* BuffManager::Find(BuffType type) const {
  return const_cast<BuffManager*>(this)->Find(type);
}

void BuffManager::GetBuff(const std::shared_ptr<BuffData>& data, engine::Object* owner) {
  if (!data) throw engine::ArgumentNullError("GetBuff needs a BuffData");
  if (CheckOverlayType(*data)) {
    auto buff = CreateBuffIns(data, owner);
    if (!buff) return;
    CheckBuffSeries(*data);  // runs even when the limit then drops this acquisition
    if (CheckBuffCount(*buff)) return;
    AddDicInstance(buff);
    buff->BuffGet();
    return;
  }
  if (BuffList* list = Find(data->Type); list && !list->empty()) {
    CheckBuffLayers(*list->front());  // no series step, the timer runs on
    return;
  }
  auto buff = CreateBuffIns(data, owner);
  if (!buff) return;
  CheckBuffSeries(*data);
  AddDicEffect(buff);
  buff->BuffOverlayNum = 1;
  buff->BuffGet();
}

bool BuffManager::CheckOverlayType(const BuffData& data) const {
  return data.OverlayType == OverlayType::InstanceOverlay;
}

void BuffManager::CheckBuffSeries(const BuffData& data) {
  std::vector<BuffType> noted;
  for (const auto& [type, list] : BuffDic) {
    if (list.empty() || !list.front()->BuffData) continue;
    const auto& first = *list.front()->BuffData;
    if (first.Series != 0 && first.Series == data.Series && first.Type != data.Type) noted.push_back(type);
  }
  for (BuffType type : noted) RemoveDic(type);
}

bool BuffManager::CheckBuffCount(const BuffBase& buff) const {
  // No empty entry is made for a kind without one: AddDicInstance makes it when the buff is kept.
  const BuffList* list = Find(KindOf(buff));
  if (!list || list->empty()) return false;
  return std::ssize(*list) >= buff.BuffData->InstanceCount;
}

bool BuffManager::CheckBuffLayers(BuffBase& buff) {
  if (!buff.BuffData || buff.BuffOverlayNum >= buff.BuffData->EffectCount) return false;
  buff.BuffOverlayNum += 1;
  buff.BuffGet();
  return true;
}

std::shared_ptr<BuffBase> BuffManager::CreateBuffIns(const std::shared_ptr<BuffData>& data,
                                                     engine::Object* owner) {
  if (!data) throw engine::ArgumentNullError("CreateBuffIns needs a BuffData");
  const std::string name = std::string(kBuffNamespace) + "." + engine::EnumName(data->Type) + "Buff";
  auto buff = std::dynamic_pointer_cast<BuffBase>(engine::TypeRegistry::Main().CreateByFullName(name));
  if (!buff) return nullptr;
  buff->Init(data, owner);
  // The buff may outlive this manager; the handle answers null once the manager is destroyed.
  engine::Ref<BuffManager> manager(this);
  buff->OnBuffTimeOver.push_back([manager](BuffBase& expired) {
    if (BuffManager* m = manager.Get()) m->RemoveBuff(expired);
  });
  return buff;
}

void BuffManager::AddDicEffect(const std::shared_ptr<BuffBase>& buff) {
  const BuffType type = KindOf(*buff);
  if (Find(type)) throw engine::DuplicateKeyError("BuffDic already holds kind " + engine::EnumName(type));
  BuffDic.emplace_back(type, BuffList{buff});
}

void BuffManager::AddDicInstance(const std::shared_ptr<BuffBase>& buff) {
  const BuffType type = KindOf(*buff);
  if (BuffList* list = Find(type)) list->push_back(buff);
  else BuffDic.emplace_back(type, BuffList{buff});
}

void BuffManager::RemoveDic(BuffType type) {
  const BuffList* list = Find(type);
  if (!list) return;
  const BuffList ending = *list;  // BuffEnd of an effect may reach back into the map
  for (const auto& buff : ending) buff->BuffEnd();
  std::erase_if(BuffDic, [type](const auto& e) { return e.first == type; });
}

void BuffManager::RemoveBuff(const BuffBase& buff) {
  if (!buff.BuffData) return;
  const BuffType type = buff.BuffData->Type;
  BuffList* list = Find(type);
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(), [&buff](const auto& b) { return b.get() == &buff; });
  if (it == list->end()) return;
  list->erase(it);
  if (list->empty()) std::erase_if(BuffDic, [type](const auto& e) { return e.first == type; });
}

void BuffManager::OnFrame() {
  if (BuffDic.empty()) return;
  set_GameTime(GetScene().Clock().deltaTime);
  // Expiring buffs leave the map during the walk, so walk copies: of the kinds, last first,
  // and of each kind's list as it stands when its turn comes.
  std::vector<BuffType> kinds;
  kinds.reserve(BuffDic.size());
  for (const auto& entry : BuffDic) kinds.push_back(entry.first);
  for (auto kind = kinds.rbegin(); kind != kinds.rend(); ++kind) {
    const BuffList* list = Find(*kind);
    if (!list) continue;
    const BuffList buffs = *list;
    for (const auto& buff : buffs) buff->Update(_gameTime);
  }
}

}  // namespace Vantro::Buff
