/*
 * Checks the engine helper's static functions, from text parsing and click timing to ray picks,
 * debug lines, nested JSON reads and file access. Most tests call them directly with small inputs;
 * the picking tests share a scene with a main camera and two boxes in one line of sight, so
 * first-hit and all-hits answers differ. Time moves only when a test sets or advances a clock or
 * steps the engine, so durations are exact and nothing waits for them. Files live under the
 * fixture's data folder, and the download test runs its own server on the loopback address.
 */
#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Screen.h"
#include "native/QZEngineHelper.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using engine::Vector2;
using engine::Vector3;

class QZEngineHelperTest : public testsupport::EngineTest {
protected:
    // Missing parent folders are created first, since opening a file does not do that. Binary mode
    // keeps bytes such as a byte order mark or a newline as given, and the temporary stream closes
    // at the end of its statement, so the file is complete on return.
    void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST_F(QZEngineHelperTest, CoordinateTexts) {
    struct Case2 {
        std::string text;
        Vector2 position;  // ParsePositionString
        Vector2 vector;    // ParseVector2String
    };
    // The vector form counts on one blank after the comma: it reads "(3, 4)" in full, but gives y
    // = 0 for "(3,4)", which the position form reads as well. A part that is missing, not a
    // number, not finite or too large becomes 0 without spoiling the other one, so the position
    // form turns "(1e99,7)" into (0, 7). Text without a comma gives zero in both.
    const std::vector<Case2> cases = {
        {"(3,4)", {3, 4}, {3, 0}},
        {"(3, 4)", {3, 4}, {3, 4}},
        {"(-1.5, 2e3)", {-1.5f, 2000}, {-1.5f, 2000}},
        {"3,4", {0, 0}, {0, 0}},
        {",4)", {0, 0}, {0, 0}},
        {",  4)", {0, 0}, {0, 4}},
        {"(,)", {0, 0}, {0, 0}},
        {"(3,", {3, 0}, {3, 0}},
        {"(3,)", {3, 0}, {3, 0}},
        {"(x,y)", {0, 0}, {0, 0}},
        {"(3 4)", {0, 0}, {0, 0}},
        {"", {0, 0}, {0, 0}},
        {",", {0, 0}, {0, 0}},
        {"(", {0, 0}, {0, 0}},
        {"(1e99,7)", {0, 7}, {0, 0}},
        {"(nan,inf)", {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QZEngineHelper::ParsePositionString(c.text), c.position) << c.text;
        EXPECT_EQ(QZEngineHelper::ParseVector2String(c.text), c.vector) << c.text;
    }
    // Two commas are required: "(1, 2)" has one and gives all zeros, while "(1, 2," has both and
    // keeps 1 and 2. The blank after each comma matters here too, so "(1,2,3)" keeps only its
    // first number.
    const std::vector<std::pair<std::string, Vector3>> cases3 = {
        {"(1, 2, 3)", {1, 2, 3}},
        {"(1.5, -2, 0.25)", {1.5f, -2, 0.25f}},
        {"(1,2,3)", {1, 0, 0}},
        {"(1, 2)", {0, 0, 0}},
        {"(1, 2,", {1, 2, 0}},
        {"(1, 2, )", {1, 2, 0}},
        {",,", {0, 0, 0}},
        {"", {0, 0, 0}},
    };
    for (const auto& [text, v] : cases3) EXPECT_EQ(QZEngineHelper::ParseVector3String(text), v) << text;
}

TEST_F(QZEngineHelperTest, DatesFromTheLocalWallClock) {
    // A zone away from UTC is needed to tell local time from UTC in the results.
    engine::WallClock::SetZone(-5 * 3600, "EST");
    engine::DateTime t;
    t.year = 2026;
    t.month = 2;
    t.day = 3;
    t.hour = 4;
    t.minute = 5;
    t.second = 6;
    engine::WallClock::Set(engine::WallClock::FromLocal(t));
    EXPECT_EQ(QZEngineHelper::GetSystemYMDHMS(), "20260203040506");
    EXPECT_EQ(QZEngineHelper::GetSystemYMD(), "20260203");
    // At 23:05 local time, five hours behind UTC, the UTC date is already the 4th. A text built
    // from UTC would start with 20260204.
    t.hour = 23;
    engine::WallClock::Set(engine::WallClock::FromLocal(t));
    EXPECT_EQ(QZEngineHelper::GetSystemYMDHMS(), "20260203230506");  // 04:05 UTC of the next day
}

TEST_F(QZEngineHelperTest, ClickDebouncePerKeyOnRealTime) {
    // No earlier click is on record for this key, so the first one is accepted whatever the
    // interval.
    EXPECT_TRUE(QZEngineHelper::CanClick(0.5f));
    engine::RealClock::Advance(0.3);
    // Only 0.3 s have passed. The refused click must not restart the wait: if it did, the next try
    // would be 0.3 s after it and would be refused as well.
    EXPECT_FALSE(QZEngineHelper::CanClick(0.5f));
    engine::RealClock::Advance(0.3);
    EXPECT_TRUE(QZEngineHelper::CanClick(0.5f));  // 0.6 s after the first accepted click
    // Each key has its own time, so this click passes right after the one above, and the repeat
    // with the same key does not.
    EXPECT_TRUE(QZEngineHelper::CanClick("other", 0.5f));
    EXPECT_FALSE(QZEngineHelper::CanClick("other", 0.5f));
    engine::RealClock::Advance(0.5);
    EXPECT_FALSE(QZEngineHelper::CanClick("other", 0.5f));  // exactly t is not more than t
}

TEST_F(QZEngineHelperTest, DensityIndependentPixels) {
    // One dp is one pixel at 160 dpi, so 320 dpi gives a factor of 2 and 10 dp become 20 pixels.
    // Vectors are scaled in each component.
    engine::Screen::SetDpi(320);
    EXPECT_FLOAT_EQ(QZEngineHelper::Dp2Pixel(10.f), 20.f);
    EXPECT_FLOAT_EQ(QZEngineHelper::Pixel2Dp(20.f), 10.f);
    EXPECT_EQ(QZEngineHelper::Dp2Pixel(Vector2(1, 2)), Vector2(2, 4));
    EXPECT_EQ(QZEngineHelper::Pixel2Dp(Vector3(2, 4, 6)), Vector3(1, 2, 3));
    // A density of 0 means it is not known. Both directions then use a factor of 1, which also
    // keeps the conversion back to dp from dividing by zero.
    engine::Screen::SetDpi(0);
    EXPECT_FLOAT_EQ(QZEngineHelper::Dp2Pixel(10.f), 10.f);
    EXPECT_FLOAT_EQ(QZEngineHelper::Pixel2Dp(10.f), 10.f);
    // The density is shared static state, so the 0 is not left in place.
    engine::Screen::SetDpi(441);
}

// The camera stands at z = -10 with both boxes straight ahead of it. They are unit cubes at z = -2
// and z = 2, so their front faces are at -2.5 and 1.5, or 7.5 and 11.5 away from the camera. They
// sit on layers 8 and 0 so that a mask can pick one of them.
class QZEngineHelperHitTest : public QZEngineHelperTest {
protected:
    void SetUp() override {
        QZEngineHelperTest::SetUp();
        auto* camObject = engine::GameObject::Create("Main Camera");
        camObject->SetTag("MainCamera");
        camObject->transform()->SetPosition({0, 0, -10});
        camera = camObject->AddComponent<engine::Camera>();
        near = Box("Near", {0, 0, -2}, 8);
        far = Box("Far", {0, 0, 2}, 0);
        // Half the screen size in pixels, so the ray through it runs along the line on which both
        // boxes lie.
        center = Vector3(engine::Screen::width() / 2.f, engine::Screen::height() / 2.f, 0);
    }
    engine::GameObject* Box(const std::string& name, const Vector3& pos, int layer) {
        auto* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        go->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
        return go;
    }
    engine::Camera* camera = nullptr;
    engine::GameObject* near = nullptr;
    engine::GameObject* far = nullptr;
    Vector3 center;
};

TEST_F(QZEngineHelperHitTest, ScreenPointAgainstObjects) {
    engine::RaycastHit hit;
    // The first hit only: the near box covers the far one.
    EXPECT_TRUE(QZEngineHelper::IsScreenPointHitSceneObject(center, near, camera, hit, false));
    EXPECT_NEAR(hit.point.z, -2.5f, 1e-3);
    EXPECT_FALSE(QZEngineHelper::IsScreenPointHitSceneObject(center, far, camera, hit, false));
    // All hits: the far box is found behind it.
    EXPECT_TRUE(QZEngineHelper::IsScreenPointHitSceneObject(center, far, camera, hit, true));
    // In all-hits mode the reported hit belongs to the object asked about, not to the nearest one
    // on the ray.
    EXPECT_EQ(hit.collider->gameObject(), far);
    EXPECT_NEAR(hit.point.z, 1.5f, 1e-3);
    // A corner of the screen misses both.
    EXPECT_FALSE(QZEngineHelper::IsScreenPointHitSceneObject(Vector3(0, 0, 0), near, camera, hit, true));
    // A miss also clears the hit, which still held the far box from the call before.
    EXPECT_EQ(hit.collider, nullptr);
    // Short forms with the main camera.
    EXPECT_TRUE(QZEngineHelper::IsScreenPointHitSceneObject(center, near, true));
    // Leaving out the flag means first hit only: the near box is found and the far one, covered by
    // it, is not.
    EXPECT_TRUE(QZEngineHelper::IsScreenPointHitSceneObject(center, near, camera));
    EXPECT_FALSE(QZEngineHelper::IsScreenPointHitSceneObject(center, far, camera));
    // Without a camera: false with a cleared hit.
    hit.distance = 5;
    // The distance was set to 5 just before, so the zero below proves that the hit was reset and
    // not merely left alone.
    EXPECT_FALSE(QZEngineHelper::IsScreenPointHitSceneObject(center, near, nullptr, hit, true));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.distance, 0);
}

TEST_F(QZEngineHelperHitTest, AnsweredHitsLeaveARedLineForOneSecond) {
    engine::RaycastHit hit;
    ASSERT_TRUE(QZEngineHelper::IsScreenPointHitSceneObject(center, near, camera, hit, false));
    auto lines = QZEngineHelper::DebugLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].color.r, 1);
    EXPECT_EQ(lines[0].color.g, 0);
    // The line ends where the ray met the box, on its front face, not at the box's centre.
    EXPECT_NEAR(lines[0].end.z, -2.5f, 1e-3);
    // At 0.9 s the line is still kept; the next step brings the total to 1.1 s, past its one
    // second.
    StepSeconds(0.9f);
    EXPECT_EQ(QZEngineHelper::DebugLines().size(), 1u);
    StepSeconds(0.2f);
    EXPECT_TRUE(QZEngineHelper::DebugLines().empty());
}

