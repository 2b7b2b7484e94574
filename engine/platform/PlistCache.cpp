#include "engine/platform/PlistCache.h"

#include <sys/stat.h>

#include <unordered_map>

namespace grove {

namespace {

// What a file looked like when it was parsed: enough to notice an edit or a
// replacement (the plist writer renames a new file over the old one).
struct FileStamp {
    bool exists = false;
    off_t size = 0;
    long long mtimeNs = 0;
    ino_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::string& path) {
    FileStamp stamp;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.size = st.st_size;
    stamp.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    stamp.inode = st.st_ino;
    return stamp;
}

struct Entry {
    FileStamp stamp;
    std::shared_ptr<const PlistLoad> load;
};

std::unordered_map<std::string, Entry>& entries() {
    static std::unordered_map<std::string, Entry> map;
    return map;
}

unsigned long gParses = 0;

} // namespace

std::shared_ptr<const PlistLoad> PlistCache::load(const std::string& path) {
    const FileStamp stamp = stampOf(path);
    Entry& entry = entries()[path];
    if (entry.load && entry.stamp == stamp) return entry.load;
    ++gParses;
    entry.stamp = stamp;
    entry.load = std::make_shared<const PlistLoad>(loadPlistFile(path));
    return entry.load;
}

void PlistCache::clear() {
    entries().clear();
}

unsigned long PlistCache::parses() {
    return gParses;
}

} // namespace grove
