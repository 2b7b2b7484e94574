#include "engine/platform/SettingsStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include <unistd.h>

namespace grove {

namespace {

SettingsStore* gInstance = nullptr;

// Opening may wait a little for another process's commit (it happens at
// launch, not in a frame); a write waits at most kWriteBusyMs, and a retry at
// exit a little longer each time round.
constexpr int kOpenBusyMs = 200;
constexpr int kExitAttemptBusyMs = 250;
constexpr int kExitPauseMs = 50;
// What lifts a simulated size cap (SQLite's own ceiling).
constexpr int kNoPageLimit = 2147483646;

// The simulated file-system fault (failWritesForTesting).
struct WriteFault {
    int errnoValue = 0;
    bool recoveryToo = false;
};
WriteFault gWriteFault;

SettingsStore& memoryStore() {
    static SettingsStore store;
    return store;
}

int clampToInt(sqlite3_int64 v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// The value of a row as the game reads it: an integer, or text or a real that
// is exactly one (another program may have written the file). Anything else
// ("12abc", "abc", 1.5, a blob) is named on the log and left out, so the
// key's default applies rather than a number nobody wrote.
bool storedValue(sqlite3_stmt* row, const std::string& path, const std::string& key, int& out) {
    const int type = sqlite3_column_type(row, 1);
    if (type == SQLITE_INTEGER) {
        out = clampToInt(sqlite3_column_int64(row, 1));
        return true;
    }
    std::string shown;
    if (type == SQLITE_TEXT) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
        const std::string_view view(text ? text : "");
        long long value = 0;
        const auto parsed = std::from_chars(view.data(), view.data() + view.size(), value);
        if (!view.empty() && parsed.ec == std::errc() && parsed.ptr == view.data() + view.size()) {
            out = clampToInt(value);
            return true;
        }
        shown = "'" + shortenedForMessage(view) + "'";
    } else if (type == SQLITE_FLOAT) {
        const double value = sqlite3_column_double(row, 1);
        if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9e18) {
            out = clampToInt(static_cast<sqlite3_int64>(value));
            return true;
        }
        shown = std::to_string(value);
    } else {
        shown = type == SQLITE_NULL ? "nothing" : "binary data";
    }
    logWarning("settings store " + path + ": \"" + key + "\" holds " + shown +
               ", not a whole number; read as never written");
    return false;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::string timestampSuffix() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

} // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() {
    close();
    if (gInstance == this) gInstance = nullptr;
}

SettingsStore* SettingsStore::getInstance() {
    return gInstance ? gInstance : &memoryStore();
}

void SettingsStore::setInstance(SettingsStore* store) {
    gInstance = store;
}

