/*
 * Turns resource paths into templates, settings, texts and assets. The cached loads share one
 * course: check the path, look in the cache, read the file, hand it to a reader or loader, and
 * store the result only when that succeeds. Readers get `loaders_`, which leads back into this
 * store, so loading one file can load others before it returns. `loading_` marks the templates and
 * settings under way, which stops such a chain from entering the same path twice. Failures are not
 * cached, so a later call tries the file again and logs again.
 */
#include "engine/resources/resource_store.h"

#include <algorithm>     // sort folder entries
#include <fstream>       // reading files
#include <iterator>      // istreambuf_iterator
#include <system_error>  // non-throwing file system calls

#include <nlohmann/json.hpp>  // content files

#include "engine/core/errors.h"                    // FormatError from the readers, no scene
#include "engine/core/log.h"                       // error lines
#include "engine/resources/asset_kinds.h"          // loaders of other content kinds
#include "engine/resources/json_error.h"           // schema faults
#include "engine/resources/json_locate.h"          // where they sit
#include "engine/resources/json_read.h"            // documents with a depth limit
#include "engine/resources/resource_path.h"        // path checks, candidate files
#include "engine/resources/setting_loader.h"       // setting documents
#include "engine/resources/template_instantiate.h" // copies
#include "engine/resources/template_loader.h"      // template documents
#include "engine/scene/node.h"                     // parents know their scene

namespace engine {
namespace {

std::string ResLine(const std::string& path, const std::string& rest) { return "RES: [" + path + "] " + rest; }

bool CheckPath(const std::string& path) {
  if (IsSafeResourcePath(path)) return true;
  Log::Error(ResLine(path, "not a resource path (absolute or with a \"..\" segment)"));
  return false;
}

// The error code overload does not throw for a file that cannot be queried; that case answers
// false, like a missing file.
bool IsFile(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec);
}

// None means missing or unreadable; an empty file gives an empty string. Binary mode keeps the
// bytes as they are on disk, with no line end translation.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  if (!IsFile(file)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

// The text is kept beside the document because a schema fault shows up only after parsing, and its
// line and column are found by walking the text again.
struct JsonFile {
  std::string text;
  nlohmann::json doc;
};

// The text and document of <root>/<path>.json; none after logging a missing file or a syntax error.
std::optional<JsonFile> ReadJson(const std::string& path, const std::string& file) {
  auto text = ReadFile(file);
  if (!text) {
    Log::Error(ResLine(path, "not found (" + file + ")"));
    return std::nullopt;
  }
  JsonReadResult read = ReadJsonText(*text);
  if (!read.doc) {
    Log::Error(ResLine(path, file + ":" + read.fault));
    return std::nullopt;
  }
  return JsonFile{std::move(*text), std::move(*read.doc)};
}

// "<file>:<line>:<column>: <pointer> (<field path>): <expected>" for a schema fault in `text`.
std::string FaultText(const std::string& file, const std::string& text, const FormatError& e) {
  const auto* fault = dynamic_cast<const ContentFault*>(&e);
  // Without a JSON pointer there is no place to look up, so the line names just the file.
  if (!fault) return file + ": " + e.what();
  // JsonValueOffset counts from 0 and JsonPositionText takes a byte count from 1, hence the + 1: a
  // fault in the value at offset 0 is passed on as byte 1.
  return file + ":" + JsonPositionText(text, JsonValueOffset(text, fault->Pointer()) + 1) + ": " + e.what();
}

// Fixes the root against the current working directory, so a later change of directory does not
// move it. If that fails, the root is kept as given. Normalizing works on the text alone and does
// not resolve symbolic links.
std::filesystem::path AbsoluteRoot(std::filesystem::path root) {
  std::error_code ec;
  auto abs = std::filesystem::absolute(root, ec);
  return (ec ? root : abs).lexically_normal();
}

}  // namespace

ResourceStore::ResourceStore(std::filesystem::path root, Scene* scene)
    : root_(AbsoluteRoot(std::move(root))), scene_(scene) {
  loaders_.setting = [this](const std::string& p) { return LoadSettingObject(p); };
  loaders_.asset = [this](const std::string& p, std::type_index type) { return LoadAssetObject(p, type); };
  loaders_.templ = [this](const std::string& p) { return LoadTemplate(p); };
}

