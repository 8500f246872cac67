#pragma once

// A mesh that ships inside the library: vertices of three floats and faces of
// eight ints, four vertex indices (a negative fourth index marks a triangle)
// followed by four values drawing ignores.
struct BuiltInMesh
{
    int vertexCount;
    const float *vertices;
    int faceCount;
    const int *faces;
};

// The mesh of that name ("PinAvatar", the pin marker), or null.
const BuiltInMesh *findBuiltInMesh(const char *name);

// The pin marker, looked up by the first posing tool; null before.
extern const BuiltInMesh *pinMesh;
