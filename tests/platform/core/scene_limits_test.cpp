// Hostile or mistaken scene files load at a bounded cost, with an error that
// names the object and field; the log bounds its lines and its bytes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/json_text.h"
#include "platform/draw/sprite.h"
#include "platform/headless.h"
#include "platform/motion/physics2d.h"

namespace er {
namespace {

// Feeds oversized, malformed and mistyped input to the scene loader, the JSON reader and the log,
// and checks both what survives and what is reported. Scene tests go through Headless::load_json,
// then look at the objects in the world and at the error lines left in the log. The reader tests
// call the JSON functions directly, with nlohmann's parser as the reference or with nesting on
// either side of the limit. The log is shared by the process, so it is cleared before each test,
// and again within a test where an earlier line could satisfy or spoil a check.
class SceneLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override { log::clear(); }
  Headless h;
  World& w = h.world();
};

// Builds a single chain n0, n1 and so on, each the only child of the one before. An object costs
// two JSON levels, its braces and its children array, on top of two for the file: nested(120) is
// 242 levels deep, under the limit of 256.
std::string nested(int depth) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) s += R"({"name": "n)" + std::to_string(i) + R"(", "children": [)";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s + "]}";
}

TEST_F(SceneLimitsTest, DeepNestingIsCutOff) {
  // Past the JSON limit nothing is loaded at all, unlike the object limit below, which keeps the
  // upper part of the tree.
  EXPECT_EQ(h.load_json(nested(10000)), nullptr);
  EXPECT_TRUE(log::contains("nested deeper than 256 levels", LogLevel::Error));
  // Within the file's limit, objects below the hundredth level are left out.
  Scene* s = h.load_json(nested(120));
  ASSERT_NE(s, nullptr);
  const GameObject* o = s->root(0);
  // The root counts as level 1, so the hundredth level is n99 and n100 is the first one left out.
  int depth = 1;
  for (; o->child_count() > 0; o = o->child(0)) ++depth;
  EXPECT_EQ(depth, 100);
  EXPECT_EQ(o->name(), "n99");
  EXPECT_TRUE(log::contains("n98/n99: objects nest deeper than 100 levels; \"n100\"", LogLevel::Error));
}

