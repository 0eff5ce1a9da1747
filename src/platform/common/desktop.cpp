// The desktop's services: the trash and "open with" through GIO, the state
// folder after the XDG base directories, and the executable's own path.
// Processes are always started with an argument vector, never through a
// shell, so no file name can turn into a command.
#include <gio/gio.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/common/common.h"
#include "platform/common/spawn.h"
#include "platform/platform.h"

extern char** environ;

namespace {

// Launchers that were still running when their caller moved on; reaped
// whenever another process is started and at shutdown, so none stays a zombie.
std::vector<pid_t>& pendingChildren() {
    static std::vector<pid_t> children;
    return children;
}

void reapFinished() {
    auto& children = pendingChildren();
    for (size_t i = 0; i < children.size();) {
        int status = 0;
        const pid_t r = waitpid(children[i], &status, WNOHANG);
        if (r == children[i] || (r < 0 && errno == ECHILD)) {
            children.erase(children.begin() + static_cast<ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

bool isScript(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string ext = path.substr(dot);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return ext == ".cpp" || ext == ".h" || ext == ".hpp";
}

bool launchDefault(const std::string& path) {
    GFile* file = g_file_new_for_path(path.c_str());
    char* uri = g_file_get_uri(file);
    GError* error = nullptr;
    const bool ok = uri && g_app_info_launch_default_for_uri(uri, nullptr, &error);
    if (error) g_error_free(error);
    g_free(uri);
    g_object_unref(file);
    return ok;
}

bool launchAsPlainText(const std::string& path) {
    GAppInfo* app = g_app_info_get_default_for_type("text/plain", FALSE);
    if (!app) return false;
    GFile* file = g_file_new_for_path(path.c_str());
    GList* files = g_list_append(nullptr, file);
    GError* error = nullptr;
    const bool ok = g_app_info_launch(app, files, nullptr, &error);
    if (error) g_error_free(error);
    g_list_free(files);
    g_object_unref(file);
    g_object_unref(app);
    return ok;
}

// xdg-open hands the file on and exits; its status says whether a handler
// was found. One that is still running after two seconds has found one.
bool launchXdgOpen(const std::string& path) {
    const pid_t pid = commonSpawn({"xdg-open", path}, -1);
    if (pid <= 0) return false;
    for (int waited = 0; waited < 2000; waited += 20) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (r < 0) return false;
        usleep(20 * 1000);
    }
    pendingChildren().push_back(pid);
    return true;
}

std::string homeDir() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    struct passwd entry;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

// mkdir -p with `mode` for every folder it creates; true when the whole path
// is a folder afterwards.
bool makeFolders(const std::string& path, mode_t mode) {
    struct stat info;
    if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash), mode)) return false;
    if (mkdir(path.c_str(), mode) == 0) return true;
    return errno == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

pid_t commonSpawn(const std::vector<std::string>& args, int stdoutFd) {
    reapFinished();
    if (args.empty()) return -1;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, stdoutFd);
    }
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

bool platformMoveToTrash(const std::string& path) {
    if (path.empty()) return false;
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    const bool ok = g_file_trash(file, nullptr, &error);
    if (error) g_error_free(error);
    g_object_unref(file);
    return ok;
}

std::string platformTrashFilesFolder() {
    const char* data = g_get_user_data_dir();
    return data ? std::string(data) + "/Trash/files" : std::string();
}

bool commonOpenWithDefaultApp(const std::string& path) {
    if (path.empty()) return false;
    // An absolute path starts with '/', so no launcher can read it as an option.
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(path, ec).lexically_normal().string();
    if (ec || absolute.empty()) return false;
    if (launchDefault(absolute)) return true;
    if (isScript(absolute) && launchAsPlainText(absolute)) return true;
    return launchXdgOpen(absolute);
}

namespace {

// $VARIABLE/VizoRurovo, or $HOME/fallback/VizoRurovo, created 0700.
std::string xdgFolder(const char* variable, const char* fallback) {
    std::string base;
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/') {
        base = xdg;  // a relative value is invalid by the XDG rules and ignored
    } else {
        const std::string home = homeDir();
        if (home.empty()) return {};
        base = home + fallback;
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    const std::string folder = base + "/VizoRurovo";
    if (!makeFolders(folder, 0700)) return {};
    return folder;
}

}  // namespace

std::string platformStateDir() { return xdgFolder("XDG_STATE_HOME", "/.local/state"); }

std::string platformConfigDir() { return xdgFolder("XDG_CONFIG_HOME", "/.config"); }

std::string commonExecutablePath() {
    static const std::string path = [] {
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : exe.string();
    }();
    return path;
}

void commonShutdown() {
    commonTextShutdown();
    reapFinished();
}
