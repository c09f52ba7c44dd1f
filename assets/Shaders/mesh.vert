// Vertex stage of the mesh shaders (lit, unlit, glow). One instance matrix per drawn copy;
// skinned meshes blend up to four joint matrices that are already in world space.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_colour;
layout(location = 4) in vec4 a_joints;
layout(location = 5) in vec4 a_weights;
layout(location = 6) in mat4 a_model;  // locations 6 to 9

uniform mat4 u_viewProjection;
#ifdef SKINNED
uniform mat4 u_joints[MAX_JOINTS];
#endif

out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_colour;

void main() {
#ifdef SKINNED
  mat4 model = a_weights.x * u_joints[int(a_joints.x)] + a_weights.y * u_joints[int(a_joints.y)] +
               a_weights.z * u_joints[int(a_joints.z)] + a_weights.w * u_joints[int(a_joints.w)];
#else
  mat4 model = a_model;
#endif
  vec4 world = model * vec4(a_position, 1.0);
  v_worldPosition = world.xyz;
  v_normal = transpose(inverse(mat3(model))) * a_normal;
  v_uv = a_uv;
  v_colour = a_colour;
  gl_Position = u_viewProjection * world;
}