void SettingsStore::closeHandles() {
    if (upsert_) {
        sqlite3_finalize(upsert_);
        upsert_ = nullptr;
    }
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void SettingsStore::close() {
    // A last chance for what is still pending (a lock that has cleared).
    groupDepth_ = 0;
    if (!pending_.empty()) retryPending();
    closeHandles();
    values_.clear();
    pending_.clear();
    path_.clear();
    setAsidePath_.clear();
    reopenable_ = false;
    failing_ = false;
    failureCount_ = 0;
    lastError_.clear();
    recoveryMerged_ = false;
}

bool SettingsStore::open(const std::string& dir, Durability durability, Access access) {
    close();
    durability_ = durability;
    access_ = access;
    path_ = (std::filesystem::path(dir.empty() ? "." : dir) / kFileName).string();

    std::error_code ec;
    std::filesystem::create_directories(dir.empty() ? "." : dir, ec);
    if (ec) {
        std::fprintf(stderr,
                     "settings store: cannot create folder %s (%s); progress will not be saved\n",
                     dir.c_str(), ec.message().c_str());
        reopenable_ = true;
        noteFailure("cannot create folder " + dir + ": " + ec.message());
        return false;
    }

    std::string error;
    OpenResult result = openFile(error, true);
    if (result == OpenResult::Ok) {
        mergeRecovery();
        return true;
    }
    if (result == OpenResult::Unwritable) {
        // Not the file's fault (locked, read-only, disk full): it stays where
        // it is, what can be read is kept, and writes try it again later.
        closeHandles();
        if (values_.empty()) loadReadOnly();
        std::fprintf(stderr,
                     "settings store: cannot write %s (%s); changes are kept in memory and "
                     "written when the file takes writes again (at exit, to %s if it still "
                     "does not)\n",
                     path_.c_str(), error.c_str(), recoveryPath().c_str());
        reopenable_ = true;
        noteFailure(error);
        mergeRecovery();
        return false;
    }
    closeHandles();
    values_.clear();
    moveAside(error);
    if (setAsidePath_.empty()) {
        noteFailure(path_ + " is unreadable and could not be moved aside");
        return false;
    }
    if (openFile(error, true) == OpenResult::Ok) {
        mergeRecovery();
        return true;
    }
    closeHandles();
    values_.clear();
    std::fprintf(stderr,
                 "settings store: cannot create a fresh %s (%s); progress will not be saved\n",
                 path_.c_str(), error.c_str());
    reopenable_ = true;
    noteFailure(error);
    return false;
}

SettingsStore::OpenResult SettingsStore::openFile(std::string& error, bool readValues) {
    const int flags = access_ == Access::ReadOnly ? SQLITE_OPEN_READONLY
                                                  : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        // A folder in the file's place counts as unreadable; anything else
        // (no permission, no space) is the folder's fault, not the file's.
        std::error_code ec;
        return std::filesystem::is_directory(path_, ec) ? OpenResult::Corrupt
                                                        : OpenResult::Unwritable;
    }
    sqlite3_extended_result_codes(db_, 0);
    // A write-protected file opens read-only. Reading it here would go
    // through the write-ahead log and leave -wal/-shm files behind that carry
    // the file's protection and keep failing later runs; it is read as an
    // unchanging file instead (loadReadOnly).
    if (sqlite3_db_readonly(db_, "main") == 1) {
        error = "the file is read-only";
        return OpenResult::Unwritable;
    }
    // A reopen happens in a frame (a write or a retry): it waits no longer
    // than a write.
    sqlite3_busy_timeout(db_, readValues ? kOpenBusyMs : kWriteBusyMs);

    // Reading first: a file SQLite cannot make sense of is unreadable, while a
    // failure to set up writing afterwards is the folder's or the disk's.
    auto fromCode = [&]() {
        int code = sqlite3_errcode(db_);
        error = sqlite3_errmsg(db_);
        return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR ||
                       code == SQLITE_FORMAT || code == SQLITE_MISMATCH
                   ? OpenResult::Corrupt
                   : OpenResult::Unwritable;
    };

    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
        return fromCode();
    rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW && sqlite3_column_text(check, 0))
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    OpenResult checkResult = rc == SQLITE_ROW ? OpenResult::Ok : fromCode();
    sqlite3_finalize(check);
    if (checkResult != OpenResult::Ok) return checkResult;
    if (verdict != "ok") {
        error = "integrity check failed: " + verdict;
        return OpenResult::Corrupt;
    }
    // The header may forbid writing (a newer file format); SQLite says so
    // only once it has read the file.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        error = "the file's format does not allow writing";
        return OpenResult::Unwritable;
    }

    sqlite3_stmt* select = nullptr;
    bool hasTable = false;
    if (sqlite3_prepare_v2(db_,
                           "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'settings'",
                           -1, &select, nullptr) != SQLITE_OK)
        return fromCode();
    hasTable = sqlite3_step(select) == SQLITE_ROW;
    sqlite3_finalize(select);

    if (hasTable && readValues) {
        if (sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &select, nullptr) !=
            SQLITE_OK)
            return fromCode();
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(select, 0);
            const std::string name = key ? reinterpret_cast<const char*>(key) : "";
            if (int value = 0; key && storedValue(select, path_, name, value))
                values_[name] = value;
        }
        OpenResult readResult = rc == SQLITE_DONE ? OpenResult::Ok : fromCode();
        sqlite3_finalize(select);
        if (readResult != OpenResult::Ok) return readResult;
    }

    auto exec = [&](const char* sql) {
        char* message = nullptr;
        bool ok = sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK;
        if (!ok) error = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        return ok;
    };
    // The write-ahead log makes each commit one append (plus one sync when
    // Full), which keeps a durable write well under a frame.
    if (!exec("PRAGMA journal_mode=WAL") ||
        !exec(durability_ == Durability::Full ? "PRAGMA synchronous=FULL"
                                              : "PRAGMA synchronous=NORMAL") ||
        !exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value INTEGER)"))
        return OpenResult::Unwritable;
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &upsert_, nullptr) != SQLITE_OK)
        // A settings table without a unique key cannot take an upsert: the
        // file's layout is foreign, so it is unreadable for us like any other
        // wrong shape (kept as it is, it would never be written again).
        return fromCode();
    sqlite3_busy_timeout(db_, kWriteBusyMs);
    return OpenResult::Ok;
}

bool SettingsStore::reopenForWriting() {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    std::string error;
    // The values in memory are newer than or equal to the file's: only the
    // pending keys are written, nothing is read back.
    if (openFile(error, false) == OpenResult::Ok) return true;
    closeHandles();
    noteFailure(error);
    return false;
}

