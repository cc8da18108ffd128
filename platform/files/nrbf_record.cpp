/*
 * Converts record fields to graph values and back, and tests whether a stream's root class fits a
 * record. When encoding, encode_list adds its arrays and strings to the graph that EncodeState
 * refers to. When decoding, match_class comes first, as its slots tell the caller which value
 * belongs to which field. The decode_member overloads then run twice per field, with apply false
 * to check and with apply true to store. Failures come back as false with a text in error.
 */
#include "platform/files/nrbf_record.h"


namespace er::nrbf::detail {

namespace {

// The variant must hold exactly P, as nothing is converted: an int32 value for a float member is
// an error.
template <class P>
bool primitive_member(const Value& v, std::string_view name, P& out, std::string& error, bool apply) {
  if (const P* p = std::get_if<P>(&v)) {
    if (apply) out = *p;
    return true;
  }
  error = "member " + std::string(name) + " has the wrong type";
  return false;
}

// Puts a prefix before the text a failed get_ helper left in error; the false result lets callers
// return the call itself.
bool member_error(std::string& error) {
  error.insert(0, "member ");
  return false;
}

}  // namespace

Value encode_list(EncodeState& s, const ObjectList& list) {
  const auto size = static_cast<std::int32_t>(list.size());
  Ref items;
  if (list.empty()) {
    // The first empty list of a record adds this array and later ones reuse its Ref, so they all
    // point at one object.
    if (!s.have_empty) s.empty_items = s.g.add_object_array({}), s.have_empty = true;
    items = s.empty_items;
  } else {
    // The capacity a .NET list reaches by adding the items one by one.
    std::size_t capacity = 4;
    while (capacity < list.size()) capacity *= 2;
    // Five items give capacity 8: slots 0 to 4 are filled and 5 to 7 keep the default Value, as
    // does the slot of a null item.
    std::vector<Value> values(capacity);
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (const auto* n = std::get_if<std::int32_t>(&list[i])) values[i] = *n;
      else if (const auto* t = std::get_if<std::string>(&list[i])) values[i] = s.g.add_string(*t);
    }
    items = s.g.add_object_array(std::move(values));
  }
  return s.g.add_array_list(items, size, size);
}

bool decode_member(const Graph&, const Value& v, std::string_view name, bool& out, std::string& error, bool apply) {
  return primitive_member(v, name, out, error, apply);
}
bool decode_member(const Graph&, const Value& v, std::string_view name, std::int32_t& out, std::string& error,
                   bool apply) {
  return primitive_member(v, name, out, error, apply);
}
bool decode_member(const Graph&, const Value& v, std::string_view name, float& out, std::string& error, bool apply) {
  return primitive_member(v, name, out, error, apply);
}
bool decode_member(const Graph&, const Value& v, std::string_view name, double& out, std::string& error, bool apply) {
  return primitive_member(v, name, out, error, apply);
}

bool decode_member(const Graph& g, const Value& v, std::string_view name, std::string& out, std::string& error,
                   bool apply) {
  std::string_view text;
  if (!get_string(g, v, name, text, error)) return member_error(error);
  if (apply) out = text;
  return true;
}

bool decode_member(const Graph& g, const Value& v, std::string_view name, BoolArray& out, std::string& error,
                   bool apply) {
  const Object* a;
  if (!get_primitive_array(g, v, Primitive::Boolean, name, a, error)) return member_error(error);
  if (apply) out.assign(a->elements().begin(), a->elements().end());  // reuses the capacity `out` has
  return true;
}

bool decode_member(const Graph& g, const Value& v, std::string_view name, ObjectList& out, std::string& error,
                   bool apply) {
  std::span<const Value> items;
  if (!get_list(g, v, name, items, error)) return member_error(error);
  if (apply) {
    out.clear();
    out.reserve(items.size());
  }
  // Runs in both passes, so a bad item is found before out has been cleared.
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Value& item = items[i];
    std::string_view text;
    if (std::holds_alternative<std::monostate>(item)) {
      if (apply) out.emplace_back();
    } else if (const auto* n = std::get_if<std::int32_t>(&item)) {
      if (apply) out.emplace_back(*n);
    } else if (get_string(g, item, name, text, error)) {
      if (apply) out.emplace_back(std::in_place_type<std::string>, text);
    } else {
      // Replaces whatever get_string wrote, so that the message gives the item's index.
      error = "item " + std::to_string(i) + " of " + std::string(name) + " is neither null, an int nor a string";
      return false;
    }
  }
  return true;
}

bool match_class(const Graph& g, const ClassInfo& expected, std::vector<int>& slots, std::string& error) {
  const ClassInfo& got = *g.at(g.root).cls;
  if (got.name != expected.name) {
    error = "the stream holds " + got.name + ", not " + expected.name;
    return false;
  }
  // Equal counts also keep got.members[i] in the loop below within range.
  if (got.members.size() != expected.members.size()) {
    error = got.name + " has " + std::to_string(got.members.size()) + " members, not " +
            std::to_string(expected.members.size());
    return false;
  }
  slots.assign(expected.members.size(), -1);
  for (std::size_t i = 0; i < expected.members.size(); ++i) {
    const MemberInfo& want = expected.members[i];
    // Members usually come in the expected order.
    const int at = got.members[i].name == want.name ? static_cast<int>(i) : member_index(got, want.name);
    if (at < 0) {
      error = got.name + " has no member " + want.name;
      return false;
    }
    const MemberInfo& have = got.members[at];
    // For strings and lists member_for sets Int32 as mere filler, so the primitive type is
    // compared for these two kinds alone.
    const bool typed_primitive = want.type == MemberType::Primitive || want.type == MemberType::PrimitiveArray;
    if (have.type != want.type || (typed_primitive && have.primitive != want.primitive) ||
        (want.type == MemberType::SystemClass && have.class_name != want.class_name)) {
      error = "member " + want.name + " of " + got.name + " has the wrong type";
      return false;
    }
    // With resume, Coin expected and Coin, resume in the stream, slots becomes {1, 0}.
    slots[i] = at;
  }
  return true;
}

}  // namespace er::nrbf::detail
