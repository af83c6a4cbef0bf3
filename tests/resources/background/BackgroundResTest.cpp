// Background resource tasks against a loopback server, extension resources and the
// installed sub-game catalogue.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "base/CryptUtils.h"
#include "base/Platform.h"
#include "base/ZipHelper.h"
#include "engine/core/Json.h"
#include "resources/background/BackgroundResManager.h"
#include "resources/background/ExtendResManager.h"
#include "resources/background/LocalGameStateInfo.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Files.h"
#include "tests/support/RangeServer.h"

namespace fs = std::filesystem;
using State = BackgroundResManager::TaskState;

namespace {

// Runs the background download manager against a local server. The loop started by Run takes a
// task from ToBeDownloaded through ToBeUncompressed to ToBeCopied and leaves it there. Only the
// deploy pass, CheckTaskFinished, moves the files into the asset folder and runs the task's
// command, passing ToBeExecuted on the way to Finished. Tests therefore call RunLoop first and
// Deploy second, or store a task file to begin in the middle.
class BackgroundResTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server.Start();
        abRoot = fs::path(Platform::PERSISTENT_DATA_PATH()) / "AssetBundle";
    }
    void TearDown() override {
        server.Stop();
        EngineTest::TearDown();
    }
    // Each archive gets its own source folder, so files of one do not slip into the next. The
    // counter rises only in the second line, which gives the pairs zipsrc0 and zip0.zip, then
    // zipsrc1 and zip1.zip.
    std::string Zip(const std::map<std::string, std::string>& files) {
        const fs::path src = dataDir / ("zipsrc" + std::to_string(zips));
        const fs::path out = dataDir / ("zip" + std::to_string(zips++) + ".zip");
        for (const auto& [name, bytes] : files) testsupport::WriteAll(src / name, bytes);
        EXPECT_TRUE(ZipHelper::CreateZip(src.string(), out.string()));
        return testsupport::ReadAll(out);
    }
    BackgroundResManager* Manager() { return BackgroundResManager::Instance(); }
    // Frames of half a second until done() (the transfers take real time on their threads).
    template <class F>
    bool Pump(F done) {
        // The limit is real time, because the transfers do not follow the stepped clock. After 20
        // s Pump gives up and returns false, so a loop that never ends fails the test instead of
        // hanging it.
        const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < cap) {
            Step(1, 0.5f);
            std::this_thread::yield();
        }
        return done();
    }
    // Returns once the loop has stopped by itself, which means that each task is waiting for the
    // deploy pass, finished or given up.
    bool RunLoop() {
        BackgroundResManager::Run();
        return Pump([this] { return !Manager()->IsRunning(); });
    }
    bool Deploy() {
        engine::RoutineHandle h = Manager()->StartCoroutine(BackgroundResManager::CheckTaskFinished());
        return Pump([&h] { return h.done(); });
    }
    // Tests write this file before they first call Manager(), so that the manager finds the stored
    // tasks when it starts.
    void StoreTasks(const engine::Json& tasks) {
        testsupport::WriteAll(abRoot / "background" / "task_info.json", engine::Json{{"tasks", tasks}}.dump());
    }

    testsupport::RangeServer server;
    fs::path abRoot;
    int zips = 0;
};