// One bad field must not cost the scene or its object: the load succeeds, the error names the
// field, and the field keeps its default or a clamped value.
TEST_F(SceneLimitsTest, BadNumbersAreNamedAndSkipped) {
  struct Case {
    const char* object;  // an object's keys and components
    const char* error;   // "" for none
    std::function<void(GameObject&)> check;
  };
  // The return type is spelled out because a plain auto lambda would deduce a value, not a
  // reference.
  auto sprite = [](GameObject& o) -> SpriteRenderer& { return *o.get_component<SpriteRenderer>(); };
  auto box = [](GameObject& o) -> BoxCollider2D& { return *o.get_component<BoxCollider2D>(); };
  // The numbers are picked so that a silent conversion would show. 4294967296 is 2^32 and would
  // wrap to 0 in 32 bits; 4294967301 would wrap to 5, so a layer of 0 means it was refused. 1e39
  // is above the largest float, about 3.4e38, and would become infinity.
  const Case cases[] = {
      // Sorting orders are clamped to 16 bits, so that a raise over them stays an int.
      {R"("components": [{"type": "SpriteRenderer", "sorting_order": 4294967296}])",
       "o: SpriteRenderer.sorting_order: the sorting order 4294967296 is outside -32768..32767; it is taken as 32767",
       [&](GameObject& o) { EXPECT_EQ(sprite(o).sorting_order, 32767); }},
      {R"("components": [{"type": "SpriteRenderer", "sorting_order": -2147483648}])",
       "o: SpriteRenderer.sorting_order: the sorting order -2147483648 is outside -32768..32767; it is taken as -32768",
       [&](GameObject& o) { EXPECT_EQ(sprite(o).sorting_order, -32768); }},
      {R"("components": [{"type": "SpriteRenderer", "sorting_order": 32767}])", "",
       [&](GameObject& o) { EXPECT_EQ(sprite(o).sorting_order, 32767); }},
      {R"("components": [{"type": "SpriteRenderer", "sorting_order": 1.5}])",
       "o: SpriteRenderer.sorting_order: bad value 1.5 (expected int)",
       [&](GameObject& o) { EXPECT_EQ(sprite(o).sorting_order, 0); }},
      {R"("layer": 4294967301)", "o: bad value for \"layer\": 4294967301",
       [](GameObject& o) { EXPECT_EQ(o.layer(), 0); }},
      {R"("rotation": [0, 0, 1e39])", "o: bad value for \"rotation\"",
       [](GameObject& o) { EXPECT_EQ(o.local_euler_angles(), Vec3(0, 0, 0)); }},
      {R"("scale": 1e39)", "o: bad value for \"scale\"",
       [](GameObject& o) { EXPECT_EQ(o.local_scale(), Vec3(1, 1, 1)); }},
      {R"("components": [{"type": "BoxCollider2D", "size": [1e39, 1]}])", "o: BoxCollider2D.size: bad value",
       [&](GameObject& o) { EXPECT_EQ(box(o).size, Vec2(1, 1)); }},  // sized as unset
      {R"("components": [{"type": "BoxCollider2D", "size": [-2, 1]}])",
       "o: BoxCollider2D.size: bad value [-2,1] (expected vec2, not negative)",
       [&](GameObject& o) { EXPECT_EQ(box(o).size, Vec2(1, 1)); }},
      {R"("components": [{"type": "SpriteRenderer", "size": [2, -1], "flip_x": 1, "flip_y": 0}])",
       "o: SpriteRenderer.size: bad value [2,-1] (expected vec2, not negative)", [&](GameObject& o) {
         // The flips are still read although the size beside them was refused, and the numbers 1
         // and 0 serve as true and false.
         EXPECT_TRUE(sprite(o).flip_x);
         EXPECT_FALSE(sprite(o).flip_y);
       }},
      {R"("active": 0, "components": [{"type": "SpriteRenderer", "flip_x": 2, "enabled": 0}])",
       "o: SpriteRenderer.flip_x: bad value 2 (expected bool)", [&](GameObject& o) {
         // A flip of 2 is refused, but the zeros for active and enabled still count as false.
         EXPECT_FALSE(o.active_self());
         EXPECT_FALSE(sprite(o).flip_x);
         EXPECT_FALSE(sprite(o).enabled());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    // Cleared for each case, so that an error from an earlier one cannot match.
    log::clear();
    Scene* s = h.load_json(std::string(R"({"objects": [{"name": "o", )") + c.object + "}]}");
    ASSERT_NE(s, nullptr);
    // An empty text is found in any line, so the other branch demands that no error was logged at
    // all.
    if (*c.error) EXPECT_TRUE(log::contains(c.error, LogLevel::Error));
    else EXPECT_FALSE(log::contains("", LogLevel::Error));
    // The check has to come before the unload, which destroys the object it looks at.
    c.check(*s->root(0));
    w.unload_scene(s);
  }
}

TEST_F(SceneLimitsTest, LogLinesAndTheRingAreBounded) {
  // One wrong-type value of 10 MB: the message quotes a short excerpt.
  std::string big(10 << 20, 'x');
  h.load_json(R"({"objects": [{"name": "o", "components": [{"type": "SpriteRenderer", "sorting_order": ")" + big +
              R"("}]}]})");
  ASSERT_EQ(log::lines().size(), 2u);  // the error, and "scene loaded"
  EXPECT_LT(log::lines()[0].text.size(), 300u);
  // A line longer than the limit is cut, with a mark; the ring keeps its byte budget.
  log_error(big);
  const std::string cut = log::lines().back().text;
  // 10 << 20 is 10485760 bytes; less the 10483712 cut, 2048 are kept. The literal thus ties this
  // test to a kMaxLineBytes of 2048 and must change with it.
  EXPECT_EQ(cut.size(), log::kMaxLineBytes + std::string(" [... 10483712 bytes cut]").size());
  EXPECT_NE(cut.find(" [... 10483712 bytes cut]"), std::string::npos);
  // About 4 MB of cut lines in all. The lower bound below needs this to exceed the ring's budget,
  // so raise the count if the budget grows.
  for (int i = 0; i < 2000; ++i) log_error(big);
  EXPECT_LE(log::bytes(), log::max_bytes());
  // Old lines are dropped only as far as needed: the ring stays within two full lines of its
  // budget.
  EXPECT_GT(log::bytes(), log::max_bytes() - 2 * log::kMaxLineBytes);
  // A cut never splits a UTF-8 character.
  log::clear();
  log_error(std::string(log::kMaxLineBytes - 1, 'a') + "\xC3\xA9");
  // The two-byte character starts on the last byte that fits, so it is dropped whole; the space in
  // that place begins the cut mark.
  EXPECT_EQ(log::lines().back().text.substr(0, log::kMaxLineBytes), std::string(log::kMaxLineBytes - 1, 'a') + " ");
}

