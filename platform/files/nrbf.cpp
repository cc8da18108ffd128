/*
 * Turns an object graph into a .NET binary serialization stream (NRBF) and back. A caller builds a
 * Graph with the add_ functions, whose Refs are indices into its objects, and write() runs a
 * Writer that numbers objects as it meets them from the root. read() runs a Reader that stores
 * objects under their stream ids, then turns those ids into indices and checks that the root
 * reaches them all. The typed getters at the end take strings, lists and primitive arrays out of a
 * finished graph.
 */
#include "platform/files/nrbf.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <unordered_map>
#include <utility>

namespace er::nrbf {

// Both directions memcpy numbers and whole primitive arrays without swapping bytes.
static_assert(std::endian::native == std::endian::little, "NRBF values are stored little-endian");

namespace {

// These values are the record type bytes of the stream itself, so they cannot be renumbered. A
// type not listed here makes a read fail.
enum Record : std::uint8_t {
  kHeader = 0,
  kClassWithId = 1,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kBinaryObjectString = 6,
  kMemberPrimitiveTyped = 8,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
  kArraySinglePrimitive = 15,
  kArraySingleObject = 16,
};

constexpr std::string_view kArrayListName = "System.Collections.ArrayList";
// Object arrays longer than this are refused: a null run can claim millions
// of items in five bytes, and no record of ours comes near it.
constexpr std::int32_t kMaxObjectArrayItems = 1 << 16;
// Bounds the recursion from record() into class_record() or object_array() and back. Top-level
// records have depth 0 and the records in their slots depth 1, so depth 32 passes and 33 fails.
// Our own Writer stays at depth 1, because it queues nested objects and writes references to them.
constexpr int kMaxDepth = 32;
// What one stream may make in all, sized for the save records at their
// largest: two lists of kMaxObjectArrayItems items, a string for each item,
// and the record around them. The writer (like .NET) numbers objects and
// libraries from 1 as it meets them, so no id exceeds their count.
constexpr std::size_t kMaxObjects = 2 * kMaxObjectArrayItems + 256;  // objects and libraries
// Comes to 135168. An array's full length is charged up front, so a run of nulls costs as much as
// the items it stands for.
constexpr std::size_t kMaxValues = 2 * kMaxObjectArrayItems + 4096;  // member values and array items
// A description costs one plus its member count, so that of an ArrayList, with three members,
// costs 4.
constexpr std::size_t kMaxClassParts = 1024;                         // class descriptions and their members

std::size_t primitive_size(Primitive p) {
  switch (p) {
    case Primitive::Boolean: return 1;
    case Primitive::Int32:
    case Primitive::Single: return 4;
    case Primitive::Double: return 8;
  }
  return 0;
}

// Checked before primitive_code() casts a byte to Primitive, so the switches over Primitive meet
// just the kinds they handle. Another kind needs a case here, in primitive_size(), in
// value_primitive() and in the primitive() functions of both Out and Reader.
bool supported_primitive(std::uint8_t code) {
  return code == 1 || code == 6 || code == 8 || code == 11;
}

// Which primitive a value holds, if it is one.
bool value_primitive(const Value& v, Primitive& p) {
  // The case numbers are positions in the Value variant, so reordering its alternatives breaks
  // this switch and the one in Out::primitive(). Null and Ref fall to the default.
  switch (v.index()) {
    case 1: p = Primitive::Boolean; return true;
    case 2: p = Primitive::Int32; return true;
    case 3: p = Primitive::Single; return true;
    case 4: p = Primitive::Double; return true;
    default: return false;
  }
}

// ---------------------------------------------------------------- writing

// Appends to a byte buffer that grows in large steps; finish() trims it.
class Out {
 public:
  // Takes over the capacity the vector already has, so a reused buffer need not grow again. Until
  // finish() the vector is longer than what was written; n_ is the true length.
  explicit Out(std::vector<std::uint8_t>& b) : b_(b) { b_.resize(std::max<std::size_t>(b_.capacity(), 4096)); }
  void finish() { b_.resize(n_); }
  void u8(std::uint8_t v) { *room(1) = v; }
  void i32(std::int32_t v) { std::memcpy(room(4), &v, 4); }
  void put(const void* p, std::size_t n) {
    if (n) std::memcpy(room(n), p, n);
  }
  // The byte length goes first, seven bits at a time from the low end, with the top bit set while
  // more follow. For 300 bytes that is AC 02: 300 & 0x7F is 0x2C, plus the top bit, then 300 >> 7
  // is 2.
  void str(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    while (n >= 0x80) {
      u8(static_cast<std::uint8_t>(n | 0x80));
      n >>= 7;
    }
    u8(static_cast<std::uint8_t>(n));
    put(s.data(), s.size());
  }
  // Writes the bare value. Its type code has to be in the stream already, from the class
  // description or from the byte after kMemberPrimitiveTyped.
  void primitive(const Value& v) {
    switch (v.index()) {
      case 1: u8(std::get<bool>(v) ? 1 : 0); break;
      case 2: i32(std::get<std::int32_t>(v)); break;
      case 3: { float f = std::get<float>(v); put(&f, 4); break; }
      case 4: { double d = std::get<double>(v); put(&d, 8); break; }
      default: break;
    }
  }