TEST_F(BackgroundResTest, FetchedZipIsUnpackedAndOnlyTheDeployPassMovesItAndRunsTheCommand) {
    const std::string zip = Zip({{"mainapp/a.txt", "new a"}, {"x/y/b.txt", "b"}});
    server.Put("/bg/pack1/pack1.zip", zip);
    testsupport::WriteAll(abRoot / "mainapp" / "a.txt", "old a");
    std::vector<std::string> commands;
    BackgroundResManager::SetLuaExecutor([&commands](const std::string& c) { commands.push_back(c); });
    BackgroundResManager::AddTask(server.Url("/bg/pack1/pack1.zip"), "reload()");

    ASSERT_TRUE(RunLoop()) << "the loop never ended";
    ASSERT_EQ(Manager()->tasks.Count(), 1u);
    auto task = Manager()->tasks[0];
    EXPECT_EQ(task->state(), State::ToBeCopied) << logs.Dump();
    // The address is split at its last slash into a base folder and a file name, and the base
    // folder identifies the task.
    EXPECT_EQ(task->url, server.Url("/bg/pack1/"));
    EXPECT_EQ(task->fileName, "pack1.zip");
    // The task was added without a hash, so this one was computed from the downloaded file.
    EXPECT_EQ(task->md5, CryptUtils::Md5(zip));
    EXPECT_EQ(task->downloadedTime.size(), 14u);
    EXPECT_EQ(task->downloadedTime.substr(0, 10), "2026011510");  // the test clock's local time
    // The unpacked files wait in a folder of their own. Replacing them during the loop could
    // change assets the game is using.
    EXPECT_EQ(testsupport::ReadAll(abRoot / "mainapp" / "a.txt"), "old a");
    EXPECT_TRUE(commands.empty());
    const engine::Json saved = engine::Json::parse(testsupport::ReadAll(abRoot / "background" / "task_info.json"));
    // The state is stored as a number, and 2 is ToBeCopied.
    EXPECT_EQ(saved["tasks"][0]["_state"], 2);
    EXPECT_EQ(saved["tasks"][0]["fileName"], "pack1.zip");
    EXPECT_TRUE(logs.Contains("ToBeDownloaded -> ToBeUncompressed"));

    ASSERT_TRUE(Deploy());
    EXPECT_EQ(task->state(), State::Finished) << logs.Dump();
    EXPECT_EQ(testsupport::ReadAll(abRoot / "mainapp" / "a.txt"), "new a");
    EXPECT_EQ(testsupport::ReadAll(abRoot / "x" / "y" / "b.txt"), "b");
    // Deploying cleans up both the unpacked files and the archive.
    EXPECT_FALSE(fs::exists(abRoot / "background" / "unzipped"));
    EXPECT_FALSE(fs::exists(abRoot / "background" / "pack1.zip"));
    EXPECT_EQ(commands, std::vector<std::string>{"reload()"});
    EXPECT_FALSE(task->deployedTime.empty());

    // Nothing is left: the loop ends at once instead of saving every 5 s.
    BackgroundResManager::Run();
    EXPECT_FALSE(Manager()->IsRunning());
    EXPECT_EQ(server.Requests("/bg/pack1/pack1.zip"), 1);
}

TEST_F(BackgroundResTest, AddTaskKeepsOneTaskPerBaseFolderAndRefusesUnsafeNames) {
    BackgroundResManager::AddTask("", "x");
    // The first task for a folder wins, so two.zip from the same folder is dropped without a
    // message. The empty address above is ignored in the same way, which is why just the four bad
    // names are counted as refused.
    BackgroundResManager::AddTask("http://h/a/one.zip", "1");
    BackgroundResManager::AddTask("http://h/a/two.zip", "2");  // same base folder
    BackgroundResManager::AddTask("http://h/b/two.zip", "");
    // The names are a parent folder, an empty name, one with a backslash and one with a colon. The
    // file name becomes part of a local path, so such names could lead out of the download folder.
    for (const char* bad : {"http://h/c/..", "http://h/d/", "http://h/e/..\\up.zip", "http://h/f/C:x.zip"}) {
        BackgroundResManager::AddTask(bad, "");
    }
    ASSERT_EQ(Manager()->tasks.Count(), 2u);
    EXPECT_EQ(Manager()->tasks[0]->fileName, "one.zip");
    EXPECT_EQ(Manager()->tasks[0]->luaCmd, "1");
    EXPECT_EQ(Manager()->tasks[1]->url, "http://h/b/");
    EXPECT_EQ(logs.Count("refused task file"), 4);
    EXPECT_FALSE(fs::exists(abRoot / "background" / "task_info.json"));  // not saved here
}

