// Shared by the fragment stages of the mesh shaders: the light and the fog, which the vertex
// stage works out at each vertex (mesh.vert) and the triangle carries across. Our meshes are
// low-poly with flat or path-following normals, so light at the vertices is the light of the
// face; the fog's distance is sampled finely enough where a mesh is large (the ground's tiles
// come in cells of a few units).
in vec3 v_light;           // ambient plus the sun on the surface
in float v_fogVisibility;  // how much of the surface survives the fog (1: all of it)
uniform vec3 u_fogColour;

// The material's _MainTex at uv; white, without a lookup, for a material that has none (the
// renderer builds the shader with UNTEXTURED then).
#ifdef UNTEXTURED
#define MAIN_TEX(uv) vec4(1.0)
#else
#define MAIN_TEX(uv) texture(_MainTex, uv)
#endif

vec3 Light(vec3 albedo) { return albedo * v_light; }

vec3 Fog(vec3 colour) { return mix(u_fogColour, colour, v_fogVisibility); }
