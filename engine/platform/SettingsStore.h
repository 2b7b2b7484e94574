#pragma once
// SettingsStore: the persistent integer key-value store that holds all player
// progress, kept in an SQLite file in the data folder. Every write is durable
// when setInteger returns (its own committed transaction), so a process killed
// right after a write keeps the value. Writes made inside a group (beginGroup /
// endGroup, or a Group object) reach the file together in one transaction when
// the outermost group ends: after a crash either all of them are there or
// none. A store file that cannot be read is never deleted: it is renamed aside
// with a timestamp suffix, a message on standard error names both paths, and
// the game starts from defaults in a fresh file.
//
// A good file that cannot be written (read-only, a header SQLite will not
// write, locked by another process, disk full) stays where it is: its values
// are read, every value is kept in memory, and the keys not yet in the file
// stay pending. Each later write, and each retryPending(), tries to write all
// pending keys again (reopening a file that could not be opened for writing),
// so nothing is lost once the file takes writes again. A write waits for a
// lock at most kWriteBusyMs, and not at all while the store is already
// failing, so a write never holds up more than a frame or two.
//
// At exit finishPending() keeps retrying for a bounded time; what still cannot
// be written goes to a recovery file beside the store ("settings.recovery"),
// which the next open merges into the store and removes once it is written.
// lastError() and failureCount() let the game tell the player; the store
// itself only logs. Main thread only.

#include <map>
#include <memory>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace grove {

class SettingsStore {
  public:
    // How hard each write is pushed to disk. Full survives power loss; Normal
    // (with the write-ahead log) survives a killed process but may lose the
    // last writes on power loss.
    enum class Durability { Full, Normal };
    // ReadOnly opens the file as a write-protected one is opened (read, never
    // written, no side files left behind): for tools and tests, which cannot
    // make a file read-only for root.
    enum class Access { ReadWrite, ReadOnly };

    // Writes made while a Group lives go to the file in one transaction when
    // the outermost group ends (see beginGroup). The store must outlive it.
    class Group {
      public:
        explicit Group(SettingsStore* store) : store_(store) { store_->beginGroup(); }
        ~Group() { store_->endGroup(); }
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

      private:
        SettingsStore* store_;
    };

    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Name of the store file inside the data folder.
    static constexpr const char* kFileName = "settings.sqlite";
    // Name of the recovery file beside it: "VALUE<TAB>KEY" lines.
    static constexpr const char* kRecoveryFileName = "settings.recovery";
    // Longest wait for another connection's lock on a write, and in all at exit.
    static constexpr int kWriteBusyMs = 50;
    static constexpr int kExitRetryMs = 2000;

    // What became of the pending keys at exit (finishPending).
    enum class ExitOutcome {
        Saved,     // nothing pending: every value is in the store file
        Recovered, // in the recovery file, merged at the next start
        Lost,      // neither could be written (the keys and values are logged)
    };

    // Opens (creating dir and file if missing) dir/settings.sqlite, closing
    // any store open before. Returns false only when the store runs in memory
    // (nothing will persist, a message on standard error says why); a corrupt
    // file moved aside still returns true.
    bool open(const std::string& dir, Durability durability = Durability::Full,
              Access access = Access::ReadWrite);
    void close();
    // True when writes go to a file.
    bool isPersistent() const { return db_ != nullptr; }
    // Path of the store file ("" before open).
    const std::string& path() const { return path_; }
    // Where a corrupt file was moved by the last open ("" when none was).
    const std::string& setAsidePath() const { return setAsidePath_; }

    // Value of key, or defaultValue when it was never written.
    int getInteger(const std::string& key, int defaultValue) const;
    // Writes and commits, with every key still pending; durable on return.
    // False when the file write failed (the value is kept in memory, stays
    // pending and the failure is logged). Inside a group the value only
    // becomes pending and true is returned; endGroup writes it.
    bool setInteger(const std::string& key, int value);
    // Every write is already committed; kept for callers that flush after
    // writing. True when the store is persistent and nothing is pending.
    bool flush();

    // Groups nest: inner groups join the outermost one, whose endGroup writes
    // every pending key in one transaction and returns whether it landed
    // (an inner endGroup returns true). Every beginGroup needs its endGroup.
    void beginGroup();
    bool endGroup();
    bool inGroup() const { return groupDepth_ > 0; }

    // Writes the pending keys now, reopening the file for writing if the
    // last open could not. True when nothing is pending afterwards. Cheap
    // when nothing is pending; the game calls it every few seconds. Does
    // nothing inside a group or for a store that was never opened.
    bool retryPending();
    // For the end of a run: retries the pending keys for up to maxWaitMs; what
    // is still pending is then written to the recovery file (replacing an
    // older one, whose keys are pending too). Logs what happened when it was
    // not Saved. The store stays open and usable.
    ExitOutcome finishPending(int maxWaitMs = kExitRetryMs);
    // One line for the player about an outcome that is not Saved.
    static std::string describe(ExitOutcome outcome);
    // Path of the recovery file ("" before open).
    std::string recoveryPath() const;

    // Keys whose value in memory is not in the file yet.
    size_t pendingCount() const { return pending_.size(); }
    // True from a failed write (or an open that cannot write) until a write
    // lands again.
    bool isFailing() const { return failing_; }
    // Why the latest failure happened, e.g. "database is locked" ("" when
    // nothing has failed since open); kept after writes work again.
    const std::string& lastError() const { return lastError_; }
    // How often writing went from working to failing in this run (an open
    // that cannot write counts): a poller sees each new failure, even one
    // that cleared before it looked.
    int failureCount() const { return failureCount_; }

    // Fault simulation for tests and tools: caps the file at maxPages pages
    // (never below its size now), as a full disk would; 0 lifts the cap.
    void limitFileSizeForTesting(int maxPages);
    // Fault simulation for tests: every store write (and, with recoveryToo,
    // the recovery file) fails with this errno (EROFS, ENOSPC) as a file
    // system remounted read-only or a full disk would; 0 lifts it.
    // Process-wide.
    static void failWritesForTesting(int errnoValue, bool recoveryToo);
    // Every key and value, for the state dump.
    std::map<std::string, int> all() const { return values_; }

    // The process's store for the game to use. Never null: until a store is
    // installed it is a process-wide in-memory store. setInstance(nullptr)
    // goes back to that one; the caller keeps ownership of what it installs.
    static SettingsStore* getInstance();
    static void setInstance(SettingsStore* store);

  private:
    enum class OpenResult { Ok, Corrupt, Unwritable };
    OpenResult openFile(std::string& error, bool readValues);
    bool reopenForWriting();
    // busyMs: how long to wait for a lock; -1 for the usual (kWriteBusyMs,
    // none while failing).
    bool writePending(int busyMs = -1);
    void noteFailure(const std::string& error);
    void noteSuccess();
    void closeHandles();
    void loadReadOnly();
    void moveAside(const std::string& reason);
    void mergeRecovery();
    bool writeRecovery(std::string& error);
    void removeRecoveryIfWritten();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string path_;
    std::string setAsidePath_;
    Durability durability_ = Durability::Full;
    Access access_ = Access::ReadWrite;
    std::map<std::string, int> values_;
    std::set<std::string> pending_;
    int groupDepth_ = 0;
    // Set by open when the file exists but could not be opened for writing.
    bool reopenable_ = false;
    bool failing_ = false;
    int failureCount_ = 0;
    std::string lastError_;
    // The recovery file was merged and is removed once its keys are written.
    bool recoveryMerged_ = false;
};

} // namespace grove
