/*
 * Parses OBJ text line by line into an indexed triangle mesh. Positions, colours, uvs and normals
 * collect in separate lists, and each face record looks its corners up in them, so a record must
 * come before the faces that use it. Smooth corners are shared between faces, while flat ones get
 * vertices of their own. Only after the last line are the vertices converted to the engine's
 * handedness. The first error stops the parse and empties the output.
 */
#include "engine/render/MeshData.h"

#include <charconv>
#include <map>
#include <tuple>

namespace eng::render {

namespace {

// Cuts the first token off line and leaves the rest in it. An empty result means that the line is
// used up. Counting '\r' as a space makes files with CRLF endings work.
std::string_view NextToken(std::string_view& line) {
  size_t b = line.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) {
    line = {};
    return {};
  }
  size_t e = line.find_first_of(" \t\r", b);
  std::string_view tok = line.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b);
  line = e == std::string_view::npos ? std::string_view{} : line.substr(e);
  return tok;
}

bool ParseFloat(std::string_view tok, float& out) {
  if (tok.empty()) return false;
  auto res = std::from_chars(tok.data(), tok.data() + tok.size(), out);
  // The whole token has to be a number, so "1.5x" fails instead of reading as 1.5.
  return res.ec == std::errc() && res.ptr == tok.data() + tok.size();
}

// Resolves a 1-based (or negative, counted from the end) OBJ index into a 0-based one; -1 when
// absent, -2 when out of range.
int ResolveIndex(std::string_view tok, size_t count) {
  if (tok.empty()) return -1;
  int v = 0;
  auto res = std::from_chars(tok.data(), tok.data() + tok.size(), v);
  if (res.ec != std::errc() || res.ptr != tok.data() + tok.size() || v == 0) return -2;
  // With count 8, "3" gives 2, "-1" gives 7 and "-8" gives 0, while "9" and "-9" give -2. The sum
  // is done in long long so that extreme values cannot overflow.
  const long long i = v > 0 ? v - 1LL : static_cast<long long>(count) + v;
  return i >= 0 && i < static_cast<long long>(count) ? static_cast<int>(i) : -2;
}

}  // namespace

