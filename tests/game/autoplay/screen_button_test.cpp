// Buttons found by name where they are drawn (GameSession::ButtonCentre): a tap at the answer presses them, on an ordinary
// screen and on a double-density phone; hidden buttons and places past the last are none.
#include <gtest/gtest.h>

#include <optional>  // answers

#include "engine/app/runtime.h"
#include "game/game_session.h"
#include "game/support/shipped_game.h"

namespace screen_button_test {

void Tap(engine::Runtime& runtime, glm::vec2 at) {
  runtime.GetInput().SetPointer(true, at);
  runtime.Frame(1.0f / 60.0f);
  runtime.GetInput().SetPointer(false, at);
  runtime.Frame(1.0f / 60.0f);
  runtime.Frame(1.0f / 60.0f);
}

struct Screen {
  const char* name;
  glm::vec2 window;
  glm::vec2 framebuffer;
};

TEST(ScreenButton, ATapWhereItSaysPressesTheButtonAndHiddenOnesAreNotFound) {
  for (const Screen& screen : {Screen{"desktop", {540, 960}, {540, 960}}, Screen{"phone", {390, 844}, {780, 1688}}}) {
    SCOPED_TRACE(screen.name);
    testing_support::ShippedGame game;
    engine::Runtime& runtime = game.Runtime();
    runtime.GetDisplay().windowSize = screen.window;
    runtime.GetDisplay().framebufferSize = screen.framebuffer;
    ASSERT_EQ(game.Load(), "");
    runtime.Frame(1.0f / 60.0f);
    ASSERT_EQ(game.Session().State(0).screen, "StartUI");
    EXPECT_FALSE(game.Session().ButtonCentre("Close")) << "the song list's button, hidden";
    EXPECT_FALSE(game.Session().ButtonCentre("NoSuchButton"));

    const std::optional<glm::vec2> songs = game.Session().ButtonCentre("Songs");
    ASSERT_TRUE(songs);
    EXPECT_GT(songs->x, 0.0f);
    EXPECT_LT(songs->x, screen.window.x);
    EXPECT_GT(songs->y, screen.window.y / 2) << "the songs button sits in the lower half";
    EXPECT_LT(songs->y, screen.window.y);
    Tap(runtime, *songs);
    ASSERT_EQ(game.Session().State(0).screen, "GameMusicUI");

    // The song cards share one name: "#K" picks the K-th, top to bottom.
    const auto first = game.Session().ButtonCentre("Card#1"), third = game.Session().ButtonCentre("Card#3");
    ASSERT_TRUE(first && third);
    EXPECT_LT(first->y, third->y);
    EXPECT_FALSE(game.Session().ButtonCentre("Card#4")) << "three shipped songs";
    Tap(runtime, *third);
    EXPECT_EQ(game.Session().State(0).level, 3);
  }
}

}  // namespace screen_button_test