bool SettingsStore::writePending(int busyMs) {
    if (!db_) return false;
    if (pending_.empty()) return true;
    if (gWriteFault.errnoValue != 0) {
        noteFailure(std::strerror(gWriteFault.errnoValue));
        return false;
    }
    // Once failing, a write does not wait again: the retries do.
    sqlite3_busy_timeout(db_, busyMs >= 0 ? busyMs : (failing_ ? 0 : kWriteBusyMs));
    std::string failure;
    auto exec = [&](const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        if (failure.empty()) failure = sqlite3_errmsg(db_);
        return false;
    };
    // One transaction for every pending key: a group lands whole or not at
    // all, and keys left over from a failure go with the next write.
    bool ok = exec("BEGIN IMMEDIATE");
    if (ok) {
        for (const std::string& key : pending_) {
            sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_int64(upsert_, 2, values_[key]);
            const int rc = sqlite3_step(upsert_);
            if (rc != SQLITE_DONE) failure = sqlite3_errmsg(db_);
            sqlite3_reset(upsert_);
            sqlite3_clear_bindings(upsert_);
            if (rc != SQLITE_DONE) {
                ok = false;
                break;
            }
        }
        if (ok) ok = exec("COMMIT");
        if (!ok && !sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (!ok) {
        noteFailure(failure);
        return false;
    }
    pending_.clear();
    noteSuccess();
    removeRecoveryIfWritten();
    return true;
}

void SettingsStore::noteFailure(const std::string& error) {
    lastError_ = error.empty() ? "unknown error" : error;
    if (failing_) return;
    failing_ = true;
    ++failureCount_;
    logWarning("settings store " + path_ + ": cannot write (" + lastError_ +
               "); changes are kept in memory and written when the file takes writes again "
               "(at exit, to " +
               recoveryPath() + " if it still does not)");
}

void SettingsStore::noteSuccess() {
    if (!failing_) return;
    failing_ = false;
    logInfo("settings store " + path_ + ": writing again; pending changes saved");
}

void SettingsStore::loadReadOnly() {
    // A write-ahead-log store in a folder we cannot write to cannot be opened
    // the usual way (SQLite needs its shared-memory file); read it as an
    // unchanging file instead.
    std::string uri = "file:";
    for (char c : path_) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &select, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW) {
                const unsigned char* key = sqlite3_column_text(select, 0);
                const std::string name = key ? reinterpret_cast<const char*>(key) : "";
                if (int value = 0; key && storedValue(select, path_, name, value))
                    values_[name] = value;
            }
        }
        sqlite3_finalize(select);
    }
    sqlite3_close_v2(db);
}

void SettingsStore::moveAside(const std::string& reason) {
    std::string base = path_ + ".corrupt-" + timestampSuffix();
    std::string aside = base;
    for (int n = 2; fileExists(aside) && n < 1000; ++n)
        aside = base + "-" + std::to_string(n);
    if (std::rename(path_.c_str(), aside.c_str()) != 0) {
        std::fprintf(stderr,
                     "settings store: %s is unreadable (%s) and could not be moved aside; "
                     "starting with defaults, progress will not be saved\n",
                     path_.c_str(), reason.c_str());
        return;
    }
    // The log files belong to the bad store; they travel with it so a later
    // fresh store does not replay them.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::string side = path_ + suffix;
        if (fileExists(side)) std::rename(side.c_str(), (aside + suffix).c_str());
    }
    setAsidePath_ = aside;
    std::fprintf(stderr,
                 "settings store: %s is unreadable (%s); moved it to %s and starting with "
                 "defaults\n",
                 path_.c_str(), reason.c_str(), aside.c_str());
}

