// "unlit": _Color x _MainTex x vertex colour, fogged.
in vec2 v_uv;
in vec4 v_colour;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_colour;

void main() {
  vec4 base = MAIN_TEX(v_uv) * _Color * v_colour;
  o_colour = vec4(Fog(base.rgb), base.a);
}
