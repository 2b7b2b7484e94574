#include "engine/platform/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace grove {

DataFolderLock::~DataFolderLock() {
    release();
}

void DataFolderLock::release() {
    if (fd_ < 0) return;
    // Closing the only descriptor drops the flock.
    ::close(fd_);
    fd_ = -1;
}

DataFolderLock::Result DataFolderLock::acquire(const std::string& dir, std::string* error) {
    release();
    const std::filesystem::path folder(dir.empty() ? "." : dir);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (folder / kFileName).string();
    // Close-on-exec: a program the game starts must not keep the folder locked.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        fd_ = fd;
        return Result::Acquired;
    }
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) return Result::HeldElsewhere;
    if (error) *error = "cannot lock " + path + ": " + std::strerror(why);
    return Result::Unavailable;
}

} // namespace grove
