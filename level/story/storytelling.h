#pragma once
// A story dialogue (`StorytellingSystem` on a pop-up object): at most two
// speakers with portraits and name plates, each line typed out character by
// character, stepped through with the pop-up's "Prev" and "Next" buttons. It
// plays once per level unless `repeat_mode` is set; its object name goes into
// the viewed list, which is saved with the level.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace er {

class Global;
class RawImage;
class Text;
class Graphic;

// One line of a dialogue, set in the scene.
struct StoryEvent {
  std::string speakerName;
  std::string dialogueText;
  std::string characterImage;  // picture shown as the speaker's portrait
  int PersonNumber = 1;        // 1: Person1 speaks, 2: Person2; other values use Person1
};

template <>
struct FieldCodec<StoryEvent> {
  static constexpr const char* type_name = "story line {speakerName, dialogueText, characterImage, PersonNumber}";
  static bool load(StoryEvent& v, const Json& j, LoadContext& ctx);
  static void copy(StoryEvent& d, const StoryEvent& s, const CloneContext&) { d = s; }
  static Json save(const StoryEvent& v);
};

class StorytellingSystem : public Component {
  ER_COMPONENT(StorytellingSystem, Component)
 public:
  // Set in the scene.
  int StoryId = 0;
  std::vector<StoryEvent> storyEvents;
  bool repeat_mode = false;
  Ref<Text> dialogueText;
  Ref<RawImage> Person1;
  Ref<RawImage> Person2;
  Ref<GameObject> Name1;  // name plates, each with a child "txt"
  Ref<GameObject> Name2;
  float textSpeed = 0.05f;          // seconds per typed character
  float imageScaleDuration = 0.5f;
  float imageAlphaDuration = 0.5f;

  // Run-time state.
  int currentEventIndex = 0;
  std::optional<std::string> currentSpeaker;  // none until the first line
  RoutineHandle displayCoroutine;

  static Ref<er::Global> Global;

  static void describe(Describe<StorytellingSystem>& d);
  void start() override;

  void NextEvent();
  void PreviousEvent();
  void story_end_fun();
  void DisplayEvent(int index);

  // Frame-resumed steps on scaled time.
  Routine DisplayText(std::string text);
  Routine ScaleEffect(GameObject* target, float duration, float from, float to);
  Routine AlphaEffect(Graphic* graphic, float duration, float to);

  // Whether the viewed list holds this object's name.
  bool viewed() const;
  static void reset_program_state() { Global = nullptr; }

 private:
  void set_up();
  void show_button(const char* name, bool on);
  int line_count() const { return static_cast<int>(storyEvents.size()); }
};

}  // namespace er
