// The skybox: one triangle over the whole screen at the far plane; the fragment stage gets the
// view direction of its pixel.
uniform mat4 u_inverseViewProjection;
out vec3 v_direction;

void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 nearPoint = u_inverseViewProjection * vec4(p, -1.0, 1.0);
  vec4 farPoint = u_inverseViewProjection * vec4(p, 1.0, 1.0);
  v_direction = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
