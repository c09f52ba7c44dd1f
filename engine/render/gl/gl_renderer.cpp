/*
 * Turns a RenderFrame into OpenGL ES calls and keeps the GL objects alive between frames in one
 * Device. Draw frees objects whose owner is gone, writes the instance matrices of the batches into
 * one buffer, then has each batch upload its mesh if it changed, fetch a cached program, set
 * uniforms and issue one instanced draw. Programs keep their uniform values, so camera, light and
 * fog are set once per program and frame, while material values are set for each batch. Blend,
 * depth and cull state is shared by the passes, so each pass sets what it needs. ReadPixels reads
 * what the last Draw left.
 */
#include "engine/render/gl/gl_renderer.h"

#include <GLES3/gl3.h>  // OpenGL ES 3.0

#include <algorithm>      // min, max
#include <cstddef>        // offsetof
#include <cstring>        // memcpy
#include <fstream>        // shader files
#include <sstream>        // reading them whole
#include <string>         // sources, names
#include <unordered_map>  // device objects by owner
#include <vector>         // staging data

#include "engine/core/log.h"             // RES lines
#include "engine/render/material.h"      // properties
#include "engine/render/mesh.h"          // uploads
#include "engine/render/render_checks.h" // the checks shared with the headless twin

namespace engine {
namespace {
// Joint matrices a skinned draw can take: 4 x 56 vectors keep the vertex stage inside the 256
// uniform vectors every GL ES 3.0 device (and WebGL2) offers.
constexpr int kMaxJoints = 56;

// The fallback sources carry no #version line, because GLSL wants it ahead of the code and
// GetProgram prepends it. a_model is a mat4 and takes four locations, 6 to 9, one per column,
// matching the four instanced attributes Upload enables. No joint input is read, so a skinned mesh
// shows its unposed vertices here.
const char* kFallbackMeshVert = R"(
layout(location = 0) in vec3 a_position;
layout(location = 6) in mat4 a_model;
uniform mat4 u_viewProjection;
void main() { gl_Position = u_viewProjection * a_model * vec4(a_position, 1.0); }
)";
// The leading underscore makes _Color a material property that FindUniforms lists and SetMaterial
// fills, so a mesh whose shader failed still shows its material's colour.
const char* kFallbackFrag = R"(
uniform vec4 _Color;
out vec4 o_colour;
void main() { o_colour = _Color; }
)";
// One triangle covers the screen without a vertex buffer: gl_VertexID 0, 1 and 2 give (-1,-1),
// (3,-1) and (-1,3). With z equal to w the depth is 1, the far plane, which passes the GL_LEQUAL
// test only where nothing nearer was drawn.
const char* kFallbackSkyVert = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
const char* kFallbackSkyFrag = R"(
uniform vec4 _SkyColor;
out vec4 o_colour;
void main() { o_colour = vec4(_SkyColor.rgb, 1.0); }
)";
// Overlay positions are pixels with y down, so y is negated for GL. In an 800 x 600 framebuffer
// (200, 150) becomes (-0.5, -0.5) and then (-0.5, 0.5), left of and above the centre.
const char* kFallbackOverlayVert = R"(
layout(location = 0) in vec2 a_position;
layout(location = 2) in vec4 a_colour;
uniform vec2 u_framebufferSize;
out vec4 v_colour;
void main() {
  vec2 ndc = a_position / u_framebufferSize * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
  v_colour = a_colour;
}
)";
// Samples no image, so with this fallback a textured quad shows as a plain rectangle of its own
// colour.
const char* kFallbackOverlayFrag = R"(
in vec4 v_colour;
out vec4 o_colour;
void main() { o_colour = v_colour; }
)";

// A shader uniform that a material supplies. The name serves twice: to find the location in GL and
// as the key SetMaterial passes to the Material getters, so both sides must spell it alike.
struct PropertyUniform {
  std::string name;
  GLenum type = 0;
  GLint location = -1;
  // FindUniforms numbers samplers in the order GL lists them, the first 0, the next 1; for other
  // types it stays 0 and is not read.
  int unit = 0;  // samplers
};

