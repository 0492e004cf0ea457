/*
 * Holds the GLSL sources of the mesh, shadow and quad passes and turns a pair of them into a
 * linked program through buildProgram(). Attribute locations are fixed in the sources with layout
 * qualifiers, so the vertex arrays must use the same numbers and nothing is bound by name before
 * linking. The three fragment shaders all write colour already multiplied by alpha, which the
 * blend function has to match.
 */
#include "backends/sdl/GlShaders.h"

#include <string>

#include "platform/core/Log.h"

namespace hr::gl {

// GLSL ES wants #version on the first line, so it follows the opening bracket directly. For a
// model axis scaled by 2, the normal's component is divided by 4 and then doubled by m, leaving
// one half, as the inverse transpose would. The floor of 1e-8 keeps a zero scale from dividing by
// zero. The result is not unit length; the fragment shader normalises it.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
layout(location = 6) in vec4 i_color0;
layout(location = 7) in vec4 i_color1;
layout(location = 8) in vec4 i_color2;
layout(location = 9) in vec4 i_color3;
layout(location = 10) in float a_slot;
uniform mat4 u_viewProj;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_world;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    // Each vertex takes the colour of its sub-mesh: one draw dresses a whole model.
    vec4 color = a_slot < 0.5 ? i_color0 : (a_slot < 1.5 ? i_color1 : (a_slot < 2.5 ? i_color2 : i_color3));
    vec4 world = model * vec4(a_position, 1.0);
    mat3 m = mat3(model);
    // Model matrices are rotation times scale, so dividing by the squared axis scales gives the
    // inverse transpose without inverting anything.
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    v_normal = m * (a_normal / max(s2, vec3(1e-8)));
    v_color = color;
    v_world = world.xyz;
    gl_Position = u_viewProj * world;
}
)";

// u_lightDir points towards the light and must be unit length for key to stay within 0 to 1. With
// u_unlit at 1 the plain colour replaces the lighting but still fades into fog. Fog is squared to
// start gently: with a range of 20 to 60, a point at distance 40 gets 0.5, hence a quarter of the
// fog colour.
const char* const kMeshFragment = R"(#version 300 es
precision mediump float;
in vec3 v_normal;
in vec4 v_color;
in vec3 v_world;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
uniform float u_unlit;
uniform vec3 u_cameraPos;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
out vec4 o_color;
void main() {
    vec3 n = normalize(v_normal);
    // Hemisphere ambient (sky above, warm bounce below) plus one soft key light from above:
    // bright, friendly flat colours with readable shapes.
    vec3 ambient = mix(u_groundAmbient, u_skyAmbient, n.y * 0.5 + 0.5);
    float key = max(dot(n, u_lightDir), 0.0);
    vec3 lit = v_color.rgb * (ambient + u_lightColor * key);
    // A soft rim on upright surfaces lifts characters off the grass; the flat ground gets none.
    vec3 toEye = normalize(u_cameraPos - v_world);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * (1.0 - abs(n.y));
    lit += vec3(0.22) * rim;
    vec3 rgb = mix(lit, v_color.rgb, u_unlit);
    float dist = length(v_world - u_cameraPos);
    float fog = clamp((dist - u_fogRange.x) / max(u_fogRange.y - u_fogRange.x, 1e-3), 0.0, 1.0);
    rgb = mix(rgb, u_fogColor, fog * fog);
    o_color = vec4(rgb * v_color.a, v_color.a);
}
)";

// Uses the mesh shader's locations 2 to 6, so both can read the same instance layout; of the
// colour just the alpha counts. Doubling xz makes v_local reach length 1 at the rim of a disc of
// radius 0.5.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
layout(location = 6) in vec4 i_color;
uniform mat4 u_viewProj;
out vec2 v_local;
out float v_alpha;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    v_local = a_position.xz * 2.0;
    v_alpha = i_color.a;
    gl_Position = u_viewProj * model * vec4(a_position, 1.0);
}
)";

// Full strength up to r = 0.35, half at 0.675 and nothing from 1 outwards, so the disc's edge
// never shows.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 v_local;
in float v_alpha;
out vec4 o_color;
void main() {
    float r = length(v_local);
    float a = v_alpha * (1.0 - smoothstep(0.35, 1.0, r));
    // A cool, slightly green shade reads as shadow on grass better than grey.
    o_color = vec4(vec3(0.02, 0.08, 0.06) * a, a);
}
)";

// There is no model matrix here: positions arrive already transformed, which lets quads of
// different objects share one draw. The mode is interpolated like any varying, so the vertices of
// a quad must agree on it.
const char* const kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
out float v_mode;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_mode = a_mode;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// The mode tests sit halfway between whole numbers to tolerate interpolation error. In mode 3 a
// distance of 0.4, with a small w, gives fill 0 and rim 1: the dark colour at 0.92 of the text's
// alpha. In mode 2 the same pixel is clear.
const char* const kQuadFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in float v_mode;
uniform sampler2D u_atlas;
out vec4 o_color;
void main() {
    vec4 t = texture(u_atlas, v_uv);
    vec4 c;
    if (v_mode < 0.5) {
        c = t * v_color;
    } else if (v_mode < 1.5) {
        c = v_color;
    } else {
        // Glyphs are distance images in alpha: 0.5 on the outline. The derivative keeps edges one
        // pixel soft at any size; mode 3 adds a dark rim so names read on grass and sky alike.
        float d = t.a;
        float w = max(fwidth(d) * 0.75, 0.004);
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        if (v_mode > 2.5) {
            float rim = smoothstep(0.27 - w, 0.27 + w, d);
            c = vec4(mix(vec3(0.09, 0.07, 0.16), v_color.rgb, fill), max(fill, rim * 0.92) * v_color.a);
        } else {
            c = vec4(v_color.rgb, fill * v_color.a);
        }
    }
    o_color = vec4(c.rgb * c.a, c.a);
}
)";

namespace {
// Returns a shader the caller must delete, or 0 after logging the driver's message, cut to fit the
// buffer.
GLuint compile(GLenum type, const char* source, const char* name) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        log::error(std::string("RENDER: shader ") + name + " does not compile: " + info);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GLuint buildProgram(const char* vs, const char* fs, const char* name) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, name), f = compile(GL_FRAGMENT_SHADER, fs, name);
    // One stage may have compiled while the other failed; the survivor is deleted here so that it
    // does not leak.
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are just marked for deletion and live until the program goes, so
    // buildProgram() has nothing but p left to manage on either outcome.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(p, sizeof info, nullptr, info);
        log::error(std::string("RENDER: program ") + name + " does not link: " + info);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace hr::gl
