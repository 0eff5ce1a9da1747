// OBJ text: whatever it holds, a mesh that comes out is inside the unit cube
// and its faces name only its own vertices.
#include <cmath>

#include "assets/obj_loader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Mesh mesh;
    if (!parseObjText(std::string_view(reinterpret_cast<const char*>(data), size), mesh)) return 0;
    if (mesh.vertices.empty() || mesh.faces.empty() || mesh.faces.size() % 2 != 0) fuzz::fail("mesh shape");
    const int n = int(mesh.vertices.size());
    for (const MeshFace& f : mesh.faces)
        if (f.a < 0 || f.a >= n || f.b < 0 || f.b >= n || f.c < 0 || f.c >= n) fuzz::fail("face index");
    for (const MeshVertex& v : mesh.vertices)
        for (float c : {v.x, v.y, v.z})
            if (!std::isfinite(c) || std::fabs(c) > 1.0001f) fuzz::fail("vertex outside the unit cube");
    return 0;
}
