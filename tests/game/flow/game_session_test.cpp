// The game's session as the program shells meet it: the load and its error, the level choice,
// the songs the browser page fetches (the current level's first, each once, the player's
// imported ones left out) and the state the page reads.
#include <filesystem>  // the data folder
#include <fstream>     // tables and songs placed there
#include <string>      // names
#include <vector>      // ... in order

#include <gtest/gtest.h>  // tests

#include "engine/core/log.h"            // the load's error line
#include "game/game_session.h"          // under test
#include "game/support/shipped_game.h"  // the shipped game in a session

namespace game_session_test {

std::vector<std::string> Fetched(GameSession& session) {
  std::vector<std::string> out;
  for (const SongToFetch& song : session.SongsToFetch()) out.push_back(song.name + " <- " + song.assetPath);
  return out;
}

TEST(GameSession, TheSongsThePageFetchesComeTheCurrentLevelsFirstEachOnceImportedOnesLeftOut) {
  testing_support::ShippedGame game;
  std::filesystem::create_directories(game.DataFolder());
  // A fourth level on the first one's song and road.
  std::ofstream(game.DataFolder() / "LevelData.csv") << "level,roadName,songName,musicName\n"
                                                        "1,road1,Sunrise,Sunrise Glide\n"
                                                        "2,road2,Neon,Neon Nights\n"
                                                        "3,road3,Overdrive,Overdrive\n"
                                                        "4,road1,Sunrise,Sunrise Glide\n";
  ASSERT_EQ(game.Load(), "");
  GameSession& session = game.Session();
  EXPECT_EQ(Fetched(session), (std::vector<std::string>{"Sunrise Glide <- Music/BGM/Sunrise Glide",
                                                        "Neon Nights <- Music/BGM/Neon Nights",
                                                        "Overdrive <- Music/BGM/Overdrive"}));
  game.Runtime().Frame(1.0f / 60.0f);
  session.SelectLevel(3);
  EXPECT_EQ(session.CurrentLevel(), 3);
  EXPECT_EQ(session.State(7).screen, "StartUI");
  EXPECT_EQ(session.State(7).level, 3);
  EXPECT_EQ(session.State(7).frames, 7);
  EXPECT_EQ(Fetched(session), (std::vector<std::string>{"Overdrive <- Music/BGM/Overdrive",
                                                        "Sunrise Glide <- Music/BGM/Sunrise Glide",
                                                        "Neon Nights <- Music/BGM/Neon Nights"}));
  // A song the player imported under that name is played from the data folder.
  std::filesystem::create_directories(game.DataFolder() / "Music" / "BGM");
  std::ofstream(game.DataFolder() / "Music" / "BGM" / "Neon Nights.wav") << "RIFF";
  EXPECT_EQ(Fetched(session), (std::vector<std::string>{"Overdrive <- Music/BGM/Overdrive",
                                                        "Sunrise Glide <- Music/BGM/Sunrise Glide"}));
  EXPECT_EQ(session.LevelChoiceError(4), "");
  EXPECT_EQ(session.LevelChoiceError(5), "--level 5: there is no such level; LevelData.csv lists levels 1 to 4");
}

TEST(GameSession, ALoadThatFailsSaysWhyAndLeavesTheGameUnloaded) {
  testing_support::ShippedGame game;
  std::filesystem::create_directories(game.DataFolder());
  std::ofstream(game.DataFolder() / "road1.csv") << "index,time,type,length,color,speedup,lasttime\n"
                                                    "0,0,loop,4.32,0,False,4800\n";
  EXPECT_FALSE(game.Session().Loaded());
  engine::LogCapture log;
  const std::string error = game.Load();
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("road1.csv:2: piece kind \"loop\""), std::string::npos) << log.Errors()[0];
  EXPECT_NE(error.find("road1.csv"), std::string::npos) << error;
  EXPECT_EQ(game.Session().LoadError(), error);
  EXPECT_FALSE(game.Session().Loaded());
  EXPECT_EQ(game.Session().State(3).screen, "") << "the page sees no screen of a game that did not load";
}

}  // namespace game_session_test
