// Beatskate in the browser: the game on the page's canvas, one frame per call of the browser's
// frame callback (the app loop's Step; nothing here waits). The assets are in the packed file
// system the page preloads (/assets, and /generated for the font and the effect sounds); the
// songs are fetched after the first frame into /generated/Music/BGM, and until one is there
// the start control says so. The page reads the game's state through beatskate_state().
// The persistent data folder /data (the player's imported songs) is kept in the browser's
// IndexedDB: it is read back before the game starts and written after each import. A song the
// player picks on the page comes in through beatskate_import_samples() and beatskate_import()
// (GameSession::PageImportTask).
// For whoever drives the page (scripts/shots): beatskate_button(name) answers where a shown
// button is, beatskate_autopilot(on) lets the autopilot steer the runs the player starts, and
// Module.onFrame, when set, is called after each frame is drawn, while the canvas holds it.
#include <emscripten/emscripten.h>  // the frame callback, EM_JS, fetches

#include <algorithm>   // max
#include <cstdio>      // the failure line
#include <filesystem>  // the songs' folder
#include <memory>      // the game's parts
#include <optional>    // a button found or not
#include <set>         // colours seen in a frame
#include <string>      // paths
#include <vector>      // songs still to fetch

#include "engine/app/app_loop.h"              // one frame per callback
#include "engine/app/runtime.h"               // the engine
#include "engine/audio/openal/openal_mixer.h" // the page's output latency
#include "engine/render/gl/gl_renderer.h"     // drawing with WebGL 2
#include "engine/render/scene_renderer.h"     // the scene side of drawing
#include "engine/resources/resource_store.h"  // songs on their way
#include "engine/ui/canvas_overlay.h"         // the interface over the 3D view
#include "engine/web/web_window.h"            // the canvas and its events
#include "game/data/song_difficulty.h"        // the page's choice of difficulty
#include "game/game_session.h"                // the game

// The page's output latency in seconds: AudioContext.outputLatency, else baseLatency; -1 when
// there is no context yet or it tells neither.
EM_JS(double, beatskate_page_latency, (), {
  if (typeof AL === 'undefined' || !AL.currentCtx || !AL.currentCtx.audioCtx) return -1;
  var c = AL.currentCtx.audioCtx;
  if (typeof c.outputLatency === 'number' && c.outputLatency > 0) return c.outputLatency;
  if (typeof c.baseLatency === 'number' && c.baseLatency > 0) return c.baseLatency;
  return -1;
});

// The page's own names are written Module['name'], which a minifying link leaves as they are.

// Tells the page the first frame is drawn (it hides the loading bar and says it is ready).
EM_JS(void, beatskate_first_frame, (), {
  if (Module['onFirstFrame']) Module['onFirstFrame']();
});

// Whether the page asked for a sample of the pixels of the next frame (Module.pixelRequest).
EM_JS(int, beatskate_pixels_wanted, (), { return Module['pixelRequest'] ? 1 : 0; });

// Answers the page's pixel request with the frame's size and what was seen in it.
EM_JS(void, beatskate_pixels_answer, (int width, int height, int colours, int r, int g, int b), {
  var answer = Module['pixelRequest'];
  Module['pixelRequest'] = null;
  if (answer) answer({'width': width, 'height': height, 'colours': colours, 'centre': [r, g, b]});
});

// Calls the page's Module.onFrame, when set, after a frame is drawn and before the browser
// shows it: the canvas still holds the frame (a copy of it is that frame's picture).
EM_JS(void, beatskate_frame_drawn, (), {
  if (Module['onFrame']) Module['onFrame']();
});

// Tells the page why the game could not start (a damaged table or template), so the loading
// screen does not wait for a first frame that never comes.
EM_JS(void, beatskate_page_load_failed, (const char* why), {
  if (Module['onLoadError']) Module['onLoadError'](UTF8ToString(why));
});

// Mounts the browser's IndexedDB at /data and reads it in; then starts the game
// (beatskate_start). Storage the browser refuses (a private window) leaves /data empty for the
// session, with one line.
EM_JS(void, beatskate_load_data, (), {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  var writing = false, again = false;
  Module['storeData'] = function () {
    if (writing) { again = true; return; }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) console.log('beatskate: the imported songs could not be stored: ' + error);
      if (again) { again = false; Module['storeData'](); }
    });
  };
  FS.syncfs(true, function (error) {
    if (error) console.log('beatskate: the stored songs could not be read: ' + error);
    Module['_beatskate_start']();
  });
});

