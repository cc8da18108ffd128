#pragma once
// Mesh renderer: a flat quad or a box at its object's 3D transform, drawn
// with a material (main texture, tint and a scrolling texture offset) that
// can be swapped at run time.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace er {

struct Material {
  std::string texture;  // main texture: a picture name ("" : flat tint)
  Color color = Color::white();
  // Shift of the main texture in texture widths and heights; the texture
  // repeats, so only the fractional part shows.
  Vec2 texture_offset{0, 0};
  bool operator==(const Material&) const = default;
};

// A picture name alone, or {"texture", "color", "offset"} (each optional).
template <>
struct FieldCodec<Material> {
  static constexpr const char* type_name = "material (picture name or {texture, color, offset})";
  static bool load(Material& v, const Json& j, LoadContext& ctx);
  static void copy(Material& d, const Material& s, const CloneContext&) { d = s; }
  static Json save(const Material& v);
};

enum class MeshShape { Quad, Box };
inline constexpr const char* kMeshShapeNames[] = {"quad", "box"};
template <>
struct FieldCodec<MeshShape> : NamedEnumCodec<MeshShape, kMeshShapeNames, false> {
  static constexpr const char* type_name = "mesh shape (quad|box)";
};

class MeshRenderer : public Component {
  ER_COMPONENT(MeshRenderer, Component)
 public:
  MeshShape shape = MeshShape::Quad;
  // Local units before the object's scale, centred on it; a quad lies in
  // the local x-y plane and faces the camera unturned.
  Vec3 size{1, 1, 1};
  Material material;
  std::string sorting_layer = "Default";
  int sorting_order = 0;

  static void describe(Describe<MeshRenderer>& d);

  void set_material(const Material& m) {
    material = m;
    ++material_changes_;
  }
  int material_changes() const { return material_changes_; }
  // Scrolls the main texture (adds to its offset, kept within [0, 1)).
  void scroll_texture(Vec2 by);

 private:
  int material_changes_ = 0;
};

}  // namespace er
