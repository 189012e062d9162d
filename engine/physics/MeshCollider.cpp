/*
 * Supplies the triangle geometry for a static collider. CreateShape gathers a vertex list and an
 * index list, three indices to a triangle, either from the built-in box or plane or from an OBJ
 * file through ParseObj. It then scales the vertices, copies them into a Bullet mesh and returns a
 * shape that owns that mesh. A file that can't be read, or one without faces, gives no shape.
 */
#include "engine/physics/MeshCollider.h"

#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsState.h"

namespace eng {

namespace {

// A triangle mesh shape that owns its triangles.
struct MeshHolder {
    std::unique_ptr<btTriangleMesh> mesh;
};
// The holder comes first among the bases so that the mesh exists before Bullet builds its tree
// from it, and outlives the shape, which keeps only a pointer to it.
struct OwnedMeshShape : MeshHolder, btBvhTriangleMeshShape {
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m) : MeshHolder{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

// Bits 0, 1 and 2 of a corner's number choose its side in x, y and z: corner 5 is (0.5, -0.5,
// 0.5). Faces wind counter-clockwise seen from outside.
void AddBox(std::vector<Vec3>& v, std::vector<int>& t) {
    for (int i = 0; i < 8; ++i) v.push_back(Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (auto& f : faces) t.insert(t.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
}

void AddPlane(std::vector<Vec3>& v, std::vector<int>& t) {
    v.insert(v.end(), {Vec3(-5, 0, -5), Vec3(5, 0, -5), Vec3(5, 0, 5), Vec3(-5, 0, 5)});
    t.insert(t.end(), {0, 2, 1, 0, 3, 2});
}

}  // namespace

bool MeshCollider::ParseObj(const std::string& text, std::vector<Vec3>& vertices, std::vector<int>& triangles, std::string* error) {
    vertices.clear();
    triangles.clear();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    std::vector<int> face;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string tag;
        ls >> tag;
        if (tag == "v") {
            Vec3 p;
            if (!(ls >> p.x >> p.y >> p.z)) {
                if (error) *error = "line " + std::to_string(lineNo) + ": a vertex needs three numbers";
                return false;
            }
            vertices.push_back(p);
        } else if (tag == "f") {
            face.clear();
            std::string item;
            while (ls >> item) {
                int idx = std::atoi(item.c_str());  // "a/b/c" reads as a
                // A negative index counts back from the vertices read so far: with four read, both
                // -1 and 4 give 3. Zero, or text that is no number, ends as -1 and is refused
                // below.
                idx = idx < 0 ? static_cast<int>(vertices.size()) + idx : idx - 1;
                if (idx < 0 || idx >= static_cast<int>(vertices.size())) {
                    if (error) *error = "line " + std::to_string(lineNo) + ": face index out of range";
                    return false;
                }
                face.push_back(idx);
            }
            for (size_t i = 2; i < face.size(); ++i) triangles.insert(triangles.end(), {face[0], face[i - 1], face[i]});
        }
    }
    return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale, Vec3& c) const {
    c = Vec3(0);
    std::vector<Vec3> v;
    std::vector<int> t;
    if (mesh.empty()) {
        if (primitive == MeshPrimitive::Box) AddBox(v, t);
        else AddPlane(v, t);
    } else {
        std::string path = gameObject->GetWorld().GetEngine().assets.FullPath(mesh);
        std::ifstream f(path, std::ios::binary);
        std::stringstream buf;
        buf << f.rdbuf();
        std::string err;
        if (!f || !ParseObj(buf.str(), v, t, &err)) {
            Log::Error("mesh collider on '" + gameObject->Path() + "': cannot read " + mesh + (err.empty() ? "" : ": " + err));
            return nullptr;
        }
    }
    // A file without faces parses without an error, so it ends here with nothing logged.
    if (t.empty()) return nullptr;
    auto tm = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        tm->addTriangle(phys::ToBt(v[t[i]] * scale), phys::ToBt(v[t[i + 1]] * scale), phys::ToBt(v[t[i + 2]] * scale));
    return std::make_unique<OwnedMeshShape>(std::move(tm));
}

float MeshCollider::Volume(const Vec3&) const { return 0; }

int MeshCollider::ShapeParams(float* out) const {
    out[0] = static_cast<float>(primitive);
    // Cut to 24 bits, which a float holds exactly, so the same path compares equal.
    out[1] = static_cast<float>(std::hash<std::string>{}(mesh) & 0xFFFFFF);
    return 2;
}

}  // namespace eng