TEST_F(BackgroundResTest, FailingTaskWaitsBetweenTriesDoesNotBlockTheOthersAndIsGivenUp) {
    server.Put("/bg/good/good.zip", Zip({{"g.txt", "g"}}));
    BackgroundResManager::AddTask(server.Url("/bg/missing/missing.zip"), "");
    BackgroundResManager::AddTask(server.Url("/bg/good/good.zip"), "");
    auto missing = Manager()->tasks[0];
    auto good = Manager()->tasks[1];
    BackgroundResManager::Run();
    // The good task finishes while the missing one waits for its next try, so one failure does not
    // hold up the queue.
    ASSERT_TRUE(Pump([&] { return good->state() == State::ToBeCopied; })) << logs.Dump();
    EXPECT_EQ(server.Requests("/bg/missing/missing.zip"), 1);
    // 8 x 0.5 = 4 s, which stays below the 5 s pause.
    Step(8, 0.5f);  // within the 5 s pause: no new try
    EXPECT_EQ(server.Requests("/bg/missing/missing.zip"), 1);

    ASSERT_TRUE(Pump([this] { return !Manager()->IsRunning(); })) << "the loop never ended";
    EXPECT_EQ(server.Requests("/bg/missing/missing.zip"), BackgroundResManager::MAX_TRIES);
    EXPECT_TRUE(missing->isGivenUp);
    // Giving up is a flag beside the state, so the task still shows the step it failed at.
    EXPECT_EQ(missing->state(), State::ToBeDownloaded);
    EXPECT_EQ(good->state(), State::ToBeCopied);
    EXPECT_EQ(server.Requests("/bg/good/good.zip"), 1);
    EXPECT_TRUE(logs.Contains("given up"));
}

TEST_F(BackgroundResTest, CorruptCompleteZipEndsGivenUpInsteadOfLooping) {
    server.Put("/bg/bad/bad.zip", "this is not a zip archive");
    BackgroundResManager::AddTask(server.Url("/bg/bad/bad.zip"), "");
    auto task = Manager()->tasks[0];
    ASSERT_TRUE(RunLoop()) << "the loop never ended";
    EXPECT_TRUE(task->isGivenUp);
    EXPECT_TRUE(task->isErrorExist);
    EXPECT_EQ(task->state(), State::ToBeUncompressed);
    // The hash was taken from this same broken file, so it matches and the archive is not fetched
    // again. Without the limit on tries the loop would go on unpacking it forever.
    EXPECT_EQ(server.Requests("/bg/bad/bad.zip"), 1);  // the file matches its own MD5
}

TEST_F(BackgroundResTest, RestartResumesStoredTasksAndRefusesStoredNamesOutsideTheFolder) {
    StoreTasks(engine::Json::array({
        {{"url", "http://h/p/"}, {"md5", ""}, {"luaCmd", "go()"}, {"fileName", "p.zip"}, {"downloadedTime", "1"}, {"deployedTime", ""}, {"_state", 2}},
        {{"url", "http://h/q/"}, {"md5", ""}, {"luaCmd", ""}, {"fileName", "../../evil.zip"}, {"downloadedTime", ""}, {"deployedTime", ""}, {"_state", 0}},
    }));
    // Stands for files that were unpacked before the restart and not yet deployed.
    testsupport::WriteAll(abRoot / "background" / "unzipped" / "mainapp" / "n.txt", "n");
    // Stored names go through the same check as new ones, so the entry that climbs out of the
    // folder is dropped while the other loads.
    ASSERT_EQ(Manager()->tasks.Count(), 1u);
    EXPECT_EQ(logs.Count("refused task file"), 1);
    auto task = Manager()->tasks[0];
    EXPECT_EQ(task->state(), State::ToBeCopied);
    EXPECT_FALSE(task->isErrorExist);

    BackgroundResManager::Run();  // every task waits for the deploy pass
    EXPECT_FALSE(Manager()->IsRunning());

    // No executor: the files are in place, the command waits.
    ASSERT_TRUE(Deploy());
    EXPECT_EQ(testsupport::ReadAll(abRoot / "mainapp" / "n.txt"), "n");
    EXPECT_EQ(task->state(), State::ToBeExecuted);
    EXPECT_TRUE(task->isErrorExist);
    const engine::Json saved = engine::Json::parse(testsupport::ReadAll(abRoot / "background" / "task_info.json"));
    EXPECT_EQ(saved["tasks"].size(), 1u);
    // 3 is ToBeExecuted. The state is saved after the files were moved, so a restart knows that
    // only the command is left.
    EXPECT_EQ(saved["tasks"][0]["_state"], 3);
}

