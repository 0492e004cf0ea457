/*
 * Works out how deep two spheres or boxes overlap and where a ray first meets one, keeping no
 * state between calls. Every overlap gives a normal pointing from the first shape toward the
 * second, a depth and a point. It is filled in even when the shapes are apart, with a negative
 * depth, so callers must check the sign. Boxes are handled in their own frame, which needs axes of
 * unit length at right angles to each other.
 */
#include "platform/physics/Shapes.h"

#include <cmath>
#include <limits>

namespace hr::physics {
namespace {

float component(const Vec3& v, int k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); }

// Local coordinates of a world point in the box's frame.
Vec3 toLocal(const BoxShape& b, const Vec3& p) {
    Vec3 d = p - b.center;
    return {dot(d, b.axis[0]), dot(d, b.axis[1]), dot(d, b.axis[2])};
}

// Clamps each local coordinate to the box, so a point already inside comes back as itself. Half
// extents must not be negative, as std::clamp needs its low bound below its high one.
Vec3 closestPointInBox(const BoxShape& b, const Vec3& p) {
    Vec3 local = toLocal(b, p);
    Vec3 out = b.center;
    for (int k = 0; k < 3; ++k) {
        float h = component(b.half, k);
        out += b.axis[k] * std::clamp(component(local, k), -h, h);
    }
    return out;
}

}  // namespace

// Half the size of the world-aligned bounds: a box of half extents 1 turned 45 degrees about y
// reaches 0.71 + 0.71 = 1.41 along x and z.
Vec3 boxExtents(const BoxShape& b) {
    Vec3 e;
    for (int k = 0; k < 3; ++k) {
        float h = component(b.half, k);
        e.x += std::fabs(b.axis[k].x) * h;
        e.y += std::fabs(b.axis[k].y) * h;
        e.z += std::fabs(b.axis[k].z) * h;
    }
    return e;
}

Overlap overlap(const SphereShape& a, const SphereShape& b, const Vec3& fallbackNormal) {
    Overlap o;
    Vec3 d = b.center - a.center;
    float dist = d.length();
    o.normal = dist > 1e-6f ? d / dist : fallbackNormal;
    // With radii 1 and 0.5 at distance 1.2 the depth is 0.3 and the point lies 0.85 from a,
    // between b's surface at 0.7 and a's at 1.
    o.depth = a.radius + b.radius - dist;
    // Midway through the overlap along the line of centres.
    o.point = a.center + o.normal * (a.radius - o.depth * 0.5f);
    return o;
}

Overlap overlap(const BoxShape& a, const SphereShape& b, bool sideways) {
    Overlap o;
    Vec3 local = toLocal(a, b.center);
    bool inside =
        std::fabs(local.x) <= a.half.x && std::fabs(local.y) <= a.half.y && std::fabs(local.z) <= a.half.z;
    if (!inside) {
        Vec3 closest = closestPointInBox(a, b.center);
        Vec3 d = b.center - closest;
        float dist = d.length();
        // A centre practically on the surface gives no usable direction, so the one from the box's
        // centre stands in.
        o.normal = dist > 1e-6f ? d / dist : (b.center - a.center).normalized();
        o.depth = b.radius - dist;
        o.point = closest;
        return o;
    }
    // Centre inside the box: leave through the nearest face.
    int upright = 0;
    // Finds the box axis nearest to vertical, to be skipped below: a body that keeps its height
    // could not follow a push through the top or bottom.
    if (sideways)
        for (int k = 1; k < 3; ++k)
            if (std::fabs(a.axis[k].y) > std::fabs(a.axis[upright].y)) upright = k;
    int axis = 0;
    float best = std::numeric_limits<float>::max();
    for (int k = 0; k < 3; ++k) {
        if (sideways && k == upright) continue;
        float room = component(a.half, k) - std::fabs(component(local, k));
        if (room < best) {
            best = room;
            axis = k;
        }
    }
    float side = component(local, axis) >= 0 ? 1.0f : -1.0f;
    o.normal = a.axis[axis] * side;
    // The centre must first reach the face, then clear it by a radius: 0.3 from the face with
    // radius 0.5 gives 0.8.
    o.depth = b.radius + best;
    o.point = b.center + o.normal * best;
    return o;
}

