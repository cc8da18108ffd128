#pragma once
// Per-level copies as data: a kind's records, each registered under its own
// name after a check, with the kind's companion classes beside it.
//
//   register_copies(my_tables(), copies_of<My_Kind, My_Data>("My_Kind", my_validate,
//       {{"My_Part", &My_Part::class_desc(), [] { return std::make_unique<My_Part>(); }}}));
//
// A record has a `name` (the registered name) and a `clue` (PuzzleClue);
// records must live for the whole run (a kind's static table). Each copy's
// class-wide state is its own (class_wide<T>, keyed by the registered name).
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "puzzles/common/clue.h"

namespace er {

// The record of a kind whose copies differ only by name and clue.
struct CopyRecord {
  std::string name;
  PuzzleClue clue;
};

// Faults of a copy's clue values (flag numbers out of range).
std::vector<std::string> clue_faults(const PuzzleClue& c);

// The clue of every copy registered from a record, by its registered name
// (for the tools that check levels against the records).
struct RegisteredClue {
  const PuzzleClue* clue;
  bool seen_val_switch;  // see CopyKind
};
// nullptr for a name registered otherwise.
const RegisteredClue* registered_clue(const std::string& name);
void note_registered_clue(const std::string& name, RegisteredClue clue);

// A class registered beside every copy, under its prefix and the copy's
// suffix (the copy's name less the kind's family): "My_Part" with the copy
// "My_Kind_G1_L3" of the family "My_Kind" is "My_Part_G1_L3".
struct Companion {
  std::string prefix;
  const ClassDesc* cls;
  ComponentRegistry::Factory make;
};

template <class Record>
struct CopyKind {
  std::string family;
  // Faults of a record beyond its clue; empty when it is sound.
  std::function<std::vector<std::string>(const Record&)> faults;
  // The class of a copy and its construction from the record.
  std::function<const ClassDesc&(const Record&)> cls;
  std::function<std::unique_ptr<Component>(const Record&)> make;
  std::vector<Companion> companions;
  // The records' seen_val only switches the clue gate (on the view the board
  // sits in) and is no view's number.
  bool seen_val_switch = false;
};

// A kind of one class constructed from its record.
template <class Kind, class Record>
CopyKind<Record> copies_of(std::string family, std::function<std::vector<std::string>(const Record&)> faults = {},
                           std::vector<Companion> companions = {}) {
  return {std::move(family), std::move(faults), [](const Record&) -> const ClassDesc& { return Kind::class_desc(); },
          [](const Record& r) -> std::unique_ptr<Component> { return std::make_unique<Kind>(r); },
          std::move(companions)};
}

// Registers every sound record; a record with faults is a logged error naming
// the copy, and is left out. Returns how many were registered.
template <class Record>
int register_copies(const std::vector<Record>& records, const CopyKind<Record>& kind) {
  std::set<std::string> names;
  int n = 0;
  for (const Record& r : records) {
    std::vector<std::string> faults;
    if (r.name.empty())
      faults.push_back("no name");
    else if (!names.insert(r.name).second)
      faults.push_back("listed twice");
    for (auto& f : clue_faults(r.clue)) faults.push_back(std::move(f));
    if (kind.faults)
      for (auto& f : kind.faults(r)) faults.push_back(std::move(f));
    std::string suffix;
    if (!kind.companions.empty()) {
      if (r.name.compare(0, kind.family.size(), kind.family) != 0)
        faults.push_back("name outside the family " + kind.family);
      else
        suffix = r.name.substr(kind.family.size());
    }
    if (!faults.empty()) {
      std::string text = (r.name.empty() ? std::string("a copy") : r.name) + ": copy refused:";
      for (const auto& f : faults) text += " " + f + ";";
      text.pop_back();
      log_error(text);
      continue;
    }
    const Record* rec = &r;
    auto make = kind.make;
    auto& reg = component_registry();
    reg.add(r.name, kind.cls(r), [rec, make] { return make(*rec); });
    note_registered_clue(r.name, {&r.clue, kind.seen_val_switch});
    for (const Companion& c : kind.companions) reg.add(c.prefix + suffix, *c.cls, c.make);
    ++n;
  }
  return n;
}

}  // namespace er
