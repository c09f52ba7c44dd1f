/*
 * Turns the command line into a ParsedOptions: either filled options or an exit code whose message
 * is already printed. Commands that stand alone are looked for first: --save has a strict parser
 * of its own here, while imports and analyses only get their mode set, since they read argv again
 * themselves. Everything else goes through one left-to-right pass that writes into the same
 * struct, so a later argument can override an earlier one. The files of --script and --shots are
 * read and parsed during that pass, and a last check compares settings with each other.
 */
#include "app/program_options.h"

#include <cstdio>     // the usage, faults
#include <exception>  // numbers that do not read
#include <fstream>    // the input script, the shot list
#include <sstream>    // ... read whole

#include "app/song_commands.h"   // --import, --remove, --analyse
#include "engine/core/errors.h"  // script faults

namespace {

// Callers print their message before this, because main returns the code at once and adds nothing.
ParsedOptions Exit(int code) {
  ParsedOptions p;
  p.exitCode = code;
  return p;
}

// `--save show` and `--save reset` [--data-dir DIR]: nothing else goes with them.
ParsedOptions ParseSaveCommand(int argc, char** argv) {
  // An empty verb means none seen yet, so in `--save show --save reset` the second --save no
  // longer matches and the line is refused.
  std::string verb, dataDir;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--save" && hasValue && verb.empty()) {
      verb = argv[++i];
    } else if (a == "--data-dir" && hasValue && dataDir.empty()) {
      dataDir = argv[++i];
    } else {
      // Clearing the verb drops even a good one read earlier, so `--save show --demo` fails the
      // check below and ends with code 2 instead of showing the save.
      verb.clear();
      break;
    }
  }
  if (verb != "show" && verb != "reset") {
    PrintUsage();
    return Exit(2);
  }
  ParsedOptions p;
  p.options.mode = verb == "show" ? ProgramOptions::Mode::SaveShow : ProgramOptions::Mode::SaveReset;
  // Stays empty without --data-dir; SaveMode then takes the default persistent data folder.
  p.options.dataDir = dataDir;
  return p;
}

}  // namespace

// The text is itself the printf format, so a percent sign added to it must be written twice. The
// defaults it quotes are set elsewhere and have to change together with it: 180 frames in
// ProgramOptions, level 1 in HeadlessGame.
void PrintUsage() {
  std::printf(
      "usage: beatskate [--window | --headless] [--level N [--section N]] [--autoplay] [--data-dir DIR]\n"
      "                 [--frames N | --seconds S] [--script FILE] [--screenshot FILE.png]\n"
      "                 [--screenshot-at end] [--shots FILE] [--fps N] [--timings] [--demo]\n"
      "  --level N       play level N (headless default 1; windowed: the saved level)\n"
      "  --section N     practise the level from its section N (from 1: the first piece, each\n"
      "                  speed-up or colour change, at least every 20 s), as a song card's\n"
      "                  PRACTICE does: nothing saved; headless, or with --autoplay or --script\n"
      "  --autoplay      the autopilot presses start and steers (headless: the default\n"
      "                  without --script)\n"
      "  --data-dir DIR  keep saves in DIR (a headless run otherwise keeps them in a temporary\n"
      "                  folder of its own, removed at its end)\n"
      "  --demo          show the engine's demo scene instead of the game\n"
      "  --window        open a 540x960 window (the default when a display is there)\n"
      "  --headless      run without a window at 60 frames a second\n"
      "  --fps N         every frame advances 1/N s (headless; windowed: unpaced, as fast as\n"
      "                  frames go; screenshots use 60 unless told)\n"
      "  --frames N      stop after N frames (headless default 180; windowed: run until closed)\n"
      "  --screenshot F  with a window: draw N frames (default 1) and write the last one to F\n"
      "  --screenshot-at end  ... or shoot half a second after the run's end screen shows\n"
      "  --shots FILE    with a window: lines \"<moment> shoot F.png\" or \"<moment> press NAME\",\n"
      "                  moments \"frame N\", \"run S\" (track time), \"ended N\" (frames after a\n"
      "                  win or crash), \"+N\" (frames after the line before); see README\n"
      "  --timings       print how long the first frame took to show and, windowed, the\n"
      "                  median and 99th percentile frame times at the end\n"
      "  --script FILE   input events; in the game, frames count from the start of the run\n"
      "  script lines are \"<frame> <verb> [args]\" with verbs down X Y, move X Y, up, key K,\n"
      "  keyup K, touch ID X Y, touchmove ID X Y, touchup ID, pause, resume, blur, focus, quit,\n"
      "  drop FILE (as if FILE were dropped on the window: it is imported as a level)\n"
      "       beatskate --save show | --save reset [--data-dir DIR]\n"
      "       beatskate --import FILE [--name NAME] [--difficulty D] [--data-dir DIR] | --remove NAME [--data-dir DIR]\n"
      "  --import FILE   make a song (Ogg Vorbis, WAV, FLAC, MP3) a level of the song list\n"
      "  --difficulty D  easy, normal (the default) or hard: the pickups, obstacles and sway asked\n"
      "  --remove NAME   take an imported song out again\n"
      "       beatskate --analyse FILE   print the song's tempo, beats and onsets\n"
      "  --save show     print the stored save records decoded, or why a value is not read\n"
      "  --save reset    move the save aside (prefs.json.reset); the next start has no save\n");
}