// The point at z = 5 lies behind both boxes, so the ray to it passes through the near one first
// and then the far one. Toward (30, 0, 5) the ray moves 2 sideways for each unit forward and is at
// x = 15 when it reaches the near box, which is only 0.5 wide to each side.
TEST_F(QZEngineHelperHitTest, WorldPointRayGoesFromTheCameraTowardThePoint) {
    engine::RaycastHit hit;
    EXPECT_TRUE(QZEngineHelper::IsWorldPointHitSceneObject(Vector3(0, 0, 5), near, camera, hit, false));
    EXPECT_TRUE(QZEngineHelper::IsWorldPointHitSceneObject(Vector3(0, 0, 5), far, true));
    EXPECT_FALSE(QZEngineHelper::IsWorldPointHitSceneObject(Vector3(0, 0, 5), far, camera));
    // Toward a point off to the side both boxes are missed.
    EXPECT_FALSE(QZEngineHelper::IsWorldPointHitSceneObject(Vector3(30, 0, 5), near, hit, true));
}

TEST_F(QZEngineHelperHitTest, ClosestPointHonoursMaskAndDistance) {
    engine::RaycastHit hit;
    // A mask of -1 has every bit set and so accepts all layers; the closest hit is then the near
    // box.
    ASSERT_TRUE(QZEngineHelper::ScreenPointRaycastClosestPoint(center, hit, -1, 100.f));
    EXPECT_EQ(hit.collider->gameObject(), near);
    // Only layer 0 passes this mask, so the near box on layer 8 is ignored although it stands in
    // front.
    ASSERT_TRUE(QZEngineHelper::ScreenPointRaycastClosestPoint(center, hit, 1 << 0, 100.f, camera));
    EXPECT_EQ(hit.collider->gameObject(), far);
    // The near face is 7.5 away, beyond the limit of 5, so nothing is hit and the old result is
    // cleared.
    EXPECT_FALSE(QZEngineHelper::ScreenPointRaycastClosestPoint(center, hit, -1, 5.f));
    EXPECT_EQ(hit.collider, nullptr);
    // The step runs a frame so that the destruction has taken effect before the calls look for a
    // main camera. Without one they answer false.
    engine::Object::Destroy(camera->gameObject());
    Step();
    EXPECT_FALSE(QZEngineHelper::ScreenPointRaycastClosestPoint(center, hit, -1, 100.f));
    EXPECT_FALSE(QZEngineHelper::IsScreenPointHitSceneObject(center, near, true));
}

