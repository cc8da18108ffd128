/*
 * Plays a dialogue line by line, typing the text while the portraits grow, shrink and fade.
 * set_up() prepares portraits and buttons and shows the first line; NextEvent and PreviousEvent
 * move currentEventIndex and pass it to DisplayEvent, which updates the speakers and starts the
 * routines. Only the typing routine is kept in a handle, because it has to be stopped when another
 * line is shown. The object's name in the viewed list decides whether set_up() runs again.
 */
#include "level/story/storytelling.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "level/hub/global.h"
#include "level/rooms/room_names.h"
#include "level/rooms/rooms.h"
#include "level/story/story.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/draw/ui.h"

namespace er {
namespace {

using G = er::Global;

// Bytes of the UTF-8 character that starts with `lead` (1 for a stray byte).
std::size_t utf8_length(unsigned char lead) {
  // The lead byte gives the length: 0xC3, which starts "é", falls in the two-byte range.
  // Continuation bytes (0x80 to 0xBF) and values from 0xF8 up count as one, so the caller moves on
  // in any case.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Calls apply(t) once a frame with t = elapsed / duration up to 1, starting
// now; the frame that reaches the duration passes 1. A duration that is not
// finite and positive applies 1 at once.
Routine over_time(World& w, float duration, std::function<void(float)> apply) {
  // Written as a negated test so that NaN, zero, negative and infinite durations all end here
  // instead of dividing by them or looping without end.
  if (!(std::isfinite(duration) && duration > 0)) {
    apply(1);
    co_return;
  }
  float elapsed = 0;
  while (elapsed < duration) {
    // Time is added before the call, so the first step already moves. With a duration of 0.5 and
    // frames of 0.2 s, t is 0.4, 0.8, then 1 (0.6 / 0.5 capped).
    elapsed += w.time().delta_time;
    apply(std::min(1.0f, elapsed / duration));
    co_await next_frame();
  }
}

void set_label(GameObject* plate, const std::string& text) {
  if (!plate) return;
  if (GameObject* txt = plate->find_child("txt"))
    if (auto* t = txt->get_component<Text>()) t->set_text(text);
}

void set_alpha(Graphic* g, float a) {
  if (g) g->color.a = a;
}

GameObject* object_of(RawImage* r) { return r ? &r->game_object() : nullptr; }

bool scale_is_one(GameObject* o) {
  if (!o) return false;
  Vec3 s = o->local_scale();
  float dx = s.x - 1, dy = s.y - 1, dz = s.z - 1;
  // Measures the distance from (1, 1, 1) with a small tolerance, as scales are floats that
  // animation has changed.
  return std::sqrt(dx * dx + dy * dy + dz * dz) < 1e-5f;
}

}  // namespace

// ------------------------------------------------------------------ codec

bool FieldCodec<StoryEvent>::load(StoryEvent& v, const Json& j, LoadContext&) {
  if (!j.is_object()) return false;
  // Filled separately and moved into v at the end, so a rejected line leaves v as it was. Keys
  // that are absent keep their defaults, such as PersonNumber 1; an unknown key or a wrong type
  // rejects the whole line.
  StoryEvent e;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const Json& x = *it;
    if (k == "speakerName" && x.is_string()) e.speakerName = x.get<std::string>();
    else if (k == "dialogueText" && x.is_string()) e.dialogueText = x.get<std::string>();
    else if (k == "characterImage" && (x.is_string() || x.is_null())) e.characterImage = x.is_null() ? "" : x.get<std::string>();
    else if (k == "PersonNumber" && x.is_number_integer()) e.PersonNumber = x.get<int>();
    else return false;
  }
  v = std::move(e);
  return true;
}

Json FieldCodec<StoryEvent>::save(const StoryEvent& v) {
  return Json{{"speakerName", v.speakerName},
              {"dialogueText", v.dialogueText},
              {"characterImage", v.characterImage},
              {"PersonNumber", v.PersonNumber}};
}

// ------------------------------------------------------------- dialogue

Ref<er::Global> StorytellingSystem::Global;

void StorytellingSystem::describe(Describe<StorytellingSystem>& d) {
  d.field("StoryId", &StorytellingSystem::StoryId)
      .field("storyEvents", &StorytellingSystem::storyEvents)
      .field("repeat_mode", &StorytellingSystem::repeat_mode)
      .field("dialogueText", &StorytellingSystem::dialogueText)
      .field("Person1", &StorytellingSystem::Person1)
      .field("Person2", &StorytellingSystem::Person2)
      .field("Name1", &StorytellingSystem::Name1)
      .field("Name2", &StorytellingSystem::Name2)
      .field("textSpeed", &StorytellingSystem::textSpeed)
      .field("imageScaleDuration", &StorytellingSystem::imageScaleDuration)
      .field("imageAlphaDuration", &StorytellingSystem::imageAlphaDuration)
      .op("NextEvent", &StorytellingSystem::NextEvent)
      .op("PreviousEvent", &StorytellingSystem::PreviousEvent)
      .op("story_end_fun", &StorytellingSystem::story_end_fun)
      .op("DisplayEvent", &StorytellingSystem::DisplayEvent);
}

void StorytellingSystem::start() { set_up(); }

// Runs the same set-up as start(), so once the name is in the viewed list the dialogue restarts
// only in repeat_mode.
void StorytellingSystem::story_end_fun() { set_up(); }

bool StorytellingSystem::viewed() const { return story_viewed(game_object().name()); }

void StorytellingSystem::set_up() {
  er::Global* hub = find_hub(*this, Global);
  if (viewed() && !repeat_mode) return;
  currentEventIndex = 0;
  // The second portrait stays hidden during the first line; NextEvent enables it.
  if (Person2) Person2->set_enabled(false);
  // Starts Person1 at the small size from which the speaker's grow effect begins, so the portrait
  // does not jump.
  if (GameObject* p1 = object_of(Person1)) p1->set_local_scale({0.8f, 0.8f, 0.8f});
  G::story_viewed_arr.emplace_back(game_object().name());

  // A dialogue without lines can still be closed: it shows "Okay" alone.
  const bool single = line_count() <= 1;
  // With several lines "Okay" stays hidden until NextEvent reaches the last one.
  show_button("Prev", false);
  show_button("Skip", !single);
  show_button("Next", !single);
  show_button("Okay", single);
  if (storyEvents.empty()) log_error("StorytellingSystem on " + game_object().path() + ": the dialogue has no lines");
  else DisplayEvent(0);
  if (hub) hub->SaveGame();
}

void StorytellingSystem::show_button(const char* name, bool on) {
  if (GameObject* b = game_object().find_child(name)) b->set_active(on);
}

void StorytellingSystem::DisplayEvent(int index) {
  if (!index_in_range(index, storyEvents.size(), "StorytellingSystem on " + game_object().path() + ": line"))
    return;
  const StoryEvent e = storyEvents[static_cast<std::size_t>(index)];
  // The previous line may still be typing. Left running, it would go on appending its characters
  // to the new line's text.
  stop_routine(displayCoroutine);
  displayCoroutine = {};

  RawImage* speaking = Person1;
  // Any other PersonNumber leaves the name plates and the other portrait untouched and treats
  // Person1 as the speaker.
  if (e.PersonNumber == 1 || e.PersonNumber == 2) {
    const bool first = e.PersonNumber == 1;
    RawImage* other = first ? Person2 : Person1;
    speaking = first ? Person1 : Person2;
    set_shown(first ? Name1 : Name2, true);
    set_shown(first ? Name2 : Name1, false);
    set_alpha(other, 0.5f);
    // Shrinks the listener only from full size. One already at 0.8 would otherwise jump to 1.0 and
    // shrink again on every line.
    if (scale_is_one(object_of(other))) start_routine(ScaleEffect(object_of(other), imageScaleDuration, 1.0f, 0.8f));
    set_label(first ? Name1 : Name2, e.speakerName);
  }

  // Portrait effects play when the name changes, not for consecutive lines by one speaker.
  // currentSpeaker starts out empty, so the first line counts as a change even if its name is an
  // empty string.
  if (!currentSpeaker || *currentSpeaker != e.speakerName) {
    currentSpeaker = e.speakerName;
    if (speaking) {
      start_routine(ScaleEffect(object_of(speaking), imageScaleDuration, 0.8f, 1.0f));
      // Must come before AlphaEffect, which reads the current colour as its starting point when
      // called; the fade then runs from 0.5 to 1.
      set_alpha(speaking, 0.5f);
      start_routine(AlphaEffect(speaking, imageAlphaDuration, 1.0f));
    }
  }

  // DisplayText only appends, so the old line has to be cleared first.
  if (dialogueText) dialogueText->set_text("");
  displayCoroutine = start_routine(DisplayText(e.dialogueText));
  if (speaking) speaking->texture = e.characterImage;
}

void StorytellingSystem::NextEvent() {
  if (currentEventIndex + 1 >= line_count()) return;
  ++currentEventIndex;
  // On the last line "Okay" replaces both arrows. With three lines, the first step shows "Prev"
  // and the second hides "Prev" and "Next" and shows "Okay".
  if (currentEventIndex == line_count() - 1) {
    show_button("Prev", false);
    show_button("Next", false);
    show_button("Okay", true);
  } else {
    show_button("Prev", true);
  }
  if (Person2) Person2->set_enabled(true);
  DisplayEvent(currentEventIndex);
}

void StorytellingSystem::PreviousEvent() {
  // Nothing lies before the first line, and an index past the end is refused too.
  if (currentEventIndex <= 0 || currentEventIndex > line_count() - 1) return;
  --currentEventIndex;
  if (currentEventIndex == 0) show_button("Prev", false);
  DisplayEvent(currentEventIndex);
}

// -------------------------------------------------------------- routines

Routine StorytellingSystem::DisplayText(std::string text) {
  const float step = std::isfinite(textSpeed) && textSpeed > 0 ? textSpeed : 0.0f;
  std::size_t i = 0;
  while (i < text.size()) {
    // Whole UTF-8 characters are added so that the label never holds half of one. The limit keeps
    // a character cut off at the end of the text from reading past it.
    std::size_t n = std::min(utf8_length(static_cast<unsigned char>(text[i])), text.size() - i);
    if (dialogueText) dialogueText->text.append(text, i, n);
    i += n;
    co_await wait_seconds(step);
  }
}

Routine StorytellingSystem::ScaleEffect(GameObject* target, float duration, float from, float to) {
  return over_time(world(), duration, [=](float t) {
    // The end value is used as given at t = 1, free of rounding, which scale_is_one relies on
    // later. From 0.8 to 1.0, t = 0.5 gives 0.9.
    float s = t >= 1 ? to : from + (to - from) * t;
    if (target) target->set_local_scale({s, s, s});
  });
}

Routine StorytellingSystem::AlphaEffect(Graphic* graphic, float duration, float to) {
  if (!graphic) return {};
  // Taken once, at the call. Each frame writes the whole colour from this start, so other changes
  // to the colour during the fade are overwritten.
  const Color start = graphic->color;
  Color target = start;
  target.a = to;
  return over_time(world(), duration, [=](float t) {
    graphic->color = t >= 1 ? target
                            : Color{start.r + (target.r - start.r) * t, start.g + (target.g - start.g) * t,
                                    start.b + (target.b - start.b) * t, start.a + (target.a - start.a) * t};
  });
}

}  // namespace er
