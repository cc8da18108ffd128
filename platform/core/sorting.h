#pragma once
// The sorting layer and order of a drawing, as fields that advance one clock
// on every assignment (scene data, animations, copies and game code alike),
// so that keys kept between picks know when to look at them again.
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/class_desc.h"

namespace er {

struct SortingFields;
using SortingClock = FieldClock<SortingFields>;

// A sorting order: reads as an int.
class SortingOrder {
 public:
  constexpr explicit SortingOrder(int v = 0) : v_(v) {}
  SortingOrder(const SortingOrder&) = default;
  SortingOrder& operator=(int v) {
    v_ = v;
    SortingClock::advance();
    return *this;
  }
  SortingOrder& operator=(const SortingOrder& o) { return *this = o.v_; }
  SortingOrder& operator+=(int d) { return *this = v_ + d; }
  SortingOrder& operator-=(int d) { return *this = v_ - d; }
  int get() const { return v_; }
  operator int() const { return v_; }

 private:
  int v_;
};

// A sorting layer's name: reads as the string.
class SortingLayerName {
 public:
  explicit SortingLayerName(std::string v = "Default") : v_(std::move(v)) {}
  SortingLayerName(const SortingLayerName&) = default;
  SortingLayerName& operator=(std::string v) {
    v_ = std::move(v);
    SortingClock::advance();
    return *this;
  }
  SortingLayerName& operator=(const SortingLayerName& o) { return *this = o.v_; }
  const std::string& get() const { return v_; }
  operator const std::string&() const { return v_; }
  bool empty() const { return v_.empty(); }
  friend bool operator==(const SortingLayerName& a, const SortingLayerName& b) { return a.v_ == b.v_; }
  friend bool operator==(const SortingLayerName& a, std::string_view b) { return a.v_ == b; }
  friend std::ostream& operator<<(std::ostream& os, const SortingLayerName& n) { return os << n.v_; }

 private:
  std::string v_;
};

template <>
struct FieldCodec<SortingOrder> : HeldValueCodec<SortingOrder, int> {};
template <>
struct FieldCodec<SortingLayerName> : HeldValueCodec<SortingLayerName, std::string> {};

}  // namespace er