Status ParseOBJ(std::string_view text, const std::string& sourceName, MeshData& out) {
  out = {};
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec4> colours;  // per position; white unless the v record carries one
  std::vector<glm::vec2> uvs;
  std::map<std::tuple<int, int, int>, std::uint32_t> shared;  // (v, vt, vn) -> vertex
  std::vector<std::uint32_t> face;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    out = {};
    return Status::Fail(sourceName + ":" + std::to_string(lineNo) + ": " + why);
  };

  while (!text.empty()) {
    ++lineNo;
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // The last line may lack a newline. Without the npos case, nl + 1 would wrap to 0 and the same
    // text would be read forever.
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::string_view kind = NextToken(line);

    if (kind == "v" || kind == "vn" || kind == "vt") {
      const int n = kind == "vt" ? 2 : 3;
      float c[3] = {0, 0, 0};
      for (int i = 0; i < n; ++i)
        if (!ParseFloat(NextToken(line), c[i]))
          return fail("record '" + std::string(kind) + "' needs " + std::to_string(n) + " numbers");
      if (kind == "v") {
        positions.emplace_back(c[0], c[1], c[2]);
        glm::vec4 rgb{1.0f};
        // A fourth value starts a colour, so two more must follow it.
        if (std::string_view r = NextToken(line); !r.empty()) {
          if (!ParseFloat(r, rgb.r) || !ParseFloat(NextToken(line), rgb.g) || !ParseFloat(NextToken(line), rgb.b))
            return fail("record 'v' colour needs 3 numbers after the position");
        }
        // One entry per position, white included, keeps both lists the same length, so a corner's
        // position index also finds its colour.
        colours.push_back(rgb);
      }
      if (kind == "vn") normals.push_back(glm::normalize(glm::vec3(c[0], c[1], c[2])));
      if (kind == "vt") uvs.emplace_back(c[0], c[1]);
    } else if (kind == "f") {
      face.clear();
      // A face is smooth only if every corner names a normal; otherwise it is shaded flat and
      // gets its own corners so the face normal does not leak into neighbours.
      bool hasNormals = true;
      // This pass walks a copy of the line, so the corners are still there for the loop below. It
      // has to finish first, because one corner without a normal makes the whole face flat.
      for (std::string_view probe = line, tok = NextToken(probe); !tok.empty(); tok = NextToken(probe)) {
        size_t s1 = tok.find('/');
        size_t s2 = s1 == std::string_view::npos ? s1 : tok.find('/', s1 + 1);
        hasNormals = hasNormals && s2 != std::string_view::npos && s2 + 1 < tok.size();
      }
      for (std::string_view tok = NextToken(line); !tok.empty(); tok = NextToken(line)) {
        // "7//3" splits into position 7, no uv and normal 3. In "7/2" there is no second slash, so
        // the uv part runs to the end of the token.
        size_t s1 = tok.find('/');
        size_t s2 = s1 == std::string_view::npos ? s1 : tok.find('/', s1 + 1);
        std::string_view pv = tok.substr(0, s1);
        std::string_view tv = s1 == std::string_view::npos ? std::string_view{}
                                                           : tok.substr(s1 + 1, s2 - s1 - 1);
        std::string_view nv = s2 == std::string_view::npos ? std::string_view{} : tok.substr(s2 + 1);
        const int p = ResolveIndex(pv, positions.size());
        const int t = ResolveIndex(tv, uvs.size());
        const int n = ResolveIndex(nv, normals.size());
        // A position is required, so absent (-1) is an error too. For uv and normal, only a bad
        // index (-2) is.
        if (p < 0) return fail("face corner '" + std::string(tok) + "' has a bad vertex index");
        if (t == -2 || n == -2) return fail("face corner '" + std::string(tok) + "' has a bad index");
        Vertex v;
        v.position = positions[static_cast<size_t>(p)];
        v.colour = colours[static_cast<size_t>(p)];
        if (t >= 0) v.uv = uvs[static_cast<size_t>(t)];
        if (!hasNormals) {
          face.push_back(static_cast<std::uint32_t>(out.vertices.size()));
          out.vertices.push_back(v);
          continue;
        }
        // n cannot be -1 here: hasNormals means that every corner has text after its second slash.
        v.normal = normals[static_cast<size_t>(n)];
        // The key covers all three indices, so a position used with two normals becomes two
        // vertices and the hard edge survives.
        auto [it, added] = shared.try_emplace(std::make_tuple(p, t, n),
                                              static_cast<std::uint32_t>(out.vertices.size()));
        if (added) out.vertices.push_back(v);
        face.push_back(it->second);
      }
      if (face.size() < 3) return fail("face needs at least 3 corners");
      if (!hasNormals) {
        // The first three corners set the normal for the whole polygon, still in the file's
        // right-handed space. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1). If they lie on one
        // line the cross product is zero and cannot be normalized, hence the upward fallback.
        const glm::vec3 a = out.vertices[face[0]].position;
        glm::vec3 n = glm::cross(out.vertices[face[1]].position - a, out.vertices[face[2]].position - a);
        n = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
        for (std::uint32_t i : face) out.vertices[i].normal = n;
      }
      // Five corners give (0,1,2), (0,2,3) and (0,3,4). A fan like this fits convex polygons.
      for (size_t i = 1; i + 1 < face.size(); ++i)
        out.indices.insert(out.indices.end(), {face[0], face[i], face[i + 1]});
    }
  }
  if (out.indices.empty()) return fail("no faces");
  // Done per vertex at the end, since a shared vertex handled per face could be mirrored twice.
  // Index order stays as it is.
  for (Vertex& v : out.vertices) {
    v.position.x = -v.position.x;
    v.normal.x = -v.normal.x;
    v.uv.y = 1.0f - v.uv.y;
  }
  return Status::Ok();
}

}  // namespace eng::render
