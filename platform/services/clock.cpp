/*
 * Converts between instants, broken-down times and two fixed text forms, leaving the calendar work
 * to the C library. Instants are cut to whole seconds on their way to a CivilTime. Reading text is
 * strict: parse_day_time checks the shape, then lets from_utc judge the ranges. set_time_zone
 * changes the TZ variable of the whole process, which to_local then follows.
 */
#include "platform/services/clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace er::services {
namespace {

// std::tm counts years from 1900 and months from 0: year 125 with month 0 is January 2025.
CivilTime from_tm(const std::tm& tm, long offset) {
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, offset};
}

std::time_t seconds_of(TimePoint t) {
  // floor goes to the earlier second before 1970 as well: -0.5 s becomes -1, where a plain cast
  // would give 0.
  return static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count());
}

// The TZ value the program started with.
struct StartZone {
  bool had = false;
  std::string value;
  StartZone() {
    if (const char* tz = std::getenv("TZ")) had = true, value = tz;
  }
};
// Read on the first call and then kept. set_time_zone calls this before it touches TZ, or the
// starting value would be lost.
const StartZone& start_zone() {
  static const StartZone z;
  return z;
}

}  // namespace

void Clock::set_time_zone(const std::string& tz) {
  const StartZone& start = start_zone();
  if (!tz.empty()) setenv("TZ", tz.c_str(), 1);
  else if (start.had) setenv("TZ", start.value.c_str(), 1);
  else unsetenv("TZ");
  // Makes the C library read TZ again; localtime_r is not required to do so itself.
  tzset();
}

CivilTime Clock::to_local(TimePoint t) const {
  std::time_t s = seconds_of(t);
  std::tm tm{};
  localtime_r(&s, &tm);
  return from_tm(tm, tm.tm_gmtoff);
}

CivilTime to_utc(TimePoint t) {
  std::time_t s = seconds_of(t);
  std::tm tm{};
  gmtime_r(&s, &tm);
  return from_tm(tm, 0);
}

std::optional<TimePoint> from_utc(const CivilTime& c) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (c.year < 1 || c.year > 9999 || c.month < 1 || c.month > 12 || c.hour < 0 || c.hour > 23 || c.minute < 0 ||
      c.minute > 59 || c.second < 0 || c.second > 59)
    return std::nullopt;
  const bool leap = (c.year % 4 == 0 && c.year % 100 != 0) || c.year % 400 == 0;
  // February 2024 gets 28 + 1 = 29 days; 2000 is a leap year too, but 1900 is not.
  const int days = kDays[c.month - 1] + (c.month == 2 && leap ? 1 : 0);
  if (c.day < 1 || c.day > days) return std::nullopt;
  std::tm tm{};
  tm.tm_year = c.year - 1900;
  tm.tm_mon = c.month - 1;
  tm.tm_mday = c.day;
  tm.tm_hour = c.hour;
  tm.tm_min = c.minute;
  tm.tm_sec = c.second;
  // timegm takes the fields as UTC whatever TZ says. It would turn 30 February into a day in
  // March, hence the range checks before it. The offset in c is not used.
  return std::chrono::system_clock::from_time_t(timegm(&tm));
}

std::string format_day_time(const CivilTime& c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d %02d:%02d:%02d", c.day, c.month, c.year, c.hour, c.minute, c.second);
  return buf;
}

std::optional<CivilTime> parse_day_time(std::string_view text) {
  // dd-MM-yyyy HH:mm:ss
  static constexpr std::string_view kShape = "00-00-0000 00:00:00";
  if (text.size() != kShape.size()) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A 0 in the shape stands for any digit; the other characters must match exactly.
    const bool digit = kShape[i] == '0';
    if (digit ? (text[i] < '0' || text[i] > '9') : text[i] != kShape[i]) return std::nullopt;
  }
  auto num = [&](std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  // The fields go in year first: "05-03-2024" has its year at 6, month at 3 and day at 0, giving
  // 2024, 3, 5.
  CivilTime c{num(6, 4), num(3, 2), num(0, 2), num(11, 2), num(14, 2), num(17, 2), 0};
  if (!from_utc(c)) return std::nullopt;
  return c;
}

std::string format_iso_utc(TimePoint t) {
  CivilTime c = to_utc(t);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", c.year, c.month, c.day, c.hour, c.minute, c.second);
  return buf;
}

}  // namespace er::services
