// The SDL backend's clock, pause, and where the program stands on disk.
#include <time.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/common/common.h"
#include "platform/sdl/sdl_backend.h"

namespace {

std::string executableDir() {
    return std::filesystem::path(commonExecutablePath()).parent_path().string();
}

// Works on the text alone, so symlinks are not resolved: "/opt/app/bin/../share/" becomes
// "/opt/app/share". The size check keeps the root "/" from being stripped to nothing.
std::string normalFolder(const std::filesystem::path& p) {
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

int64_t platformCounter() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Ticks per second of platformCounter, which counts nanoseconds; the two must change together.
int64_t platformCounterFrequency() { return 1'000'000'000; }

void platformSleepMs(int ms) {
    if (ms <= 0) return;
    // 1500 ms becomes 1 s and 500,000,000 ns; the nanosecond part must stay below one billion or
    // the call is refused.
    timespec wait{ms / 1000, long(ms % 1000) * 1'000'000L};
    timespec left{};
    // A signal cuts the pause short; the rest is slept out.
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &wait, &left) == EINTR) wait = left;
}

std::string platformExecutableDir() { return executableDir(); }

std::string platformPlayerExecutablePath() { return commonExecutablePath(); }

std::vector<std::string> platformAssetSearchDirs() {
    std::vector<std::string> dirs;
    std::string exe = executableDir();
    // With an empty folder the share path below would turn relative and depend on the working
    // directory.
    if (!exe.empty()) {
        dirs.push_back(exe);
        dirs.push_back(normalFolder(std::filesystem::path(exe) / ".." / "share" / "vizorurovo"));
    }
    // The error_code overload does not throw; an unreadable working directory is just left out.
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (!ec) dirs.push_back(normalFolder(cwd));
    return dirs;
}

bool platformOpenWithDefaultApp(const std::string& path) { return commonOpenWithDefaultApp(path); }

// The window goes first because its renderer, texture and cursors must be freed while SDL is still
// running.
void platformShutdown() {
    platformDestroyWindow();
    SDL_Quit();
    commonShutdown();
}
