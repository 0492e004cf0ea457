#pragma once
// The triangles of a (partly filled) sprite quad in the quad's own frame: positions from -0.5 to
// 0.5, texture coordinates from 0 to 1 with v = 0 at the image's top row. A horizontal fill keeps
// the left part; a radial fill keeps a pie that starts at the top and runs clockwise.
#include <vector>

#include "platform/core/Math.h"

namespace hr {

struct QuadVertex {
    Vec2 position;
    Vec2 uv;
};

// Three vertices per triangle; empty when nothing is filled.
std::vector<QuadVertex> filledQuad(float fillAmount, bool radial);

}  // namespace hr