Overlap overlap(const SphereShape& a, const BoxShape& b, bool sideways) {
    Overlap o = overlap(b, a, sideways);
    o.normal = -o.normal;
    return o;
}

// Separating axis test over six face directions and nine edge pairs. The smallest overlap wins,
// and any gap beats any overlap because it is negative.
Overlap overlap(const BoxShape& a, const BoxShape& b) {
    Vec3 d = b.center - a.center;
    Overlap o;
    float best = std::numeric_limits<float>::max();
    Vec3 bestAxis = Vec3::right();
    auto test = [&](Vec3 axis, float preference) {
        float len = axis.length();
        if (len < 1e-5f) return;  // parallel edges: the face axes already cover this direction
        axis = axis / len;
        float ra = 0, rb = 0;
        for (int k = 0; k < 3; ++k) {
            ra += component(a.half, k) * std::fabs(dot(a.axis[k], axis));
            rb += component(b.half, k) * std::fabs(dot(b.axis[k], axis));
        }
        float proj = dot(d, axis);
        float overlapAlong = ra + rb - std::fabs(proj);
        // Edge axes win only when clearly better, which keeps resting boxes on their faces.
        float score = overlapAlong > 0 ? overlapAlong * preference : overlapAlong;
        if (score < best) {
            best = score;
            bestAxis = proj >= 0 ? axis : -axis;
            // The depth stays unweighted: an edge overlap of 0.098 scores 0.103 and loses to a
            // face at 0.1, while 0.09 scores 0.0945 and wins, stored as 0.09.
            o.depth = overlapAlong;
        }
    };
    for (int k = 0; k < 3; ++k) test(a.axis[k], 1.0f);
    for (int k = 0; k < 3; ++k) test(b.axis[k], 1.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) test(cross(a.axis[i], b.axis[j]), 1.05f);
    o.normal = bestAxis;
    o.point = (closestPointInBox(a, b.center) + closestPointInBox(b, a.center)) * 0.5f;
    return o;
}

// The direction must have unit length, since the quadratic leaves out its squared length. A ray
// starting inside or on the sphere misses, and distance is written only on a hit.
bool raycast(const Ray& ray, const SphereShape& s, float maxDistance, float& distance) {
    Vec3 m = ray.origin - s.center;
    float c = m.lengthSquared() - s.radius * s.radius;
    if (c <= 0) return false;
    float b = dot(m, ray.direction);
    if (b > 0) return false;  // outside and pointing away
    float disc = b * b - c;
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxDistance) return false;
    distance = t;
    return true;
}

bool raycast(const Ray& ray, const BoxShape& box, float maxDistance, float& distance) {
    Vec3 o = toLocal(box, ray.origin);
    Vec3 dir{dot(ray.direction, box.axis[0]), dot(ray.direction, box.axis[1]),
             dot(ray.direction, box.axis[2])};
    if (std::fabs(o.x) <= box.half.x && std::fabs(o.y) <= box.half.y && std::fabs(o.z) <= box.half.z)
        return false;
    float enter = 0, exit = maxDistance;
    for (int k = 0; k < 3; ++k) {
        float ok = component(o, k), dk = component(dir, k), h = component(box.half, k);
        // Parallel to this pair of faces: dividing would give useless limits, so the origin must
        // already lie between them.
        if (std::fabs(dk) < 1e-12f) {
            if (std::fabs(ok) > h) return false;
            continue;
        }
        float t1 = (-h - ok) / dk, t2 = (h - ok) / dk;
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
        // Starting from 0 and maxDistance, this also rejects boxes behind the origin or beyond
        // reach.
        if (enter > exit) return false;
    }
    distance = enter;
    return true;
}

}  // namespace hr::physics