// A linked program with its uniform locations looked up once. A location of -1 means the shader
// has no such active uniform, and the setters then skip it, so one structure fits mesh, sky and
// overlay shaders.
struct Program {
  GLuint id = 0;
  std::vector<PropertyUniform> properties;  // uniforms named "_..."
  GLint viewProjection = -1, cameraPosition = -1, sunDirection = -1, sunColour = -1, ambient = -1;
  GLint fogMode = -1, fogColour = -1, fogParams = -1, joints = -1, inverseViewProjection = -1;
  GLint framebufferSize = -1, image = -1, alphaOnly = -1;
  // Draw raises the frame counter before it draws, so the first frame is 1 and a new program, at
  // 0, counts as not yet set.
  std::uint64_t frameSet = 0;  // frame whose shared uniforms are set
};

// GL copies of one mesh. The map key is a bare address that a later mesh may reuse, so the weak
// owner tells whether the entry still belongs to the mesh asked for, without keeping that mesh
// alive. valid stays false for a mesh that failed its check, and its GL names may then be 0.
struct MeshGpu {
  std::weak_ptr<const Mesh> owner;
  std::uint64_t version = ~0ull;
  bool valid = false;
  GLuint vao = 0, vertices = 0, indices = 0, joints = 0, weights = 0;
};

// Same scheme as MeshGpu. channels is kept so that the overlay can tell one-channel images apart
// without another upload.
struct ImageGpu {
  std::weak_ptr<const OverlayImage> owner;
  std::uint64_t version = 0;
  GLuint texture = 0;
  int channels = 4;
};