// The order is the search order: matching first roots as they were added, the main root, then the
// extra roots. A prefix counts only at the start, so "Music/" matches "Music/a" but not
// "Old/Music/a", and an empty prefix matches every path.
std::vector<std::filesystem::path> ResourceStore::AssetRoots(const std::string& path) const {
  std::vector<std::filesystem::path> roots;
  for (const auto& [root, prefix] : firstRoots_)
    if (path.rfind(prefix, 0) == 0) roots.push_back(root);
  roots.push_back(root_);
  roots.insert(roots.end(), extraRoots_.begin(), extraRoots_.end());
  return roots;
}

void ResourceStore::AddAssetRoot(std::filesystem::path root) {
  if (!root.empty()) extraRoots_.push_back(AbsoluteRoot(std::move(root)));
}

void ResourceStore::AddFirstAssetRoot(std::filesystem::path root, std::string prefix) {
  if (!root.empty()) firstRoots_.emplace_back(AbsoluteRoot(std::move(root)), std::move(prefix));
}

std::string ResourceStore::FileText(const std::string& path) const { return JsonFileOf(root_, path).string(); }

// A missing file is a plain false with no log line, but a path that fails the check is logged.
// Only the main root is searched.
bool ResourceStore::Exists(const std::string& path) const {
  if (!CheckPath(path)) return false;
  for (const auto& f : TextFilesOf(root_, path))
    if (IsFile(f)) return true;
  return false;
}

// The text is not cached, so each call reads the file again.
std::optional<std::string> ResourceStore::LoadText(const std::string& path) const {
  if (!CheckPath(path)) return std::nullopt;
  std::string tried;
  for (const auto& f : TextFilesOf(root_, path)) {
    // A file that exists but cannot be read is treated like a missing one, and the next candidate
    // is tried.
    if (auto text = ReadFile(f)) return text;
    tried += (tried.empty() ? "" : ", ") + f.string();
  }
  Log::Error(ResLine(path, "not found (" + tried + ")"));
  return std::nullopt;
}

std::shared_ptr<const Template> ResourceStore::LoadTemplate(const std::string& path) {
  if (!CheckPath(path)) return nullptr;
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  const std::string file = FileText(path);
  // The cache was checked first, so a path found here is still being read further up the call
  // stack. The set is shared with settings, so a loop such as template A, setting B, template A is
  // caught as well.
  if (loading_.count(path)) {
    Log::Error(ResLine(path, file + ": (document): a template that does not refer back to itself"));
    return nullptr;
  }
  auto json = ReadJson(path, file);
  if (!json) return nullptr;
  // Must come before ReadTemplate, which can call back into this store through the loaders.
  loading_.insert(path);
  try {
    auto t = std::make_shared<Template>(ReadTemplate(json->doc, loaders_));
    loading_.erase(path);
    // Path and file are filled in before the template enters the cache, because it is handed out
    // as const from then on.
    t->path = path;
    t->file = file;
    templates_.emplace(path, t);
    return t;
  } catch (const FormatError& e) {
    loading_.erase(path);
    Log::Error(ResLine(path, FaultText(file, json->text, e)));
    return nullptr;
  }
}

Node* ResourceStore::Instantiate(const Template& t, Node* parent) {
  // The parent's scene wins over the store's own, so a copy is built in the same scene as its
  // parent.
  Scene* scene = parent ? &parent->GetScene() : scene_;
  if (!scene) throw InvalidOperationError("ResourceStore has no scene to build \"" + t.path + "\" in");
  return InstantiateTemplate(t, *scene, parent);
}

Node* ResourceStore::Instantiate(const std::string& path, Node* parent) {
  auto t = LoadTemplate(path);
  return t ? Instantiate(*t, parent) : nullptr;
}

std::vector<std::shared_ptr<const Template>> ResourceStore::LoadAllTemplates(const std::string& folder,
                                                                             const ClassEntry& cls) {
  std::string base = folder;
  while (!base.empty() && (base.back() == '/' || base.back() == '\\')) base.pop_back();
  // An empty base stands for the root and skips the check, which would refuse an empty path.
  if (!base.empty() && !CheckPath(base)) return {};
  const std::filesystem::path dir = base.empty() ? root_ : root_ / base;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    Log::Error(ResLine(folder, "not found (" + dir.string() + ")"));
    return {};
  }
  std::vector<std::string> stems;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json" && IsFile(entry.path())) stems.push_back(entry.path().stem().string());
  // Directory iteration has no fixed order, so sorting makes the result the same on each run.
  std::sort(stems.begin(), stems.end());
  std::vector<std::shared_ptr<const Template>> out;
  for (const auto& stem : stems) {
    auto t = LoadTemplate(base.empty() ? stem : base + "/" + stem);
    // A template that loads but does not carry the class is left out of the list, yet stays cached
    // for later calls.
    if (t && t->RootCarries(cls)) out.push_back(std::move(t));
  }
  return out;
}

