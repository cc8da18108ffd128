/*
 * Keeps each player's values as JSON text, one row per key in the store table. The operations run
 * as requests that first refuse when no player can be served, then limit their SQL to the id from
 * auth(). Saving turns all values into text and checks them before a transaction opens. Loading
 * parses the text again in values_of, and failed statements come back as Store errors.
 */
#include "platform/services/cloud_store.h"

#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/services/auth.h"
#include "platform/services/online.h"

namespace er::services {
namespace {

ServiceError store_error(const std::string& what) { return {ErrorKind::Store, 0, what}; }

// Expects the key in column 0 and the JSON text in column 1, the order in which both load queries
// select them.
std::map<std::string, Value> values_of(const Database::Rows& rows) {
  std::map<std::string, Value> out;
  for (const auto& r : rows.rows) {
    const std::string text = text_of(r[1]);
    // Tested on the raw text, before the parser builds nested values from it.
    if (!nests_within(text)) {
      // Kept in the store as it is; its readers see a value that is no record.
      log_error("the stored " + text_of(r[0]) + " nests deeper than " + std::to_string(kMaxJsonDepth) +
                " levels; it reads as null");
      out[text_of(r[0])] = nullptr;
      continue;
    }
    // The last argument turns exceptions off, so broken text gives a discarded value. Its key is
    // then absent from the result, unlike one nested too deep, which is there as null.
    Value v = Value::parse(text, nullptr, false);
    if (!v.is_discarded()) out[text_of(r[0])] = std::move(v);
  }
  return out;
}

}  // namespace

bool CloudStore::valid_key(const std::string& key) {
  if (key.empty() || key.size() > 255) return false;
  // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
  for (char c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

Task<std::vector<std::string>> CloudStore::list_keys() {
  return o_.requests().make<std::vector<std::string>>(Op::StoreListKeys, [this]() -> Result<std::vector<std::string>> {
    if (auto e = o_.player_refusal()) return *e;
    auto rows = o_.db().run("SELECT key FROM store WHERE player_id = ?1 ORDER BY key", {o_.auth().player_id()});
    if (!rows.ok) return store_error(rows.error);
    std::vector<std::string> keys;
    for (const auto& r : rows.rows) keys.push_back(text_of(r[0]));
    return keys;
  });
}

Task<std::map<std::string, Value>> CloudStore::load(std::set<std::string> keys) {
  using R = Result<std::map<std::string, Value>>;
  return o_.requests().make<std::map<std::string, Value>>(Op::StoreLoad, [this, keys]() -> R {
    if (auto e = o_.player_refusal()) return *e;
    std::map<std::string, Value> out;
    // A key without a row is simply absent from the result, but one invalid key fails the whole
    // load.
    for (const std::string& k : keys) {
      if (!valid_key(k)) return ServiceError{ErrorKind::Validation, 0, "not a valid key"};
      auto rows = o_.db().run("SELECT key, value FROM store WHERE player_id = ?1 AND key = ?2", {o_.auth().player_id(), k});
      if (!rows.ok) return store_error(rows.error);
      // merge keeps the older entry when keys clash, which cannot happen here, as the set holds
      // each key once.
      out.merge(values_of(rows));
    }
    return out;
  });
}

Task<std::map<std::string, Value>> CloudStore::load_all() {
  using R = Result<std::map<std::string, Value>>;
  return o_.requests().make<std::map<std::string, Value>>(Op::StoreLoadAll, [this]() -> R {
    if (auto e = o_.player_refusal()) return *e;
    auto rows = o_.db().run("SELECT key, value FROM store WHERE player_id = ?1 ORDER BY key", {o_.auth().player_id()});
    if (!rows.ok) return store_error(rows.error);
    return values_of(rows);
  });
}

Task<Unit> CloudStore::force_save(std::map<std::string, Value> items) {
  return o_.requests().make<Unit>(Op::StoreSave, [this, items = std::move(items)]() -> Result<Unit> {
    if (auto e = o_.player_refusal()) return *e;
    if (items.empty()) return ServiceError{ErrorKind::Validation, 0, "nothing to save"};
    // Everything is checked and turned into text before BEGIN, so a bad key or a large value is
    // refused with nothing written and nothing to roll back.
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& [k, v] : items) {
      if (!valid_key(k)) return ServiceError{ErrorKind::Validation, 0, "not a valid key"};
      // -1 gives compact text on one line. Invalid UTF-8 is replaced, where the default handler
      // would throw.
      std::string text = v.dump(-1, ' ', false, Value::error_handler_t::replace);
      // The limit counts bytes of JSON text, quotes and escapes included: the text abc takes 5. A
      // value exactly at the limit passes.
      if (static_cast<std::int64_t>(text.size()) > o_.settings().max_value_bytes)
        return ServiceError{ErrorKind::Validation, 0, "the value of " + k + " is too large"};
      texts.emplace_back(k, std::move(text));
    }
    Database& db = o_.db();
    // One transaction makes the save all or nothing: a failed row takes back those written before
    // it.
    db.run("BEGIN");
    for (const auto& [k, text] : texts) {
      // A key the player already has gets the new value; stored keys that are not in items stay as
      // they are. The conflict clause needs player_id and key to be unique together.
      auto r = db.run(
          "INSERT INTO store(player_id, key, value) VALUES(?1, ?2, ?3) "
          "ON CONFLICT(player_id, key) DO UPDATE SET value = excluded.value",
          {o_.auth().player_id(), k, text});
      if (!r.ok) {
        db.run("ROLLBACK");
        return store_error(r.error);
      }
    }
    if (!db.run("COMMIT").ok) {
      // A failed COMMIT can leave the transaction open, and then the next BEGIN would fail, so it
      // is ended here.
      db.run("ROLLBACK");
      return store_error("the write did not complete");
    }
    return Unit{};
  });
}

Task<Unit> CloudStore::force_delete(std::string key) {
  return o_.requests().make<Unit>(Op::StoreDelete, [this, key]() -> Result<Unit> {
    if (auto e = o_.player_refusal()) return *e;
    if (!valid_key(key)) return ServiceError{ErrorKind::Validation, 0, "not a valid key"};
    // Deleting a key that is not stored succeeds as well, since the statement just matches no row.
    auto r = o_.db().run("DELETE FROM store WHERE player_id = ?1 AND key = ?2", {o_.auth().player_id(), key});
    if (!r.ok) return store_error(r.error);
    return Unit{};
  });
}

}  // namespace er::services