 private:
  // Reserves k bytes and moves past them. The pointer holds until the next call, which may
  // reallocate. With 4096 bytes of which 4090 are used, asking for 10 grows the buffer to
  // max(8192, 4100) = 8192.
  std::uint8_t* room(std::size_t k) {
    if (b_.size() - n_ < k) b_.resize(std::max(b_.size() * 2, n_ + k));
    std::uint8_t* p = b_.data() + n_;
    n_ += k;
    return p;
  }
  std::vector<std::uint8_t>& b_;
  std::size_t n_ = 0;
};

// Writes the objects the root reaches, breadth first. ids_ runs parallel to the graph's objects
// and holds 0 until an object is first met; it then gets the next id, which may be referred to
// before the object itself is written. Class names, strings and descriptions are remembered by
// pointer or view, so the graph must not change while this runs.
class Writer {
 public:
  Writer(const Graph& g, std::vector<std::uint8_t>& out, std::string& error)
      : g_(g), out_(out), error_(error), ids_(g.objects.size(), 0) {}

  bool run() {
    if (g_.root.index >= g_.objects.size() || g_.at(g_.root).kind != ObjectKind::Class)
      return fail("the root is not a class object");
    // The root is numbered before anything is written because the header carries its id. With
    // next_id_ starting at 1, the root is object 1.
    ids_[g_.root.index] = next_id_++;
    out_.u8(kHeader);
    out_.i32(ids_[g_.root.index]);
    // The header id, then version 1.0 as major and minor, which Reader::run() insists on.
    out_.i32(-1);
    out_.i32(1);
    out_.i32(0);
    if (!object(g_.root.index)) return false;
    // Writing an object can append to queue_, so the size is tested afresh each round and the
    // position is kept as an index, not an iterator.
    while (head_ < queue_.size())
      if (!object(queue_[head_++])) return false;
    out_.u8(kMessageEnd);
    out_.finish();
    return true;
  }

 private:
  bool fail(std::string msg) {
    error_ = std::move(msg);
    return false;
  }

  // Gives the id of a library and writes its record when the name is new. That record goes out at
  // once, so this must be called between records: class_object() collects the ids it needs before
  // it writes its own type byte.
  std::int32_t library(const std::string& name) {
    for (const auto& [n, id] : libraries_)
      if (*n == name) return id;
    std::int32_t id = next_id_++;
    libraries_.emplace_back(&name, id);
    out_.u8(kBinaryLibrary);
    out_.i32(id);
    out_.str(name);
    return id;
  }

  bool object(std::uint32_t index) {
    const Object& o = g_.objects[index];
    const std::int32_t id = ids_[index];
    switch (o.kind) {
      case ObjectKind::Class: return class_object(o, id);
      case ObjectKind::PrimitiveArray:
        // elements() must hold exactly length times the element size, as the reader derives the
        // byte count from the length. Three Int32 items need 12 bytes.
        if (o.elements().size() != o.length * primitive_size(o.element))
          return fail("a primitive array's bytes do not match its length");
        out_.u8(kArraySinglePrimitive);
        out_.i32(id);
        out_.i32(static_cast<std::int32_t>(o.length));
        out_.u8(static_cast<std::uint8_t>(o.element));
        out_.put(o.elements().data(), o.elements().size());
        return true;
      case ObjectKind::ObjectArray: return object_array(o, id);
      case ObjectKind::String: break;
    }
    // value() writes strings in place and does not queue them, and run() demands a class as root,
    // so strings should not arrive here.
    return fail("a string cannot stand as its own record here");
  }

  // The first object of a class carries the full description; later ones carry a kClassWithId
  // record naming that first object's id. Classes are matched by the address of their ClassInfo,
  // so objects should share one description: two equal copies would both be written out.
  bool class_object(const Object& o, std::int32_t id) {
    if (!o.cls) return fail("a class object has no class description");
    const ClassInfo& c = *o.cls;
    if (o.values.size() != c.members.size())
      return fail("class " + c.name + " has " + std::to_string(o.values.size()) + " values for " +
                  std::to_string(c.members.size()) + " members");
    std::int32_t metadata = 0;
    for (const auto& [cls, first] : metadata_)
      if (cls == &c) metadata = first;
    // Zero stands for "not described yet", which works because ids start at 1.
    if (metadata) {
      out_.u8(kClassWithId);
      out_.i32(id);
      out_.i32(metadata);
    } else {
      std::vector<std::int32_t> member_libraries;
      for (const auto& m : c.members)
        if (m.type == MemberType::Class) member_libraries.push_back(library(m.library));
      // An empty library name marks a system class, which gets its own record type and no library
      // id at the end. Reader leaves the name empty for such classes, so the distinction survives
      // a round trip.
      const bool system = c.library.empty();
      const std::int32_t lib = system ? 0 : library(c.library);
      metadata_.emplace_back(&c, id);
      out_.u8(system ? kSystemClassWithMembersAndTypes : kClassWithMembersAndTypes);
      out_.i32(id);
      out_.str(c.name);
      out_.i32(static_cast<std::int32_t>(c.members.size()));
      for (const auto& m : c.members) out_.str(m.name);
      // The format wants the type bytes of all members together, and after them the extra details
      // of those members that have some. Hence the separate loops, with next_lib walking
      // member_libraries in the same member order in which it was filled.
      for (const auto& m : c.members) out_.u8(static_cast<std::uint8_t>(m.type));
      std::size_t next_lib = 0;
      for (const auto& m : c.members) {
        switch (m.type) {
          case MemberType::Primitive:
          case MemberType::PrimitiveArray: out_.u8(static_cast<std::uint8_t>(m.primitive)); break;
          case MemberType::SystemClass: out_.str(m.class_name); break;
          case MemberType::Class:
            out_.str(m.class_name);
            out_.i32(member_libraries[next_lib++]);
            break;
          default: break;
        }
      }
      if (!system) out_.i32(lib);
    }
    for (std::size_t i = 0; i < c.members.size(); ++i) {
      const MemberInfo& m = c.members[i];
      const Value& v = o.values[i];
      // A primitive member is stored without a tag, so a value of another type would shift
      // everything after it for the reader. Other members take a full record, and a boxed
      // primitive is let through just for those typed Object.
      if (m.type == MemberType::Primitive) {
        Primitive p;
        if (!value_primitive(v, p) || p != m.primitive)
          return fail("member " + m.name + " of " + c.name + " does not hold its primitive type");
        out_.primitive(v);
      } else if (!value(v, m.type == MemberType::Object)) {
        return false;
      }
    }
    return true;
  }

