// The interface overlay: the quad's colour times its image; an alpha-only image (a font
// atlas) gives coverage only.
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_image;
uniform int u_alphaOnly;
out vec4 o_colour;

void main() {
  vec4 t = texture(u_image, v_uv);
  o_colour = u_alphaOnly == 1 ? vec4(v_colour.rgb, v_colour.a * t.r) : v_colour * t;
}
