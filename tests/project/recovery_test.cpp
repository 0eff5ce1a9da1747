// Recovery copies and the unsaved-change counter: what a copy holds, that a
// write cut short anywhere leaves the last whole copy, that damaged copies
// are never offered, when the timers fire, and the question on open.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "core/paths.h"
#include "platform/platform.h"
#include "project/project.h"
#include "project/project_create.h"
#include "project/recovery.h"
#include "project/unsaved_changes.h"
#include "project_fixture.h"
#include "scene/object_commands.h"
#include "scene/play_snapshot.h"
#include "scene/undo.h"

namespace fs = std::filesystem;

namespace {

// Counts lines whose first field is O. The match includes the line break before it, so an O inside
// a line is not counted, and neither is one on the very first line.
int objectLines(const std::string& bytes) {
    int count = 0;
    for (size_t at = 0; (at = bytes.find("\nO\t", at)) != std::string::npos; ++at) ++count;
    return count;
}

// Every test starts from a saved project with six objects, so the object count tells which state
// of the scene a copy holds: after one added cube it is 7, after two it is 8.
class Recovery : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        createProjectIn(state, root, 0, false);  // six objects, nothing unsaved
        project = state.projectFolder;
        copyFolder = recoveryFolderFor(project);
    }
    // The background writer has to finish before the fixture tears down the folders it may be
    // writing to. The fail step is global, so it is cleared here in case a test stopped early with
    // it set.
    void TearDown() override {
        waitForRecoveryWriter();
        platformSetSafeWriteFailStep(0);
        ProjectTest::TearDown();
    }
    // Writes the scene as it stands as the recovery copy.
    bool writeCopy() { return writeRecoveryCopy(takeRecoverySnapshot(state), copyFolder); }
    // Gives -1 when no whole copy can be read, which keeps that apart from a copy holding zero
    // objects.
    int recoveredObjects() {
        RecoveryCopy copy;
        if (!readRecoveryCopy(copyFolder, project, copy)) return -1;
        return objectLines(copy.sceneBytes);
    }
    std::string project, copyFolder;
};

TEST_F(Recovery, EveryCopyIsReadBackWholeFromTheSlotItWentTo) {
    ASSERT_FALSE(copyFolder.empty());
    EXPECT_TRUE(isWithinFolder(copyFolder, root + "/state/VizoRurovo/recovery"));
    EXPECT_FALSE(isWithinFolder(copyFolder, project));
    EXPECT_EQ(recoveredObjects(), -1);  // nothing written yet
    // Three copies go into two slots, so at least one slot is written again. Each read must still
    // give the newest copy, with 7, 8 and then 9 objects.
    for (int objects = 7; objects <= 9; ++objects) {
        addCubeObject(state);
        ASSERT_TRUE(writeCopy());
        EXPECT_EQ(recoveredObjects(), objects);
    }
    // Both slots are in use by now; the marker names the newer.
    EXPECT_TRUE(fs::exists(copyFolder + "/a/scene.scene"));
    EXPECT_TRUE(fs::exists(copyFolder + "/b/scene.scene"));
    RecoveryCopy copy;
    ASSERT_TRUE(readRecoveryCopy(copyFolder, project, copy));
    // The project file of the copy names the project's own scene.
    EXPECT_EQ(namedScenePath(project, copy.projectBytes), state.currentScenePath);
    EXPECT_EQ(objectLines(copy.projectBytes), 9);
}

// Fails the write at each step in turn. In step 2 the scene has 8 objects when the write fails,
// and reading must still give the 7 of the copy before it, 6 + 2 - 1. The good write that follows
// brings the copy up to 8 for the next round.
TEST_F(Recovery, AWriteCutShortAtAnyStepLeavesTheLastWholeCopy) {
    ASSERT_TRUE(writeCopy());
    for (int step = 1; step <= kSafeWriteSteps; ++step) {
        SCOPED_TRACE("safe write step " + std::to_string(step));
        addCubeObject(state);
        platformSetSafeWriteFailStep(step);
        const bool written = writeCopy();
        // Switched off before the checks, because the good write further down uses the same safe
        // write.
        platformSetSafeWriteFailStep(0);
        EXPECT_FALSE(written);
        EXPECT_EQ(recoveredObjects(), 6 + step - 1) << "the previous copy";
        // Back to one whole copy of the current scene for the next step.
        ASSERT_TRUE(writeCopy());
        EXPECT_EQ(recoveredObjects(), 6 + step);
    }
}

