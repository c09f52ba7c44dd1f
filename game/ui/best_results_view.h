// The level's best results where the player meets them: a line under the song's name on its
// card, a row on the start screen's plate, and a row on both end screens' panel with a NEW BEST
// badge when the run just kept beat one (run_best.h). Each shows the best score, the most
// pickups of the level's and the furthest progress, and the medal the most pickups earn
// (best_results.h). The widgets are made in code on the screen's first showing, under the
// screen's own node; each screen calls one function from its Show.
// Does not: keep or change a best.
#pragma once

#include <string>  // texts

#include "game/data/best_results.h"  // the record

namespace engine {
class Node;
class TextWidget;
}  // namespace engine
struct LevelInfo;

// "Best 4350 · 87/87 · 100 %": the line of a level's bests.
std::string BestLineText(const LevelBest& best);

// The card of `row` under `card`, its song name `name`; `current` marks the current level's
// card (dark texts on the start button's colour). A level without a best keeps its name alone.
void ShowBestOnCard(engine::Node& card, engine::TextWidget* name, const LevelInfo& row, bool current);
// The start screen (its node `screen`, with the template's "Plate") for the current level.
void ShowBestOnStart(engine::Node& screen);
// An end screen (its node `screen`, with the template's "Panel") for the current level, after
// RecordBestResult.
void ShowBestOnEndScreen(engine::Node& screen);
