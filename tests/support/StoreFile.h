#pragma once
// Reads one key straight from a settings store file, as a later run would see
// it: no SettingsStore in between, so what a test checks is what reached disk.

#include <sqlite3.h>

#include <optional>
#include <string>

namespace testsupport {

// The value stored for key in the store file at path; nullopt when the file or
// the key is not there.
inline std::optional<int> valueInStoreFile(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int> out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

} // namespace testsupport