TEST_F(Recovery, DamagedOrForeignCopiesAreNeverOffered) {
    // Each entry damages one thing: marker missing, scene file cut in half, a line added to the
    // project file, an unknown slot, a marker with only a byte order mark, and a marker that names
    // another project. A stream opened without append empties the marker first.
    const std::function<void(const std::string&)> damages[] = {
        [](const std::string& f) { fs::remove(f + "/recovery.txt"); },
        [](const std::string& f) { fs::resize_file(f + "/a/scene.scene", fs::file_size(f + "/a/scene.scene") / 2); },
        [](const std::string& f) { std::ofstream(f + "/a/project.vorn", std::ios::app) << "O\tx\r\n"; },
        [](const std::string& f) { std::ofstream(f + "/recovery.txt") << "VIZORUROVO_RECOVERY\t1\r\nSLOT\tc\r\n"; },
        [](const std::string& f) { std::ofstream(f + "/recovery.txt") << "\xEF\xBB\xBF"; },
        [](const std::string& f) {
            std::ofstream(f + "/recovery.txt") << "VIZORUROVO_RECOVERY\t1\r\nPROJECT\t/elsewhere\r\nSLOT\ta\r\n";
        },
    };
    for (size_t i = 0; i < std::size(damages); ++i) {
        SCOPED_TRACE("damage " + std::to_string(i));
        // Without this the next copy could go to slot b, and the damage done to files in slot a
        // would miss it.
        removeRecoveryCopy(project);
        addCubeObject(state);
        ASSERT_TRUE(writeCopy());  // the first copy goes to slot a
        damages[i](copyFolder);
        EXPECT_EQ(recoveredObjects(), -1);
        // Opening asks nothing (no answer is queued) and opens the saved scene.
        settleChangeCount(state);
        ASSERT_TRUE(openProject(state, project, false));
        EXPECT_EQ(int(state.objects.size()), 6);
        EXPECT_FALSE(hasUnsavedChanges(state));
        // Opening also clears away a copy it cannot use, so the folder must be gone.
        EXPECT_FALSE(fs::exists(copyFolder));
    }
}

TEST_F(Recovery, OpeningOffersANewerCopyAndEachAnswerDoesWhatItSays) {
    addCubeObject(state);
    addCubeObject(state);
    ASSERT_TRUE(writeCopy());
    // Makes the state look freshly started: nothing counts as unsaved, while the copy with 8
    // objects is still on disk.
    settleChangeCount(state);  // as if the program had died here

    headlessQueueBoxAnswer(BoxAnswer::Yes);
    ASSERT_TRUE(openProject(state, project, false));
    EXPECT_EQ(int(state.objects.size()), 8);
    EXPECT_TRUE(hasUnsavedChanges(state));
    // Only the start of the line is compared, so the message may have more text after it.
    EXPECT_EQ(state.statusLine.rfind(kRecoveredMessage, 0), 0u) << state.statusLine;
    // Nothing of the project was overwritten by bringing the changes back.
    EXPECT_EQ(objectLines(readBytes(state.currentScenePath)), 6);
    // The recovered changes exist nowhere else on disk until they are saved, so the copy has to
    // stay.
    EXPECT_TRUE(fs::exists(copyFolder));

    // "Ne" on the next open (after Ne to the unsaved question) removes it.
    headlessQueueBoxAnswer(BoxAnswer::No);  // the unsaved question
    headlessQueueBoxAnswer(BoxAnswer::No);  // no copy is left to offer
    ASSERT_TRUE(openProject(state, project, false));
    EXPECT_EQ(int(state.objects.size()), 6);
    EXPECT_FALSE(fs::exists(copyFolder));
    // One of the two answers is left over, which shows that this open asked a single question:
    // giving up the unsaved changes removed their copy as well.
    EXPECT_EQ(headlessQueuedBoxAnswers(), 1u);
    headlessReset(1360, 820, 1.0 / 60.0);

    // A copy, declined when offered.
    addCubeObject(state);
    ASSERT_TRUE(writeCopy());
    settleChangeCount(state);
    headlessQueueBoxAnswer(BoxAnswer::No);
    ASSERT_TRUE(openProject(state, project, false));
    EXPECT_EQ(state.statusLine, kRecoveryDeclined);
    EXPECT_EQ(int(state.objects.size()), 6);
    EXPECT_FALSE(fs::exists(copyFolder));
}

