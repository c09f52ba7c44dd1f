// The browser's device bridge: the desktop's answers, its own start-up line, and vibration
// handed to the page as 70 ms each time, quiet where the page has none.
#include <cstdint>   // vibration lengths
#include <optional>  // text answers
#include <string>    // lines
#include <vector>    // recorded calls

#include <gtest/gtest.h>  // tests

#include "engine/core/log.h"             // captured lines
#include "game/platform/platform_pc.h"   // the answers it must match
#include "game/platform/platform_web.h"  // under test

namespace {

using Texts = std::vector<std::string>;

std::vector<std::string> Answers(PlatformUtil& p) {
  auto text = [](const std::optional<std::string>& s) { return s ? *s : std::string("<null>"); };
  return {std::to_string(p.getTotalRam()),  text(p.getCountryZipCode()),
          text(p.getCPUInfo()),             text(p.getDeviceModel()),
          std::to_string(p.getApiLevel()),  p.checkREADPHONESTATE() ? "true" : "false",
          p.isBlueToothHeadConnected() ? "true" : "false"};
}

TEST(PlatformWeb, AnswersAsTheDesktopAndVibratesThroughThePageFor70Milliseconds) {
  std::vector<int32_t> calls;
  Platform_Web web([&calls](int32_t ms) { calls.push_back(ms); });
  Platform_PC pc;
  engine::LogCapture log;
  web.init();
  EXPECT_TRUE(calls.empty());  // starting up vibrates nothing
  web.vibrate();
  web.vibrate();
  web.getREADPHONESTATE();
  EXPECT_EQ(calls, (std::vector<int32_t>{70, 70}));
  EXPECT_EQ(Answers(web), Answers(pc));
  EXPECT_EQ(web.s_totalRam, 8000000000LL);
  EXPECT_EQ(log.Texts(), Texts{"Platform_Web.init"});
}

TEST(PlatformWeb, WithoutVibrationOnThePageVibrateIsQuiet) {
  Platform_Web web(nullptr);
  engine::LogCapture log;
  web.vibrate();
  web.init();
  web.vibrate();
  EXPECT_EQ(log.Texts(), Texts{"Platform_Web.init"});
}

}  // namespace
