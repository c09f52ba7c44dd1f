/*
 * Builds the runner through the current runtime's resource store and keeps it in a Ref that the
 * start call reads back later; a start with no runner held does nothing.
 */
#include "game/runner/player_manager.h"

#include <string>  // path

#include "engine/app/runtime.h"                 // resources
#include "engine/resources/resource_store.h"    // the template
#include "engine/scene/node.h"                  // the copy
#include "game/flow/shared/const_class.h"       // CharacterPath
#include "game/flow/shared/content_error.h"     // a missing character
#include "game/runner/character_base.h"         // the runner

void PlayerManager::CreateCharacter() {
  const std::string path(ConstClass::CharacterPath);
  engine::ResourceStore& store = engine::Runtime::Current().Resources();
  auto tmpl = store.LoadTemplate(path);
  if (!tmpl) throw ContentError("no character template " + path);
  engine::Node* copy = store.Instantiate(*tmpl, nullptr);
  // A failed copy also ends as a null runner, so the one check below covers both cases.
  CharacterBase* runner = copy ? copy->GetBehaviour<CharacterBase>() : nullptr;
  if (!runner) throw ContentError(path + ": its root carries no runner");
  // Stored before Init, so code reached from Init already finds the runner through
  // currentCharacter().
  set_currentCharacter(runner);
  runner->Init(0);
}

void PlayerManager::CharacterStartMove() {
  if (CharacterBase* c = currentCharacter()) c->StartMove();
}
