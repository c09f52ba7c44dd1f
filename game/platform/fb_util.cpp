#include "game/platform/fb_util.h"

#include <memory>  // keeping the behaviour for its completion

#include "engine/core/log.h"      // the two lines
#include "engine/sdk/social_sdk.h"  // the SDK

void FBUtil::OnFirstFrame() {
  engine::Log::Info("facebook 开始初始化");
  // The SDK holds its completion callback past this call, so it holds this behaviour too.
  auto self = std::static_pointer_cast<FBUtil>(shared_from_this());
  engine::SocialSdk::Main().Init([self] { self->OnInitComplete(); });
}

void FBUtil::OnInitComplete() {
  engine::Log::Info(std::string("facebook 初始化完毕==") + (engine::SocialSdk::Main().IsInitialized() ? "True" : "False"));
}
