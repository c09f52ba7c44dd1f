// "sky": a vertical gradient from _GroundColor (looking down) through _HorizonColor to
// _SkyColor (looking up). Not fogged.
in vec3 v_direction;
uniform vec4 _SkyColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
out vec4 o_colour;

// One smoothstep and one mix, the side chosen first: the sky is shaded at every pixel nothing
// else covers, so its few operations count on a software renderer.
void main() {
  float y = v_direction.y * inversesqrt(dot(v_direction, v_direction));
  bool up = y >= 0.0;
  float s = clamp(up ? y * (1.0 / 0.6) : y * (-1.0 / 0.3), 0.0, 1.0);
  vec3 far = up ? _SkyColor.rgb : _GroundColor.rgb;
  o_colour = vec4(mix(_HorizonColor.rgb, far, s * s * (3.0 - 2.0 * s)), 1.0);
}