// ok reports only whether the file opened; an empty file counts as read and gives an empty string.
std::string ReadText(const std::filesystem::path& file, bool& ok) {
  std::ifstream in(file, std::ios::binary);
  ok = static_cast<bool>(in);
  if (!ok) return {};
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Driver logs run over several lines; cutting at the first newline keeps each log entry on one
// line. Text without a newline comes back whole.
std::string FirstLine(const std::string& text) {
  const auto end = text.find('\n');
  return end == std::string::npos ? text : text.substr(0, end);
}

// Returns 0 on failure, with the shader already deleted and error set, so the caller has nothing
// to free. On success the caller owns the shader until it hands it to Link.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
    error = FirstLine(log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Takes over both shaders whether or not linking works; callers must not delete them afterwards.
// Returns 0 with error set on failure.
GLuint Link(GLuint vs, GLuint fs, std::string& error) {
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // An attached shader is only marked for deletion here and goes away with its program, so this
  // may come before the link status is read.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log - 1, nullptr, log);
    error = FirstLine(log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// Runs once per program, right after linking. It binds the program to set sampler units without
// updating Device::currentProgram, so Use has to follow GetProgram before drawing; there the new
// id differs from the remembered one and is bound properly.
void FindUniforms(Program& p) {
  auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  p.viewProjection = at("u_viewProjection");
  p.cameraPosition = at("u_cameraPosition");
  p.sunDirection = at("u_sunDirection");
  p.sunColour = at("u_sunColour");
  p.ambient = at("u_ambient");
  p.fogMode = at("u_fogMode");
  p.fogColour = at("u_fogColour");
  p.fogParams = at("u_fogParams");
  p.joints = at("u_joints");
  p.inverseViewProjection = at("u_inverseViewProjection");
  p.framebufferSize = at("u_framebufferSize");
  p.image = at("u_image");
  p.alphaOnly = at("u_alphaOnly");
  GLint count = 0;
  glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
  int unit = 0;
  glUseProgram(p.id);
  for (GLint i = 0; i < count; ++i) {
    char name[128] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(p.id, static_cast<GLuint>(i), sizeof name - 1, nullptr, &size, &type, name);
    // Uniforms starting with an underscore belong to the material; the u_ ones are set by name
    // elsewhere.
    if (name[0] != '_') continue;
    PropertyUniform u{name, type, glGetUniformLocation(p.id, name), 0};
    // A sampler's unit is program state and never changes afterwards, so it is set once here and
    // SetMaterial only has to bind textures to that unit.
    if (type == GL_SAMPLER_2D) {
      u.unit = unit++;
      glUniform1i(u.location, u.unit);
    }
    p.properties.push_back(u);
  }
  // DrawOverlay binds its image to GL_TEXTURE0, hence unit 0.
  if (p.image >= 0) glUniform1i(p.image, 0);
}

void SetVec3(GLint at, const glm::vec3& v) {
  if (at >= 0) glUniform3f(at, v.x, v.y, v.z);
}
void SetColour3(GLint at, const Colour& c) {
  if (at >= 0) glUniform3f(at, c.r, c.g, c.b);
}
// glm stores matrices by column, as GL expects, so no transpose is asked for.
void SetMat4(GLint at, const glm::mat4& m) {
  if (at >= 0) glUniformMatrix4fv(at, 1, GL_FALSE, &m[0][0]);
}
}  // namespace

// Everything the renderer owns in GL, plus caches. References into the maps stay valid while other
// entries are added, which lets GetProgram and Upload hand them out; only DropDead and the
// destructor remove entries' GL objects, never in the middle of a batch.
struct GlRenderer::Device {
  std::filesystem::path folder;
  std::unordered_map<std::string, Program> programs;
  std::unordered_map<const Mesh*, MeshGpu> meshes;
  std::unordered_map<const OverlayImage*, ImageGpu> images;
  // These sets and the flag below last as long as the renderer, so a problem that comes back every
  // frame is logged once.
  std::unordered_set<std::string> reportedShaders;
  std::unordered_set<std::string> reportedFiles;
  bool reportedJoints = false;
  GLuint white = 0;
  GLuint instanceBuffer = 0;
  GLuint emptyVao = 0;
  GLuint overlayVao = 0, overlayBuffer = 0;
  // Cleared but not freed between frames, so a steady scene soon stops allocating here.
  std::vector<glm::mat4> instanceData;
  std::vector<float> overlayData;
  RenderStats stats;
  glm::ivec2 size{0};
  std::uint64_t frame = 0;
  // Mirrors the program last bound through Use, across frames too. Binding another program
  // elsewhere without updating this would make Use skip a bind it needs.
  GLuint currentProgram = 0;

  // Sets usedFallback when the file cannot be opened and leaves it alone otherwise, so one flag
  // can be passed through several calls and tells whether any of them failed. A file shared by
  // many programs, such as mesh.vert, is reported once.
  std::string Source(const std::string& file, const char* fallback, bool& usedFallback) {
    bool ok = false;
    std::string text = ReadText(folder / file, ok);
    if (!ok) {
      if (reportedFiles.insert(file).second) Log::Error("RES: [Shaders/" + file + "] cannot be read; using a flat colour");
      usedFallback = true;
      return fallback;
    }
    return text;
  }

  // Builds "name", with "+skinned" and "+untextured" variants; a failure logs and builds the
  // flat-colour fallback. An untextured mesh shader leaves out the _MainTex lookup: a material
  // without the texture would multiply by white, and on a software renderer the lookup is a good
  // part of each fragment's work.
  Program& GetProgram(const std::string& name, bool skinned, bool untextured = false) {
    // Each variant is a program of its own: skinned and untextured "lit" has the key
    // "lit+skinned+untextured".
    const std::string key = name + (skinned ? "+skinned" : "") + (untextured ? "+untextured" : "");
    auto it = programs.find(key);
    if (it != programs.end()) return it->second;
    std::string vertFile, fragFile;
    const char* vertFallback = kFallbackMeshVert;
    const char* fragFallback = kFallbackFrag;
    bool meshShader = true;
    if (name == "sky") {
      vertFile = "sky.vert", fragFile = "sky.frag";
      vertFallback = kFallbackSkyVert, fragFallback = kFallbackSkyFrag;
      meshShader = false;
    } else if (name == "overlay") {
      vertFile = "overlay.vert", fragFile = "overlay.frag";
      vertFallback = kFallbackOverlayVert, fragFallback = kFallbackOverlayFrag;
      meshShader = false;
    } else {
      vertFile = "mesh.vert", fragFile = name + ".frag";
    }
    // The version line has to lead the source, so the defines and file text follow it, and the
    // shader files must not bring a version line themselves.
    const std::string head = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    std::string defines = skinned ? "#define SKINNED 1\n#define MAX_JOINTS " + std::to_string(kMaxJoints) + "\n" : "";
    if (untextured && meshShader) defines += "#define UNTEXTURED 1\n";
    bool fallback = false;
    std::string vs = head + defines + Source(vertFile, vertFallback, fallback);
    std::string fs = head + defines + (meshShader && !fallback ? Source("common.glsl", "", fallback) : "") +
                     Source(fragFile, fragFallback, fallback);
    // One missing file replaces both stages, since the outputs of a vertex shader must match the
    // inputs of its fragment shader. The defines are dropped because the fallbacks use none.
    if (fallback) {
      vs = head + vertFallback;
      fs = head + fragFallback;
    }
    std::string error;
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    // The fragment stage is not tried after a vertex failure, so error keeps the message of the
    // first thing that went wrong. If only the fragment stage fails, Link is not reached and the
    // vertex shader has to be deleted below.
    GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fs, error) : 0;
    GLuint p = (v && f) ? Link(v, f, error) : 0;
    if (v && !f) glDeleteShader(v);
    if (!p) {
      Log::Error("RES: [Shaders/" + fragFile + "] does not build (" + error + "); using a flat colour");
      error.clear();
      v = Compile(GL_VERTEX_SHADER, head + vertFallback, error);
      f = Compile(GL_FRAGMENT_SHADER, head + fragFallback, error);
      p = Link(v, f, error);
    }
    // A fallback program is stored under the same key as the wanted one, so a broken shader is
    // neither rebuilt nor logged again on each draw.
    Program& prog = programs[key];
    prog.id = p;
    FindUniforms(prog);
    return prog;
  }

  // Returns the GL texture for an image, uploading it when the owner or version differs from the
  // cached entry. A missing image, an empty size, too few pixels or a channel count other than 1
  // or 4 gives the white texture, reported as four channels. An upload binds to the active texture
  // unit, so callers choose the unit first.
  GLuint Texture(const std::shared_ptr<const OverlayImage>& image, int* channels = nullptr) {
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->pixels.size() < static_cast<std::size_t>(image->width) * image->height * image->channels ||
        (image->channels != 1 && image->channels != 4)) {
      if (channels) *channels = 4;
      return white;
    }
    ImageGpu& g = images[image.get()];
    if (g.owner.lock() != image || g.version != image->version) {
      if (!g.texture) glGenTextures(1, &g.texture);
      g.owner = image;
      g.version = image->version;
      g.channels = image->channels;
      glBindTexture(GL_TEXTURE_2D, g.texture);
      // Rows are tightly packed. With GL's default alignment of 4, a one-channel image 5 pixels
      // wide would be read as 8 bytes per row and come out slanted.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      // GL_R8 samples as (value, 0, 0, 1), not as an alpha, which is why DrawOverlay tells the
      // shader about one-channel images.
      const GLenum format = image->channels == 1 ? GL_RED : GL_RGBA;
      const GLint internal = image->channels == 1 ? GL_R8 : GL_RGBA8;
      glTexImage2D(GL_TEXTURE_2D, 0, internal, image->width, image->height, 0, format, GL_UNSIGNED_BYTE,
                   image->pixels.data());
      // Only level 0 exists. The default minifying filter wants mipmaps, and without them the
      // texture would be incomplete and sample as black.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (channels) *channels = g.channels;
    return g.texture;
  }

  // Returns the up-to-date GL copy, or null if the mesh fails CheckMesh. Owner and version are
  // recorded before the check, so a bad mesh is logged once per version and skipped quietly until
  // it changes. The pointer holds until DropDead runs at the start of a later frame.
  MeshGpu* Upload(const std::shared_ptr<const Mesh>& mesh) {
    MeshGpu& g = meshes[mesh.get()];
    if (g.owner.lock() == mesh && g.version == mesh->Version()) return g.valid ? &g : nullptr;
    g.owner = mesh;
    g.version = mesh->Version();
    const std::string fault = CheckMesh(*mesh);
    g.valid = fault.empty();
    if (!g.valid) {
      Log::Error("render: mesh not drawn: " + fault);
      return nullptr;
    }
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vertices);
      glGenBuffers(1, &g.indices);
    }
    // The vertex array records the attribute layout and the buffers behind it, so DrawBatch only
    // needs to bind it and point the instance columns.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, colour)));
    if (mesh->IsSkinned()) {
      if (!g.joints) {
        glGenBuffers(1, &g.joints);
        glGenBuffers(1, &g.weights);
      }
      glBindBuffer(GL_ARRAY_BUFFER, g.joints);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->joints.size() * sizeof(glm::u16vec4)),
                   mesh->joints.data(), GL_STATIC_DRAW);
      glEnableVertexAttribArray(4);
      // Joint indices are passed as unsigned shorts without normalising, so the shader gets index
      // 12 as 12.0.
      glVertexAttribPointer(4, 4, GL_UNSIGNED_SHORT, GL_FALSE, 0, nullptr);
      glBindBuffer(GL_ARRAY_BUFFER, g.weights);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->weights.size() * sizeof(glm::vec4)),
                   mesh->weights.data(), GL_STATIC_DRAW);
      glEnableVertexAttribArray(5);
      glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    } else {
      // The same vertex array may have held a skinned version of this mesh; left enabled, these
      // attributes would still read the old joint and weight buffers.
      glDisableVertexAttribArray(4);
      glDisableVertexAttribArray(5);
    }
    // The four columns of the instance matrix advance once per instance, not per vertex. Their
    // pointers are set in DrawBatch, because the offset differs with each batch.
    for (GLuint i = 0; i < 4; ++i) {
      glEnableVertexAttribArray(6 + i);
      glVertexAttribDivisor(6 + i, 1);
    }
    // The index buffer binding belongs to the vertex array, so it must be made while that is
    // bound; unbinding afterwards keeps later index bindings out of this mesh.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    return &g;
  }

  // Frees the GL objects of meshes and images that no longer exist. Draw calls it before any
  // batch, when nobody holds a pointer into the maps.
  void DropDead() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (it->second.owner.expired()) {
        MeshGpu& g = it->second;
        // Buffers a mesh never had are 0, and GL ignores deleting 0, so unskinned and rejected
        // meshes need no special case.
        GLuint buffers[] = {g.vertices, g.indices, g.joints, g.weights};
        glDeleteBuffers(4, buffers);
        glDeleteVertexArrays(1, &g.vao);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = images.begin(); it != images.end();) {
      if (it->second.owner.expired()) {
        glDeleteTextures(1, &it->second.texture);
        it = images.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Binds the program if needed and sets the uniforms shared by the whole frame. These persist in
  // the program, so a second batch with the same program returns early; values that differ between
  // batches do not belong here.
  void Use(Program& p, const RenderFrame& f) {
    if (currentProgram != p.id) {
      glUseProgram(p.id);
      currentProgram = p.id;
    }
    if (p.frameSet == frame) return;
    p.frameSet = frame;
    const glm::mat4 vp = f.projection * f.view;
    SetMat4(p.viewProjection, vp);
    SetMat4(p.inverseViewProjection, glm::inverse(vp));
    SetVec3(p.cameraPosition, f.cameraPosition);
    // A zero vector cannot be normalised, so it is replaced by light shining straight down.
    const glm::vec3 sun = glm::length(f.settings.sunDirection) > 0 ? glm::normalize(f.settings.sunDirection)
                                                                   : glm::vec3(0, -1, 0);
    SetVec3(p.sunDirection, sun);
    SetColour3(p.sunColour, f.settings.sunColour);
    SetColour3(p.ambient, f.settings.ambient);
    const FogSettings& fog = f.settings.fog;
    // 0 means no fog, so the modes are shifted by one: the mode with value 0 reaches the shader as
    // 1.
    if (p.fogMode >= 0) glUniform1i(p.fogMode, fog.enabled ? static_cast<int>(fog.mode) + 1 : 0);
    SetColour3(p.fogColour, fog.colour);
    SetVec3(p.fogParams, {fog.start, fog.end, fog.density});
    if (p.framebufferSize >= 0)
      glUniform2f(p.framebufferSize, static_cast<float>(f.framebufferSize.x), static_cast<float>(f.framebufferSize.y));
  }

  // Sets every listed property, with a default for those the material lacks, because the program
  // still holds the values of the material drawn before. The program must be bound. Uniforms of
  // other types are left alone.
  void SetMaterial(const Program& p, const Material& m) {
    for (const PropertyUniform& u : p.properties) {
      switch (u.type) {
        case GL_FLOAT: glUniform1f(u.location, m.GetFloat(u.name, 0.0f)); break;
        case GL_FLOAT_VEC4: {
          const Colour c = m.GetColour(u.name, Colour());
          glUniform4f(u.location, c.r, c.g, c.b, c.a);
          break;
        }
        case GL_FLOAT_VEC3: {
          const Colour c = m.GetColour(u.name, Colour());
          glUniform3f(u.location, c.r, c.g, c.b);
          break;
        }
        case GL_SAMPLER_2D: {
          auto t = m.GetTexture(u.name);
          // The unit is selected before Texture runs, since an upload binds there; on the previous
          // unit it would replace the texture just bound for the sampler before.
          glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
          glBindTexture(GL_TEXTURE_2D, t ? Texture(t->Image()) : white);
          break;
        }
        default: break;
      }
    }
    glActiveTexture(GL_TEXTURE0);
  }

  // Opaque restores all three settings and blending sets them all, so batches can follow each
  // other in any order. Blended draws still test depth but do not write it, so they cannot hide
  // what is drawn after them.
  void SetBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      glEnable(GL_CULL_FACE);
      return;
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // ribbons and sprites are seen from both sides
    if (mode == BlendMode::Additive) {
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    } else {
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
  }

  // Draws one batch as a single instanced call. firstInstance is the batch's place in the frame's
  // shared instance buffer, so Draw must have filled that buffer first.
  void DrawBatch(const RenderFrame& f, const engine::DrawBatch& b, std::size_t firstInstance) {
    if (!b.mesh || !b.material || b.instances.empty()) return;
    MeshGpu* g = Upload(b.mesh);
    if (!g || !SubMeshFits(*b.mesh, b.subMesh)) return;
    // Skinning needs both the batch's matrices and a mesh with joint data; with either one absent
    // the mesh is drawn as a plain one.
    bool skinned = !b.joints.empty() && b.mesh->IsSkinned();
    if (skinned && b.joints.size() > static_cast<std::size_t>(kMaxJoints)) {
      if (!reportedJoints) Log::Error("render: a skin with " + std::to_string(b.joints.size()) + " joints is drawn unskinned (at most " + std::to_string(kMaxJoints) + ")");
      reportedJoints = true;
      skinned = false;
    }
    Program& p = GetProgram(ChooseShader(*b.material, reportedShaders), skinned, !b.material->GetTexture("_MainTex"));
    Use(p, f);
    SetMaterial(p, *b.material);
    if (skinned && p.joints >= 0)
      glUniformMatrix4fv(p.joints, static_cast<GLsizei>(b.joints.size()), GL_FALSE, &b.joints[0][0][0]);
    SetBlend(b.material->Blend());
    glBindVertexArray(g->vao);
    // glVertexAttribPointer remembers the buffer bound at that moment, so the instance buffer has
    // to be bound before the pointers are set.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // GL ES 3.0 has no draw call with a first instance, so the pointers are moved instead. With 64
    // bytes per matrix, firstInstance 10 starts at byte 640 and the columns lie at 640, 656, 672
    // and 688.
    const std::size_t base = firstInstance * sizeof(glm::mat4);
    for (GLuint i = 0; i < 4; ++i)
      glVertexAttribPointer(6 + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                            reinterpret_cast<void*>(base + i * sizeof(glm::vec4)));
    const SubMesh sm = b.mesh->GetSubMesh(b.subMesh);
    const auto n = static_cast<GLsizei>(b.instances.size());
    // With a bound index buffer the pointer argument is a byte offset: firstIndex 30 gives 120.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<std::size_t>(sm.firstIndex) * sizeof(std::uint32_t)), n);
    ++stats.drawCalls;
    stats.instances += n;
    stats.triangles += static_cast<int>(sm.indexCount / 3) * n;
  }

  // Writes the quads into one vertex buffer in list order, then draws them run by run. The order
  // matters: with no depth test, later quads cover earlier ones.
  void DrawOverlay(const RenderFrame& f) {
    const OverlayList& list = *f.overlay;
    if (list.quads.empty()) return;
    overlayData.clear();
    // Six vertices of eight floats per quad: position 2, texture coordinates 2, colour 4. The
    // constructor's attribute offsets rely on this layout.
    overlayData.reserve(list.quads.size() * 6 * 8);
    for (const OverlayQuad& q : list.quads) {
      const float x0 = q.min.x, y0 = q.min.y, x1 = q.max.x, y1 = q.max.y;
      const float u0 = q.uvMin.x, v0 = q.uvMin.y, u1 = q.uvMax.x, v1 = q.uvMax.y;
      const float corners[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                                   {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
      for (const auto& c : corners)
        overlayData.insert(overlayData.end(), {c[0], c[1], c[2], c[3], q.colour.r, q.colour.g, q.colour.b, q.colour.a});
    }
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayData.size() * sizeof(float)), overlayData.data(),
                 GL_STREAM_DRAW);
    Program& p = GetProgram("overlay", false);
    Use(p, f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that it adds up as coverage: 0.5 over an opaque pixel gives
    // 0.5 + 1 x 0.5 = 1. With the colour factors it would give 0.25 + 0.5 = 0.75 and make the
    // framebuffer partly see-through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    // A run goes from first up to but not including end, and its first quad stands for the image
    // and clip of the whole run.
    ForEachOverlayRun(list, [&](std::size_t first, std::size_t end) {
      const OverlayQuad& q = list.quads[first];
      int channels = 4;
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, Texture(q.image, &channels));
      if (p.alphaOnly >= 0) glUniform1i(p.alphaOnly, channels == 1 ? 1 : 0);
      // Clip rectangle: framebuffer pixels, y down; GL's scissor counts from the bottom.
      const float fx = static_cast<float>(f.framebufferSize.x), fy = static_cast<float>(f.framebufferSize.y);
      const float cx0 = std::clamp(q.clip.x, 0.0f, fx), cx1 = std::clamp(q.clip.z, 0.0f, fx);
      const float cy0 = std::clamp(q.clip.y, 0.0f, fy), cy1 = std::clamp(q.clip.w, 0.0f, fy);
      // In a framebuffer 720 high, a clip from y 100 to 300 becomes a scissor box starting at 720
      // - 300 = 420 and 200 high.
      glScissor(static_cast<GLint>(cx0), static_cast<GLint>(fy - cy1), static_cast<GLsizei>(cx1 - cx0),
                static_cast<GLsizei>(cy1 - cy0));
      // Quads 3 and 4 (first 3, end 5) are vertices 18 to 29.
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6), static_cast<GLsizei>((end - first) * 6));
      ++stats.drawCalls;
      stats.overlayQuads += static_cast<int>(end - first);
    });
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
  }
};