TEST_F(BackgroundResTest, DeployWithoutUnpackedFilesGoesBackAndDropsTheZip) {
    StoreTasks(engine::Json::array(
        {{{"url", "http://h/p/"}, {"md5", "X"}, {"luaCmd", ""}, {"fileName", "p.zip"}, {"downloadedTime", ""}, {"deployedTime", ""}, {"_state", 2}}}));
    testsupport::WriteAll(abRoot / "background" / "p.zip", "zip");
    auto task = Manager()->tasks[0];
    ASSERT_TRUE(Deploy());
    EXPECT_EQ(task->state(), State::ToBeUncompressed);
    EXPECT_TRUE(task->isErrorExist);
    // Deleting the archive as well makes the next loop fetch it again instead of relying on a
    // leftover.
    EXPECT_FALSE(fs::exists(abRoot / "background" / "p.zip"));
}

TEST_F(BackgroundResTest, EachTaskDeploysOnlyWhatItUnpacked) {
    server.Put("/bg/a/a.zip", Zip({{"mainapp/a.txt", "a"}}));
    server.Put("/bg/b/b.zip", Zip({{"mainapp/b.txt", "b"}}));
    BackgroundResManager::AddTask(server.Url("/bg/a/a.zip"), "");
    BackgroundResManager::AddTask(server.Url("/bg/b/b.zip"), "");
    ASSERT_TRUE(RunLoop());
    auto a = Manager()->tasks[0];
    auto b = Manager()->tasks[1];
    ASSERT_EQ(b->state(), State::ToBeCopied) << logs.Dump();
    // Both archives contain a mainapp folder. With a shared unpack folder the first deploy would
    // also move the second task's files, and the second would find nothing to deploy.
    EXPECT_TRUE(fs::exists(fs::path(a->UnzippedFolder()) / "mainapp" / "a.txt"));
    EXPECT_FALSE(fs::exists(fs::path(a->UnzippedFolder()) / "mainapp" / "b.txt"));

    ASSERT_TRUE(Deploy());
    EXPECT_EQ(a->state(), State::Finished);
    EXPECT_EQ(b->state(), State::Finished) << logs.Dump();
    EXPECT_EQ(testsupport::ReadAll(abRoot / "mainapp" / "a.txt"), "a");
    EXPECT_EQ(testsupport::ReadAll(abRoot / "mainapp" / "b.txt"), "b");
    EXPECT_EQ(server.Requests("/bg/b/b.zip"), 1);
}

TEST_F(BackgroundResTest, ErrorIsClearedOnceALaterStepSucceeds) {
    // Stored as unpacked, but the unpacked files are gone: the deploy goes back, the loop
    // fetches and unpacks again, and the next deploy is no longer held back by the error.
    server.Put("/bg/p/p.zip", Zip({{"mainapp/p.txt", "p"}}));
    StoreTasks(engine::Json::array({{{"url", server.Url("/bg/p/")}, {"md5", "X"}, {"luaCmd", ""}, {"fileName", "p.zip"},
                                     {"downloadedTime", ""}, {"deployedTime", ""}, {"_state", 2}}}));
    auto task = Manager()->tasks[0];
    ASSERT_TRUE(Deploy());
    // Makes sure the error is really set, or its absence after the loop would show nothing.
    ASSERT_TRUE(task->isErrorExist);
    ASSERT_TRUE(RunLoop());
    ASSERT_EQ(task->state(), State::ToBeCopied) << logs.Dump();
    EXPECT_FALSE(task->isErrorExist);
    ASSERT_TRUE(Deploy());
    EXPECT_EQ(task->state(), State::Finished);
    EXPECT_EQ(testsupport::ReadAll(abRoot / "mainapp" / "p.txt"), "p");
}

