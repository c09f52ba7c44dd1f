/*
 * Makes two behaviour classes known by name; FirebaseInit is the one method exposed, as FBUtil's
 * own methods are not public.
 */
#include "game/platform/register_platform_types.h"

#include "engine/reflect/class_builder.h"   // registration
#include "game/platform/fb_util.h"          // registered
#include "game/platform/firebase_util.h"    // registered

void RegisterPlatformTypes(engine::TypeRegistry& registry) {
  engine::RegisterClass<FBUtil>(registry, "FBUtil");
  engine::RegisterClass<FirebaseUtil>(registry, "FirebaseUtil").Method("FirebaseInit", &FirebaseUtil::FirebaseInit);
}
