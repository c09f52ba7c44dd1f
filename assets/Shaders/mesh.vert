// Vertex stage of the mesh shaders (lit, unlit, glow). One instance matrix per drawn copy;
// skinned meshes blend up to four joint matrices that are already in world space. Works out
// the sun and ambient light and the fog at the vertex (common.glsl hands them to the
// fragment stages): on a software renderer, and with multisampling, the fragments are most of
// a frame's work.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_colour;
layout(location = 4) in vec4 a_joints;
layout(location = 5) in vec4 a_weights;
layout(location = 6) in mat4 a_model;  // locations 6 to 9

uniform mat4 u_viewProjection;
uniform vec3 u_cameraPosition;
uniform vec3 u_sunDirection;  // the way the light travels
uniform vec3 u_sunColour;
uniform vec3 u_ambient;
uniform int u_fogMode;        // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 u_fogParams;     // linear start, linear end, density
#ifdef SKINNED
uniform mat4 u_joints[MAX_JOINTS];
#endif

out vec2 v_uv;
out vec4 v_colour;
out vec3 v_light;
out float v_fogVisibility;

// How much of the surface survives the fog at this point (1: all of it).
float FogVisibility(vec3 worldPosition) {
  float d = distance(worldPosition, u_cameraPosition);
  if (u_fogMode == 1) {
    float span = u_fogParams.y - u_fogParams.x;
    return span > 0.0 ? clamp((u_fogParams.y - d) / span, 0.0, 1.0) : (d < u_fogParams.x ? 1.0 : 0.0);
  }
  if (u_fogMode == 2) return clamp(exp(-u_fogParams.z * d), 0.0, 1.0);
  if (u_fogMode == 3) {
    float f = u_fogParams.z * d;
    return clamp(exp(-f * f), 0.0, 1.0);
  }
  return 1.0;
}

void main() {
#ifdef SKINNED
  mat4 model = a_weights.x * u_joints[int(a_joints.x)] + a_weights.y * u_joints[int(a_joints.y)] +
               a_weights.z * u_joints[int(a_joints.z)] + a_weights.w * u_joints[int(a_joints.w)];
#else
  mat4 model = a_model;
#endif
  vec4 world = model * vec4(a_position, 1.0);
  vec3 normal = normalize(transpose(inverse(mat3(model))) * a_normal);
  v_light = u_ambient + u_sunColour * max(dot(normal, -normalize(u_sunDirection)), 0.0);
  v_fogVisibility = FogVisibility(world.xyz);
  v_uv = a_uv;
  v_colour = a_colour;
  gl_Position = u_viewProjection * world;
}
