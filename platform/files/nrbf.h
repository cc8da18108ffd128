#pragma once
// Object graphs in the stream format of the .NET binary formatter (MS-NRBF):
// a writer that lays records out the way the .NET formatter does, and a strict
// reader that checks every length, count and reference against the input.
//
// Covered: class records with member types (also repeated by id), system
// classes, strings, boxed primitives, single-dimension primitive and object
// arrays, null runs and member references. Primitive members are bool, int32,
// float and double.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace er::nrbf {

// Primitive type codes of the format (the supported subset).
enum class Primitive : std::uint8_t { Boolean = 1, Double = 6, Int32 = 8, Single = 11 };

// How a class member is typed in its class record.
enum class MemberType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

struct MemberInfo {
  std::string name;
  MemberType type = MemberType::Object;
  Primitive primitive = Primitive::Int32;  // Primitive, PrimitiveArray
  std::string class_name;                  // SystemClass, Class
  std::string library;                     // Class
};

struct ClassInfo {
  std::string name;     // "Outer+Inner" for nested classes
  std::string library;  // empty for a system class
  std::vector<MemberInfo> members;
};

// An object of the graph, by index into Graph::objects.
struct Ref {
  std::uint32_t index = 0;
  friend bool operator==(Ref, Ref) = default;
};

// A member value or array item: null, a primitive (boxed in object slots) or
// an object.
using Value = std::variant<std::monostate, bool, std::int32_t, float, double, Ref>;

enum class ObjectKind : std::uint8_t { String, Class, PrimitiveArray, ObjectArray };

struct Object {
  ObjectKind kind = ObjectKind::String;
  std::string text;                           // String
  std::shared_ptr<const ClassInfo> cls;       // Class
  std::vector<Value> values;                  // Class members in order, ObjectArray items
  Primitive element = Primitive::Boolean;     // PrimitiveArray
  std::uint32_t length = 0;                   // PrimitiveArray element count
  std::vector<std::uint8_t> raw;              // PrimitiveArray elements, little-endian
  std::span<const std::uint8_t> view;         // or elements held elsewhere (when raw is empty)

  std::span<const std::uint8_t> elements() const { return raw.empty() ? view : std::span(raw); }
};

struct Graph {
  std::vector<Object> objects;
  Ref root;

  Ref add_string(std::string text);
  Ref add_class(std::shared_ptr<const ClassInfo> cls, std::vector<Value> values);
  Ref add_bool_array(std::span<const std::uint8_t> flags);  // one byte per flag, 0 or 1
  // The same without a copy when every flag is 0 or 1: `flags` must then
  // outlive the graph.
  Ref add_bool_array_view(std::span<const std::uint8_t> flags);
  Ref add_int_array(std::span<const std::int32_t> items);
  // `count` elements of `element`, little-endian at `data`.
  Ref add_primitive_array(Primitive element, const void* data, std::size_t count);
  Ref add_object_array(std::vector<Value> items);
  // A System.Collections.ArrayList whose _items array is `items_array`.
  Ref add_array_list(Ref items_array, std::int32_t size, std::int32_t version);

  const Object& at(Ref r) const { return objects[r.index]; }
};

// The class description of System.Collections.ArrayList.
std::shared_ptr<const ClassInfo> array_list_class();

// Writes `g` from its root into `out` (replacing its content). Equal strings
// are written once and referenced afterwards. Fails (with `error` set and
// `out` empty) only on a graph whose values do not fit their member types.
bool write(const Graph& g, std::vector<std::uint8_t>& out, std::string& error);

// Reads one stream into `out`. On failure returns false and sets `error` to a
// one-line description (with the byte offset where one applies); `out` is
// then unspecified. Without `copy_arrays` primitive arrays view into `bytes`,
// which must then outlive `out`.
//
// What a stream may make is bounded by what the save records can hold (two
// lists of at most 65536 items, a string for each): about 131,000 objects and
// libraries, as many member values and array items in all, and 1024 class
// descriptions and members. Every object must be reachable from the root.
// Time is linear in the input; running out of memory is an error, not an
// exception.
bool read(std::span<const std::uint8_t> bytes, Graph& out, std::string& error, bool copy_arrays = true);

// Reading helpers for decoders of known records. Each returns false and sets
// `error` naming `what` when the value is not of the asked kind.
bool get_string(const Graph& g, const Value& v, std::string_view what, std::string_view& out,
                std::string& error);  // null reads as ""; `out` views into `g`
// Items of a System.Collections.ArrayList (the first _size of its _items).
bool get_list(const Graph& g, const Value& v, std::string_view what,
              std::span<const Value>& items, std::string& error);
// Elements of a primitive array of `type`.
bool get_primitive_array(const Graph& g, const Value& v, Primitive type, std::string_view what,
                         const Object*& array, std::string& error);

// Index of the member named `name` in `cls`, or -1.
int member_index(const ClassInfo& cls, std::string_view name);

}  // namespace er::nrbf
