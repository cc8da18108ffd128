// The sound bank and the hub's sound switches.
#include "level/hub/audio_manager.h"
#include "platform/audio/audio.h"
#include "tests/level/level_fixture.h"

namespace er::test {
namespace {

// Opens a level for each test and keeps its hub and sound bank. Both pointers belong to that
// level's scene, so a test that unloads the scene must fetch them again. A failed ASSERT in SetUp
// keeps the test body from running with null pointers.
class SoundTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    g = open_level();
    ASSERT_NE(g, nullptr);
    bank = g->game_object().find("Audio")->get_component<AudioManager>();
    ASSERT_NE(bank, nullptr);
  }
  Global* g = nullptr;
  AudioManager* bank = nullptr;
};

TEST_F(SoundTest, SwitchesGateMusicAndEffects) {
  struct Case {
    bool music, effects;
    bool bg_plays, click_plays;
  };
  const Case cases[] = {
      {true, true, true, true},
      {false, true, false, true},
      {true, false, true, false},
      {false, false, false, false},
  };
  for (const Case& c : cases) {
    // Sounds started by the case before may still be playing; stopping both makes is_playing speak
    // for this case alone.
    Global::Stop_Sound("Bg_snd");
    Global::Stop_Sound("Clk_snd");
    // Bg_snd follows the music switch and Clk_snd the effects switch. The four cases cover each
    // combination, so neither switch can leak into the other's sound.
    Global::bg_music = c.music;
    Global::vfx_sound = c.effects;
    Global::Play_Sound("Bg_snd");
    Global::Play_Sound("Clk_snd");
    EXPECT_EQ(bank->is_playing("Bg_snd"), c.bg_plays) << c.music << c.effects;
    EXPECT_EQ(bank->is_playing("Clk_snd"), c.click_plays) << c.music << c.effects;
  }
}

TEST_F(SoundTest, UnknownNameWarnsWithTheBanksText) {
  // The name differs from Clk_snd in one letter's case, which is enough to miss it: names are
  // matched exactly. The bank joins its text without a space after the name, and the check expects
  // it so.
  Global::Play_Sound("clk_snd");
  EXPECT_TRUE(log::contains("Sound:clk_sndnot found!", LogLevel::Warning));
  EXPECT_FALSE(bank->is_playing("Clk_snd"));
  Global::Stop_Sound("nothing");
  EXPECT_TRUE(log::contains("Sound:nothingnot found!", LogLevel::Warning));
}

TEST_F(SoundTest, NoActiveBankPlaysNothing) {
  // A disabled bank is passed over as a whole. No name is reported as missing either, so silence
  // here must not be read as proof that the name exists.
  bank->set_enabled(false);
  Global::Play_Sound("Clk_snd");
  EXPECT_FALSE(bank->is_playing("Clk_snd"));
  EXPECT_FALSE(log::contains("not found!"));
}

TEST_F(SoundTest, TheLevelPlaysItsOwnBankNotTheMainScenes) {
  // The hub and bank from SetUp go with their scene, so g and bank must not be used until they are
  // set again below.
  h.world().unload_all();
  h.step();
  // The main scene, loaded first, has a bank of its own without the level's sounds.
  Scene* main = h.load_json(R"({"objects": [{"name": "Main", "components": [
      {"type": "AudioManager", "sounds": [{"name": "click", "clip": "click"}]}]}]})",
                            "main");
  ASSERT_NE(main, nullptr);
  auto* main_bank = main->find("Main")->get_component<AudioManager>();
  g = open_level();
  ASSERT_NE(g, nullptr);
  bank = g->game_object().find("Audio")->get_component<AudioManager>();
  log::clear();
  // The main scene's bank is older and lacks Clk_snd. If the first bank found were used, this
  // would log a warning and play nothing.
  Global::Play_Sound("Clk_snd");
  EXPECT_TRUE(bank->is_playing("Clk_snd"));
  EXPECT_FALSE(log::contains("not found!"));

  // Once the level is gone, the main scene's bank plays.
  h.world().unload_scene(g->game_object().scene());
  h.step();
  Global::Play_Sound("click");
  EXPECT_TRUE(main_bank->is_playing("click"));
}