int SettingsStore::getInteger(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool SettingsStore::setInteger(const std::string& key, int value) {
    values_[key] = value;
    pending_.insert(key);
    if (groupDepth_ > 0) return true;
    if (!db_ && (!reopenable_ || !reopenForWriting())) return false;
    return writePending();
}

bool SettingsStore::flush() {
    return isPersistent() && pending_.empty();
}

void SettingsStore::beginGroup() {
    ++groupDepth_;
}

bool SettingsStore::endGroup() {
    if (groupDepth_ <= 0) {
        logWarning("settings store: endGroup without beginGroup ignored");
        return pending_.empty();
    }
    if (--groupDepth_ > 0) return true;
    if (pending_.empty()) return true;
    if (!db_ && (!reopenable_ || !reopenForWriting())) return false;
    return writePending();
}

bool SettingsStore::retryPending() {
    if (groupDepth_ > 0 || path_.empty()) return pending_.empty();
    if (pending_.empty()) return true;
    if (!db_ && (!reopenable_ || !reopenForWriting())) return false;
    return writePending();
}

std::string SettingsStore::recoveryPath() const {
    if (path_.empty()) return {};
    return (std::filesystem::path(path_).parent_path() / kRecoveryFileName).string();
}

void SettingsStore::mergeRecovery() {
    const std::string path = recoveryPath();
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::string line;
    int lineNo = 0;
    int merged = 0;
    bool damaged = false;
    while (std::getline(in, line)) {
        ++lineNo;
        const size_t tab = line.find('\t');
        int value = 0;
        const char* end = line.data() + (tab == std::string::npos ? 0 : tab);
        const auto parsed = std::from_chars(line.data(), end, value);
        if (tab == std::string::npos || tab + 1 >= line.size() || parsed.ec != std::errc() ||
            parsed.ptr != end) {
            logWarning("settings store: " + path + " line " + std::to_string(lineNo) +
                       " is not VALUE<TAB>KEY (" + shortenedForMessage(line) + "); skipped");
            damaged = true;
            continue;
        }
        const std::string key = line.substr(tab + 1);
        values_[key] = value;
        pending_.insert(key);
        ++merged;
    }
    in.close();
    logWarning("settings store: restoring " + std::to_string(merged) +
               " changes the last run could not save, from " + path);
    if (damaged) {
        // Kept for whoever looks, never read again.
        const std::string aside = path + ".damaged-" + timestampSuffix();
        std::rename(path.c_str(), aside.c_str());
    } else {
        recoveryMerged_ = true;
    }
    if (db_) writePending();
}

void SettingsStore::removeRecoveryIfWritten() {
    if (!recoveryMerged_ || !pending_.empty() || access_ == Access::ReadOnly) return;
    recoveryMerged_ = false;
    std::error_code ec;
    std::filesystem::remove(recoveryPath(), ec);
}

bool SettingsStore::writeRecovery(std::string& error) {
    if (gWriteFault.errnoValue != 0 && gWriteFault.recoveryToo) {
        error = std::strerror(gWriteFault.errnoValue);
        return false;
    }
    const std::string path = recoveryPath();
    const std::string temp = path + ".tmp";
    // Written aside and renamed over, so the file is whole or the old one.
    FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = true;
    for (const std::string& key : pending_) {
        if (key.find('\n') != std::string::npos) continue; // no key the game writes
        ok = ok && std::fprintf(out, "%d\t%s\n", values_[key], key.c_str()) > 0;
    }
    ok = ok && std::fflush(out) == 0 && ::fsync(fileno(out)) == 0;
    if (!ok) error = std::strerror(errno);
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = std::strerror(errno);
    }
    if (!ok) std::remove(temp.c_str());
    return ok;
}

SettingsStore::ExitOutcome SettingsStore::finishPending(int maxWaitMs) {
    // Never opened (another game holds the folder): nothing here to keep.
    if (path_.empty()) return ExitOutcome::Saved;
    groupDepth_ = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxWaitMs);
    while (!pending_.empty()) {
        const auto leftMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                deadline - std::chrono::steady_clock::now())
                                .count();
        const int busyMs = static_cast<int>(std::clamp<long long>(leftMs, 0, kExitAttemptBusyMs));
        if ((db_ || (reopenable_ && reopenForWriting())) && writePending(busyMs)) break;
        if (leftMs <= 0) break;
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::min<long long>(kExitPauseMs, leftMs)));
    }
    if (pending_.empty()) return ExitOutcome::Saved;
    std::string error;
    if (writeRecovery(error)) {
        // Written after all before the store closes: the copy is not needed.
        recoveryMerged_ = true;
        logWarning("settings store " + path_ + ": cannot write (" + lastError_ + "); " +
                   std::to_string(pending_.size()) + " unsaved changes are kept in " +
                   recoveryPath() + " and restored at the next start");
        return ExitOutcome::Recovered;
    }
    std::string lost;
    for (const std::string& key : pending_)
        lost += (lost.empty() ? "" : ", ") + key + " = " + std::to_string(values_[key]);
    logWarning("settings store " + path_ + ": cannot write (" + lastError_ + ") nor keep the " +
               "changes in " + recoveryPath() + " (" + error + "); not saved: " + lost);
    return ExitOutcome::Lost;
}

std::string SettingsStore::describe(ExitOutcome outcome) {
    switch (outcome) {
    case ExitOutcome::Saved:
        return {};
    case ExitOutcome::Recovered:
        return "Your latest progress could not be written to the save file. It is kept beside "
               "it and restored the next time the game starts.";
    case ExitOutcome::Lost:
        return "Your latest progress could not be saved: the save folder cannot be written "
               "(the details are in the log).";
    }
    return {};
}

void SettingsStore::failWritesForTesting(int errnoValue, bool recoveryToo) {
    gWriteFault = {errnoValue, recoveryToo};
}

void SettingsStore::limitFileSizeForTesting(int maxPages) {
    if (!db_) return;
    const std::string sql =
        "PRAGMA max_page_count = " + std::to_string(maxPages > 0 ? maxPages : kNoPageLimit);
    sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
}

} // namespace grove