TEST_F(QZEngineHelperTest, BoundsAreTwelveEdgesForOneFrame) {
    QZEngineHelper::DebugDrawBounds({{0, 0, 0}, {2, 4, 6}});
    auto lines = QZEngineHelper::DebugLines();
    ASSERT_EQ(lines.size(), 12u);
    // Summing the lengths keeps the check independent of the order in which edges are drawn. A box
    // has four edges along each axis, so the total is 4 * 12 = 48.
    float total = 0;
    for (const auto& l : lines) {
        total += glm::length(l.end - l.start);
        EXPECT_EQ(l.color.b, 1);
    }
    EXPECT_FLOAT_EQ(total, 4 * (2 + 4 + 6));
    // One step is enough to remove these lines, unlike the lines of answered hits, which stay for
    // a second.
    Step();
    EXPECT_TRUE(QZEngineHelper::DebugLines().empty());
}

TEST_F(QZEngineHelperTest, NativeTextBuffers) {
    // The caller owns this buffer and has to hand it back with ReleaseAnsi. Reading it as text
    // does not release it, so it can be read more than once before that.
    char* buffer = QZEngineHelper::CreateAnsi("abc");
    EXPECT_EQ(std::string(buffer), "abc");
    EXPECT_EQ(QZEngineHelper::AnsiToStr(buffer), "abc");
    QZEngineHelper::ReleaseAnsi(buffer);
    EXPECT_EQ(QZEngineHelper::AnsiToStr(nullptr), "");
}