// Makes the objects that do not depend on content; meshes, images and programs follow when first
// drawn. The GL context must already be current.
GlRenderer::GlRenderer(std::filesystem::path shaderFolder) : device_(std::make_unique<Device>()) {
  Device& d = *device_;
  d.folder = std::move(shaderFolder);
  glGenTextures(1, &d.white);
  glBindTexture(GL_TEXTURE_2D, d.white);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenBuffers(1, &d.instanceBuffer);
  glGenVertexArrays(1, &d.emptyVao);
  glGenVertexArrays(1, &d.overlayVao);
  glGenBuffers(1, &d.overlayBuffer);
  glBindVertexArray(d.overlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, d.overlayBuffer);
  // The layout of DrawOverlay's eight floats: position at byte 0, texture coordinates at 8, colour
  // at 16. It is recorded in overlayVao, so refilling the buffer each frame needs no new pointers.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
}

// Deletes GL names by hand because the maps hold plain numbers, so the context must still be
// current at this point.
GlRenderer::~GlRenderer() {
  Device& d = *device_;
  for (auto& [k, g] : d.meshes) {
    GLuint buffers[] = {g.vertices, g.indices, g.joints, g.weights};
    glDeleteBuffers(4, buffers);
    glDeleteVertexArrays(1, &g.vao);
  }
  for (auto& [k, g] : d.images) glDeleteTextures(1, &g.texture);
  for (auto& [k, p] : d.programs) glDeleteProgram(p.id);
  glDeleteTextures(1, &d.white);
  glDeleteBuffers(1, &d.instanceBuffer);
  glDeleteBuffers(1, &d.overlayBuffer);
  glDeleteVertexArrays(1, &d.emptyVao);
  glDeleteVertexArrays(1, &d.overlayVao);
}