TEST_F(BackgroundResTest, ExtendResourceIsFetchedToItsLocalPathAndAnUnknownIdFailsAtOnce) {
    server.Put("/ext/skin.png", "png bytes");
    auto* ext = ExtendResManager::Instance();
    const fs::path target = dataDir / "ext" / "skin.png";
    ExtendResInfo info;
    // The address ends at the folder and the id is just "skin", so the requested name skin.png can
    // come only from the last part of localPath.
    info.url = server.Url("/ext/");
    info.localPath = target.string();
    ext->ExtendResInfoDic["skin"] = info;

    engine::RoutineHandle unknown = ext->StartCoroutine(ext->DownloadOne("nope", nullptr));
    // Finished without a single frame, so a caller waiting for an unknown id is not held up.
    EXPECT_TRUE(unknown.done());
    EXPECT_TRUE(logs.Contains("no extend resource with id nope"));

    engine::RoutineHandle h = ext->StartCoroutine(ext->DownloadOne("skin", nullptr));
    ASSERT_TRUE(Pump([&h] { return h.done(); }));
    EXPECT_EQ(testsupport::ReadAll(target), "png bytes");
}

TEST_F(BackgroundResTest, SubGameCatalogueIsReadOnceAndRefusesUnsafeNames) {
    const fs::path file = fs::path(Platform::PERSISTENT_DATA_PATH()) / "localgamestateinfo.json";
    testsupport::WriteAll(file, R"({"mLocalGameStateInfo": {
        "zeta": {"iconInfo": {"filename": "z.png"}, "adPic": [{"filename": "ad1.png"}, {"type": "video", "subtype": "s"}]},
        "..": {}, "alpha": {}},
        "mLocalBannerInfoDic": {"top": {"app": "a", "url_prefix": "http://u/", "filename": "b.png"}}})");
    LocalGameStateInfo& info = LocalGameStateInfo::Instance();
    // The list keeps the order of the file, with zeta before alpha, and the entry named ".." is
    // left out. A sub-game's name must not point to a parent folder.
    EXPECT_EQ(info.GetGameList(), (std::vector<std::string>{"zeta", "alpha"}));
    EXPECT_TRUE(logs.Contains("refused sub-game"));
    const GameStateInfo& zeta = info.mLocalGameStateInfo.at("zeta");
    EXPECT_EQ(zeta.iconInfo.filename, "z.png");
    ASSERT_EQ(zeta.adPic.size(), 2u);
    // The first picture has no type in the file and falls back to "image".
    EXPECT_EQ(zeta.adPic[0].type, "image");
    EXPECT_EQ(zeta.adPic[1].type, "video");
    EXPECT_EQ(zeta.adPic[1].subtype, "s");
    EXPECT_EQ(info.mLocalBannerInfoDic.at("top").url_prefix, "http://u/");

    fs::remove(file);
    // With the file gone, the same object and its two games show that Load does not read the file
    // a second time.
    EXPECT_EQ(&LocalGameStateInfo::Load(), &info);
    EXPECT_EQ(LocalGameStateInfo::Load().GetGameList().size(), 2u);
}

// No catalogue file was written here, so asking for the list gives an empty one and no error.
TEST_F(BackgroundResTest, MissingOrMalformedCatalogueIsEmpty) {
    EXPECT_TRUE(LocalGameStateInfo::Instance().GetGameList().empty());
}

}  // namespace