  bool object_array(const Object& o, std::int32_t id) {
    out_.u8(kArraySingleObject);
    out_.i32(id);
    out_.i32(static_cast<std::int32_t>(o.values.size()));
    std::int32_t nulls = 0;
    // Writes the pending nulls in their shortest form: one null takes 1 byte, 2 to 255 take 2
    // bytes, and 256 or more take 5. It has to run before a non-null item and once more after the
    // loop, or nulls at the end of the array would be lost.
    auto flush = [&] {
      if (nulls == 1) {
        out_.u8(kObjectNull);
      } else if (nulls > 1 && nulls < 256) {
        out_.u8(kObjectNullMultiple256);
        out_.u8(static_cast<std::uint8_t>(nulls));
      } else if (nulls >= 256) {
        out_.u8(kObjectNullMultiple);
        out_.i32(nulls);
      }
      nulls = 0;
    };
    for (const Value& v : o.values) {
      if (std::holds_alternative<std::monostate>(v)) {
        ++nulls;
        continue;
      }
      flush();
      if (!value(v, true)) return false;
    }
    flush();
    return true;
  }

  // A value in a slot that holds a record: null, a boxed primitive (only
  // where the slot is typed object), a string written in place or a
  // reference to an object written later.
  bool value(const Value& v, bool boxed_ok) {
    Primitive p;
    if (std::holds_alternative<std::monostate>(v)) {
      out_.u8(kObjectNull);
      return true;
    }
    if (value_primitive(v, p)) {
      if (!boxed_ok) return fail("a primitive value stands in a slot that is not typed object");
      out_.u8(kMemberPrimitiveTyped);
      out_.u8(static_cast<std::uint8_t>(p));
      out_.primitive(v);
      return true;
    }
    const std::uint32_t index = std::get<Ref>(v).index;
    if (index >= g_.objects.size()) return fail("a reference points past the objects of the graph");
    // A reference into ids_, so the assignments below register the object; ids_ keeps its size, so
    // it stays valid.
    std::int32_t& id = ids_[index];
    const Object& o = g_.objects[index];
    // Strings of equal text share one id even when they are separate objects in the graph. The
    // first is written in place; a second object with the same text takes the earlier id and
    // becomes a kMemberReference.
    if (id == 0 && o.kind == ObjectKind::String) {
      const std::int32_t earlier = written_string(o.text);
      if (!earlier) {
        id = next_id_++;
        remember_string(o.text, id);
        out_.u8(kBinaryObjectString);
        out_.i32(id);
        out_.str(o.text);
        return true;
      }
      id = earlier;
    } else if (id == 0) {
      // The id is given out now and the record follows when run() reaches the queue entry. An
      // object met again, even inside a cycle, already has an id and is not queued twice.
      id = next_id_++;
      queue_.push_back(index);
    }
    out_.u8(kMemberReference);
    out_.i32(id);
    return true;
  }

  // Id of a string of equal text written before, or 0. A few strings are
  // searched in a list, many through a hash map.
  std::int32_t written_string(std::string_view text) const {
    if (strings_.size() < kStringListMax) {
      for (const auto& [t, id] : strings_)
        if (t == text) return id;
      return 0;
    }
    auto it = string_map_.find(text);
    return it == string_map_.end() ? 0 : it->second;
  }
  void remember_string(std::string_view text, std::int32_t id) {
    // The string that brings the list to 32 entries copies the whole list into the map. strings_
    // then stays at 32, which sends later lookups and additions to the map.
    if (strings_.size() < kStringListMax) {
      strings_.emplace_back(text, id);
      if (strings_.size() == kStringListMax) string_map_.insert(strings_.begin(), strings_.end());
    } else {
      string_map_.emplace(text, id);
    }
  }
  static constexpr std::size_t kStringListMax = 32;

  const Graph& g_;
  Out out_;
  std::string& error_;
  std::vector<std::int32_t> ids_;
  std::int32_t next_id_ = 1;
  std::vector<std::pair<const std::string*, std::int32_t>> libraries_;
  std::vector<std::pair<const ClassInfo*, std::int32_t>> metadata_;
  std::vector<std::pair<std::string_view, std::int32_t>> strings_;
  std::unordered_map<std::string_view, std::int32_t> string_map_;
  std::vector<std::uint32_t> queue_;
  std::size_t head_ = 0;
};

// ---------------------------------------------------------------- reading

bool valid_utf8(const std::uint8_t* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    std::uint32_t cp;
    // Lead bytes C0 and C1 could only start overlong forms, and those above F4 would pass
    // U+10FFFF, so they fall through to the refusal.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (n - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // Refuses what the lead byte alone cannot rule out: overlong forms (E0 80 80 gives 0, below
    // 0x800), surrogates (ED A0 80 gives 0xD800) and values past the end of Unicode (F4 90 80 80
    // gives 0x110000).
    if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += len;
  }
  return true;
}

// Whether every byte is 0 or 1, eight bytes at a time.
bool all_bits_0_or_1(const std::uint8_t* p, std::size_t n) {
  // ORs the bytes together and looks at bits 1 to 7 of each at the end. For 1, 0, 2 the OR is 3,
  // and 3 & 0xFE is 2, so the answer is false. Empty input gives true.
  std::uint64_t high = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    high |= w;
  }
  for (; i < n; ++i) high |= p[i];
  return (high & 0xFEFEFEFEFEFEFEFEull) == 0;
}

