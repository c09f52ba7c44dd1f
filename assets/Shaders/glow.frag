// "glow": lit, plus _GlowColor times the float _IsSpeed (0 off, 1 full glow), fogged.
in vec2 v_uv;
in vec4 v_colour;
uniform vec4 _Color;
uniform vec4 _GlowColor;
uniform float _IsSpeed;
uniform sampler2D _MainTex;
out vec4 o_colour;

void main() {
  vec4 base = MAIN_TEX(v_uv) * _Color * v_colour;
  vec3 lit = Light(base.rgb) + _GlowColor.rgb * clamp(_IsSpeed, 0.0, 1.0);
  o_colour = vec4(Fog(lit), base.a);
}
