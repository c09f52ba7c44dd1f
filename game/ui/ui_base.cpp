/*
 * Switches a screen's own node between shown and hidden.
 */
#include "game/ui/ui_base.h"

#include "engine/scene/node.h"  // showing the node

void UIBase::Show() { GetNode()->SetShown(true); }

void UIBase::Hide() { GetNode()->SetShown(false); }