const RenderStats& GlRenderer::Stats() const { return device_->stats; }

// Draws a whole frame in a fixed order: clear, opaque batches, sky, transparent batches, overlay.
// Without a camera the frame is cleared to black and only the overlay is drawn.
void GlRenderer::Draw(const RenderFrame& f) {
  Device& d = *device_;
  ++d.frame;
  d.stats = RenderStats();
  d.size = f.framebufferSize;
  d.DropDead();
  glViewport(0, 0, f.framebufferSize.x, f.framebufferSize.y);
  // The clear obeys the scissor box and the depth mask, so both are reset before it.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const Colour c = f.hasCamera ? f.clearColour : Colour(0, 0, 0, 1);
  glClearColor(c.r, c.g, c.b, c.a);
  // With a sky every pixel is drawn (the sky fills what nothing else covers), so only the
  // depth is cleared: a multisampled colour buffer is four times the pixels to clear.
  const bool sky = f.hasCamera && f.settings.skybox;
  glClear(sky ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (f.hasCamera) {
    // Every instance matrix of the frame goes up in one buffer; each batch points into it.
    d.instanceData.clear();
    // Where each batch's matrices begin, opaque batches first and then transparent ones. Batches
    // of 3, 2 and 4 instances start at 0, 3 and 5.
    std::vector<std::size_t> starts;
    starts.reserve(f.opaque.size() + f.transparent.size());
    for (const auto* list : {&f.opaque, &f.transparent})
      for (const engine::DrawBatch& b : *list) {
        starts.push_back(d.instanceData.size());
        d.instanceData.insert(d.instanceData.end(), b.instances.begin(), b.instances.end());
      }
    glBindBuffer(GL_ARRAY_BUFFER, d.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.instanceData.size() * sizeof(glm::mat4)),
                 d.instanceData.empty() ? nullptr : d.instanceData.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // the view mirrors z (see Camera), which turns our winding around
    glCullFace(GL_BACK);
    std::size_t i = 0;
    // i advances even for a batch that DrawBatch skips, and runs on into the transparent loop, so
    // starts stays in step with the lists.
    for (const engine::DrawBatch& b : f.opaque) d.DrawBatch(f, b, starts[i++]);
    // The sky after the opaque draws, at the far plane behind them: only the pixels nothing
    // covers are shaded (with multisampling on a software renderer, shading is most of a
    // frame). Transparent draws blend over it.
    if (f.settings.skybox) {
      ChooseShader(*f.settings.skybox, d.reportedShaders);  // reports an unknown name; the sky is always a gradient
      Program& p = d.GetProgram("sky", false);
      d.Use(p, f);
      d.SetMaterial(p, *f.settings.skybox);
      glEnable(GL_DEPTH_TEST);
      // The sky lies at the cleared depth of 1, so an ordinary less-than test would reject it
      // everywhere.
      glDepthFunc(GL_LEQUAL);
      glDisable(GL_BLEND);
      glDisable(GL_CULL_FACE);
      glDepthMask(GL_FALSE);
      glBindVertexArray(d.emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++d.stats.drawCalls;
      glDepthMask(GL_TRUE);
    }
    for (const engine::DrawBatch& b : f.transparent) d.DrawBatch(f, b, starts[i++]);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  if (f.overlay) d.DrawOverlay(f);
  glBindVertexArray(0);
}

// Copies the last frame's colour into a picture with the top row first. Before the first Draw the
// size is 0 and the picture comes back empty.
Picture GlRenderer::ReadPixels() {
  Device& d = *device_;
  Picture pic;
  if (d.size.x <= 0 || d.size.y <= 0) return pic;
  pic.width = d.size.x;
  pic.height = d.size.y;
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(pic.width) * pic.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // A multisampled window is resolved into a plain buffer first: read directly, some drivers
  // (Mesa's) give one sample of each pixel, the edges as jagged as without multisampling.
  GLint sampleBuffers = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  GLuint resolved = 0, colour = 0;
  if (sampleBuffers > 0) {
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, pic.width, pic.height);
    glGenFramebuffers(1, &resolved);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    // Source and target rectangles are the same because a multisample resolve allows no scaling or
    // shifting. A blit is also cut by the scissor box, which Draw leaves switched off.
    glBlitFramebuffer(0, 0, pic.width, pic.height, 0, 0, pic.width, pic.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
  }
  glReadPixels(0, 0, pic.width, pic.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (resolved) {
    // GL_FRAMEBUFFER covers both reading and drawing, so one call points both back at the window
    // before the temporary objects go.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &resolved);
    glDeleteRenderbuffers(1, &colour);
  }
  pic.rgba.resize(raw.size());
  const std::size_t row = static_cast<std::size_t>(pic.width) * 4;
  // Row 0 of a picture 3 high is copied from raw row 2.
  for (int y = 0; y < pic.height; ++y)  // GL's rows start at the bottom
    std::memcpy(&pic.rgba[static_cast<std::size_t>(y) * row], &raw[static_cast<std::size_t>(pic.height - 1 - y) * row], row);
  return pic;
}

}  // namespace engine