TEST_F(QZEngineHelperTest, NestedMapReads) {
    // The values are picked for the type checks below: "big" does not fit a 32-bit int, whose
    // largest value is 2147483647, and "f" has a fraction.
    const auto data = engine::Json::parse(R"({"a": {"b": {"name": "x", "f": 1.5, "i": 7, "big": 9999999999}}, "list": [1]})");
    EXPECT_EQ(QZEngineHelper::ReadDictStringByKeys(data, {"a", "b", "name"}), "x");
    EXPECT_FLOAT_EQ(QZEngineHelper::ReadDictFloatByKeys(data, {"a", "b", "f"}), 1.5f);
    EXPECT_FLOAT_EQ(QZEngineHelper::ReadDictFloatByKeys(data, {"a", "b", "i"}), 7.f);
    EXPECT_EQ(QZEngineHelper::ReadDictIntByKeys(data, {"a", "b", "i"}), 7);
    ASSERT_NE(QZEngineHelper::ReadDictObjectByKeys(data, {"a", "b"}), nullptr);
    // An empty key path gives the root itself. The addresses are equal, so the result points into
    // the caller's data and is valid only as long as that data is.
    EXPECT_EQ(QZEngineHelper::ReadDictObjectByKeys(data, {}), &data);
    // Missing keys: null or 0, no log.
    EXPECT_EQ(QZEngineHelper::ReadDictObjectByKeys(data, {"a", "zz", "name"}), nullptr);
    EXPECT_EQ(QZEngineHelper::ReadDictStringByKeys(data, {"zz"}), std::nullopt);
    EXPECT_EQ(QZEngineHelper::ReadDictIntByKeys(data, {"a", "zz"}), 0);
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0);
    // Type errors are logged once each and read as null or 0.
    EXPECT_EQ(QZEngineHelper::ReadDictStringByKeys(data, {"a", "b", "name", "deeper"}), std::nullopt);
    // List entries cannot be reached by a key, not even by one that looks like an index.
    EXPECT_EQ(QZEngineHelper::ReadDictObjectByKeys(data, {"list", "0"}), nullptr);
    EXPECT_EQ(QZEngineHelper::ReadDictStringByKeys(data, {"a", "b", "i"}), std::nullopt);
    // Conversion works one way only: the integer 7 was read as a float above, but 1.5 is not cut
    // down to 1, and a number out of range is not wrapped.
    EXPECT_EQ(QZEngineHelper::ReadDictIntByKeys(data, {"a", "b", "f"}), 0);
    EXPECT_EQ(QZEngineHelper::ReadDictIntByKeys(data, {"a", "b", "big"}), 0);
    EXPECT_EQ(QZEngineHelper::ReadDictFloatByKeys(data, {"a", "b", "name"}), 0.f);
    // One error for each of the six reads above. The missing keys before them added none, so a log
    // entry points to data of the wrong type, not to absent data.
    EXPECT_EQ(logs.Count(engine::LogType::Error), 6);
}

