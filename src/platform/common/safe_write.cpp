// The safe write: the new bytes go to a temporary file beside the target,
// which replaces the target only once it is complete and on disk.
//
//   1 create temp   O_CREAT | O_EXCL in the target's own folder (rename needs
//                   one file system), a fresh random name per attempt
//   2 write         every byte, retrying short writes and EINTR
//   3 fsync         the data reaches the disk before the name points at it
//   4 close
//   5 permissions   the existing target's mode, or 0666 & ~umask for a new one
//   6 rename        atomically over the target
//   7 sync folder   the rename itself reaches the disk
//
// A failure anywhere leaves the target as it was and no temporary file
// behind. Step 7 comes after the rename, so before renaming, the old file gets
// a second name (a hard link) that is put back if the folder cannot be synced;
// a new target is removed again in that case. A symbolic link is followed to
// the file it names, and that file is replaced: the link stays a link. A
// file the user may not write, by its own permissions, is not replaced (the
// folder's permissions alone would let the rename do it).
//
// Temporary files are named ".NAME.vizo-tmp-XXXXXXXXXX" and the second name
// ".NAME.vizo-old-XXXXXXXXXX", so that listings and copies can tell them
// from the user's files, and leftovers of a killed process can be removed.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace {

// Read by every thread that writes (the recovery copies have one of their own).
std::atomic<int> gFailStep{0};

constexpr std::string_view kTempMarker = ".vizo-tmp-";
constexpr std::string_view kOldMarker = ".vizo-old-";
constexpr size_t kSuffixLength = 10;

// When this process began, near enough: static initialisation of the
// platform library. A temporary file older than that is nobody's any more.
const timespec gProcessStart = [] {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}();

bool stepFails(int step) { return gFailStep == step; }

std::string parentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links to the path that finally names a file (or nothing
// yet); relative link targets are taken from the link's own folder. False for
// a loop or a chain longer than the system would follow.
bool resolveLinks(std::string path, std::string& resolved) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            resolved = path;
            return true;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<size_t>(length) >= target.size()) return false;
        target.resize(static_cast<size_t>(length));
        path = (target.empty() || target[0] == '/') ? target : parentOf(path) + "/" + target;
    }
    return false;
}

mode_t modeForNewFile() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string randomSuffix() {
    // One generator per thread: saves and recovery copies are written at once.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(kSuffixLength, 'x');
    for (char& c : suffix) c = kDigits[generator() % (sizeof kDigits - 1)];
    return suffix;
}

// Creates a new, empty file with an unused name in `folder` (step 1).
int createTemp(const std::string& folder, const std::string& stem, std::string& tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder + "/." + stem + std::string(kTempMarker) + randomSuffix();
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

}  // namespace

void platformSetSafeWriteFailStep(int step) { gFailStep = step; }

bool platformIsSafeWriteTemp(std::string_view name) {
    if (name.size() < 1 + kTempMarker.size() + kSuffixLength || name[0] != '.') return false;
    const std::string_view marker = name.substr(name.size() - kSuffixLength - kTempMarker.size(), kTempMarker.size());
    return marker == kTempMarker || marker == kOldMarker;
}

void platformRemoveStaleSafeWriteTemps(const std::string& folder) {
    // Iterative, so a deep tree costs no stack; links are never followed.
    std::vector<std::pair<std::string, int>> pending{{folder, 0}};
    while (!pending.empty()) {
        auto [dirPath, depth] = std::move(pending.back());
        pending.pop_back();
        DIR* dir = opendir(dirPath.c_str());
        if (!dir) continue;
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            const std::string path = dirPath + "/" + name;
            struct stat info;
            if (lstat(path.c_str(), &info) != 0) continue;
            if (S_ISDIR(info.st_mode)) {
                if (depth + 1 < kMaxFolderWalkDepth) pending.emplace_back(path, depth + 1);
            } else if (S_ISREG(info.st_mode) && platformIsSafeWriteTemp(name)) {
                const bool older = info.st_mtim.tv_sec < gProcessStart.tv_sec ||
                                   (info.st_mtim.tv_sec == gProcessStart.tv_sec &&
                                    info.st_mtim.tv_nsec < gProcessStart.tv_nsec);
                if (older) unlink(path.c_str());
            }
        }
        closedir(dir);
    }
}

bool platformWriteFileSafely(const std::string& path, std::string_view bytes) {
    if (path.empty()) return false;
    std::string target;
    if (!resolveLinks(path, target)) return false;
    const std::string folder = parentOf(target);
    const std::string name = nameOf(target);
    if (name.empty()) return false;

    struct stat existing;
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) return false;  // never replace a folder or device
    if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return false;  // read-only stays
    const mode_t mode = exists ? (existing.st_mode & 07777) : modeForNewFile();

    std::string temp;
    const int fd = stepFails(1) ? -1 : createTemp(folder, name, temp);
    if (fd < 0) return false;
    auto abandon = [&](bool open) {
        if (open) close(fd);
        unlink(temp.c_str());
        return false;
    };
    if (stepFails(2) || !writeAll(fd, bytes)) return abandon(true);
    if (stepFails(3) || fsync(fd) != 0) return abandon(true);
    if (stepFails(4)) return abandon(true);
    if (close(fd) != 0) return abandon(false);
    if (stepFails(5) || chmod(temp.c_str(), mode) != 0) return abandon(false);

    // The old file's second name, for putting it back after a failed step 7.
    std::string backup;
    if (exists) {
        for (int attempt = 0; attempt < 100 && backup.empty(); ++attempt) {
            const std::string candidate = folder + "/." + name + std::string(kOldMarker) + randomSuffix();
            if (link(target.c_str(), candidate.c_str()) == 0) backup = candidate;
            else if (errno != EEXIST) break;  // no hard links here: go on without
        }
    }
    auto dropBackup = [&] {
        if (!backup.empty()) unlink(backup.c_str());
    };
    if (stepFails(6) || rename(temp.c_str(), target.c_str()) != 0) {
        dropBackup();
        return abandon(false);
    }
    if (stepFails(7) || !syncFolder(folder)) {
        if (!backup.empty()) {
            rename(backup.c_str(), target.c_str());
        } else if (!exists) {
            unlink(target.c_str());
        }
        return false;
    }
    dropBackup();
    return true;
}
