// Screen button: where a shown button of the interface is, found by its node's name ("Songs",
// "Sync", "Close"), so a tool can tap it as a player would wherever the layout puts it: the
// shot list of a windowed run (app/shot_list.h) and the browser page's tooling.
// Does: find the button, answer its centre in window coordinates.
// Does not: press it (the caller feeds the pointer), or look at buttons hidden or switched off.
#pragma once

#include <glm/vec2.hpp>  // window coordinates

#include <optional>  // none shown
#include <string>    // the name

namespace engine {
class Runtime;
}

// The centre, in window coordinates, of the shown, interactable button whose node is named
// `name`; of several, the one drawn last (on top), or with "NAME#K" the K-th in the scene's
// order ("Card#3": the third song card). None when no such button is on screen.
std::optional<glm::vec2> ShownButtonCentre(engine::Runtime& runtime, const std::string& name);
