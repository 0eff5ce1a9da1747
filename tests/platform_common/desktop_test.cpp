#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/common/common.h"
#include "platform/platform.h"
#include "platform_common/image_test_support.h"

namespace fs = std::filesystem;
using imagetest::TempFolder;

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvironmentGuard {
public:
    ~EnvironmentGuard() {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    void set(const std::string& name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name.c_str(), value, 1);
        else unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// GLib reads HOME and XDG_DATA_HOME once per process, so the trash test
// points both into its own folder and checks where GLib actually put things.
TEST(Trash, AFolderMovesIntoTheTrashWithItsInfo) {
    TempFolder root;
    const fs::path home = root.path / "home";
    const fs::path data = home / ".local" / "share";
    fs::create_directories(data);
    EnvironmentGuard env;
    env.set("HOME", home.c_str());
    env.set("XDG_DATA_HOME", data.c_str());

    const fs::path project = home / "Projects" / "Game One";
    fs::create_directories(project / "Files");
    std::ofstream(project / "project.vorn") << "x";
    ASSERT_TRUE(platformMoveToTrash(project.string()));
    EXPECT_FALSE(fs::exists(project));
    EXPECT_TRUE(fs::exists(home / "Projects"));

    const fs::path trashed = data / "Trash" / "files" / "Game One";
    if (!fs::exists(trashed)) GTEST_SKIP() << "GLib had read another home folder earlier in this process";
    EXPECT_TRUE(fs::exists(trashed / "project.vorn"));
    EXPECT_TRUE(fs::is_directory(trashed / "Files"));
    const std::string info = readText(data / "Trash" / "info" / "Game One.trashinfo");
    EXPECT_NE(info.find("[Trash Info]"), std::string::npos);
    EXPECT_NE(info.find("Path="), std::string::npos);
    EXPECT_NE(info.find("DeletionDate="), std::string::npos);

    EXPECT_FALSE(platformMoveToTrash((home / "Projects" / "no such project").string()));
    EXPECT_FALSE(platformMoveToTrash(""));
}

TEST(StateDir, FollowsXdgStateHomeAndIgnoresARelativeValue) {
    TempFolder root;
    EnvironmentGuard env;
    env.set("HOME", (root.path / "home").c_str());

    const fs::path xdg = root.path / "state";
    env.set("XDG_STATE_HOME", xdg.c_str());
    EXPECT_EQ(platformStateDir(), (xdg / "VizoRurovo").string());
    EXPECT_TRUE(fs::is_directory(xdg / "VizoRurovo"));
    EXPECT_EQ(fs::status(xdg / "VizoRurovo").permissions() & fs::perms::all, fs::perms::owner_all);

    const fs::path fallback = root.path / "home" / ".local" / "state" / "VizoRurovo";
    for (const char* value : {"relative/state", "", static_cast<const char*>(nullptr)}) {
        env.set("XDG_STATE_HOME", value);
        EXPECT_EQ(platformStateDir(), fallback.string()) << (value ? value : "(unset)");
    }
    EXPECT_EQ(fs::status(fallback).permissions() & fs::perms::all, fs::perms::owner_all);

    // A file where the folder should be: no folder can be had.
    const fs::path blocked = root.path / "blocked";
    std::ofstream(blocked) << "x";
    env.set("XDG_STATE_HOME", blocked.c_str());
    EXPECT_EQ(platformStateDir(), "");
}

TEST(ExecutablePath, IsThisTestProgram) {
    const std::string path = commonExecutablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::path(path).filename(), fs::path(program_invocation_short_name));
}

// The external pickers, with a fake zenity on PATH and no session bus: the
// answer arrives through its standard output and its exit status, its
// arguments arrive untouched (no shell), and the pump runs while it waits.
class ExternalPicker : public ::testing::Test {
protected:
    void SetUp() override {
        env.set("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + root.file("no-bus")).c_str());
        env.set("DISPLAY", ":93");
        env.set("WAYLAND_DISPLAY", nullptr);
        env.set("PATH", (root.path.string() + ":/usr/bin:/bin").c_str());
    }
    // Only the fake programs under test are found first on PATH, but sh and
    // sleep come from the system.
    void fakeProgram(const std::string& name, const std::string& body) {
        const fs::path path = root.path / name;
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << root.file(name + ".args") << "\"\n" << body;
        fs::permissions(path, fs::perms::owner_all);
    }
    TempFolder root;
    EnvironmentGuard env;
};

TEST_F(ExternalPicker, ZenityAnswersTheChosenFolder) {
    fakeProgram("zenity", "sleep 0.3\necho '/home/me/My Projects'\nexit 0\n");
    int pumps = 0;
    std::string chosen;
    ASSERT_TRUE(commonChooseFolderExternal("Vyber $(slozku); `x`", chosen, [&] { ++pumps; }));
    EXPECT_EQ(chosen, "/home/me/My Projects");
    EXPECT_GE(pumps, 3);
    EXPECT_EQ(readText(root.path / "zenity.args"), "--file-selection\n--directory\n--title=Vyber $(slozku); `x`\n");
}

TEST_F(ExternalPicker, CancelIsAnEmptyAnswerAndAFailureTriesTheNext) {
    fakeProgram("zenity", "exit 1\n");
    std::string chosen = "stale";
    EXPECT_TRUE(commonChooseFolderExternal("T", chosen));
    EXPECT_EQ(chosen, "");

    // zenity broken: kdialog answers.
    fakeProgram("zenity", "exit 5\n");
    fakeProgram("kdialog", "echo /srv/games\n");
    EXPECT_TRUE(commonChooseFolderExternal("Title", chosen));
    EXPECT_EQ(chosen, "/srv/games");
    EXPECT_EQ(readText(root.path / "kdialog.args"), "--title\nTitle\n--getexistingdirectory\n");
}

TEST_F(ExternalPicker, NoneAvailableLetsTheCallerUseItsOwn) {
    env.set("PATH", root.path.c_str());  // nothing to run at all
    std::string chosen = "stale";
    EXPECT_FALSE(commonChooseFolderExternal("T", chosen));
    EXPECT_EQ(chosen, "");
    // Without a display the programs are not even tried.
    env.set("PATH", (root.path.string() + ":/usr/bin:/bin").c_str());
    env.set("DISPLAY", nullptr);
    fakeProgram("zenity", "echo /never\n");
    EXPECT_FALSE(commonChooseFolderExternal("T", chosen));
    EXPECT_FALSE(fs::exists(root.path / "zenity.args"));
}

}  // namespace
