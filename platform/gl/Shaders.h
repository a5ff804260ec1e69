#pragma once
// GLSL bodies of the renderer's programs (the version line is added per context). One source
// serves the four mesh programs: LIT and TEXTURED are defined as each needs. Mesh and depth
// programs take each instance's matrices as vertex attributes at MODEL_LOCATION and
// NORMAL_LOCATION (InstanceRows), so one draw places many copies of a mesh.

namespace bp::platform::gl::shaders {

inline constexpr const char* kMeshVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
layout(location = MODEL_LOCATION) in mat4 aModel;
layout(location = NORMAL_LOCATION) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform; // scale xy, offset zw
out vec2 vUv;
out vec4 vColor;
#ifdef LIT
// Lighting is worked out per vertex: the board's pieces are low-poly with flat faces, so it looks
// the same as per pixel and costs a software rasteriser far less. Only the shadow is per pixel.
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;
uniform vec3 uLightDirection; // towards the light
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uCameraPosition;
out vec3 vAmbient;
out vec3 vDiffuse;
out float vSpecular;
out vec4 vShadowPosition;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
#ifdef LIT
    vec3 n = normalize(aNormalMatrix * aNormal);
    float diffuse = max(dot(n, uLightDirection), 0.0);
    vAmbient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    vDiffuse = uLightColor * diffuse;
    vec3 halfway = normalize(uLightDirection + normalize(uCameraPosition - world.xyz));
    vSpecular = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), 48.0) * 0.12 : 0.0;
    // Looking the shadow up a little off the surface keeps lit faces free of acne.
    vShadowPosition = uLightViewProjection * vec4(world.xyz + n * uNormalOffset, 1.0);
#endif
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec2 vUv;
in vec4 vColor;
#ifdef LIT
in vec3 vAmbient;
in vec3 vDiffuse;
in float vSpecular;
in vec4 vShadowPosition;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowAmount; // strength, 0 where the object receives no shadows
uniform float uSpecular;     // the material's share of the highlight
uniform float uSoftShadows;  // 1: two lookups for a softer edge; 0: one
#endif
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
uniform vec4 uColor;
out vec4 fragColor;

#ifdef LIT
float Shadow() {
    // Orthographic light: no divide. Beyond the map's far side nothing casts, so depth is clamped
    // there; outside its sides (the ground far from the board) nothing casts either, and the
    // lookups are skipped, as they are on a surface that receives no shadow and on a face turned
    // from the light, which the shadow leaves as it is. Explicit level-0 lookups (the map has no
    // others) are defined inside the branch.
    vec3 p = vShadowPosition.xyz * 0.5 + 0.5;
    if (uShadowAmount <= 0.0 || dot(vDiffuse, vec3(1.0)) + vSpecular <= 0.0 || any(lessThan(p.xy, vec2(0.0))) ||
        any(greaterThan(p.xy, vec2(1.0))))
        return 1.0;
    p.z = min(p.z, 1.0);
    float s;
    if (uSoftShadows > 0.5) {
        // Two bilinear comparisons, half a texel apart on the diagonal: eight depth tests, a soft
        // edge.
        float t = uShadowTexel;
        s = textureLod(uShadowMap, vec3(p.xy + vec2(-0.75, -0.25) * t, p.z), 0.0);
        s = (s + textureLod(uShadowMap, vec3(p.xy + vec2(0.75, 0.25) * t, p.z), 0.0)) * 0.5;
    } else {
        // One: a scene drawn below full size is smoothed by its stretch anyway, and on a
        // software rasteriser the lookups are most of what a lit pixel costs.
        s = textureLod(uShadowMap, p, 0.0);
    }
    return 1.0 - uShadowAmount * (1.0 - s);
}
#endif

void main() {
    vec4 base = uColor * vColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
#ifdef LIT
    float shadow = Shadow();
    // Light in (approximately) linear space, so bright and dark faces separate cleanly.
    vec3 lit = base.rgb * base.rgb * (vAmbient + vDiffuse * shadow) + vec3(vSpecular * uSpecular * shadow);
    fragColor = vec4(sqrt(lit), base.a);
#else
    fragColor = base;
#endif
}
)";

inline constexpr const char* kDepthVertex = R"(
in vec3 aPosition;
layout(location = MODEL_LOCATION) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0)); }
)";

// gl_FragDepth is not written, so the depth is the rasteriser's own.
inline constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// A picture drawn below the target's size, stretched over all of it: one triangle covers the
// target, and the texture's bilinear filter smooths the stretch. With INTERFACE, the interface's
// layer (premultiplied, the target's size, so read texel for pixel) goes over it in the same pass.
inline constexpr const char* kStretchVertex = R"(
out vec2 vUv;
void main() {
    vUv = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
    fragColor = texture(uPicture, vUv);
}
)";

// The interface's layer laid over the target where it holds anything: rectangles in clip space,
// each pixel the layer's own (premultiplied, blended ONE, ONE_MINUS_SRC_ALPHA).
inline constexpr const char* kLayerVertex = R"(
in vec2 aPosition;
void main() {
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

inline constexpr const char* kLayerFragment = R"(
uniform sampler2D uInterface;
out vec4 fragColor;
void main() {
    fragColor = texelFetch(uInterface, ivec2(gl_FragCoord.xy), 0);
}
)";

// Images and text of the UI canvas: positions in pixels; text samples a distance field.
inline constexpr const char* kUiVertex = R"(
in vec2 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uDistanceField;
uniform float uPremultiplied; // 1: drawn into a layer of its own, colour times alpha
out vec4 fragColor;
void main() {
    if (uDistanceField > 0.5) {
        float d = texture(uTexture, vUv).r;
        float w = max(fwidth(d) * 0.7, 0.004);
        float a = smoothstep(0.5 - w, 0.5 + w, d);
        fragColor = vec4(vColor.rgb, vColor.a * a);
    } else {
        fragColor = texture(uTexture, vUv) * vColor;
    }
    if (uPremultiplied > 0.5) fragColor.rgb *= fragColor.a;
}
)";

} // namespace bp::platform::gl::shaders