TEST_F(Recovery, ACopyOlderThanTheSavedFilesIsDroppedWithoutAQuestion) {
    addCubeObject(state);
    ASSERT_TRUE(writeCopy());
    // The time is derived from the marker and not from the clock, so the project file is newer by
    // a clear five seconds however fast the test runs.
    const auto later = fs::last_write_time(copyFolder + "/recovery.txt") + std::chrono::seconds(5);
    fs::last_write_time(joinPath(project, "project.vorn"), later);
    settleChangeCount(state);
    ASSERT_TRUE(openProject(state, project, false));
    EXPECT_EQ(headlessQueuedBoxAnswers(), 0u);
    EXPECT_EQ(int(state.objects.size()), 6);
    EXPECT_FALSE(fs::exists(copyFolder));
}

TEST_F(Recovery, TheFrameLoopWritesAfterTheQuietTimeAndASaveRemovesTheCopy) {
    // Advances the program clock by hand in frames of 0.05 seconds, so no real time passes. The
    // writer works in the background and is waited for at the end, before the files are looked at.
    auto runFor = [&](double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            state.programClock += 0.05;
            updateRecovery(state);
        }
        waitForRecoveryWriter();
    };
    runFor(10);
    EXPECT_FALSE(fs::exists(copyFolder)) << "nothing unsaved, nothing written";
    addCubeObject(state);
    // Stops half a second short of the quiet time, when no copy may exist yet. The next run of one
    // second crosses that point.
    runFor(kRecoveryQuietSeconds - 0.5);
    EXPECT_EQ(recoveredObjects(), -1);
    runFor(1.0);
    EXPECT_EQ(recoveredObjects(), 7);
    // Once the project itself is saved the copy has nothing left to protect, so saving removes it.
    saveProject(state);
    EXPECT_FALSE(hasUnsavedChanges(state));
    EXPECT_FALSE(fs::exists(copyFolder));
}

TEST_F(Recovery, AFailedCopyIsReportedAndTriedAgainAtTheInterval) {
    auto runFor = [&](double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            state.programClock += 0.05;
            updateRecovery(state);
            waitForRecoveryWriter();  // each result is taken in by the next frame
        }
    };
    // A file where the copy's folder should be: nothing can be written there.
    makeFile(relativePath(copyFolder, root));
    addCubeObject(state);
    runFor(kRecoveryQuietSeconds + 1);
    EXPECT_EQ(state.statusLine, kRecoveryWriteFailed);
    fs::remove(copyFolder);
    // The edit is now kRecoveryMaxInterval - 1 seconds old: the first run took the quiet time plus
    // 1, this one the rest. The path is free again, so a copy appearing here would mean an early
    // retry. The three seconds that follow bring the retry.
    runFor(kRecoveryMaxInterval - kRecoveryQuietSeconds - 2);
    EXPECT_FALSE(fs::exists(copyFolder)) << "not tried again every frame";
    runFor(3);
    EXPECT_EQ(recoveredObjects(), 7);
}

