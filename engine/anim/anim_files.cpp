/*
 * Turns JSON text into curves, clips and controllers, raising FormatError at the first fault, so
 * no asset comes back half read. The three public readers at the end parse the text, then descend
 * through one helper per nesting level: layers into states, tracks into key lists, key lists into
 * keys. Each helper receives a JsonAt that grows with the descent, which lets a fault point into
 * the document. Controllers get their clips through a callback.
 */
#include "engine/anim/anim_files.h"

#include <algorithm>    // max of key times
#include <cmath>        // isfinite
#include <initializer_list>  // allowed key lists
#include <limits>       // float range
#include <utility>      // move
#include <vector>       // keys, tracks, layers

#include <nlohmann/json.hpp>  // documents

#include "engine/anim/anim_controller_asset.h"  // made here
#include "engine/anim/clip.h"                   // made here
#include "engine/anim/curve.h"                  // made here
#include "engine/core/errors.h"                 // FormatError
#include "engine/resources/json_error.h"        // pointers and schema faults
#include "engine/resources/json_read.h"         // parsing with a depth limit

namespace engine {
namespace {

using json = nlohmann::json;

json Parse(std::string_view text) {
  JsonReadResult r = ReadJsonText(text);
  if (!r.doc) throw FormatError(r.fault);
  return std::move(*r.doc);
}

// Unknown keys are refused rather than skipped, so a misspelt "lenght" raises a fault instead of
// quietly leaving the default in place. Callers still test for required keys themselves.
void RequireObject(const json& j, const JsonAt& at, std::initializer_list<const char*> allowed) {
  if (!j.is_object()) ThrowSchema(at, "an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* a : allowed) known = known || it.key() == a;
    if (!known) ThrowSchema(at.Key(it.key()), "no such key");
  }
}

float Number(const json& j, const JsonAt& at) {
  if (!j.is_number()) ThrowSchema(at, "a number");
  // Read as a double first so the range is tested before narrowing: 1e39 fits a double but exceeds
  // the largest float, about 3.4e38, and is refused.
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    ThrowSchema(at, "a number within float range");
  return static_cast<float>(d);
}

std::string Text(const json& j, const JsonAt& at) {
  if (!j.is_string()) ThrowSchema(at, "a string");
  return j.get<std::string>();
}

bool Flag(const json& j, const JsonAt& at) {
  if (!j.is_boolean()) ThrowSchema(at, "true or false");
  return j.get<bool>();
}

// One key; `hasIn`/`hasOut` tell whether the file gave the slopes.
CurveKey Key(const json& j, const JsonAt& at, bool& hasIn, bool& hasOut) {
  CurveKey k;
  if (j.is_array()) {
    // Three entries are refused: an array gives both slopes or neither, while the object form
    // below may give just one.
    if (j.size() != 2 && j.size() != 4) ThrowSchema(at, "[time, value] or [time, value, inSlope, outSlope]");
    k.time = Number(j[0], at.Index(0));
    k.value = Number(j[1], at.Index(1));
    hasIn = hasOut = j.size() == 4;
    if (hasIn) {
      k.inSlope = Number(j[2], at.Index(2));
      k.outSlope = Number(j[3], at.Index(3));
    }
    return k;
  }
  RequireObject(j, at, {"time", "value", "inSlope", "outSlope"});
  // Indexing a const json object with a missing key is undefined in nlohmann, so required keys are
  // tested before they are read.
  if (!j.contains("time")) ThrowSchema(at.Key("time"), "the key's time");
  if (!j.contains("value")) ThrowSchema(at.Key("value"), "the key's value");
  k.time = Number(j["time"], at.Key("time"));
  k.value = Number(j["value"], at.Key("value"));
  hasIn = j.contains("inSlope");
  hasOut = j.contains("outSlope");
  if (hasIn) k.inSlope = Number(j["inSlope"], at.Key("inSlope"));
  if (hasOut) k.outSlope = Number(j["outSlope"], at.Key("outSlope"));
  return k;
}

// A key list: at least one key, times never decreasing; slopes the file left out follow the
// straight line to the neighbouring key (the line to the other neighbour at either end).
std::vector<CurveKey> Keys(const json& j, const JsonAt& at) {
  if (!j.is_array() || j.empty()) ThrowSchema(at, "a list of at least one key");
  std::vector<CurveKey> keys;
  std::vector<char> given;  // bit 1: in slope, bit 2: out slope
  keys.reserve(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    bool hasIn = false, hasOut = false;
    const JsonAt keyAt = at.Index(i);
    keys.push_back(Key(j[i], keyAt, hasIn, hasOut));
    given.push_back(static_cast<char>((hasIn ? 1 : 0) | (hasOut ? 2 : 0)));
    // Equal times pass and make a step; a falling time is refused because the segment search
    // bisects the keys and needs them sorted.
    if (i > 0 && keys[i].time < keys[i - 1].time) ThrowSchema(keyAt.Index(0), "a time no earlier than the key before");
  }
  // Two keys at one time have no line between them, so the slope falls back to 0 instead of
  // dividing by zero.
  auto line = [&](std::size_t a, std::size_t b) {
    const float dt = keys[b].time - keys[a].time;
    return dt > 0.0f ? (keys[b].value - keys[a].value) / dt : 0.0f;
  };
  const std::size_t n = keys.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A lone key has no neighbour: line(0, 1) would read past the end and n - 2 would wrap. Its
    // slopes stay as given, or 0.
    if (n == 1) break;
    // For keys [0, 0], [0.5, 1], [1, 0] without slopes, the middle key gets in slope 1 / 0.5 = 2
    // and out slope -2; the first key's in slope borrows the 2 and the last key's out slope the
    // -2.
    if (!(given[i] & 1)) keys[i].inSlope = i > 0 ? line(i - 1, i) : line(0, 1);
    if (!(given[i] & 2)) keys[i].outSlope = i + 1 < n ? line(i, i + 1) : line(n - 2, n - 1);
  }
  return keys;
}

const char* const kPoseComponents[] = {"x", "y", "z"};
const char* const kColourComponents[] = {"r", "g", "b", "a"};

// The channel is read before the key names are checked because it decides which names are allowed:
// "x" is valid for position but refused for colour.
ClipTrack Track(const json& j, const JsonAt& at) {
  if (!j.is_object()) ThrowSchema(at, "an object");
  ClipTrack t;
  if (!j.contains("channel")) ThrowSchema(at.Key("channel"), "a channel: position, rotation, scale, shown, colour or alpha");
  const std::string channel = Text(j["channel"], at.Key("channel"));
  if (!ChannelFromName(channel, t.channel))
    ThrowSchema(at.Key("channel"), "position, rotation, scale, shown, colour or alpha");
  const std::size_t n = ChannelComponents(t.channel);
  const char* const* names = n == 3 ? kPoseComponents : kColourComponents;
  switch (t.channel) {
    case AnimChannel::Position:
    case AnimChannel::Rotation:
    case AnimChannel::Scale: RequireObject(j, at, {"path", "channel", "x", "y", "z"}); break;
    case AnimChannel::Colour: RequireObject(j, at, {"path", "channel", "r", "g", "b", "a"}); break;
    case AnimChannel::Shown:
    case AnimChannel::Alpha: RequireObject(j, at, {"path", "channel", "keys"}); break;
  }
  if (j.contains("path")) t.path = Text(j["path"], at.Key("path"));
  bool any = false;
  for (std::size_t c = 0; c < n; ++c) {
    const char* name = n == 1 ? "keys" : names[c];
    // A component left out keeps an empty key list, which is how ClipTrack marks it as not
    // animated.
    if (!j.contains(name)) continue;
    t.keys[c] = Keys(j[name], at.Key(name));
    any = true;
  }
  if (!any) ThrowSchema(at, n == 1 ? "\"keys\"" : (n == 3 ? "keys for x, y or z" : "keys for r, g, b or a"));
  return t;
}

AnimState State(const json& j, const JsonAt& at, const ClipSource& clips) {
  RequireObject(j, at, {"name", "clip", "speed", "loop", "next"});
  AnimState s;
  if (!j.contains("name")) ThrowSchema(at.Key("name"), "the state's name");
  s.name = Text(j["name"], at.Key("name"));
  if (j.contains("clip") && !j["clip"].is_null()) {
    s.clipPath = Text(j["clip"], at.Key("clip"));
    // An empty callback counts as a failed load, so a named clip is either present or the whole
    // file is refused; a null or absent "clip" gives a state without one.
    s.clip = clips ? clips(s.clipPath) : nullptr;
    if (!s.clip) ThrowSchema(at.Key("clip"), "a clip that loads (\"" + s.clipPath + "\" did not)");
  }
  if (j.contains("speed")) s.speed = Number(j["speed"], at.Key("speed"));
  if (j.contains("loop")) s.loop = Flag(j["loop"], at.Key("loop"));
  return s;
}

AnimLayer Layer(const json& j, const JsonAt& at, const ClipSource& clips) {
  RequireObject(j, at, {"name", "weight", "default", "states"});
  AnimLayer layer;
  if (j.contains("name")) layer.name = Text(j["name"], at.Key("name"));
  if (j.contains("weight")) {
    layer.weight = Number(j["weight"], at.Key("weight"));
    if (layer.weight < 0.0f || layer.weight > 1.0f) ThrowSchema(at.Key("weight"), "a weight from 0 to 1");
  }
  const JsonAt statesAt = at.Key("states");
  if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
    ThrowSchema(statesAt, "a list of at least one state");
  const json& states = j["states"];
  for (std::size_t i = 0; i < states.size(); ++i) {
    const JsonAt stateAt = statesAt.Index(i);
    AnimState s = State(states[i], stateAt, clips);
    // FindState answers the first match, so a second state of the same name could never be reached
    // by name. The test runs before the push, or each state would collide with itself.
    if (layer.FindState(s.name) >= 0) ThrowSchema(stateAt.Key("name"), "a name no other state of the layer has");
    layer.states.push_back(std::move(s));
  }
  // Next states may name states further down the list, so they resolve after all are read.
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (!states[i].contains("next") || states[i]["next"].is_null()) continue;
    const JsonAt nextAt = statesAt.Index(i).Key("next");
    // JSON entries and `layer.states` share indexes because the loop above pushes one state per
    // entry. With states skating and idle, skating's next "idle" becomes 1; a state may also name
    // itself.
    const int next = layer.FindState(Text(states[i]["next"], nextAt));
    if (next < 0) ThrowSchema(nextAt, "the name of a state of this layer");
    layer.states[i].next = next;
  }
  // Without "default" the layer starts in state 0, which exists because an empty state list was
  // refused above.
  if (j.contains("default")) {
    layer.defaultState = layer.FindState(Text(j["default"], at.Key("default")));
    if (layer.defaultState < 0) ThrowSchema(at.Key("default"), "the name of a state of this layer");
  }
  return layer;
}

}  // namespace

