// StateImageManager: switches a list of interface images to the sprites whose key text equals a
// given text, resizing each image's rectangle to its new sprite's texture in pixels.
//
// Does: exact, case-sensitive key match; of several matches in one record the last stays;
// records without a match, or without an image, are left alone. Does not: read the
// records' Size, or keep which key was shown last.
#pragma once

#include <string>  // key texts
#include <vector>  // the records

#include "game/framework/imagestate/change_state.h"        // base class
#include "game/framework/imagestate/image_state_record.h"  // the records

class StateImageManager : public ChangeState {
public:
  std::vector<ImageState> imageStates;

  using ChangeState::Changestate;
  void Changestate(const std::string& key) override { SwitchImage(key); }
  void SwitchImage(const std::string& key);
};