std::vector<std::shared_ptr<const Template>> ResourceStore::LoadAllTemplatesOf(const std::string& folder,
                                                                               std::type_index type) {
  const ClassEntry* cls = TypeRegistry::Main().Find(type);
  if (!cls) {
    Log::Error(ResLine(folder, std::string("cannot filter by class ") + type.name() + ": it is not registered"));
    return {};
  }
  return LoadAllTemplates(folder, *cls);
}

// Callers share one mutable object per path, so a change made through one pointer is seen by the
// other holders.
std::shared_ptr<Object> ResourceStore::LoadSettingObject(const std::string& path) {
  if (!CheckPath(path)) return nullptr;
  if (auto it = settings_.find(path); it != settings_.end()) return it->second;
  const std::string file = FileText(path);
  if (loading_.count(path)) {
    Log::Error(ResLine(path, file + ": (document): a setting that does not refer back to itself"));
    return nullptr;
  }
  auto json = ReadJson(path, file);
  if (!json) return nullptr;
  loading_.insert(path);
  try {
    auto obj = ReadSetting(json->doc, loaders_);
    loading_.erase(path);
    settings_.emplace(path, obj);
    return obj;
  } catch (const FormatError& e) {
    loading_.erase(path);
    Log::Error(ResLine(path, FaultText(file, json->text, e)));
    return nullptr;
  }
}

void ResourceStore::ReportSettingClass(const std::string& path, const Object& obj, std::type_index wanted) const {
  const TypeRegistry& registry = TypeRegistry::Main();
  // Either class may be unregistered: the wanted one then appears under its raw type name, the
  // made one as a fixed phrase.
  const ClassEntry* want = registry.Find(wanted);
  const ClassEntry* have = registry.ClassOf(obj);
  Log::Error(ResLine(path, FileText(path) + ": /type: a setting of class " + (want ? want->fullName : wanted.name()) +
                            " (the file makes " + (have ? have->fullName : "an unregistered class") + ")"));
}

std::shared_ptr<Object> ResourceStore::LoadAssetObject(const std::string& path, std::type_index type) {
  if (!CheckPath(path)) return nullptr;
  const AssetKind* kind = AssetKinds::Main().Find(type);
  if (!kind) {
    Log::Error(ResLine(path, std::string("no asset kind loads class ") + type.name()));
    return nullptr;
  }
  // The class is part of the key, so one path loaded as two classes gives two separate assets.
  const std::string key = std::string(type.name()) + '\n' + path;
  if (auto it = assets_.find(key); it != assets_.end()) return it->second;
  std::string tried;
  std::vector<std::filesystem::path> files;
  // Root comes before extension: with roots R1, R2 and extensions .a, .b the order is R1.a, R1.b,
  // R2.a, R2.b. An earlier root therefore hides a later one even when its file has a less
  // preferred extension.
  for (const auto& base : AssetRoots(path))
    for (const auto& ext : kind->extensions) files.push_back(base / (path + ext));
  for (const auto& file : files) {
    auto bytes = ReadFile(file);
    if (!bytes) {
      tried += (tried.empty() ? "" : ", ") + file.string();
      continue;
    }
    try {
      auto asset = kind->load(AssetSource{path, file, *bytes, *this});
      // Thrown into the handler just below, so a loader that returns null is reported like one
      // that throws.
      if (!asset) throw FormatError("the " + kind->name + " loader made nothing");
      assets_.emplace(key, asset);
      return asset;
    } catch (const std::exception& e) {
      // A file that was read but failed to load ends the search. Later candidates are not tried,
      // so a broken file in a first root is reported instead of being replaced by the one in the
      // main root.
      Log::Error(ResLine(path, file.string() + ": " + e.what()));
      return nullptr;
    }
  }
  Log::Error(ResLine(path, kind->name + " not found (" + tried + ")"));
  return nullptr;
}

void ResourceStore::ForgetAsset(const std::string& path) {
  // Keys are the class name, a line break, then the path.
  std::erase_if(assets_, [&](const auto& entry) {
    const std::string& key = entry.first;
    // The line break must stand right before the path, so forgetting "b" drops the key ending in
    // "\nb" but not the one ending in "/b".
    return key.size() > path.size() && key.compare(key.size() - path.size(), path.size(), path) == 0 &&
           key[key.size() - path.size() - 1] == '\n';
  });
}

}  // namespace engine