// Key times outside 0..1 are accepted; AnimCurve clamps the time asked for, not the keys.
std::shared_ptr<AnimCurve> ReadCurveFile(std::string_view text) {
  const json doc = Parse(text);
  const JsonAt at;
  RequireObject(doc, at, {"keys"});
  if (!doc.contains("keys")) ThrowSchema(at.Key("keys"), "a list of at least one key");
  return std::make_shared<AnimCurve>(Keys(doc["keys"], at.Key("keys")));
}

std::shared_ptr<AnimClip> ReadClipFile(std::string_view text) {
  const json doc = Parse(text);
  const JsonAt at;
  RequireObject(doc, at, {"length", "tracks"});
  const JsonAt tracksAt = at.Key("tracks");
  if (!doc.contains("tracks") || !doc["tracks"].is_array()) ThrowSchema(tracksAt, "a list of tracks");
  std::vector<ClipTrack> tracks;
  float lastKey = 0.0f;
  for (std::size_t i = 0; i < doc["tracks"].size(); ++i) {
    tracks.push_back(Track(doc["tracks"][i], tracksAt.Index(i)));
    // Each list is sorted, so its last key has its greatest time. With x ending at 1 and y at 0.5,
    // lastKey is 1; starting from 0 keeps the default length from going negative.
    for (const auto& keys : tracks.back().keys)
      if (!keys.empty()) lastKey = std::max(lastKey, keys.back().time);
  }
  float length = lastKey;
  if (doc.contains("length")) {
    length = Number(doc["length"], at.Key("length"));
    if (length < 0.0f) ThrowSchema(at.Key("length"), "a length of 0 seconds or more");
  }
  return std::make_shared<AnimClip>(length, std::move(tracks));
}

std::shared_ptr<AnimControllerAsset> ReadControllerFile(std::string_view text, const ClipSource& clips) {
  const json doc = Parse(text);
  const JsonAt at;
  RequireObject(doc, at, {"layers"});
  const JsonAt layersAt = at.Key("layers");
  if (!doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].empty())
    ThrowSchema(layersAt, "a list of at least one layer");
  std::vector<AnimLayer> layers;
  for (std::size_t i = 0; i < doc["layers"].size(); ++i) layers.push_back(Layer(doc["layers"][i], layersAt.Index(i), clips));
  return std::make_shared<AnimControllerAsset>(std::move(layers));
}

}  // namespace engine
