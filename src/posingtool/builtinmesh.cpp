#include "builtinmesh.h"

#include <QtCore/QVector>

#include <cmath>
#include <cstring>

const BuiltInMesh *pinMesh = nullptr;

namespace {

// A pin: a thin needle from the origin up to a round head, leaning the way
// the marker is drawn (head towards -x, +y, +z), about 4 x 5 x 4 units.
struct PinGeometry
{
    QVector<float> vertices;
    QVector<int> faces;
    BuiltInMesh mesh;

    int vertex(float x, float y, float z)
    {
        vertices << x << y << z;
        return vertices.size() / 3 - 1;
    }
    void triangle(int a, int b, int c) { faces << a << b << c << -1 << 0 << 0 << 0 << -1; }
    void quad(int a, int b, int c, int d) { faces << a << b << c << d << 0 << 0 << 0 << 0; }

    PinGeometry()
    {
        const float head[3] = {-2.9f, 4.0f, 2.95f};
        const float radius = 1.05f;
        const int segments = 8;
        const int rings = 6;
        const float pi = 3.14159265f;

        // The needle: a fan of triangles from the tip to a small ring at the
        // head.
        const int tip = vertex(0.0f, 0.0f, 0.0f);
        int needle[segments];
        for (int s = 0; s < segments; ++s) {
            const float a = 2.0f * pi * float(s) / float(segments);
            needle[s] = vertex(head[0] + 0.06f * std::cos(a), head[1], head[2] + 0.06f * std::sin(a));
        }
        for (int s = 0; s < segments; ++s)
            triangle(tip, needle[s], needle[(s + 1) % segments]);

        // The head: a sphere of quads with triangle caps.
        const int top = vertex(head[0], head[1] + radius, head[2]);
        const int bottom = vertex(head[0], head[1] - radius, head[2]);
        int ring[rings - 1][segments];
        for (int r = 1; r < rings; ++r) {
            const float polar = pi * float(r) / float(rings);
            for (int s = 0; s < segments; ++s) {
                const float a = 2.0f * pi * float(s) / float(segments);
                ring[r - 1][s] = vertex(head[0] + radius * std::sin(polar) * std::cos(a),
                                        head[1] + radius * std::cos(polar),
                                        head[2] + radius * std::sin(polar) * std::sin(a));
            }
        }
        for (int s = 0; s < segments; ++s) {
            const int n = (s + 1) % segments;
            triangle(top, ring[0][n], ring[0][s]);
            triangle(bottom, ring[rings - 2][s], ring[rings - 2][n]);
            for (int r = 0; r < rings - 2; ++r)
                quad(ring[r][s], ring[r][n], ring[r + 1][n], ring[r + 1][s]);
        }
        mesh = {vertices.size() / 3, vertices.constData(), faces.size() / 8, faces.constData()};
    }
};

} // namespace

const BuiltInMesh *findBuiltInMesh(const char *name)
{
    static const char pinName[] = "PinAvatar";
    if (!name || std::strcmp(name, pinName) != 0)
        return nullptr;
    static const PinGeometry pin;
    return &pin.mesh;
}
