// Reading files that anyone may have put into a project, and finding where a
// path really leads.
//
// A project folder can come from an archive or another machine, so any name
// in it may be a FIFO (an open would wait for a writer for ever), a device
// (/dev/zero never ends), a file of the kernel's virtual file systems (its size
// says nothing about what a read returns) or a sparse file of many gigabytes.
// The reader opens without blocking, looks at what it opened, and reads no
// more than its budget; everything else is a plain failure for the caller.
#include <fcntl.h>
#include <stdio.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

// File systems whose files report a size unrelated to what reading them gives
// (or whose reads have effects): none of them holds a user's project file.
bool isKernelFileSystem(int fd) {
    struct statfs info;
    if (fstatfs(fd, &info) != 0) return true;  // cannot tell: do not trust it
    switch (static_cast<unsigned long>(info.f_type)) {
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEBUGFS_MAGIC:
        case TRACEFS_MAGIC:
        case SECURITYFS_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
        case PSTOREFS_MAGIC:
        case EFIVARFS_MAGIC:
        case BPF_FS_MAGIC:
        case DEVPTS_SUPER_MAGIC:
            return true;
        default:
            return false;
    }
}

// An open regular file on an ordinary file system, or -1.
int openRegular(const std::string& path, off_t& size) {
    if (path.empty()) return -1;
    // O_NONBLOCK: a FIFO in the file's place must not wait for a writer; it
    // is refused below like every other special file.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || isKernelFileSystem(fd)) {
        close(fd);
        return -1;
    }
    size = info.st_size;
    return fd;
}

std::vector<std::string> splitComponents(const std::string& path) {
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= path.size()) {
        const size_t slash = path.find('/', at);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > at) parts.push_back(path.substr(at, end - at));
        if (slash == std::string::npos) break;
        at = slash + 1;
    }
    return parts;
}

}  // namespace

bool platformReadFileChunks(const std::string& path, size_t maxBytes,
                            const std::function<bool(std::string_view)>& chunk) {
    off_t size = 0;
    const int fd = openRegular(path, size);
    if (fd < 0) return false;
    if (size < 0 || static_cast<unsigned long long>(size) > maxBytes) {
        close(fd);
        return false;
    }
    bool ok = true;
    size_t total = 0;
    try {
        std::vector<char> buffer(size_t(1) << 16);
        for (;;) {
            const ssize_t n = read(fd, buffer.data(), buffer.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                ok = false;  // EIO, or EAGAIN from something that is no plain file after all
                break;
            }
            if (n == 0) break;
            total += static_cast<size_t>(n);
            // The size can grow while the file is read: the budget still holds.
            if (total > maxBytes || !chunk(std::string_view(buffer.data(), static_cast<size_t>(n)))) {
                ok = false;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    close(fd);
    return ok;
}

bool platformReadFile(const std::string& path, size_t maxBytes, std::string& bytes) {
    std::string read;
    try {
        off_t size = 0;
        const int fd = openRegular(path, size);
        if (fd < 0) return false;
        close(fd);
        if (size > 0 && static_cast<unsigned long long>(size) <= maxBytes) read.reserve(static_cast<size_t>(size));
        if (!platformReadFileChunks(path, maxBytes, [&](std::string_view part) {
                read.append(part);
                return true;
            }))
            return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    bytes = std::move(read);
    return true;
}

std::string platformRealPath(const std::string& path) {
    if (path.empty()) return std::string();
    std::string start = path;
    if (start[0] != '/') {
        std::string cwd(PATH_MAX, '\0');
        if (!getcwd(cwd.data(), cwd.size())) return std::string();
        cwd.resize(std::char_traits<char>::length(cwd.c_str()));
        start = cwd + "/" + start;
    }
    // The components still to walk, the next one last.
    std::vector<std::string> pending = splitComponents(start);
    std::reverse(pending.begin(), pending.end());
    std::string resolved;  // "" stands for "/"
    bool missing = false;  // past the first component that does not exist
    int hops = 0;
    while (!pending.empty()) {
        const std::string part = std::move(pending.back());
        pending.pop_back();
        if (part == ".") continue;
        if (part == "..") {
            // The resolved prefix holds no links, so going up is physical.
            const size_t slash = resolved.find_last_of('/');
            resolved.erase(slash == std::string::npos ? 0 : slash);
            continue;
        }
        const std::string candidate = resolved + "/" + part;
        if (missing) {
            resolved = candidate;
            continue;
        }
        struct stat info;
        if (lstat(candidate.c_str(), &info) != 0) {
            if (errno != ENOENT && errno != ENOTDIR) return std::string();
            missing = true;
            resolved = candidate;
            continue;
        }
        if (!S_ISLNK(info.st_mode)) {
            resolved = candidate;
            continue;
        }
        if (++hops > 40) return std::string();  // a loop of links
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(candidate.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size()) return std::string();
        target.resize(static_cast<size_t>(length));
        if (target[0] == '/') resolved.clear();
        std::vector<std::string> inner = splitComponents(target);
        for (auto it = inner.rbegin(); it != inner.rend(); ++it) pending.push_back(*it);
    }
    return resolved.empty() ? std::string("/") : resolved;
}

bool platformRenameNoReplace(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return false;
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}
