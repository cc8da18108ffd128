#pragma once
// The device clock: now in UTC (the system's, or a set time that only moves
// when told) and a time zone for local time, which the C library computes.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace er::services {

using TimePoint = std::chrono::system_clock::time_point;

// A date and time broken down, with the offset from UTC it was taken at.
struct CivilTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  long utc_offset_seconds = 0;
  friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

class Clock {
 public:
  TimePoint utc_now() const { return fixed_ ? *fixed_ : std::chrono::system_clock::now(); }
  // From now on `utc_now` is `t` until set again or advanced.
  void set_utc_now(TimePoint t) { fixed_ = t; }
  void advance(std::chrono::milliseconds d) {
    if (fixed_) *fixed_ += d;
  }
  void use_system_time() { fixed_.reset(); }

  // The time zone, as a TZ value of the C library ("UTC", "IST-5:30",
  // "Asia/Kolkata"), for the whole program; empty: the one it started with.
  static void set_time_zone(const std::string& tz);

  CivilTime to_local(TimePoint t) const;
  CivilTime local_now() const { return to_local(utc_now()); }

 private:
  std::optional<TimePoint> fixed_;
};

CivilTime to_utc(TimePoint t);
// The instant of a date and time given in UTC; nullopt when a field is out of range.
std::optional<TimePoint> from_utc(const CivilTime& c);

// "dd-MM-yyyy HH:mm:ss".
std::string format_day_time(const CivilTime& c);
// Reads exactly "dd-MM-yyyy HH:mm:ss"; nullopt for anything else.
std::optional<CivilTime> parse_day_time(std::string_view text);
// "yyyy-MM-ddTHH:mm:ssZ" of an instant.
std::string format_iso_utc(TimePoint t);

}  // namespace er::services