// Reads in two phases. While records come in, a Ref holds a stream id, since it may point to an
// object still to come; resolve() then swaps ids for indices. Without copy_arrays, primitive
// arrays are views into the input, which must then outlive the graph.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, Graph& g, std::string& error, bool copy_arrays)
      : b_(bytes), g_(g), error_(error), copy_arrays_(copy_arrays) {}

  bool run() {
    // Whatever the graph held is dropped at the start, and a failed read leaves the objects made
    // so far, perhaps with unresolved Refs. Use the graph only when this returns true.
    g_.objects.clear();
    g_.objects.reserve(32);
    index_of_id_.reserve(64);
    std::uint8_t tag;
    std::int32_t root, header, major, minor;
    if (!u8(tag)) return false;
    if (tag != kHeader) return fail("not a serialization stream (record type " + std::to_string(tag) + ")");
    if (!i32(root) || !i32(header) || !i32(major) || !i32(minor)) return false;
    if (major != 1 || minor != 0)
      return fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    for (;;) {
      if (!u8(tag)) return false;
      if (tag == kMessageEnd) break;
      if (tag == kBinaryLibrary) {
        if (!library()) return false;
        continue;
      }
      // Nulls, references and boxed primitives make sense only in a slot, so they are refused
      // here. The value that record() sets is not kept, as a top-level object is found again by
      // its id.
      if (tag != kClassWithId && tag != kSystemClassWithMembersAndTypes && tag != kClassWithMembersAndTypes &&
          tag != kBinaryObjectString && tag != kArraySinglePrimitive && tag != kArraySingleObject)
        return fail_at(pos_ - 1, "record type " + std::to_string(tag) + " cannot stand at the top level");
      Value v;
      if (!record(tag, v, 0)) return false;
    }
    if (pos_ != b_.size())
      return fail(std::to_string(b_.size() - pos_) + " bytes follow the end of the stream");
    // resolve() must come before all_reachable(), which uses the index in a Ref to address its
    // `seen` table.
    if (!resolve()) return false;
    if (!lookup(root, g_.root)) return fail_at(1, "the root object " + std::to_string(root) + " is missing");
    if (g_.at(g_.root).kind != ObjectKind::Class) return fail_at(1, "the root object is not a class");
    return all_reachable();
  }

 private:
  bool fail(std::string msg) { return fail_at(pos_, std::move(msg)); }
  // Keeps the first message, the one closest to the cause, which relies on read() having cleared
  // `error`.
  bool fail_at(std::size_t at, std::string msg) {
    if (error_.empty()) error_ = msg + " (at byte " + std::to_string(at) + ")";
    return false;
  }
  bool need(std::size_t n) {
    // pos_ does not pass the end, so the subtraction cannot wrap, whereas pos_ + n could overflow.
    if (b_.size() - pos_ >= n) return true;
    return fail("the stream ends early");
  }
  // Counts what the stream makes against its limit, before it is made.
  bool spend(std::size_t& used, std::size_t n, std::size_t limit, std::string_view what) {
    // `used` stays at or below `limit`, so the subtraction cannot wrap. A refused request leaves
    // the counter unchanged.
    if (n > limit - used) return fail("the stream makes more than " + std::to_string(limit) + " " + std::string(what));
    used += n;
    return true;
  }
  std::size_t remaining() const { return b_.size() - pos_; }
  bool u8(std::uint8_t& v) {
    if (!need(1)) return false;
    v = b_[pos_++];
    return true;
  }
  bool i32(std::int32_t& v) {
    if (!need(4)) return false;
    std::memcpy(&v, b_.data() + pos_, 4);
    pos_ += 4;
    return true;
  }
  bool count(std::int32_t& v, std::string_view what) {
    if (!i32(v)) return false;
    if (v < 0) return fail(std::string(what) + " is negative");
    return true;
  }
  bool str(std::string& s) {
    std::string_view v;
    if (!str_view(v)) return false;
    s.assign(v);
    return true;
  }
  // A string of the input, checked and not copied.
  bool str_view(std::string_view& s) {
    std::uint32_t n = 0;
    // Reverses Out::str(): AC 02 gives 0x2C + (2 << 7) = 300. The fifth byte, at shift 28, may be
    // 7 at most, which caps the length at 2^31 - 1 and also rules out a sixth byte, as a
    // continuation bit would exceed 7.
    for (int shift = 0;; shift += 7) {
      std::uint8_t c;
      if (!u8(c)) return false;
      if (shift == 28 && c > 0x07) return fail("bad string length");
      n |= static_cast<std::uint32_t>(c & 0x7F) << shift;
      if (!(c & 0x80)) break;
    }
    if (n > remaining()) return fail("a string of " + std::to_string(n) + " bytes runs past the end");
    const std::uint8_t* p = b_.data() + pos_;
    if (!valid_utf8(p, n)) return fail("a string is not valid UTF-8");
    s = std::string_view(reinterpret_cast<const char*>(p), n);
    pos_ += n;
    return true;
  }
  bool primitive_code(Primitive& p) {
    std::uint8_t c;
    if (!u8(c)) return false;
    if (!supported_primitive(c)) return fail("unsupported primitive type " + std::to_string(c));
    p = static_cast<Primitive>(c);
    return true;
  }
  bool primitive(Primitive p, Value& v) {
    if (!need(primitive_size(p))) return false;
    const std::uint8_t* at = b_.data() + pos_;
    switch (p) {
      case Primitive::Boolean:
        if (*at > 1) return fail("a boolean is neither 0 nor 1");
        v = *at == 1;
        break;
      case Primitive::Int32: { std::int32_t x; std::memcpy(&x, at, 4); v = x; break; }
      case Primitive::Single: { float x; std::memcpy(&x, at, 4); v = x; break; }
      case Primitive::Double: { double x; std::memcpy(&x, at, 8); v = x; break; }
    }
    pos_ += primitive_size(p);
    return true;
  }

  bool library() {
    std::int32_t id;
    std::string_view name;
    // Libraries count against the same limit as objects because the writer numbers both from one
    // counter. The name stays a view into the input.
    if (!i32(id) || !str_view(name) || !spend(objects_, 1, kMaxObjects, "objects and libraries")) return false;
    if (!libraries_.emplace(id, name).second) return fail("library id " + std::to_string(id) + " appears twice");
    return true;
  }

  // Registers a new object under its stream id; returns its index.
  bool add(std::int32_t id, Object o, std::uint32_t& index) {
    // The id is bounded before it sizes index_of_id_, so one large id in a short stream cannot
    // claim a huge table.
    if (id <= 0 || static_cast<std::size_t>(id) > std::min(b_.size(), kMaxObjects))
      return fail("object id " + std::to_string(id) + " is out of range");
    if (!spend(objects_, 1, kMaxObjects, "objects and libraries")) return false;
    if (index_of_id_.size() <= static_cast<std::size_t>(id)) index_of_id_.resize(id + 1, 0);
    if (index_of_id_[id]) return fail("object id " + std::to_string(id) + " appears twice");
    index = static_cast<std::uint32_t>(g_.objects.size());
    g_.objects.push_back(std::move(o));
    // Stored plus one, so that 0 means an id not in use. lookup() takes the one off again.
    index_of_id_[id] = index + 1;
    return true;
  }

  // .NET writes only what the root reaches; anything else would be read,
  // held and never used.
  bool all_reachable() {
    // Walks from the root with a stack of its own rather than by recursion, since references can
    // chain objects far deeper than kMaxDepth. Strings and primitive arrays have no values and end
    // a path.
    std::vector<std::uint8_t> seen(g_.objects.size(), 0);
    std::vector<std::uint32_t> todo{g_.root.index};
    seen[g_.root.index] = 1;
    std::size_t reached = 1;
    while (!todo.empty()) {
      const std::uint32_t i = todo.back();
      todo.pop_back();
      for (const Value& v : g_.objects[i].values)
        if (const Ref* r = std::get_if<Ref>(&v); r && !seen[r->index]) {
          seen[r->index] = 1;
          ++reached;
          todo.push_back(r->index);
        }
    }
    if (reached == g_.objects.size()) return true;
    // Finds the lowest stream id whose object was not reached, for the message. The loop ends
    // because at least one such object exists and add() gave it an id.
    std::size_t id = 1;
    while (!index_of_id_[id] || seen[index_of_id_[id] - 1]) ++id;
    error_ = "object " + std::to_string(id) + " is not reachable from the root";
    return false;
  }

  bool lookup(std::int32_t id, Ref& r) const {
    // Serves references, class metadata ids and the root alike; false means that no object has
    // been added under this id.
    if (id <= 0 || static_cast<std::size_t>(id) >= index_of_id_.size() || !index_of_id_[id]) return false;
    r.index = index_of_id_[id] - 1;
    return true;
  }

  // Object references are read as stream ids and turned into indices here,
  // once every object is known.
  bool resolve() {
    for (Object& o : g_.objects)
      for (Value& v : o.values)
        if (auto* r = std::get_if<Ref>(&v)) {
          const auto id = static_cast<std::int32_t>(r->index);
          if (!lookup(id, *r)) {
            error_ = "reference to missing object " + std::to_string(id);
            return false;
          }
        }
    return true;
  }

  // One record in a slot (or at the top level): sets `v` to null, a boxed
  // primitive or a reference (by stream id until resolve()).
  bool record(std::uint8_t tag, Value& v, int depth) {
    if (depth > kMaxDepth) return fail("objects nest too deeply");
    const std::size_t at = pos_ - 1;
    // Library records may stand right before the record that fills a slot. They are stored and the
    // next type byte takes over, so the slot still receives exactly one value.
    while (tag == kBinaryLibrary) {
      if (!library() || !u8(tag)) return false;
    }
    std::int32_t id;
    switch (tag) {
      case kObjectNull: v = std::monostate{}; return true;
      case kMemberPrimitiveTyped: {
        Primitive p;
        return primitive_code(p) && primitive(p, v);
      }
      case kMemberReference:
        if (!i32(id)) return false;
        // Checked while the id is still signed, because Ref holds it unsigned.
        if (id <= 0) return fail("reference to object id " + std::to_string(id));
        v = Ref{static_cast<std::uint32_t>(id)};
        return true;
      case kBinaryObjectString: {
        Object o;
        std::uint32_t index;
        if (!i32(id) || !str(o.text) || !add(id, std::move(o), index)) return false;
        break;
      }
      case kClassWithId:
      case kSystemClassWithMembersAndTypes:
      case kClassWithMembersAndTypes:
        if (!class_record(tag, id, depth)) return false;
        break;
      case kArraySinglePrimitive:
        if (!primitive_array(id)) return false;
        break;
      case kArraySingleObject:
        if (!object_array(id, depth)) return false;
        break;
      default: return fail_at(at, "unexpected record type " + std::to_string(tag));
    }
    // Strings, classes and arrays come here once registered, and the slot refers to them by id
    // exactly as a kMemberReference would.
    v = Ref{static_cast<std::uint32_t>(id)};
    return true;
  }

  // Class name, members, their types and (for a class of a library) the
  // library. Saves repeat the same few classes, so the parsed description is
  // reused when the same bytes name the same library again.
  bool class_metadata(std::uint8_t tag, std::shared_ptr<const ClassInfo>& cls) {
    struct Cached {
      std::uint8_t tag = 0;
      std::vector<std::uint8_t> bytes;
      std::shared_ptr<const ClassInfo> cls;
    };
    // One small cache per thread, so no lock is needed. The kept bytes run from the class name to
    // the end of the member details and leave out the library id that may follow, because the same
    // library can have another id in another stream.
    thread_local std::array<Cached, 4> cache;
    thread_local std::size_t next = 0;
    const std::size_t start = pos_;
    for (const Cached& c : cache) {
      if (!c.cls || c.tag != tag || c.bytes.size() > remaining() ||
          std::memcmp(c.bytes.data(), b_.data() + pos_, c.bytes.size()) != 0)
        continue;
      pos_ += c.bytes.size();
      // The id after the matching bytes is looked up in this stream and compared by name. If the
      // name differs, the position goes back and the next entry is tried. For a system class there
      // is no id to read and the entry fits as it is.
      const std::string_view* library = nullptr;
      if (tag == kClassWithMembersAndTypes && !library_of(library)) return false;
      if (!library || *library == c.cls->library) {
        cls = c.cls;
        // A cache hit costs as much as a parsed description, so whether a stream passes the limit
        // does not depend on what was read before.
        return spend(class_parts_, 1 + cls->members.size(), kMaxClassParts, "class descriptions and members");
      }
      pos_ = start;
    }
    auto c = std::make_shared<ClassInfo>();
    bool cacheable = true;  // not when member classes name libraries
    std::int32_t n;
    if (!str(c->name) || !count(n, "member count")) return false;
    // A member needs at least two bytes, one for its name's length and one for its type, so a
    // count above half the rest is refused before resize() makes room for it.
    if (static_cast<std::size_t>(n) > remaining() / 2)
      return fail(std::to_string(n) + " members cannot fit in the rest of the stream");
    if (!spend(class_parts_, 1 + static_cast<std::size_t>(n), kMaxClassParts, "class descriptions and members"))
      return false;
    c->members.resize(n);
    for (auto& m : c->members)
      if (!str(m.name)) return false;
    for (auto& m : c->members) {
      std::uint8_t t;
      if (!u8(t)) return false;
      if (t > 7) return fail("bad member type " + std::to_string(t));
      m.type = static_cast<MemberType>(t);
    }
    for (auto& m : c->members) {
      switch (m.type) {
        case MemberType::Primitive:
        case MemberType::PrimitiveArray:
          if (!primitive_code(m.primitive)) return false;
          break;
        case MemberType::SystemClass:
          if (!str(m.class_name)) return false;
          break;
        case MemberType::Class: {
          // The library of a member's class, when it came before.
          std::int32_t lib;
          if (!str(m.class_name) || !i32(lib)) return false;
          // An id not seen yet leaves m.library empty and is not an error. The class's own
          // library, in contrast, must be known by the time library_of() runs.
          if (auto it = libraries_.find(lib); it != libraries_.end()) m.library = it->second;
          // The library id lies inside the compared bytes and has a meaning in this stream alone,
          // so equal bytes elsewhere might name another library.
          cacheable = false;
          break;
        }
        default: break;
      }
    }
    const std::size_t end = pos_;
    if (tag == kClassWithMembersAndTypes) {
      const std::string_view* library = nullptr;
      if (!library_of(library)) return false;
      c->library = *library;
    }
    if (cacheable) {
      // Replaces the four slots in turn, the oldest entry first.
      Cached& slot = cache[next++ % cache.size()];
      slot.tag = tag;
      slot.bytes.assign(b_.data() + start, b_.data() + end);
      slot.cls = c;
    }
    cls = std::move(c);
    return true;
  }

  bool library_of(const std::string_view*& name) {
    std::int32_t lib;
    if (!i32(lib)) return false;
    auto it = libraries_.find(lib);
    if (it == libraries_.end()) return fail("unknown library id " + std::to_string(lib));
    name = &it->second;
    return true;
  }

  // Registers the object before reading its members, so nested records can already name it as
  // class metadata. The values gather in a local vector and are stored by index at the end,
  // because nested objects may reallocate g_.objects and a reference into it would dangle.
  bool class_record(std::uint8_t tag, std::int32_t& id, int depth) {
    std::shared_ptr<const ClassInfo> cls;
    if (!i32(id)) return false;
    if (tag == kClassWithId) {
      std::int32_t metadata;
      Ref r;
      if (!i32(metadata)) return false;
      // The id may belong to any class object read so far, also one that itself came as
      // kClassWithId, since they share the same ClassInfo pointer.
      if (!lookup(metadata, r) || g_.at(r).kind != ObjectKind::Class)
        return fail("class metadata " + std::to_string(metadata) + " is unknown");
      cls = g_.at(r).cls;
    } else if (!class_metadata(tag, cls)) {
      return false;
    }
    Object o;
    o.kind = ObjectKind::Class;
    o.cls = cls;
    std::uint32_t index;
    if (!add(id, std::move(o), index)) return false;
    if (!spend(values_, cls->members.size(), kMaxValues, "member values and array items")) return false;
    std::vector<Value> values(cls->members.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      const MemberInfo& m = cls->members[i];
      if (m.type == MemberType::Primitive) {
        if (!primitive(m.primitive, values[i])) return false;
        continue;
      }
      std::uint8_t t;
      if (!u8(t) || !record(t, values[i], depth + 1)) return false;
    }
    g_.objects[index].values = std::move(values);
    return true;
  }

  bool primitive_array(std::int32_t& id) {
    Object o;
    o.kind = ObjectKind::PrimitiveArray;
    std::int32_t n;
    if (!i32(id) || !count(n, "array length") || !primitive_code(o.element)) return false;
    const std::size_t bytes = static_cast<std::size_t>(n) * primitive_size(o.element);
    // Checked before the bytes are read or copied, so a false length costs no memory.
    if (bytes > remaining()) return fail("an array of " + std::to_string(n) + " items runs past the end");
    const std::uint8_t* p = b_.data() + pos_;
    if (o.element == Primitive::Boolean && !all_bits_0_or_1(p, bytes)) return fail("a boolean is neither 0 nor 1");
    o.length = static_cast<std::uint32_t>(n);
    if (copy_arrays_) o.raw.assign(p, p + bytes);
    else o.view = std::span(p, bytes);
    pos_ += bytes;
    std::uint32_t index;
    return add(id, std::move(o), index);
  }

  bool object_array(std::int32_t& id, int depth) {
    std::int32_t n;
    if (!i32(id) || !count(n, "array length")) return false;
    // The length limits come before the allocation because a null run takes a few bytes whatever
    // its length, so the input size does not bound the item count.
    if (n > kMaxObjectArrayItems) return fail("an object array of " + std::to_string(n) + " items is too long");
    if (!spend(values_, static_cast<std::size_t>(n), kMaxValues, "member values and array items")) return false;
    Object o;
    o.kind = ObjectKind::ObjectArray;
    std::uint32_t index;
    if (!add(id, std::move(o), index)) return false;
    std::vector<Value> items;
    // Items other than null runs take at least a byte each, so the reservation is held to the
    // bytes left; runs may still grow the vector later.
    items.reserve(std::min<std::size_t>(n, remaining()));
    while (items.size() < static_cast<std::size_t>(n)) {
      std::uint8_t t;
      if (!u8(t)) return false;
      if (t == kObjectNullMultiple256 || t == kObjectNullMultiple) {
        std::int32_t run = 0;
        if (t == kObjectNullMultiple256) {
          std::uint8_t c;
          if (!u8(c)) return false;
          run = c;
        } else if (!i32(run)) {
          return false;
        }
        // A run must be at least 1, or a stream could repeat empty runs without progress in the
        // array. With 4 of 10 items read, a run of 6 completes the array and one of 7 is refused.
        if (run < 1 || static_cast<std::size_t>(run) > n - items.size())
          return fail("a run of " + std::to_string(run) + " nulls does not fit the array");
        items.resize(items.size() + run);
        continue;
      }
      Value v;
      if (!record(t, v, depth + 1)) return false;
      items.push_back(v);
    }
    g_.objects[index].values = std::move(items);
    return true;
  }

  std::span<const std::uint8_t> b_;
  Graph& g_;
  std::string& error_;
  const bool copy_arrays_;
  std::size_t pos_ = 0;
  std::vector<std::uint32_t> index_of_id_;
  std::unordered_map<std::int32_t, std::string_view> libraries_;  // names within the input
  std::size_t objects_ = 0, values_ = 0, class_parts_ = 0;
};

}  // namespace

