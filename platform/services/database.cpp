#include "platform/services/database.h"

#include "platform/core/log.h"

#ifdef __EMSCRIPTEN__

// The browser build has no SQLite: the stores that need it report so.
namespace er::services {

Database::~Database() = default;
void Database::close() {}

bool Database::open(const std::filesystem::path& file, const char*) {
  log_error("services database " + file.string() + " could not be opened: the browser build has no SQLite");
  return false;
}

Database::Rows Database::run(const char*, const std::vector<SqlValue>&) {
  Rows out;
  out.error = "the database is not open";
  return out;
}

#else

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace er::services {

Database::~Database() { close(); }

void Database::close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool Database::open(const std::filesystem::path& file, const char* schema) {
  close();
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // Made owner-only before SQLite opens it; its journals take the same mode.
  if (int fd = ::open(file.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600); fd >= 0) ::close(fd);
  ::chmod(file.c_str(), 0600);
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    log_error("services database " + file.string() + " could not be opened: " + (db_ ? sqlite3_errmsg(db_) : "no memory"));
    close();
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  char* msg = nullptr;
  if (sqlite3_exec(db_, schema, nullptr, nullptr, &msg) != SQLITE_OK) {
    log_error("services database " + file.string() + " could not be set up: " + (msg ? msg : "?"));
    sqlite3_free(msg);
    close();
    return false;
  }
  return true;
}

Database::Rows Database::run(const char* sql, const std::vector<SqlValue>& params) {
  Rows out;
  if (!db_) {
    out.error = "the database is not open";
    return out;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
    out.error = sqlite3_errmsg(db_);
    return out;
  }
  for (std::size_t i = 0; i < params.size(); ++i) {
    const int at = static_cast<int>(i) + 1;
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::monostate>) sqlite3_bind_null(st, at);
          else if constexpr (std::is_same_v<V, std::int64_t>) sqlite3_bind_int64(st, at, v);
          else if constexpr (std::is_same_v<V, double>) sqlite3_bind_double(st, at, v);
          else sqlite3_bind_text(st, at, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        },
        params[i]);
  }
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::vector<SqlValue> row;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER: row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(st, c))); break;
        case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(st, c)); break;
        case SQLITE_NULL: row.emplace_back(std::monostate{}); break;
        default: {
          const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
          row.emplace_back(std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, c))));
        }
      }
    }
    out.rows.push_back(std::move(row));
  }
  if (rc == SQLITE_DONE) out.ok = true;
  else out.error = sqlite3_errmsg(db_);
  sqlite3_finalize(st);
  return out;
}

#endif

std::string text_of(const SqlValue& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return {};
}

double number_of(const SqlValue& v) {
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  return 0;
}

std::int64_t integer_of(const SqlValue& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
  return 0;
}

}  // namespace er::services