TEST_F(QZEngineHelperTest, FileListing) {
    const fs::path root = dataDir / "tree";
    Write(root / "a.txt", "");
    Write(root / "a.txt.meta", "");
    Write(root / "sub.meta", "");
    Write(root / "sub" / "b.txt", "");
    Write(root / "sub" / "deep" / "c.txt", "");
    Write(root / "skip" / "d.txt", "");
    Write(root / "orphan.meta", "");
    // Turns full paths into paths below the root, so the expected lists do not depend on where the
    // data folder is.
    auto rel = [&](const std::vector<std::string>& paths) {
        std::vector<std::string> out;
        for (const auto& p : paths) out.push_back(fs::relative(p, root).string());
        return out;
    };
    const std::vector<std::string> exclude = {"skip"};
    // The result is a reference to a list that the next call fills again, as the address check
    // below shows. It has to be checked or copied before another query is made.
    auto& first = QZEngineHelper::QueryAllFilePaths(root.string(), false, &exclude);
    EXPECT_EQ(rel(first), (std::vector<std::string>{"a.txt", "sub/b.txt", "sub/deep/c.txt"}));
    // With meta files: only the companions of folders are left out.
    auto& second = QZEngineHelper::QueryAllFilePaths(root.string(), true, nullptr);
    EXPECT_EQ(&first, &second);
    // Here sub.meta is missing because a folder named sub exists. orphan.meta has no folder beside
    // it and a.txt.meta belongs to a file, so both stay. The paths come out sorted.
    EXPECT_EQ(rel(second), (std::vector<std::string>{"a.txt", "a.txt.meta", "orphan.meta", "skip/d.txt", "sub/b.txt",
                                                     "sub/deep/c.txt"}));
    EXPECT_TRUE(QZEngineHelper::QueryAllFilePaths((dataDir / "nowhere").string(), false, nullptr).empty());
    // Exclusion applies to the starting folder too, not only to folders found below it.
    EXPECT_TRUE(QZEngineHelper::QueryAllFilePaths((root / "skip").string(), false, &exclude).empty());
    EXPECT_TRUE(QZEngineHelper::IsDirTestPassed("any", nullptr));
    // The excluded name is compared with the last part of the path, so "x/skip" is refused. With
    // no exclusion list every folder passes.
    EXPECT_FALSE(QZEngineHelper::IsDirTestPassed("x/skip", &exclude));
}

