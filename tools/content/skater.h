// The runner's figure and its clips: rigid parts (helmet and head, chest, pelvis, upper arms,
// forearms and hands, thighs and shins, boots and blades) under joint nodes, posed by the
// clips of the runner's animation controller (assets/Anim/Runner.json):
//   "skating" (layer 0, played every frame at the sway): the body carried across the track as
//     FeetModel says, the torso leaning into the side it moves to, and every other joint at
//     its skating pose, so a pose another layer left behind never stays;
//   "speedUp" / "speedUp2" (layer 1): into a low tuck and back;
//   "fly" / "flyEnd" (layer 3): arms out and a forward somersault of the whole figure, and back;
//   "gameEnd" (layer 3): both arms up.
// The legs are solved so that the ankles stay on the feet in every pose; the feet, which carry
// the trigger colliders, never move against the body: the sway alone carries them.
#pragma once

#include <map>     // files by path
#include <string>  // paths and texts

namespace content {

// Adds the character template, its part meshes and its clips to `files` (path -> text).
void AddSkaterFiles(std::map<std::string, std::string>& files);

}  // namespace content
