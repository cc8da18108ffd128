#pragma once
// A small SQLite wrapper: one connection, statements with bound parameters
// only (no text is ever pasted into SQL).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace er::services {

using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;

class Database {
 public:
  Database() = default;
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens (or makes) the file, owner-only, and runs `schema`. False with a
  // logged error when it cannot.
  bool open(const std::filesystem::path& file, const char* schema);
  bool is_open() const { return db_ != nullptr; }
  void close();

  class Rows {
   public:
    bool ok = false;
    std::string error;
    std::vector<std::vector<SqlValue>> rows;
    bool empty() const { return rows.empty(); }
  };
  // Runs one statement with `params` bound to its ?1, ?2...
  Rows run(const char* sql, const std::vector<SqlValue>& params = {});

 private:
  sqlite3* db_ = nullptr;
};

// Column helpers.
std::string text_of(const SqlValue& v);
double number_of(const SqlValue& v);
std::int64_t integer_of(const SqlValue& v);

}  // namespace er::services
