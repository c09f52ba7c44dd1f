// Shared by the fragment stages of the mesh shaders: the sun and ambient light, and the fog.
uniform vec3 u_cameraPosition;
uniform vec3 u_sunDirection;  // the way the light travels
uniform vec3 u_sunColour;
uniform vec3 u_ambient;
uniform int u_fogMode;        // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 u_fogColour;
uniform vec3 u_fogParams;     // linear start, linear end, density

vec3 Light(vec3 albedo, vec3 normal) {
  float diffuse = max(dot(normalize(normal), -normalize(u_sunDirection)), 0.0);
  return albedo * (u_ambient + u_sunColour * diffuse);
}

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

vec3 Fog(vec3 colour, vec3 worldPosition) {
  return mix(u_fogColour, colour, FogVisibility(worldPosition));
}
