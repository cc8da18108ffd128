// JSON records: member order on writing, tolerant and strict reading.
#include <gtest/gtest.h>

#include "platform/files/cloud_records.h"
#include "platform/files/json_record.h"
#include "platform/files/save_records.h"

namespace er {
namespace {

using records::GameLevelsData;
using records::Player_Data;

// Turns record structs into JSON text and back, comparing exact output and exact error messages.
// Parsing fills a record member by member: a bad member makes the call return false with an error
// that gives its path, while the good ones are still stored. Text that is not one complete JSON
// object leaves the record untouched. A final strict argument makes unknown members an error too.
// The last test works on the JSON tree itself, through to_json and read, where flags, mixed lists
// and floats have their own forms.
TEST(JsonRecord, WritesFieldsInDeclarationOrder) {
  EXPECT_EQ(json_record::dump(Player_Data{}),
            R"({"Player_ID":"","Player_Name":"","Player_Pic_Num":1,"Player_Pic_data":"","Player_Rank":100,)"
            R"("Player_Points":0,"Player_Key":0,"Player_Coin":0,"Player_silverCoin":0,"Player_Achivements":",",)"
            R"("Player_Medals":",","Reward_Start_Date":"","Weekly_Reward":[0,0,0,0,0,0,0],"Joining_Date":"",)"
            R"("Last_Login_Date":"","Player_Status":[0,0,0,0,0,0,0,0,0,0],)"
            R"("Achivement_Completed":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})");

  GameLevelsData levels;
  levels.Games.push_back({"1", {{"Level1", "completed"}, {"Level2", "unlocked"}}, 2});
  // The second argument is the indent width; without it the output is a single line.
  EXPECT_EQ(json_record::dump(levels, 4),
            "{\n    \"PlayerId\": \"\",\n    \"Games\": [\n        {\n            \"Id\": \"1\",\n"
            "            \"SubLevels\": [\n                {\n                    \"Id\": \"Level1\",\n"
            "                    \"Status\": \"completed\"\n                },\n                {\n"
            "                    \"Id\": \"Level2\",\n                    \"Status\": \"unlocked\"\n"
            "                }\n            ],\n            \"LastPlayedSubLevels\": 2\n        }\n    ]\n}");
  // The indented text must read back to an equal record, so layout has no effect on content.
  GameLevelsData back;
  std::string error;
  ASSERT_TRUE(json_record::parse(json_record::dump(levels, 4), back, error)) << error;
  EXPECT_EQ(back, levels);
}

TEST(JsonRecord, ReadsTolerantly) {
  Player_Data p;
  std::string error;
  // Missing members keep their defaults, unknown ones are ignored.
  ASSERT_TRUE(json_record::parse(R"({"Player_Name":"Ann","Extra":{"x":1},"Weekly_Reward":[1,0,1]})", p, error));
  EXPECT_EQ(p.Player_Name, "Ann");
  EXPECT_EQ(p.Player_Pic_Num, 1);
  EXPECT_EQ(p.Player_Achivements, ",");
  EXPECT_EQ(p.Weekly_Reward, (std::vector<std::int32_t>{1, 0, 1}));  // taken as stored

  // A member of the wrong type keeps its default and is reported; the rest is read.
  Player_Data q;
  // Three members are wrong here, but the error names only the first. Player_Key comes after it
  // and is still read, and 2.5 is refused, not cut to 2.
  EXPECT_FALSE(json_record::parse(R"({"Player_Rank":"high","Player_Key":3,"Player_Coin":2.5,)"
                                  R"("Player_Status":[1,"x"]})",
                                  q, error));
  EXPECT_EQ(error, "Player_Rank is not a 32-bit integer");
  EXPECT_EQ(q.Player_Rank, 100);
  EXPECT_EQ(q.Player_Key, 3);
  EXPECT_EQ(q.Player_Coin, 0);

  GameLevelsData levels;
  EXPECT_FALSE(json_record::parse(R"({"Games":[{"Id":"1","SubLevels":[{"Id":7}]}]})", levels, error));
  // The path gives the index in each list down to the bad member. The list entry that contains it
  // is kept, with the Id read before the fault.
  EXPECT_EQ(error, "Games[0].SubLevels[0].Id is not a string");
  EXPECT_EQ(levels.Games.at(0).Id, "1");

  // Covers broken text, a root that is not an object, and a complete object followed by a stray
  // brace. The last shows that the whole text is checked before anything is stored.
  for (const char* bad : {"", "{", "[1,2]", "\"text\"", "{\"PlayerId\":\"\"}}"}) {
    GameLevelsData unchanged;
    unchanged.PlayerId = "keep";
    EXPECT_FALSE(json_record::parse(bad, unchanged, error)) << bad;
    EXPECT_EQ(unchanged.PlayerId, "keep") << bad;
  }
  // One past the largest unsigned 32-bit value: cut to 32 bits it would silently become 0.
  EXPECT_FALSE(json_record::parse("{\"Player_Key\": 4294967296}", p, error));
  EXPECT_EQ(error, "Player_Key is not a 32-bit integer");
  // A float takes only what a float holds.
  save::GlobalSaveData level;
  // 1e39 is above the largest float, about 3.4028e38, and would turn into infinity. The negative
  // value further down lies just inside the limit and is accepted.
  EXPECT_FALSE(json_record::parse("{\"gameTime\": 1e39}", level, error));
  EXPECT_EQ(error, "gameTime is not a finite 32-bit number");
  EXPECT_EQ(level.gameTime, 0);
  EXPECT_TRUE(json_record::parse("{\"gameTime\": -3.4028234e38}", level, error)) << error;
}

TEST(JsonRecord, StrictReadsReportUnknownMembersAtAnyDepth) {
  GameLevelsData levels;
  std::string error;
  // Strict concerns extra members only: PlayerId and Status are absent here and the read still
  // succeeds.
  ASSERT_TRUE(json_record::parse(R"({"Games":[{"Id":"1","SubLevels":[{"Id":"L1"}]}]})", levels, error, true));
  // Differs from PlayerId only in the case of the last letter, so names are matched exactly.
  EXPECT_FALSE(json_record::parse(R"({"PlayerID":"x"})", levels, error, true));
  EXPECT_EQ(error, "unknown member PlayerID");
  EXPECT_FALSE(json_record::parse(R"({"Games":[{"Id":"1","SubLevels":[{"Id":"L1","state":0}]}]})", levels, error, true));
  EXPECT_EQ(error, "unknown member Games[0].SubLevels[0].state");
}

TEST(JsonRecord, SaveRecordsShowFlagsListsAndShortFloats) {
  save::GlobalSaveData r;
  r.book_arr.assign(3, 0);
  r.book_arr[1] = 1;
  // A list item can hold an integer, a string or nothing, and the empty one is written as null.
  r.story_viewed_arr = {0, std::string("Cut"), save::ListItem{}};
  // Widened to a double, 0.1f would print as 0.10000000149011612. The short form is written
  // instead and still reads back to the same float.
  r.gameTime = 0.1f;
  const auto j = json_record::to_json(r);
  EXPECT_EQ(j["book_arr"].dump(), "[false,true,false]");
  EXPECT_EQ(j["story_viewed_arr"].dump(), "[0,\"Cut\",null]");
  EXPECT_EQ(j["gameTime"].dump(), "0.1");
  save::GlobalSaveData back;
  std::string error;
  ASSERT_TRUE(json_record::read(j, back, error)) << error;
  EXPECT_EQ(back, r);
  // Flags are set as 0 and 1 in the record but are true and false in JSON, and a number is not
  // taken for one when reading.
  EXPECT_FALSE(json_record::parse(R"({"book_arr":[true,1]})", back, error));
  EXPECT_EQ(error, "book_arr[1] is not a boolean");
  EXPECT_FALSE(json_record::parse(R"({"inv_arr":[1.5]})", back, error));
  EXPECT_EQ(error, "inv_arr[0] is not null, an integer or a string");
}

}  // namespace
}  // namespace er