// ---------------------------------------------------------------- graph building

Ref Graph::add_string(std::string text) {
  Object o;
  o.kind = ObjectKind::String;
  o.text = std::move(text);
  objects.push_back(std::move(o));
  return Ref{static_cast<std::uint32_t>(objects.size() - 1)};
}

// `values` must follow the order and number of cls->members; write() checks both the count and the
// primitive types.
Ref Graph::add_class(std::shared_ptr<const ClassInfo> cls, std::vector<Value> values) {
  Object o;
  o.kind = ObjectKind::Class;
  o.cls = std::move(cls);
  o.values = std::move(values);
  objects.push_back(std::move(o));
  return Ref{static_cast<std::uint32_t>(objects.size() - 1)};
}

Ref Graph::add_bool_array(std::span<const std::uint8_t> flags) {
  Ref r = add_primitive_array(Primitive::Boolean, flags.data(), flags.size());
  auto& raw = objects.back().raw;
  // Turns other nonzero flags into 1, since the reader refuses a boolean byte that is neither 0
  // nor 1: 0, 5, 1 is stored as 0, 1, 1.
  if (!all_bits_0_or_1(raw.data(), raw.size()))
    for (auto& b : raw) b = b ? 1 : 0;
  return r;
}

// Keeps a view and copies nothing when the flags are already 0 or 1, so the caller's bytes must
// stay alive and unchanged as long as the graph is used. Other flags go through the copying
// add_bool_array().
Ref Graph::add_bool_array_view(std::span<const std::uint8_t> flags) {
  if (!all_bits_0_or_1(flags.data(), flags.size())) return add_bool_array(flags);
  Object o;
  o.kind = ObjectKind::PrimitiveArray;
  o.element = Primitive::Boolean;
  o.length = static_cast<std::uint32_t>(flags.size());
  o.view = flags;
  objects.push_back(std::move(o));
  return Ref{static_cast<std::uint32_t>(objects.size() - 1)};
}