ParsedOptions ParseOptions(int argc, char** argv, bool displayThere) {
  // Looked for at every position before other options are judged, so `--demo --save show` also
  // goes to the strict parser and is refused there.
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--save") return ParseSaveCommand(argc, argv);
  ParsedOptions parsed;
  if (IsImportCommand(argc, argv)) {
    parsed.options.mode = ProgramOptions::Mode::Import;
    return parsed;
  }
  if (IsAnalyseCommand(argc, argv)) {
    parsed.options.mode = ProgramOptions::Mode::Analyse;
    return parsed;
  }
  ProgramOptions& o = parsed.options;
  // Only a starting value: --window, --headless, --screenshot and --shots each overwrite it in the
  // order they are given.
  o.windowed = displayThere;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Keeps argv[++i] inside the arguments: an option that needs a value but stands last matches
    // no branch and falls through to the usage.
    const bool hasValue = i + 1 < argc;
    try {
      if (a == "--frames" && hasValue) {
        o.maxFrames = std::stoll(argv[++i]);
        o.framesGiven = true;
      } else if (a == "--fps" && hasValue) {
        const double fps = std::stod(argv[++i]);
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // too. 50 gives frames of 0.02 s.
        if (!(fps >= 1 && fps <= 1000)) throw std::invalid_argument("fps");
        o.frameTime = static_cast<float>(1.0 / fps);
        o.fpsGiven = true;
      } else if (a == "--seconds" && hasValue) {
        o.maxSeconds = std::stod(argv[++i]);
        // Replaces the default of 180 frames, which is 3 s at 60 frames a second and would
        // otherwise stand beside the seconds. A --frames further right sets a count again.
        o.maxFrames = 0;
      } else if (a == "--script" && hasValue) {
        std::ifstream file(argv[++i]);
        if (!file) {
          std::fprintf(stderr, "cannot read input script %s\n", argv[i]);
          return Exit(2);
        }
        std::stringstream text;
        text << file.rdbuf();
        o.script = engine::ParseInputScript(text.str());
      } else if (a == "--shots" && hasValue) {
        std::ifstream file(argv[++i]);
        if (!file) {
          std::fprintf(stderr, "cannot read shot list %s\n", argv[i]);
          return Exit(2);
        }
        std::stringstream text;
        text << file.rdbuf();
        o.shots = ParseShotList(text.str());
        o.windowed = true;
      } else if (a == "--screenshot" && hasValue) {
        o.screenshot = argv[++i];
        o.windowed = true;
      } else if (a == "--level" && hasValue) {
        o.level = std::stoi(argv[++i]);
      } else if (a == "--section" && hasValue) {
        o.section = std::stoi(argv[++i]);
        // 0 is kept for "the whole level", so it can't be asked for by number; the throw lands in
        // the number handler below, which prints the value.
        if (o.section < 1) throw std::invalid_argument("section");
      } else if (a == "--screenshot-at" && hasValue) {
        o.screenshotAt = argv[++i];
        if (o.screenshotAt != "end") {
          std::fprintf(stderr, "--screenshot-at takes \"end\" (the run's end screen), got \"%s\"\n", argv[i]);
          return Exit(2);
        }
      } else if (a == "--autoplay") {
        o.autoplay = true;
      } else if (a == "--data-dir" && hasValue) {
        o.dataDir = argv[++i];
      } else if (a == "--demo") {
        o.mode = ProgramOptions::Mode::Demo;
      } else if (a == "--timings") {
        o.timings = true;
      } else if (a == "--window") {
        o.windowed = true;
      } else if (a == "--headless") {
        o.windowed = false;
      } else {
        PrintUsage();
        // --help has no branch of its own: it gets here like an unknown option and differs only in
        // its exit code.
        return Exit(a == "--help" ? 0 : 2);
      }
    } catch (const engine::FormatError& e) {
      // Prints the parser's own message, which for a shot list names the bad line, instead of the
      // number message below.
      std::fprintf(stderr, "%s: %s\n", a.c_str(), e.what());
      return Exit(2);
    } catch (const std::exception&) {
      // The branches that read numbers have already stepped i onto the value, so argv[i] is what
      // was typed and `a` still holds the option's name.
      std::fprintf(stderr, "%s needs a number, got \"%s\"\n", a.c_str(), argv[i]);
      return Exit(2);
    }
  }
  // Has to wait for the whole line, since the last word on windowed counts: `--screenshot a.png
  // --headless` is refused here, while `--headless --screenshot a.png` asks for a window.
  if ((!o.screenshot.empty() || !o.shots.empty()) && !o.windowed) {
    std::fprintf(stderr, "%s needs a window; drop --headless\n", o.shots.empty() ? "--screenshot" : "--shots");
    return Exit(2);
  }
  return parsed;
}
