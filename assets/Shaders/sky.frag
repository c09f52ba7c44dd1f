// "sky": a vertical gradient from _GroundColor (looking down) through _HorizonColor to
// _SkyColor (looking up). Not fogged.
in vec3 v_direction;
uniform vec4 _SkyColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
out vec4 o_colour;

void main() {
  float y = normalize(v_direction).y;
  vec4 c = y >= 0.0 ? mix(_HorizonColor, _SkyColor, smoothstep(0.0, 0.6, y))
                    : mix(_HorizonColor, _GroundColor, smoothstep(0.0, 0.3, -y));
  o_colour = vec4(c.rgb, 1.0);
}
