// Save-file streams: layout details of the writer, round trips of both save
// records, and a table of damaged streams that the reader must refuse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <new>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/atomic_file.h"
#include "platform/core/log.h"
#include "platform/files/nrbf.h"
#include "platform/files/save_records.h"

namespace {
// When not negative: how many allocations succeed before one fails.
long allocations_until_failure = -1;
}  // namespace

// Counts down only while the counter is not negative. With 2, two allocations succeed and the
// third throws. The decrement leaves -1 at that moment, so exactly one allocation fails and the
// code that handles the failure can allocate again. A size of 0 asks malloc for one byte, because
// malloc(0) may return null and operator new must not.
void* operator new(std::size_t size) {
  if (allocations_until_failure >= 0 && allocations_until_failure-- == 0) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace er {
namespace {

using Bytes = std::vector<std::uint8_t>;
using save::GameManagerSaveData;
using save::GlobalSaveData;
using save::ListItem;

// A literal passed here ends at its first zero byte, so patterns that contain zeros are written as
// brace lists instead. Length prefixes go in as escapes, such as \x06 before _items.
Bytes bytes_of(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Offset of the first occurrence of `needle`; fails the test when absent.
std::size_t find(const Bytes& b, const Bytes& needle, std::size_t from = 0) {
  // Some callers drop the result and use the search only as a check that the pattern exists.
  auto it = std::search(b.begin() + static_cast<std::ptrdiff_t>(from), b.end(), needle.begin(), needle.end());
  EXPECT_NE(it, b.end()) << "pattern not found";
  return static_cast<std::size_t>(it - b.begin());
}
// Overwrites four bytes in place and moves nothing, so every other offset in the stream stays
// valid. The bytes are in the machine's own order, which must be little-endian to match the stream
// format.
void put_i32(Bytes& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }
Bytes i32(std::int32_t v) {
  Bytes b(4);
  put_i32(b, 0, v);
  return b;
}
// Inside the braces {0x0F} is a list with one byte of that value, not a vector of 15 zeros, since
// list construction wins over the size constructor.
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Takes the flag array of stream id `id` (315 flags) out of a level stream,
// as when nothing refers to it any more.
void erase_flag_array(Bytes& b, std::int32_t id) {
  // The record header is ten bytes: the record type, four bytes of id, four of length and one for
  // the element type. One byte per flag follows, so 325 bytes go in all. References to the id are
  // left alone; callers must redirect them first.
  const auto at = static_cast<std::ptrdiff_t>(find(b, cat({{0x0F}, i32(id), i32(315), {0x01}})));
  b.erase(b.begin() + at, b.begin() + at + 10 + 315);
}

// Sets the first and last of the 315 flags to catch a shift by one. The viewed list mixes numbers,
// the same string twice, an entry with no value and an empty string, which must stay different
// from no value.
GlobalSaveData filled_level() {
  GlobalSaveData r;
  r.hit_arr[0] = r.hit_arr[314] = 1;
  r.book_arr[48] = 1;
  r.inv_arr = {3, 0, 12, 0, 7};
  r.story_viewed_arr = {0, 4, std::string("Dialog_\u00e9"), std::string("Dialog_\u00e9"), ListItem{}, std::string()};
  r.your_check_hints = "1,5";
  r.resume = true;
  r.Coin = 250;
  r.current_bg = 3;
  r.gameTime = 12.25f;
  r.book_activated = true;
  return r;
}

// A record the game takes: no empty list entries.
GlobalSaveData playable_level() {
  GlobalSaveData r = filled_level();
  std::erase(r.story_viewed_arr, ListItem{});
  return r;
}

template <class R>
Bytes encoded(const R& r) {
  Bytes b;
  save::encode(r, b);
  return b;
}

TEST(Nrbf, WriterLaysOutNullRunsStringsAndRepeatedClassesAsDotNetDoes) {
  nrbf::Graph g;
  // "x", null, 1, 255 nulls, "x" again (the same object), 256 nulls, 7.
  std::vector<nrbf::Value> items(516);
  // The slots are: 0 the string, 1 null, 2 the number 1, 3 to 257 null, 258 the string, 259 to 514
  // null, 515 the number 7. A run of 255 is the longest that fits a one-byte count, so the run of
  // 256 needs the record with a four-byte count.
  items[0] = g.add_string("x");
  items[2] = std::int32_t{1};
  // Copies the reference, not the text, so both slots name one object.
  items[258] = items[0];
  items[515] = std::int32_t{7};
  // The list claims 5 items over an array of 516 slots, as a list with spare capacity does. The
  // whole array is written, but a reader of the list sees only the first 5.
  const auto list = g.add_array_list(g.add_object_array(items), 5, 1);
  const auto second = g.add_array_list(g.add_object_array({}), 0, 0);
  auto cls = std::make_shared<nrbf::ClassInfo>(
      nrbf::ClassInfo{"A+B", "lib", {{"a", nrbf::MemberType::SystemClass, {}, "System.Collections.ArrayList", ""},
                                     {"b", nrbf::MemberType::SystemClass, {}, "System.Collections.ArrayList", ""},
                                     {"s", nrbf::MemberType::String, {}, "", ""}}});
  // The root's string equals the one in the items array. The root is written first, so the string
  // record itself lands there and the array gets references to it.
  g.root = g.add_class(cls, {list, second, g.add_string("x")});
  Bytes out;
  std::string error;
  ASSERT_TRUE(nrbf::write(g, out, error)) << error;

  // Root id 1, library id 2; members by reference, the equal string by reference too.
  EXPECT_EQ(find(out, cat({{0x0C}, i32(2), {3, 'l', 'i', 'b'}, {0x05}, i32(1)})), 17u);
  // Ids follow the order of first mention: root 1, library 2, the lists 3 and 4, the string 5. The
  // items array of the first list therefore gets 6. Record type 0x09 is a reference, 0x06 a string
  // with its own id.
  find(out, cat({{0x09}, i32(3), {0x09}, i32(4), {0x06}, i32(5), {1, 'x'}}));
  // The second list repeats the first one's class by id.
  find(out, cat({{0x01}, i32(4), i32(3)}));
  // Items: the equal string was written in the root, so here it is a
  // reference; runs of 1, 255 and 256 nulls; boxed ints.
  find(out, cat({{0x10}, i32(6), i32(516), {0x09}, i32(5), {0x0A}, {0x08, 0x08}, i32(1), {0x0D, 0xFF}, {0x09},
                 i32(5), {0x0E}, i32(256), {0x08, 0x08}, i32(7)}));
  // 0x0B is the record that ends a stream.
  EXPECT_EQ(out.back(), 0x0B);

  nrbf::Graph back;
  ASSERT_TRUE(nrbf::read(out, back, error)) << error;
  std::span<const nrbf::Value> got;
  ASSERT_TRUE(nrbf::get_list(back, back.at(back.root).values[0], "a", got, error)) << error;
  // The size comes from the list's own field, not from the 516 slots behind it.
  ASSERT_EQ(got.size(), 5u);
  // Equal references show that sharing survives the round trip, not just equal text.
  EXPECT_EQ(std::get<nrbf::Ref>(got[0]), std::get<nrbf::Ref>(back.at(back.root).values[2]));
}

TEST(Nrbf, NestedClassesOfOtherLibrariesRoundTrip) {
  using nrbf::MemberType;
  using nrbf::Primitive;
  // The inner class lives in another library than the outer one, so the stream has to declare two
  // libraries and tie each class to the right one.
  auto inner = std::make_shared<nrbf::ClassInfo>(nrbf::ClassInfo{
      "Outer+Inner", "Other", {{"d", MemberType::Primitive, Primitive::Double, "", ""},
                               {"ints", MemberType::PrimitiveArray, Primitive::Int32, "", ""}}});
  auto outer = std::make_shared<nrbf::ClassInfo>(nrbf::ClassInfo{
      "Outer", "Main", {{"a", MemberType::Class, {}, "Outer+Inner", "Other"},
                        {"b", MemberType::Class, {}, "Outer+Inner", "Other"},
                        {"o", MemberType::Object, {}, "", ""}}});
  nrbf::Graph g;
  // A negative number, zero and a value that uses the top byte would show a wrong width or byte
  // order.
  const std::vector<std::int32_t> ints = {-1, 0, 1 << 30};
  const auto a = g.add_class(inner, {2.5, g.add_int_array(ints)});
  const auto b = g.add_class(inner, {-0.0, g.add_int_array({})});
  // The float goes into a member declared as a plain object, so its type has to travel with the
  // value. It must come back as a float, not a double.
  g.root = g.add_class(outer, {a, b, 7.25f});
  Bytes out;
  std::string error;
  ASSERT_TRUE(nrbf::write(g, out, error)) << error;
  for (int pass = 0; pass < 2; ++pass) {  // the second read takes class descriptions from the cache
    nrbf::Graph back;
    ASSERT_TRUE(nrbf::read(out, back, error)) << error;
    const auto& root = back.at(back.root);
    EXPECT_EQ(root.cls->library, "Main");
    EXPECT_EQ(root.cls->members[0].library, "Other");
    EXPECT_EQ(std::get<float>(root.values[2]), 7.25f);
    const auto& first = back.at(std::get<nrbf::Ref>(root.values[0]));
    const auto& second = back.at(std::get<nrbf::Ref>(root.values[1]));
    // This compares pointers: both objects must share one class description, not hold two equal
    // ones.
    EXPECT_EQ(first.cls, second.cls);  // written once, then by id
    EXPECT_EQ(first.cls->library, "Other");
    EXPECT_EQ(std::get<double>(first.values[0]), 2.5);
    const nrbf::Object* array;
    ASSERT_TRUE(nrbf::get_primitive_array(back, first.values[1], Primitive::Int32, "ints", array, error));
    // The elements are kept as raw bytes, so they are copied into a typed vector before the
    // comparison.
    std::vector<std::int32_t> got(array->length);
    std::memcpy(got.data(), array->elements().data(), array->elements().size());
    EXPECT_EQ(got, ints);
  }
}

TEST(Nrbf, WriterRefusesGraphsThatDoNotFitTheirClasses) {
  auto cls = std::make_shared<nrbf::ClassInfo>(nrbf::ClassInfo{
      "C", "lib", {{"n", nrbf::MemberType::Primitive, nrbf::Primitive::Int32, "", ""},
                   {"s", nrbf::MemberType::String, {}, "", ""}}});
  struct Case {
    const char* name;
    std::function<void(nrbf::Graph&)> build;
    const char* error;
  };
  // Each graph has a single fault, so the expected message can only come from that. In the float
  // case, for example, the string member is left empty, which is allowed, and only n is wrong.
  const std::vector<Case> cases = {
      {"too few values", [&](nrbf::Graph& g) { g.root = g.add_class(cls, {std::int32_t{1}}); }, "has 1 values for 2"},
      {"float for int", [&](nrbf::Graph& g) { g.root = g.add_class(cls, {1.5f, {}}); }, "member n of C"},
      {"boxed int in a string slot",
       [&](nrbf::Graph& g) { g.root = g.add_class(cls, {std::int32_t{1}, std::int32_t{2}}); }, "not typed object"},
      {"dangling reference", [&](nrbf::Graph& g) { g.root = g.add_class(cls, {std::int32_t{1}, nrbf::Ref{9}}); },
       "points past"},
      {"string root", [&](nrbf::Graph& g) { g.root = g.add_string("x"); }, "root is not a class"},
  };
  for (const auto& c : cases) {
    nrbf::Graph g;
    c.build(g);
    // Starts with two stray bytes to show that a refused write empties the buffer and leaves no
    // partial stream behind.
    Bytes out{1, 2};
    std::string error;
    EXPECT_FALSE(nrbf::write(g, out, error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    EXPECT_TRUE(out.empty()) << c.name;
  }
}

TEST(Nrbf, ReaderTakesObjectsInPlaceAndReferencesInEitherDirection) {
  // Not what .NET writes, but valid: the root's list is inline, its items
  // array comes before the root and is referenced backwards, and a string
  // member refers forward to a string inside that array.
  const Bytes list_class = cat({bytes_of("\x1cSystem.Collections.ArrayList"), i32(3), bytes_of("\x06_items"),
                                bytes_of("\x05_size"), bytes_of("\x08_version"), {0x05, 0x00, 0x00, 0x08, 0x08}});
  // The header names 1 as the root, though array 7 is the first record. That array holds the
  // number 42 and the string with id 8. The list stands in place as the root's first member and
  // points to 7 for its items, with size 2 and version 0; the second member points to 8.
  const Bytes stream = cat({{0x00}, i32(1), i32(-1), i32(1), i32(0),
                            {0x10}, i32(7), i32(2), {0x08, 0x08}, i32(42), {0x06}, i32(8), bytes_of("\x02hi"),
                            {0x0C}, i32(2), bytes_of("\x03lib"),
                            {0x05}, i32(1), bytes_of("\x03R+S"), i32(2), bytes_of("\x01l\x01t"), {0x03, 0x01},
                            bytes_of("\x1cSystem.Collections.ArrayList"), i32(2),
                            {0x04}, i32(3), list_class, {0x09}, i32(7), i32(2), i32(0),
                            {0x09}, i32(8),
                            {0x0B}});
  nrbf::Graph g;
  std::string error;
  ASSERT_TRUE(nrbf::read(stream, g, error)) << error;
  std::span<const nrbf::Value> items;
  std::string_view text;
  // Works only if the reader resolved the list in place and its reference to array 7, so this one
  // call covers both.
  ASSERT_TRUE(nrbf::get_list(g, g.at(g.root).values[0], "l", items, error)) << error;
  ASSERT_TRUE(nrbf::get_string(g, g.at(g.root).values[1], "t", text, error)) << error;
  EXPECT_EQ(std::get<std::int32_t>(items[0]), 42);
  EXPECT_EQ(text, "hi");
  EXPECT_EQ(g.at(g.root).cls->library, "lib");
}

TEST(SaveRecords, BothRecordsRoundTrip) {
  // Sizes the game's default record does not have: empty flag arrays, an empty list, and 700
  // entries without a value, which is more than a one-byte run can count.
  GlobalSaveData odd;
  odd.hit_arr.clear();
  odd.book_arr.assign(50, 1);
  odd.inv_arr.clear();
  odd.story_viewed_arr.assign(700, ListItem{});
  // Lengths are stored seven bits per byte. Two bytes reach 16383, so 20000 needs a third.
  odd.story_viewed_arr.emplace_back(std::in_place_type<std::string>, 20000, 'w');  // a three-byte length
  odd.gameTime = -0.0f;
  GameManagerSaveData app;
  app.recent_games_arr = {1, std::string("2"), ListItem{}};
  app.current_language = "\u65e5\u672c\u8a9e";
  app.global_server_json_str = "{\n}";

  for (const GlobalSaveData& r : {GlobalSaveData{}, filled_level(), odd}) {
    GlobalSaveData back;
    // A value that none of the records holds, so a decode that skipped this member would fail the
    // comparison, even for the default record.
    back.Coin = -5;
    std::string error;
    ASSERT_TRUE(save::decode(encoded(r), back, error)) << error;
    EXPECT_EQ(back, r);
  }
  for (const GameManagerSaveData& r : {GameManagerSaveData{}, app}) {
    GameManagerSaveData back;
    back.Coins = -5;
    std::string error;
    ASSERT_TRUE(save::decode(encoded(r), back, error)) << error;
    EXPECT_EQ(back, r);
  }
  // Here the stream decides which record comes out. The same variable takes both in turn, so the
  // second call also has to replace the first result.
  save::AnyRecord any;
  std::string error;
  ASSERT_TRUE(save::decode_any(encoded(app), any, error)) << error;
  EXPECT_EQ(std::get<GameManagerSaveData>(any), app);
  ASSERT_TRUE(save::decode_any(encoded(odd), any, error)) << error;
  EXPECT_EQ(std::get<GlobalSaveData>(any), odd);
}

TEST(SaveRecords, EveryTruncationIsRefused) {
  const Bytes whole = encoded(filled_level());
  GlobalSaveData out;
  out.Coin = 77;
  // Runs from the empty prefix to the one that lacks just the final end record. One output record
  // serves all rounds, so a single partial write in any of them would show in the check after the
  // loop.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    std::string error;
    ASSERT_FALSE(save::decode(std::span(whole.data(), n), out, error)) << "prefix of " << n;
    ASSERT_FALSE(error.empty());
  }
  EXPECT_EQ(out.Coin, 77);  // untouched
}

// One row of a damage table: a change made to a fresh copy of a good stream, and the text that the
// refusal has to contain. Most changes keep the length, so that everything around the damaged
// field still reads as before.
struct Damage {
  const char* name;
  std::function<void(Bytes&)> apply;
  const char* error;  // fragment of the expected error
};

TEST(SaveRecords, DamagedStreamsAreRefusedWithAClearError) {
  // Patterns in the encoded default app record.
  const Bytes en = {0x02, 'e', 'n'};
  const Bytes first_ref = cat({{0x09}, i32(3)});
  // Start of the first list's class record: type, object id 3 and the name's length, 28. The
  // member count follows at 1 + 4 + 1 + 28 = 34. After its four bytes come the names with their
  // length bytes, 7 + 6 + 9, then three member types, then the primitive types of the last two
  // members. Offsets in the table below add these up.
  const Bytes list_record = {0x04, 0x03, 0, 0, 0, 0x1C};
  // The id is at offset 1 and the length at offset 5.
  const Bytes items_record = cat({{0x10}, i32(7)});
  // The second list reuses the class of object 3. Its own id is at offset 1 and the id it takes
  // the class from at offset 5.
  const Bytes class_with_id = cat({{0x01}, i32(4), i32(3)});
  // Offset 9 is the major version: it comes after the record type, the root id and the header id.
  // The four bytes before the first reference are the root's library id, the last field of a class
  // record before its values. The four bytes after a list's reference to its items are its size.
  const std::vector<Damage> table = {
      {"not a stream", [](Bytes& b) { b[0] = 0x11; }, "not a serialization stream"},
      {"format version", [](Bytes& b) { put_i32(b, 9, 2); }, "unsupported format version 2.0"},
      {"bytes after the end", [](Bytes& b) { b.push_back(0); }, "1 bytes follow the end"},
      {"string longer than the stream", [&](Bytes& b) {
         const auto at = find(b, en);
         // FF 7F reads as 127 + 127 * 128 = 16383, a well-formed length that is far more than the
         // bytes left.
         b[at] = 0xFF, b[at + 1] = 0x7F;
       }, "runs past the end"},
      {"six-byte string length", [&](Bytes& b) {
         const auto at = find(b, en);
         b[at] = 0xFF;
         // The length now reads FF FF FF FF 7F. Five groups of seven set bits make 2^35 - 1, which
         // does not fit a 32-bit length, so it must be refused before it is used.
         b.insert(b.begin() + static_cast<std::ptrdiff_t>(at) + 1, {0xFF, 0xFF, 0xFF, 0x7F});
       }, "bad string length"},
      {"invalid UTF-8", [&](Bytes& b) { b[find(b, en) + 1] = 0xC3; }, "not valid UTF-8"},
      {"missing object", [&](Bytes& b) { put_i32(b, find(b, first_ref) + 1, 99); }, "reference to missing object 99"},
      {"reference to id 0", [&](Bytes& b) { put_i32(b, find(b, first_ref) + 1, 0); }, "reference to object id 0"},
      {"unknown class metadata", [&](Bytes& b) { put_i32(b, find(b, class_with_id) + 5, 6); }, "class metadata 6"},
      {"object id twice", [&](Bytes& b) { put_i32(b, find(b, class_with_id) + 1, 3); }, "object id 3 appears twice"},
      {"object id out of range", [&](Bytes& b) { put_i32(b, find(b, items_record) + 1, 1 << 30); }, "out of range"},
      {"huge member count", [&](Bytes& b) { put_i32(b, find(b, list_record) + 34, 0x7FFFFFFF); }, "cannot fit"},
      {"negative member count", [&](Bytes& b) { put_i32(b, find(b, list_record) + 34, -1); },
       "member count is negative"},
      {"huge object array", [&](Bytes& b) { put_i32(b, find(b, items_record) + 5, 0x7FFFFFFF); }, "too long"},
      {"unsupported primitive", [&](Bytes& b) { b[find(b, list_record) + 34 + 4 + 7 + 6 + 9 + 3] = 0x0C; },
       "unsupported primitive type 12"},
      {"bad member type", [&](Bytes& b) { b[find(b, list_record) + 34 + 4 + 7 + 6 + 9] = 9; }, "bad member type 9"},
      {"unknown library", [&](Bytes& b) { put_i32(b, find(b, first_ref) - 4, 5); }, "unknown library id 5"},
      {"record of an unknown type", [&](Bytes& b) { b[find(b, items_record)] = 0x07; },
       "cannot stand at the top level"},
      {"list size past its items", [&](Bytes& b) { put_i32(b, find(b, cat({{0x09}, i32(7)})) + 5, 1); },
       "a list with a size within its items"},
  };
  const Bytes app = encoded(GameManagerSaveData{});
  for (const auto& d : table) {
    Bytes b = app;
    d.apply(b);
    GameManagerSaveData out;
    // A marker that differs from what decoding would store; it must survive each refusal.
    out.Coins = 5;
    std::string error;
    EXPECT_FALSE(save::decode(b, out, error)) << d.name;
    EXPECT_NE(error.find(d.error), std::string::npos) << d.name << ": " << error;
    EXPECT_EQ(out.Coins, 5) << d.name;
  }
}

TEST(SaveRecords, DamagedLevelStreamsAndWrongRecordsAreRefused) {
  const Bytes level = encoded(filled_level());
  // Header of hit_arr, the first flag array. The length is at offset 5 and the first flag at
  // offset 10.
  const Bytes bool_array = cat({{0x0F}, i32(3), i32(315), {0x01}});
  // Five items and a run of three nulls fill an items array of eight slots. A run of 9 goes past
  // its end, and a run of 0 would fill nothing.
  const Bytes inv_slots = {0x0D, 0x03};  // the three empty slots of inv_arr
  // Type bytes of seven members in a row: 0x01 is a boolean, 0x08 a 32-bit integer, 0x0B a float.
  // The second one belongs to Coin. Turning it into a float keeps four bytes per value, so the
  // stream still reads and only the record's own type check can refuse it.
  const Bytes infos = {0x01, 0x08, 0x08, 0x08, 0x0B, 0x01, 0x01};  // resume .. book_activated
  const std::vector<Damage> table = {
      {"wrong record", [](Bytes& b) { b = encoded(GameManagerSaveData{}); },
       "holds GameManager+SaveData, not Global+SaveData"},
      {"boolean of 2", [&](Bytes& b) { b[find(b, bool_array) + 10] = 2; }, "neither 0 nor 1"},
      {"array past the end", [&](Bytes& b) { put_i32(b, find(b, bool_array) + 5, 0x7FFFFFFF); }, "runs past the end"},
      {"negative array length", [&](Bytes& b) { put_i32(b, find(b, bool_array) + 5, -3); }, "array length is negative"},
      {"null run past the array", [&](Bytes& b) { b[find(b, inv_slots) + 1] = 9; }, "nulls does not fit"},
      {"empty null run", [&](Bytes& b) { b[find(b, inv_slots) + 1] = 0; }, "nulls does not fit"},
      {"member renamed", [&](Bytes& b) { b[find(b, bytes_of("current_bg"))] = 'x'; }, "has no member current_bg"},
      {"member of another type", [&](Bytes& b) { b[find(b, infos) + 1] = 0x0B; },
       "member Coin of Global+SaveData has the wrong type"},
      {"string where an array is due", [&](Bytes& b) {
         // The hit_arr slot refers to the hints string instead of its array.
         put_i32(b, find(b, cat({{0x09}, i32(3)})) + 1, 13);
         // Without this the array would have no reference left, and the stream would be refused as
         // holding an unreachable object before the member's type is looked at.
         erase_flag_array(b, 3);
       }, "hit_arr is not an array of the right type"},
  };
  for (const auto& d : table) {
    Bytes b = level;
    d.apply(b);
    GlobalSaveData out;
    std::string error;
    EXPECT_FALSE(save::decode(b, out, error)) << d.name;
    EXPECT_NE(error.find(d.error), std::string::npos) << d.name << ": " << error;
  }
}

TEST(SaveRecords, MembersSharingOneArrayBothReadIt) {
  // .NET writes one array once when two fields hold it: obj_eff_arr1 (id 4)
  // then refers to hit_arr (id 3).
  Bytes b = encoded(filled_level());
  // Points the member at the other array. Its own array then has to go, since an object that
  // nothing refers to makes the reader refuse the stream.
  put_i32(b, find(b, cat({{0x09}, i32(4)})) + 1, 3);
  erase_flag_array(b, 4);
  GlobalSaveData r;
  std::string error;
  ASSERT_TRUE(save::decode(b, r, error)) << error;
  EXPECT_EQ(r.hit_arr, filled_level().hit_arr);
  EXPECT_EQ(r.obj_eff_arr1, filled_level().hit_arr);
}

TEST(Nrbf, DeepNestingIsRefused) {
  Bytes b = cat({{0x00}, i32(1), i32(-1), i32(1), i32(0)});
  // Each array has one item, which is the next array in place, so depth grows by one per record.
  // The stream also stops short inside the innermost array, so the depth limit has to trip before
  // the reader runs out of bytes.
  for (int id = 1; id <= 200; ++id) b = cat({b, {0x10}, i32(id), i32(1)});
  nrbf::Graph g;
  std::string error;
  EXPECT_FALSE(nrbf::read(b, g, error));
  EXPECT_NE(error.find("nest too deeply"), std::string::npos) << error;
}

// A level stream with `extra` records added before its end.
Bytes level_with(const Bytes& extra) {
  Bytes b = encoded(filled_level());
  // The last byte is the end record, so the additions stand at the top level just before it.
  b.insert(b.end() - 1, extra.begin(), extra.end());
  return b;
}
// `n` copies of what `make(k)` gives for k = 0..n-1.
Bytes repeated(int n, const std::function<Bytes(int)>& make) {
  // The index lets each copy carry its own id, since a repeated id is an error of its own.
  Bytes out;
  for (int k = 0; k < n; ++k) {
    const Bytes one = make(k);
    out.insert(out.end(), one.begin(), one.end());
  }
  return out;
}
TEST(SaveRecords, WhatAStreamMakesIsBoundedAndReachableFromTheRoot) {
  // Seven bytes each. The ids start at a million, which is far above the range for object ids: a
  // library id is only looked up and is not held to that range.
  const auto library = [](int k) { return cat({{0x0C}, i32(1000000 + k), {1, 'a'}}); };
  const std::vector<std::pair<const char*, Bytes>> fine = {
      {"nothing added", level_with({})},
      // Libraries need a lookup each; 100,000 of them are read in linear time (bench/).
      {"100,000 libraries", level_with(repeated(100000, library))},
  };
  for (const auto& [name, b] : fine) {
    GlobalSaveData out;
    std::string error;
    EXPECT_TRUE(save::decode(b, out, error)) << name << ": " << error;
  }
  // Both lists at their largest, each item its own string.
  GlobalSaveData full;
  // Both lists together make 131,072 array items, just under the limit of 135,168, which leaves
  // room for the rest of the record.
  full.inv_arr.assign(65536, ListItem{std::int32_t{3}});
  full.story_viewed_arr.clear();
  // Distinct texts stop the writer from sharing strings, so this also makes 65,536 string objects.
  for (int k = 0; k < 65536; ++k) full.story_viewed_arr.emplace_back(std::to_string(k));
  GlobalSaveData back;
  std::string error;
  ASSERT_TRUE(save::decode(encoded(full), back, error)) << error;
  EXPECT_EQ(back, full);

  // Five bytes claim 65,536 items: 1,200 such arrays (17 KB) would take a gigabyte.
  const auto null_array = [](int k) { return cat({{0x10}, i32(1000 + k), i32(65536), {0x0E}, i32(65536)}); };
  // An empty class still counts as one description, so 1,100 of them pass the limit of 1,024
  // without a single member.
  const auto class_record = [](int k) { return cat({{0x05}, i32(1000 + k), {1, 'C'}, i32(0), i32(2)}); };
  // In the rows with many records the limit has to trip during reading, before the search for
  // unreachable objects. Two of the null arrays still fit, 131,072 items, and the third goes over.
  // The rows with one extra object stay within every limit and reach that search.
  const std::vector<Damage> table = {
      {"null-run arrays nobody refers to", [&](Bytes& b) { b = level_with(repeated(1200, null_array)); },
       "makes more than 135168 member values and array items"},
      {"one array nobody refers to", [&](Bytes& b) { b = level_with(cat({{0x10}, i32(900), i32(3), {0x0D, 3}})); },
       "object 900 is not reachable from the root"},
      {"a string nobody refers to", [&](Bytes& b) { b = level_with(cat({{0x06}, i32(900), {1, 'x'}})); },
       "object 900 is not reachable"},
      {"140,000 libraries", [&](Bytes& b) { b = level_with(repeated(140000, library)); },
       "makes more than 131328 objects and libraries"},
      {"1,100 class descriptions", [&](Bytes& b) { b = level_with(repeated(1100, class_record)); },
       "makes more than 1024 class descriptions and members"},
      {"an id past any count", [&](Bytes& b) { b = level_with(cat({{0x06}, i32(200000), {1, 'x'}})); },
       "object id 200000 is out of range"},
  };
  for (const auto& d : table) {
    Bytes b;
    d.apply(b);
    GlobalSaveData out;
    EXPECT_FALSE(save::decode(b, out, error)) << d.name;
    EXPECT_NE(error.find(d.error), std::string::npos) << d.name << ": " << error;
  }
}

TEST(SaveRecords, ListsNeedItemsSizeAndVersion) {
  // As .NET, which cannot rebuild a list without all three fields.
  const Bytes app = encoded(GameManagerSaveData{});
  Bytes misnamed = app;
  // Changes the last letter of the name and keeps its length, so the stream itself stays well
  // formed and only the list check can object.
  misnamed[find(misnamed, bytes_of("_version")) + 7] = 'x';
  auto with_members = [](std::vector<std::string> names) {
    // Copies the shared description before changing it, so the real list class stays as it is. The
    // class name is kept and only the members differ.
    auto list = std::make_shared<nrbf::ClassInfo>(*nrbf::array_list_class());
    list->members.clear();
    std::vector<nrbf::Value> values;
    nrbf::Graph g;
    for (const auto& n : names) {
      list->members.push_back({n, n == "_items" ? nrbf::MemberType::ObjectArray : nrbf::MemberType::Primitive,
                               nrbf::Primitive::Int32, "", ""});
      // Gives _items an empty array and every other name the number 0, so the values match their
      // declared types and the writer accepts the graph.
      values.push_back(n == "_items" ? nrbf::Value{g.add_object_array({})} : nrbf::Value{std::int32_t{0}});
    }
    auto root = std::make_shared<nrbf::ClassInfo>(nrbf::ClassInfo{
        "R", "lib", {{"l", nrbf::MemberType::SystemClass, {}, "System.Collections.ArrayList", ""}}});
    g.root = g.add_class(root, {g.add_class(list, values)});
    Bytes out;
    std::string error;
    EXPECT_TRUE(nrbf::write(g, out, error)) << error;
    return out;
  };
  // The error of reading the root's list, or "" when it reads.
  auto list_error = [](const Bytes& b) {
    nrbf::Graph g;
    std::string error;
    std::span<const nrbf::Value> items;
    // Reading and unpacking are tried in turn; whichever fails has filled in the error.
    if (nrbf::read(b, g, error) && nrbf::get_list(g, g.at(g.root).values[0], "l", items, error)) return std::string();
    return error;
  };
  EXPECT_EQ(list_error(with_members({"_version", "_size", "_items"})), "");  // in any order
  // One name too few and one too many get the same refusal: the list must have exactly these three
  // members.
  for (const auto& [name, b] : {std::pair{"no _version", with_members({"_items", "_size"})},
                                std::pair{"a fourth member", with_members({"_items", "_size", "_version", "_x"})}})
    EXPECT_NE(list_error(b).find("l is not a list of _items, _size and _version"), std::string::npos) << name;
  GameManagerSaveData out;
  std::string error;
  EXPECT_FALSE(save::decode(misnamed, out, error));
  EXPECT_NE(error.find("recent_games_arr is not a list of _items, _size and _version"), std::string::npos) << error;
}

// Gives each test an empty directory of its own. The process id and test name in the path keep
// tests that run at the same time apart, and the log is cleared because the tests search it.
class SaveFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("er_save_" + std::to_string(::getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Removes what an earlier run with the same process id may have left.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    log::clear();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(SaveFiles, SaveLoadMissingAndDamagedKeptAside) {
  const auto path = save::save_path(dir_, "Ririvi1", save::kLevelDefaultName);
  const auto kept = dir_ / "Ririvi1.txt.damaged";
  EXPECT_EQ(path.filename(), "Ririvi1.txt");
  GlobalSaveData r;
  EXPECT_EQ(save::load(path, r), save::LoadResult::Missing);
  // A missing file is the normal first start, so it must not be reported as an error.
  EXPECT_FALSE(log::contains("", LogLevel::Error));

  ASSERT_TRUE(save::save(path, playable_level()));
  EXPECT_EQ(save::load(path, r), save::LoadResult::Loaded);
  EXPECT_EQ(r, playable_level());

  Bytes half = encoded(playable_level());
  half.resize(half.size() / 2);
  GlobalSaveData empty_item = playable_level();
  // This stream is well formed and decodes. It is refused only by the further check that loading
  // makes on the values.
  empty_item.inv_arr[1] = ListItem{};
  struct Case {
    const char* name;
    Bytes bytes;
    bool as_app;
    const char* error;
  };
  const Case cases[] = {
      {"cut short", half, false, "runs past the end"},
      {"a record the game cannot take", encoded(empty_item), false, "inv_arr entry 1 is not a number"},
      {"a level file read as the app's", encoded(playable_level()), true, "not GameManager+SaveData"},
  };
  for (const Case& c : cases) {
    std::string error;
    ASSERT_TRUE(files::write_atomic(path, c.bytes, error)) << error;
    // Clears messages of the previous case, which would otherwise satisfy the searches below.
    log::clear();
    GlobalSaveData level;
    level.Coin = 9;
    GameManagerSaveData app;
    app.Coins = 9;
    EXPECT_EQ(c.as_app ? save::load(path, app) : save::load(path, level), save::LoadResult::Damaged) << c.name;
    // Only one of the two records is passed to the load, but both start at 9, so the sum checks
    // either way of loading.
    EXPECT_EQ(level.Coin + app.Coins, 18) << c.name;  // untouched
    EXPECT_TRUE(log::contains("save file Ririvi1.txt is damaged: ", LogLevel::Error)) << c.name;
    EXPECT_TRUE(log::contains(c.error, LogLevel::Error)) << c.name;
    // Moved aside for the fresh save, replacing the copy kept before.
    EXPECT_TRUE(log::contains("kept the damaged save file as Ririvi1.txt.damaged", LogLevel::Warning)) << c.name;
    EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
    Bytes copy;
    EXPECT_EQ(files::read_all(kept, copy, error), files::ReadStatus::Ok) << c.name;
    EXPECT_EQ(copy, c.bytes) << c.name;
    // The kept copy is the only entry left: the copy of the previous case was replaced and no
    // temporary file remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1) << c.name;
    EXPECT_FALSE(log::contains(dir_.string())) << c.name;  // file names only
  }
}

TEST_F(SaveFiles, NamesThatAreNotPlainFallBackToTheDefault) {
  struct Case {
    const char* name;
    bool plain;
  };
  // The first name is also the default, so its path is the same either way and only the log check
  // tells acceptance from fallback.
  for (const Case& c : {Case{"Wyndmere", true}, Case{"Level_2-b", true}, Case{"", false}, Case{"../up", false},
                        Case{"a b", false}, Case{"x.txt", false}, Case{"dir/x", false}, Case{"\xc3\xa9", false}}) {
    log::clear();
    const auto path = save::save_path(dir_, c.name, save::kAppDefaultName);
    EXPECT_EQ(path, dir_ / (c.plain ? std::string(c.name) + ".txt" : std::string("Wyndmere.txt"))) << c.name;
    // Falling back has to be logged, and a plain name must not log it.
    EXPECT_EQ(log::contains("is not a plain name", LogLevel::Error), !c.plain) << c.name;
  }
}

TEST_F(SaveFiles, RunningOutOfMemoryIsAnErrorNotACrash) {
  const Bytes level = encoded(playable_level());
  const auto path = dir_ / "Ririvi1.txt";
  const char* ways[] = {"decode", "decode_any", "load"};
  for (int way = 0; way < 3; ++way) {
    // Each allocation that reading makes fails in turn.
    for (long n = 0;; ++n) {
      std::string error;
      if (way == 2) {
        // Written anew each round so that every load starts from the same file, whatever the
        // failed one before did with it.
        ASSERT_TRUE(files::write_atomic(path, level, error)) << error;
      }
      log::clear();
      GlobalSaveData out;
      save::AnyRecord any;
      // Armed right before the call and disarmed right after, so that allocations of the test
      // itself are not hit.
      allocations_until_failure = n;
      const bool ok = way == 0   ? save::decode(level, out, error)
                      : way == 1 ? save::decode_any(level, any, error)
                                 : save::load(path, out) == save::LoadResult::Loaded;
      // The counter turns negative only when it makes an allocation fail. If the call makes three
      // allocations and n is 3, it ends at 0: nothing failed and the sweep is done.
      const bool one_failed = allocations_until_failure < 0;
      allocations_until_failure = -1;
      if (!one_failed) {
        EXPECT_TRUE(ok) << ways[way] << ": " << error;
        // Guards against a sweep that tests nothing, as when reading did not go through the
        // replaced operator new.
        EXPECT_GT(n, 5) << ways[way];
        break;
      }
      EXPECT_FALSE(ok) << ways[way] << " with allocation " << n << " failing";
      // Loading returns only a result code, so its reason has to be looked for in the log.
      const bool said = way < 2 ? error.find("not enough memory") != std::string::npos
                                : log::contains("not enough memory", LogLevel::Error);
      EXPECT_TRUE(said) << ways[way] << " with allocation " << n << " failing: " << error;
    }
  }
}

}  // namespace
}  // namespace er
