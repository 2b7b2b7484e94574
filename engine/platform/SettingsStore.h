#pragma once
// SettingsStore: the persistent integer key-value store that holds all player
// progress, kept in an SQLite file in the data folder. Every write is durable
// when setInteger returns (its own committed transaction), so a process killed
// right after a write keeps the value. A store file that cannot be read is
// never deleted: it is renamed aside with a timestamp suffix, a message on
// standard error names both paths, and the game starts from defaults in a
// fresh file. A good file that cannot be written (read-only, locked, disk
// full) stays where it is: its values are read and the store works in memory
// for the rest of the run, as it does when no file can be used at all.
// Main thread only.

#include <map>
#include <memory>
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

    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Name of the store file inside the data folder.
    static constexpr const char* kFileName = "settings.sqlite";

    // Opens (creating dir and file if missing) dir/settings.sqlite, closing
    // any store open before. Returns false only when the store runs in memory
    // (nothing will persist, a message on standard error says why); a corrupt
    // file moved aside still returns true.
    bool open(const std::string& dir, Durability durability = Durability::Full);
    void close();
    // True when writes go to a file.
    bool isPersistent() const { return db_ != nullptr; }
    // Path of the store file ("" before open).
    const std::string& path() const { return path_; }
    // Where a corrupt file was moved by the last open ("" when none was).
    const std::string& setAsidePath() const { return setAsidePath_; }

    // Value of key, or defaultValue when it was never written.
    int getInteger(const std::string& key, int defaultValue) const;
    // Writes and commits; durable on return. False when the file write failed
    // (the value is still kept for this run and the failure is logged).
    bool setInteger(const std::string& key, int value);
    // Every write is already committed; kept for callers that flush after
    // writing. Returns isPersistent().
    bool flush();
    // Every key and value, for the state dump.
    std::map<std::string, int> all() const { return values_; }

    // The process's store for the game to use. Never null: until a store is
    // installed it is a process-wide in-memory store. setInstance(nullptr)
    // goes back to that one; the caller keeps ownership of what it installs.
    static SettingsStore* getInstance();
    static void setInstance(SettingsStore* store);

  private:
    enum class OpenResult { Ok, Corrupt, Unwritable };
    OpenResult openFile(std::string& error);
    void closeHandles();
    void loadReadOnly();
    void moveAside(const std::string& reason);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string path_;
    std::string setAsidePath_;
    Durability durability_ = Durability::Full;
    std::map<std::string, int> values_;
};

} // namespace grove