namespace {

constexpr const char* SongFolder = "/generated/Music/BGM";
constexpr const char* DataFolder = "/data";

// The running game: its session (the engine inside), the canvas, the drawing and the loop, made
// once by beatskate_start and kept for the page's lifetime (the browser calls back into it).
struct WebGame {
  explicit WebGame(SessionConfig config) : session(std::move(config)) {}
  GameSession session;
  std::unique_ptr<engine::WebWindow> window;
  std::unique_ptr<engine::GlRenderer> gl;
  std::unique_ptr<engine::SceneRenderer> sceneRenderer;
  std::unique_ptr<engine::CanvasOverlay> canvases;
  std::unique_ptr<engine::AppLoop> loop;
  std::unique_ptr<PageSongImportTask> songImport;
  std::vector<SongToFetch> songsToFetch;  // next first
  std::vector<SongToFetch> fetched;       // every song asked for, by name
};

WebGame* game = nullptr;

// "songs/Neon%20Nights.ogg": the song's address beside the page.
std::string SongUrl(const std::string& name) {
  std::string url = "songs/";
  for (char c : name) url += c == ' ' ? std::string("%20") : std::string(1, c);
  return url + ".ogg";
}

void FetchNextSong();

// The fetched song's resource path, from its file's name.
std::string FetchedAssetPath(const char* file) {
  const std::string name = std::filesystem::path(file).stem().string();
  for (const SongToFetch& song : game->fetched)
    if (song.name == name) return song.assetPath;
  return name;
}

void SongFetched(const char* file) {
  game->session.Runtime().Resources().AssetArrived(FetchedAssetPath(file));
  FetchNextSong();
}

void SongFailed(const char* file) {
  const std::string path = FetchedAssetPath(file);
  std::fprintf(stderr, "RES: [%s] could not be fetched from %s\n", path.c_str(),
               SongUrl(std::filesystem::path(file).stem().string()).c_str());
  game->session.Runtime().Resources().AssetArrived(path);  // not coming: the run goes on without it
  FetchNextSong();
}

// One song at a time, so the one the start screen shows arrives first.
void FetchNextSong() {
  if (game->songsToFetch.empty()) return;
  const SongToFetch song = game->songsToFetch.front();
  game->songsToFetch.erase(game->songsToFetch.begin());
  const std::string file = std::string(SongFolder) + "/" + song.name + ".ogg";
  emscripten_async_wget(SongUrl(song.name).c_str(), file.c_str(), SongFetched, SongFailed);
}

// Every level's song is on its way from now; the current level's first.
void StartSongFetches() {
  std::error_code ec;
  std::filesystem::create_directories(SongFolder, ec);
  game->songsToFetch = game->session.SongsToFetch();
  game->fetched = game->songsToFetch;
  engine::ResourceStore& store = game->session.Runtime().Resources();
  for (const SongToFetch& song : game->songsToFetch)
    if (!std::filesystem::exists(std::string(SongFolder) + "/" + song.name + ".ogg", ec)) store.ExpectAsset(song.assetPath);
  FetchNextSong();
}

// A small summary of the frame just drawn, for the page's check that something is drawn.
void AnswerPixels() {
  const engine::Picture p = game->gl->ReadPixels();
  std::set<std::uint32_t> colours;
  for (int y = 0; y < p.height; y += std::max(1, p.height / 32))
    for (int x = 0; x < p.width; x += std::max(1, p.width / 32)) {
      const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 4;
      colours.insert(p.rgba[i] | p.rgba[i + 1] << 8 | p.rgba[i + 2] << 16);
    }
  const std::size_t c = (static_cast<std::size_t>(p.height / 2) * p.width + p.width / 2) * 4;
  const bool any = !p.rgba.empty();
  beatskate_pixels_answer(p.width, p.height, static_cast<int>(colours.size()), any ? p.rgba[c] : 0,
                          any ? p.rgba[c + 1] : 0, any ? p.rgba[c + 2] : 0);
}

void Frame() {
  game->loop->Step();
  if (beatskate_pixels_wanted()) AnswerPixels();
  if (game->loop->Frames() == 1) {
    beatskate_first_frame();
    StartSongFetches();
  }
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* beatskate_state() {
  static std::string text;
  text = StateReportJson(game ? game->session.State(game->loop ? game->loop->Frames() : 0) : StateReport{});
  return text.c_str();
}

// Where the shown button named `name` is ("Card#3": the third called Card), {"x":..,"y":..}
// in CSS pixels from the canvas's top left; null when it is not on screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* beatskate_button(const char* name) {
  static std::string text;
  const std::optional<glm::vec2> at = game && name ? game->session.ButtonCentre(name) : std::nullopt;
  text = at ? "{\"x\":" + std::to_string(at->x) + ",\"y\":" + std::to_string(at->y) + "}" : "null";
  return text.c_str();
}

// While on, the autopilot steers every run the player starts.
extern "C" EMSCRIPTEN_KEEPALIVE void beatskate_autopilot(int on) {
  if (game) game->session.AutopilotPlayerRuns(on != 0);
}

// Room for one channel of `count` samples the page decodes from a file the player picked: it
// mixes the channels straight into it (no copy of a long song on either side). Null when an
// import runs or there is no room.
extern "C" EMSCRIPTEN_KEEPALIVE float* beatskate_import_samples(int count) {
  if (!game || !game->songImport) return nullptr;
  return game->songImport->SampleRoom(static_cast<std::size_t>(std::max(0, count)));
}

// Starts the import of the samples written at `rate`, named `name` (from the file's name), laid
// at the difficulty the word `difficulty` names (the page's choice; Normal when it names none).
extern "C" EMSCRIPTEN_KEEPALIVE void beatskate_import(int rate, const char* name, const char* difficulty) {
  if (!game || !game->songImport) return;
  const auto chosen = songimport::DifficultyFromWord(difficulty ? difficulty : "");
  game->songImport->Begin(rate, name, chosen.value_or(songimport::SongDifficulty::Normal));
}

int main() {
  beatskate_load_data();  // the game starts once the player's data is read
  return 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE int beatskate_start() {
  GameSession::RegisterTypes();
  SessionConfig config;
  config.runtime.audio = engine::AudioOutput::Device;
  config.runtime.paths.assets = "/assets";
  config.runtime.paths.generatedAssets = "/generated";
  config.runtime.paths.streamingAssets = "/assets/streaming";
  config.runtime.paths.persistentData = DataFolder;
  game = new WebGame(std::move(config));
  engine::Runtime& runtime = game->session.Runtime();
  game->songImport = game->session.PageImportTask();
  runtime.AddSystem(engine::FrameStage::Tasks, game->songImport.get());
  if (auto* al = dynamic_cast<engine::OpenAlMixer*>(runtime.AudioMixer().get()))
    al->SetReportedLatency([] { return beatskate_page_latency(); });

  game->window = engine::WebWindow::Open(runtime);
  if (!game->window) return 1;
  game->gl = std::make_unique<engine::GlRenderer>(runtime.Paths().assets / "Shaders");
  game->sceneRenderer = std::make_unique<engine::SceneRenderer>(*game->gl);
  game->canvases = std::make_unique<engine::CanvasOverlay>(runtime.GetScene());
  game->sceneRenderer->AddOverlaySource(game->canvases.get());
  runtime.AddSystem(engine::FrameStage::Rendering, game->sceneRenderer.get());
  if (const std::string error = game->session.Load(); !error.empty()) {
    std::fprintf(stderr, "beatskate: %s\n", error.c_str());
    beatskate_page_load_failed(error.c_str());
    return 1;
  }
  engine::AppLoopOptions loopOptions;
  loopOptions.beforeFrame = [](float dt) { game->session.BeforeFrame(dt); };
  loopOptions.afterFrame = [](float) {
    beatskate_frame_drawn();
    return false;
  };
  game->loop = std::make_unique<engine::AppLoop>(runtime, *game->window, *game->gl, loopOptions);
  // 0: at the display's rate through requestAnimationFrame; main returns, the game stays.
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