TEST_F(SoundTest, SpecialClipIsDelayedAndOnlyTheLastIsKept) {
  Audio& audio = h.world().service<Audio>();
  // Compared against the count before, since other voices may already exist in the level.
  std::size_t before = audio.voice_count();
  // This play is due at 1.0 s and the next one, asked for at 0.1 s, at 1.1 s. Clip and volume sit
  // in one pair of statics that the second call overwrites, so both plays use "bell".
  g->Spcl_Sound_advanced("creak", 0.5f, 1.0f);
  h.run_seconds(0.1f);
  g->Spcl_Sound_advanced("bell", 0.7f, 1.0f);
  EXPECT_EQ(Global::current_spcl_snd, "bell");
  EXPECT_FLOAT_EQ(Global::current_spcl_snd_vol, 0.7f);
  // Now at 0.95 s, just before the first play is due; the next look at 1.15 s is after both.
  h.run_seconds(0.85f);
  EXPECT_EQ(audio.voice_count(), before);
  h.run_seconds(0.2f);
  EXPECT_EQ(audio.voice_count(), before + 2);  // both scheduled plays, of the later clip
  EXPECT_FALSE(log::contains("no clip", LogLevel::Error));

  // The effects switch is checked when the clip is asked for: the stored name stays as it was and
  // no call is left waiting.
  Global::vfx_sound = false;
  g->Spcl_Sound_advanced("creak", 1, 0.1f);
  EXPECT_EQ(Global::current_spcl_snd, "bell");  // nothing scheduled with effects off
  EXPECT_FALSE(g->is_invoking("Spcl_Sound_play"));
}

TEST_F(SoundTest, GlobalPauseSilencesPlayButNotTheSpecialClip) {
  h.world().service<Audio>().set_paused(true);
  Global::Play_Sound("Clk_snd");
  EXPECT_FALSE(bank->is_playing("Clk_snd"));
  // Scheduling does not look at the pause, so the delayed call is waiting although Play_Sound was
  // just refused.
  g->Spcl_Sound_advanced("bell", 1, 0.5f);
  EXPECT_TRUE(g->is_invoking("Spcl_Sound_play"));
  h.world().service<Audio>().set_paused(false);
  Global::Play_Sound("Clk_snd");
  EXPECT_TRUE(bank->is_playing("Clk_snd"));
}

TEST_F(SoundTest, LaterBankStartsTheMusicAfterASecond) {
  // A static flag remembers that a bank has already started in this run. The level's bank was the
  // first and left its music alone; one created later starts it without being asked.
  EXPECT_TRUE(AudioManager::sound_initialized);
  EXPECT_FALSE(bank->is_playing("Bg_snd"));  // the first bank of the run waits for Play
  GameObject& o = h.world().create_object("Bank2");
  auto* second = o.add_component<AudioManager>();
  Sound music;
  music.name = "Bg_snd";
  music.clip = "music";
  second->sounds = {music};
  // The level's bank is switched off so that the music can only come from the new one. The looks
  // at 0.9 s and 1.1 s bracket the one-second delay.
  bank->set_enabled(false);
  h.run_seconds(0.9f);
  EXPECT_FALSE(second->is_playing("Bg_snd"));
  h.run_seconds(0.2f);
  EXPECT_TRUE(second->is_playing("Bg_snd"));
}

TEST_F(SoundTest, AnimationEventPlayer) {
  GameObject& o = h.world().create_object("door", &g->game_object());
  auto* plain = o.add_component<AudioPlay>();
  h.step();
  // With no special clip named, the component plays the bank's door sound at once.
  plain->play_sound();
  EXPECT_TRUE(bank->is_playing("Dooropen_snd"));
  // Once a clip name is set, the same method goes through the hub's delayed path instead, so the
  // effect is a waiting call and not a playing bank sound.
  plain->spcl_open_snd = "creak";
  plain->sound_delay_time = 0.5f;
  plain->play_sound();
  EXPECT_EQ(Global::current_spcl_snd, "creak");
  EXPECT_TRUE(g->is_invoking("Spcl_Sound_play"));
  plain->call("mouse_disable_fun");
  EXPECT_FALSE(Global::mouse_enabled);
  // The text is a fixed label ending in "false" followed by the printed value "False"; the doubled
  // word is what the component logs.
  EXPECT_TRUE(log::contains("Global.mouse_enabled=falseFalse"));
  plain->call("mouse_enable_fun");
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(log::contains("Global.mouse_enabled=trueTrue"));
}

TEST_F(SoundTest, RoomSoundFollowsItsObject) {
  // Both objects start inactive, so the sound is tied to set_active and not to loading the scene.
  // The sound itself comes from the level's bank, though the object is in another scene.
  const char* scene = R"({"objects": [{"name": "Room", "active": false,
      "components": [{"type": "GlobalSound", "bg_Sound": "Dooropen_snd"}]},
      {"name": "Quiet", "active": false, "components": [{"type": "GlobalSound", "bg_Sound": null}]}]})";
  Scene* s = h.load_json(scene, "room");
  ASSERT_NE(s, nullptr);
  s->find("Room")->set_active(true);
  EXPECT_TRUE(bank->is_playing("Dooropen_snd"));
  s->find("Room")->set_active(false);
  EXPECT_FALSE(bank->is_playing("Dooropen_snd"));
  log::clear();
  // A null sound name must be skipped both on showing and on hiding; looking it up would log a
  // "not found!" warning.
  s->find("Quiet")->set_active(true);
  s->find("Quiet")->set_active(false);
  EXPECT_FALSE(log::contains("not found!"));
}

}  // namespace
}  // namespace er::test
