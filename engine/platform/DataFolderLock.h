#pragma once
// DataFolderLock: one game per data folder. An advisory flock on a lock file
// of its own ("settings.lock" beside the settings store), held for as long as
// the object lives. A runner takes it before it touches the store, so a second
// game started on the same folder learns at once that the first one runs and
// never reads or writes the store under it.
//
// The kernel drops the lock with the process (exit, crash, SIGKILL), so a lock
// left by a game that died never blocks the next start. The lock file itself
// stays (removing it would let two games lock two different files). Main
// thread only.

#include <string>

namespace grove {

class DataFolderLock {
  public:
    enum class Result {
        Acquired,      // this object holds the folder
        HeldElsewhere, // another open lock (another game) holds it
        Unavailable,   // no lock file can be made (a read-only folder): not locked
    };

    // Name of the lock file inside the data folder.
    static constexpr const char* kFileName = "settings.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock on dir (made if missing) without waiting, releasing any
    // lock held before. error says why for Unavailable.
    Result acquire(const std::string& dir, std::string* error = nullptr);
    void release();
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

} // namespace grove