Ref Graph::add_int_array(std::span<const std::int32_t> items) {
  return add_primitive_array(Primitive::Int32, items.data(), items.size());
}

Ref Graph::add_primitive_array(Primitive element, const void* data, std::size_t count) {
  Object o;
  o.kind = ObjectKind::PrimitiveArray;
  o.element = element;
  o.length = static_cast<std::uint32_t>(count);
  const auto* p = static_cast<const std::uint8_t*>(data);
  // Takes the items as raw bytes in memory order, which is also their order in the stream.
  o.raw.assign(p, p + count * primitive_size(element));
  objects.push_back(std::move(o));
  return Ref{static_cast<std::uint32_t>(objects.size() - 1)};
}

Ref Graph::add_object_array(std::vector<Value> items) {
  Object o;
  o.kind = ObjectKind::ObjectArray;
  o.values = std::move(items);
  objects.push_back(std::move(o));
  return Ref{static_cast<std::uint32_t>(objects.size() - 1)};
}

// `size` counts the items in use and may be smaller than the array, as a list can have spare room;
// get_list() refuses one that is larger.
Ref Graph::add_array_list(Ref items_array, std::int32_t size, std::int32_t version) {
  return add_class(array_list_class(), {items_array, size, version});
}

std::shared_ptr<const ClassInfo> array_list_class() {
  // One shared description, so the Writer, which compares addresses, writes it once however many
  // lists there are. add_array_list() passes its values in this member order.
  static const auto cls = [] {
    auto c = std::make_shared<ClassInfo>();
    c->name = kArrayListName;
    c->members = {{"_items", MemberType::ObjectArray, Primitive::Int32, "", ""},
                  {"_size", MemberType::Primitive, Primitive::Int32, "", ""},
                  {"_version", MemberType::Primitive, Primitive::Int32, "", ""}};
    return std::shared_ptr<const ClassInfo>(std::move(c));
  }();
  return cls;
}