TEST_F(QZEngineHelperTest, FileListingDoesNotFollowFolderLinks) {
    const fs::path root = dataDir / "tree";
    Write(root / "sub" / "b.txt", "");
    // Following this link would lead from the root to sub and back to the root without end. The
    // second link would list b.txt twice, hence the expected count of one.
    fs::create_directory_symlink(root, root / "sub" / "loop");  // back to an ancestor
    fs::create_directory_symlink(root / "sub", root / "again");
    const auto& paths = QZEngineHelper::QueryAllFilePaths(root.string(), false, nullptr);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(fs::relative(paths[0], root).string(), "sub/b.txt");
}

TEST_F(QZEngineHelperTest, ReadFileAllTextFromFiles) {
    // The first three bytes are the UTF-8 byte order mark, which must not appear in the text
    // returned.
    Write(dataDir / "plain.txt", "\xEF\xBB\xBFhello\nworld");
    Write(dataDir / "latin.txt", "caf\xE9");
    EXPECT_EQ(QZEngineHelper::ReadFileAllText((dataDir / "plain.txt").string()), "hello\nworld");
    // With an encoding named, the text is converted to UTF-8: the single byte E9 becomes the pair
    // C3 A9.
    EXPECT_EQ(QZEngineHelper::ReadFileAllText((dataDir / "latin.txt").string(), "iso-8859-1"), "caf\xC3\xA9");
    const std::string missing = (dataDir / "missing.txt").string();
    EXPECT_EQ(QZEngineHelper::ReadFileAllText(missing), "");
    EXPECT_EQ(logs.Count("File not exist at: " + missing), 1);
    EXPECT_EQ(QZEngineHelper::ReadFileAllText(dataDir.string()), "");  // a folder is no file
}

TEST_F(QZEngineHelperTest, ReadFileAllTextFromAddresses) {
    httplib::Server server;
    server.Get("/file", [](const httplib::Request&, httplib::Response& res) { res.set_content("remote text", "text/plain"); });
    // This reply has a body as well as its error status, so a reader that looked only at the body
    // would return the page as text.
    server.Get("/gone", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("<html>Not Found</html>", "text/html");
    });
    // The system picks a free port, so the test cannot collide with another server. Binding
    // happens before the thread starts, so the port is known and a failure ends the test while
    // there is no thread to join.
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    // Listening blocks until the server is stopped, so it needs its own thread. The requests wait
    // until the server reports that it is running.
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    // The checks made while the thread runs are of the kind that continues after a failure.
    // Leaving the test early would destroy a thread not yet joined, which ends the whole process.
    EXPECT_EQ(QZEngineHelper::ReadFileAllText(base + "/file"), "remote text");
    // An error page is not the file.
    EXPECT_EQ(QZEngineHelper::ReadFileAllText(base + "/gone"), "");
    // Stopping must come before joining: it makes the listening call return, and without it the
    // join would wait forever.
    server.stop();
    thread.join();
    // Nobody listens any more.
    EXPECT_EQ(QZEngineHelper::ReadFileAllText(base + "/file"), "");
}

}  // namespace
