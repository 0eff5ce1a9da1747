// External folder pickers, tried in order: the desktop portal's FileChooser
// (directory mode) over D-Bus, zenity, kdialog. Waiting for any of them runs
// a loop that wakes at least every 30 ms to call the caller's pump, so the
// window stays painted; only the portal's reply to the request itself has a
// time-out (2 s), the user may take as long as they like.
#include <fcntl.h>
#include <gio/gio.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/common/common.h"
#include "platform/common/spawn.h"

namespace {

constexpr int kPumpIntervalMs = 30;
constexpr int kPortalReplyTimeoutMs = 2000;

struct PortalWait {
    bool replied = false;
    bool callFailed = false;
    std::string handle;
    bool responded = false;
    guint32 response = 2;
    std::string uri;
    bool tick = false;
};

void onResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                GVariant* parameters, gpointer data) {
    auto* wait = static_cast<PortalWait*>(data);
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &wait->response, &results);
    const gchar** uris = nullptr;
    if (results && g_variant_lookup(results, "uris", "^a&s", &uris)) {
        if (uris && uris[0]) wait->uri = uris[0];
        g_free(uris);
    }
    if (results) g_variant_unref(results);
    wait->responded = true;
}

void onReply(GObject* source, GAsyncResult* result, gpointer data) {
    auto* wait = static_cast<PortalWait*>(data);
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (reply) {
        const gchar* handle = nullptr;
        g_variant_get(reply, "(&o)", &handle);
        if (handle) wait->handle = handle;
        g_variant_unref(reply);
    } else {
        wait->callFailed = true;
    }
    if (error) g_error_free(error);
    wait->replied = true;
}

gboolean onTick(gpointer data) {
    static_cast<PortalWait*>(data)->tick = true;
    return G_SOURCE_CONTINUE;
}

guint subscribe(GDBusConnection* bus, const std::string& path, PortalWait& wait) {
    return g_dbus_connection_signal_subscribe(bus, "org.freedesktop.portal.Desktop",
                                              "org.freedesktop.portal.Request", "Response", path.c_str(),
                                              nullptr, G_DBUS_SIGNAL_FLAGS_NONE, onResponse, &wait, nullptr);
}

// Runs `context` until `done` holds, calling the pump on every tick.
template <typename Done>
void iterateUntil(GMainContext* context, PortalWait& wait, const std::function<void()>& pump, Done done) {
    while (!done()) {
        g_main_context_iteration(context, TRUE);
        if (wait.tick) {
            wait.tick = false;
            if (pump) pump();
        }
    }
}

// True when the portal answered (the picker ran); false when there is no
// portal to ask.
bool portalPicker(const std::string& title, std::string& chosen, const std::function<void()>& pump) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (error) g_error_free(error);
    if (!bus) return false;

    // The request object's path is known before the call, so the Response
    // signal is subscribed first and cannot be missed.
    std::string sender = g_dbus_connection_get_unique_name(bus) ? g_dbus_connection_get_unique_name(bus) : "";
    if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
    for (char& c : sender) c = c == '.' ? '_' : c;
    std::mt19937 generator{std::random_device{}()};
    const std::string token = "vizo" + std::to_string(generator() % 1000000000u);
    const std::string expected = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;

    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    PortalWait wait;
    GSource* ticker = g_timeout_source_new(kPumpIntervalMs);
    g_source_set_callback(ticker, onTick, &wait, nullptr);
    g_source_attach(ticker, context);

    guint subscription = subscribe(bus, expected, wait);
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "directory", g_variant_new_boolean(TRUE));
    g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
    g_dbus_connection_call(bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                           "org.freedesktop.portal.FileChooser", "OpenFile",
                           g_variant_new("(ssa{sv})", "", title.c_str(), &options), G_VARIANT_TYPE("(o)"),
                           G_DBUS_CALL_FLAGS_NONE, kPortalReplyTimeoutMs, nullptr, onReply, &wait);
    iterateUntil(context, wait, pump, [&] { return wait.replied; });

    bool ran = false;
    if (!wait.callFailed) {
        // Portals older than the handle_token convention answer another path.
        if (!wait.handle.empty() && wait.handle != expected && !wait.responded) {
            g_dbus_connection_signal_unsubscribe(bus, subscription);
            subscription = subscribe(bus, wait.handle, wait);
        }
        iterateUntil(context, wait, pump, [&] { return wait.responded || g_dbus_connection_is_closed(bus); });
        ran = true;
        chosen.clear();
        if (wait.responded && wait.response == 0 && !wait.uri.empty()) {
            gchar* path = g_filename_from_uri(wait.uri.c_str(), nullptr, nullptr);
            if (path) chosen = path;
            g_free(path);
        }
    }
    g_dbus_connection_signal_unsubscribe(bus, subscription);
    g_source_destroy(ticker);
    g_source_unref(ticker);
    // Let GDBus finish anything it queued for this context before it goes.
    while (g_main_context_iteration(context, FALSE)) {
    }
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    g_object_unref(bus);
    return ran;
}

// Runs a picker program that prints the chosen folder on its standard output
// and exits 0 (chosen) or 1 (cancelled). False when it could not run or
// failed otherwise, so the next picker is tried.
bool programPicker(const std::vector<std::string>& args, std::string& chosen, const std::function<void()>& pump) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t pid = commonSpawn(args, fds[1]);
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    std::string output;
    for (;;) {
        pollfd entry{fds[0], POLLIN, 0};
        const int ready = poll(&entry, 1, kPumpIntervalMs);
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) {
            char buffer[4096];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;
            if (n > 0) output.append(buffer, static_cast<size_t>(n));
        }
        if (pump) pump();
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status)) return false;
    if (WEXITSTATUS(status) == 1) {
        chosen.clear();
        return true;
    }
    if (WEXITSTATUS(status) != 0) return false;
    if (!output.empty() && output.back() == '\n') output.pop_back();
    chosen = output;
    return true;
}

bool haveDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

bool commonChooseFolderExternal(const std::string& title, std::string& chosen, const std::function<void()>& pump) {
    chosen.clear();
    if (portalPicker(title, chosen, pump)) return true;
    // Without a display the programs would only fail after a while.
    if (!haveDisplay()) return false;
    if (programPicker({"zenity", "--file-selection", "--directory", "--title=" + title}, chosen, pump)) return true;
    if (programPicker({"kdialog", "--title", title, "--getexistingdirectory"}, chosen, pump)) return true;
    return false;
}
