#pragma once
// The GLES 3.0 shader programs of the renderer and the small helpers that build them.
#include <GLES3/gl3.h>

namespace hr::gl {

// Lit flat-colour meshes, one instance per copy: model matrix and colour per instance.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The soft blob shadows: instances of a unit ground disc.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Sprites, fillable images, text (distance-field glyphs with an outline) and plain boxes, all in
// one vertex stream with a per-vertex mode.
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

// Compiles and links; 0 (after one "RENDER: ..." error line) on failure.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource, const char* name);

}  // namespace hr::gl