bool write(const Graph& g, std::vector<std::uint8_t>& out, std::string& error) {
  // clear() keeps the capacity for Out to reuse. On failure the half-written bytes are dropped, so
  // `out` is empty whenever this returns false.
  out.clear();
  if (Writer(g, out, error).run()) return true;
  out.clear();
  return false;
}

bool read(std::span<const std::uint8_t> bytes, Graph& out, std::string& error, bool copy_arrays) {
  error.clear();
  try {
    return Reader(bytes, out, error, copy_arrays).run();
  } catch (const std::bad_alloc&) {
    error = "not enough memory to read the stream";
    return false;
  }
}

// ---------------------------------------------------------------- typed access

int member_index(const ClassInfo& cls, std::string_view name) {
  for (std::size_t i = 0; i < cls.members.size(); ++i)
    if (cls.members[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {
const Object* object_of(const Graph& g, const Value& v, ObjectKind kind) {
  const Ref* r = std::get_if<Ref>(&v);
  // Gives nullptr for null, a primitive, an index outside the graph or another kind of object, so
  // the getters need one test for all of these. The pointer holds until objects are added.
  if (!r || r->index >= g.objects.size() || g.at(*r).kind != kind) return nullptr;
  return &g.at(*r);
}
bool wrong(std::string& error, std::string_view what, std::string_view expected) {
  error = std::string(what) + " is not " + std::string(expected);
  return false;
}
}  // namespace

bool get_string(const Graph& g, const Value& v, std::string_view what, std::string_view& out,
                std::string& error) {
  // Null reads as an empty text and counts as success, so a caller cannot tell it from "".
  // Otherwise the view points into the graph and lasts as long as the string object does.
  if (std::holds_alternative<std::monostate>(v)) {
    out = {};
    return true;
  }
  const Object* o = object_of(g, v, ObjectKind::String);
  if (!o) return wrong(error, what, "a string");
  out = o->text;
  return true;
}

bool get_list(const Graph& g, const Value& v, std::string_view what, std::span<const Value>& items,
              std::string& error) {
  const Object* list = object_of(g, v, ObjectKind::Class);
  if (!list || list->cls->name != kArrayListName || !list->cls->library.empty())
    return wrong(error, what, "a list");
  // Exactly the list's three fields, as .NET requires to rebuild it.
  const int items_at = member_index(*list->cls, "_items");
  const int size_at = member_index(*list->cls, "_size");
  const int version_at = member_index(*list->cls, "_version");
  if (list->cls->members.size() != 3 || items_at < 0 || size_at < 0 || version_at < 0)
    return wrong(error, what, "a list of _items, _size and _version");
  const Object* array = object_of(g, list->values[items_at], ObjectKind::ObjectArray);
  const auto* size = std::get_if<std::int32_t>(&list->values[size_at]);
  if (!array || !size || !std::holds_alternative<std::int32_t>(list->values[version_at]))
    return wrong(error, what, "a complete list");
  if (*size < 0 || static_cast<std::size_t>(*size) > array->values.size())
    return wrong(error, what, "a list with a size within its items");
  // Spare slots past _size are left out: an array of 4 with _size 3 gives 3 items. The span points
  // into the graph.
  items = std::span<const Value>(array->values.data(), static_cast<std::size_t>(*size));
  return true;
}

bool get_primitive_array(const Graph& g, const Value& v, Primitive type, std::string_view what,
                         const Object*& array, std::string& error) {
  array = object_of(g, v, ObjectKind::PrimitiveArray);
  // `array` may be set even when the element type does not match, so use it only after a true
  // result.
  if (!array || array->element != type) return wrong(error, what, "an array of the right type");
  return true;
}

}  // namespace er::nrbf