// The loader's reader takes and refuses what nlohmann's parser does, with the same values.
TEST_F(SceneLimitsTest, ReaderAgreesWithNlohmann) {
  // Chosen at the edges: integers at and just past the 64-bit limits, exponents beyond a double, a
  // repeated key, lone surrogates, ill-formed UTF-8, a byte order mark, and stray or absent
  // punctuation.
  const char* texts[] = {
      R"({"a": [1, -2, 3.5, -0, 0.5e+3, 1E-2, true, false, null, "x"], "b": {}, "c": [], "a": 2})",
      "18446744073709551615", "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
      "1e400", "-1e400", "1e-400", "01", "1.", ".5", "-", "+1", "1e", "--1", "0x10",
      R"("\\" \/ \b\f\n\r\t \u00e9 \uD83D\uDE00 \u0000")", R"("\uD83D")", R"("\uDE00")", R"("\uD83Dx")",
      R"("\x")", "\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"", "\"\xC3\"", "\"\xC0\xAF\"", "\"\xED\xA0\x80\"",
      "\"\xF4\x90\x80\x80\"", "\"\xFF\"", "\"a\tb\"", "\"unterminated", "\xEF\xBB\xBF[1]", " [ 1 , 2 ] ",
      "[1,]", "[,1]", "{\"a\" 1}", "{\"a\":}", "{1: 2}", "[1] 2", "", "   ", "tru", "nul", "[true false]",
      "{\"a\":1,}", "[[[[[]]]]]", "\"\"", "[1e5, -1.25E-7, 123456789012345678901234567890]"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // With exceptions off, a refused text comes back as a discarded value.
    const Json theirs = Json::parse(text, nullptr, false);
    Json ours;
    std::string error;
    const bool ok = parse_json(text, ours, error);
    EXPECT_EQ(ok, !theirs.is_discarded()) << error;
    // Values are compared only where both accept; a disagreement has already failed above.
    if (ok && !theirs.is_discarded()) {
      EXPECT_EQ(ours, theirs);
    }
  }
}

// The scan before a parse lets through what the loader's limit does, and
// counts no bracket inside a string.
TEST_F(SceneLimitsTest, DepthScanKeepsTheReadersLimit) {
  // inner sits inside the innermost bracket, so brackets of its own count on top of n.
  auto nest = [](std::size_t n, std::string inner = "") {
    return std::string(n, '[') + inner + std::string(n, ']');
  };
  // 257 nested objects, one more than the limit, show that braces count as well as square
  // brackets.
  const std::string deep_object = [] {
    std::string t;
    for (int i = 0; i < 257; ++i) t += "{\"a\":";
    return t + "1" + std::string(257, '}');
  }();
  struct Case {
    std::string text;
    bool within;
  };
  // An escaped quote does not end a string, so the brackets after it are text. An escaped
  // backslash does not hide the closing quote, so in "\\", [1] the bracket counts: limit - 1 plus
  // 1 is within, and [[1]] is one too many. Leading closing brackets must earn no credit against
  // later opening ones.
  const Case cases[] = {
      {nest(kMaxJsonDepth), true},
      {nest(kMaxJsonDepth + 1), false},
      {deep_object, false},
      {nest(kMaxJsonDepth, R"("[[[[{{{{")"), true},
      {nest(kMaxJsonDepth, R"("\"[[[[" , "\\")"), true},
      {nest(kMaxJsonDepth - 1, R"("\\", [1])"), true},
      {nest(kMaxJsonDepth - 1, R"("\\", [[1]])"), false},
      {std::string(10, ']') + nest(kMaxJsonDepth + 1), false},
      {std::string(200000, '['), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    EXPECT_EQ(nests_within(c.text), c.within);
    // The texts marked within are valid JSON, so a discarded result can only come from the depth
    // limit.
    EXPECT_EQ(parse_bounded<Json>(c.text).is_discarded(), !c.within);
  }
  // ordered_json keeps b before a as written, where nlohmann's default object would sort the keys.
  EXPECT_EQ(parse_bounded<nlohmann::ordered_json>(R"({"b":1,"a":[2]})").dump(), R"({"b":1,"a":[2]})");
}

TEST_F(SceneLimitsTest, ExcerptsAreShortAtAnyDepth) {
  Json deep;
  std::string error;
  std::string text(200, '[');
  text += std::string(200, ']');
  ASSERT_TRUE(parse_json(text, deep, error));
  // The limit counts characters of the JSON text, the dots coming on top: ten brackets here, and
  // below the opening quote and nine letters.
  EXPECT_EQ(json_excerpt(deep, 10), "[[[[[[[[[[...");
  EXPECT_EQ(json_excerpt(Json::parse(R"({"a": [1, "two"], "b": null})")), R"({"a":[1,"two"],"b":null})");
  EXPECT_EQ(json_excerpt(Json(std::string(50, 'y')), 10), "\"yyyyyyyyy...");
}

}  // namespace
}  // namespace er