// The wait ends at the earlier of two times: the quiet time after the last change, or the longest
// interval after the last copy. It never goes below 0. If the last attempt came after the last
// change, as with 3 and 4, only the interval counts, so a failed copy is not repeated at once.
TEST(RecoveryTimers, DueAfterTheQuietTimeOrTheLongestInterval) {
    struct Case {
        const char* what;
        double lastChange, lastCopy, now;
        bool pending;
        double expected;  // seconds to wait, -1 nothing to do
    };
    const Case cases[] = {
        {"nothing unsaved", 1, 0, 50, false, -1},
        {"just changed", 10, 0, 10, true, kRecoveryQuietSeconds},
        {"quiet long enough", 10, 0, 10 + kRecoveryQuietSeconds, true, 0},
        {"editing on past the interval", 40, 5, 40, true, 0},
        {"editing, interval not reached", 20, 5, 20, true, kRecoveryQuietSeconds},
        {"copy failed, no change since", 3, 4, 10, true, 4 + kRecoveryMaxInterval - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorState s;
        // Work is pending when the two counters differ, so 2 against 1 means one change that no
        // copy holds yet.
        s.sceneChanges = c.pending ? 2 : 0;
        s.recoveredSceneChanges = c.pending ? 1 : 0;
        s.lastChangeClock = c.lastChange;
        s.lastRecoveryClock = c.lastCopy;
        s.programClock = c.now;
        EXPECT_DOUBLE_EQ(secondsToNextRecovery(s), c.expected);
    }
}

// Play mode, the prefab editor and the game runtime also push undo steps, but those do not alter
// the scene that would be saved and must not mark it as unsaved.
TEST(UnsavedChanges, OnlyEditsOfTheSceneBeingEditedCount) {
    struct Case {
        const char* what;
        std::function<void(EditorState&)> setUp;
        bool counts;
    };
    const Case cases[] = {
        {"scene editor", [](EditorState&) {}, true},
        {"play mode", [](EditorState& s) { s.playMode = true; }, false},
        {"prefab editor", [](EditorState& s) { s.editorMode = kModePrefab; }, false},
        {"game runtime", [](EditorState& s) { s.gameRuntime = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorState s;
        s.objects.resize(3);
        c.setUp(s);
        pushUndo(s, "Edit");
        EXPECT_EQ(hasUnsavedChanges(s), c.counts);
    }
    // An undo back to the saved scene still counts.
    EditorState s;
    s.objects.resize(3);
    pushUndo(s, "Edit");
    settleChangeCount(s);
    // The undo is itself a change. The count was settled after the edit, so going back leaves a
    // scene that differs from the settled one.
    undoLast(s);
    EXPECT_TRUE(hasUnsavedChanges(s));
    EXPECT_EQ(titleWithUnsavedMark(s, "VizoRurovo - P"), "*VizoRurovo - P");
    settleChangeCount(s);
    // The mark is taken off again when nothing is unsaved, so a title can be passed through
    // repeatedly without collecting stars.
    EXPECT_EQ(titleWithUnsavedMark(s, "*VizoRurovo - P"), "VizoRurovo - P");
}

TEST_F(Recovery, TheHubAsksOnlyWhenItsSaveFailed) {
    addCubeObject(state);
    // Going to the hub saves first. When that works no box appears and nothing is left unsaved.
    showProjectHub(state, false);
    EXPECT_TRUE(state.projectHubShown);
    EXPECT_FALSE(hasUnsavedChanges(state));
    EXPECT_EQ(headlessQueuedBoxAnswers(), 0u);

    struct Case {
        BoxAnswer answer;
        bool hubShown;
    };
    // With the save made to fail, the box decides. Cancel stays in the project and keeps the
    // changes. Yes ends the same way here because writing still fails. No shows the hub and gives
    // the changes up.
    for (const Case c : {Case{BoxAnswer::Cancel, false}, Case{BoxAnswer::Yes, false}, Case{BoxAnswer::No, true}}) {
        // The hub is already shown from the call above or from an earlier round, so it is hidden
        // to make the check below mean something.
        state.projectHubShown = false;
        addCubeObject(state);
        platformSetSafeWriteFailStep(1);
        headlessQueueBoxAnswer(c.answer);
        showProjectHub(state, false);
        platformSetSafeWriteFailStep(0);
        EXPECT_EQ(headlessQueuedBoxAnswers(), 0u);
        EXPECT_EQ(state.projectHubShown, c.hubShown);
        // The changes may be given up only together with going to the hub; staying in the project
        // must keep them marked as unsaved.
        EXPECT_EQ(hasUnsavedChanges(state), !c.hubShown);
    }
}

}  // namespace
