/*
 * Sends a registered record through SimpleJsonWriter and SimpleJsonReader, as text and as a file,
 * and then feeds both sides input they must refuse. Field names and members come from the type
 * registry, so a type without a registration cannot be written. Failures come back as an empty
 * optional or false, and the tests also count the log lines each one leaves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/SimpleJsonReader.h"
#include "base/SimpleJsonWriter.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/support/EngineTest.h"

namespace fs = std::filesystem;

struct JsonProbe {
    std::string name;
    int count = 0;
    std::vector<float> values;
};

// The order of the Field calls is the order of the keys in the written text, which the round trip
// compares literally.
ENGINE_REGISTER_RECORD(JsonProbe) {
    t.Field("name", &JsonProbe::name).Field("count", &JsonProbe::count).Field("values", &JsonProbe::values);
}

// Has no ENGINE_REGISTER_RECORD on purpose: the writer must refuse it.
struct Unregistered {
    int x = 0;
};

namespace {

class SimpleJsonTest : public testsupport::EngineTest {};

TEST_F(SimpleJsonTest, RoundTripsThroughTextAndFile) {
    JsonProbe probe{"héllo", 3, {1.5f, 2.f}};
    std::string text;
    ASSERT_TRUE(SimpleJsonWriter::WriteToString(probe, text));
    // The whole float 2 is written as 2.0, and the accented letter stays as UTF-8 instead of an
    // escape.
    EXPECT_EQ(text, R"({"name":"héllo","count":3,"values":[1.5,2.0]})");
    auto back = SimpleJsonReader::ReadFromString<JsonProbe>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->name, "héllo");
    EXPECT_EQ(back->values, probe.values);

    const fs::path file = dataDir / "json" / "probe.json";
    ASSERT_TRUE(SimpleJsonWriter::WriteToFile(probe, file.string()));
    // Binary mode keeps the bytes as they are on disk, so a byte-order mark or changed line ends
    // would show up in the comparison.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream raw;
    raw << in.rdbuf();
    EXPECT_EQ(raw.str(), text);  // no byte-order mark
    JsonProbe fromFile;
    ASSERT_TRUE(SimpleJsonReader::ReadFromFile(fromFile, file.string()));
    EXPECT_EQ(fromFile.count, 3);
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0) << logs.Dump();
}

TEST_F(SimpleJsonTest, FailuresGiveNoneWithAtMostOneLine) {
    struct Case {
        std::string label;
        std::function<bool()> read;
        int lines;
    };
    const fs::path bad = dataDir / "bad.json";
    std::ofstream(bad) << "{\"name\": ";
    // Empty text and an empty file name count as "nothing there" and stay silent; the other cases
    // log exactly one error.
    const std::vector<Case> cases = {
        {"empty text", [] { return SimpleJsonReader::ReadFromString<JsonProbe>("").has_value(); }, 0},
        {"empty name", [] { return SimpleJsonReader::ReadFromFile<JsonProbe>("").has_value(); }, 0},
        {"invalid text", [] { return SimpleJsonReader::ReadFromString<JsonProbe>("{oops").has_value(); }, 1},
        {"truncated file", [&] { return SimpleJsonReader::ReadFromFile<JsonProbe>(bad.string()).has_value(); }, 1},
        {"missing file", [&] { return SimpleJsonReader::ReadFromFile<JsonProbe>((dataDir / "no.json").string()).has_value(); }, 1},
        {"wrong shape", [] { return SimpleJsonReader::ReadFromString<JsonProbe>(R"({"count":"many"})").has_value(); }, 1},
    };
    for (const auto& c : cases) {
        logs.Clear();
        EXPECT_FALSE(c.read()) << c.label;
        EXPECT_EQ(logs.Count(engine::LogType::Error), c.lines) << c.label << "\n" << logs.Dump();
    }

    JsonProbe kept{"kept", 1, {}};
    // The overload that fills an existing object must leave it untouched when parsing fails.
    EXPECT_FALSE(SimpleJsonReader::ReadFromString(kept, "[1,2"));
    EXPECT_EQ(kept.name, "kept");

    logs.Clear();
    std::string text = "stale";
    EXPECT_FALSE(SimpleJsonWriter::WriteToString(Unregistered{}, text));
    // A failed write clears the output, so a caller who ignores the result does not pick up old
    // text.
    EXPECT_EQ(text, "");
    EXPECT_FALSE(SimpleJsonWriter::WriteToFile(Unregistered{}, (dataDir / "u.json").string()));
    EXPECT_FALSE(fs::exists(dataDir / "u.json"));
    EXPECT_EQ(logs.Count("SimpleJsonWriter: no registered fields for Unregistered"), 2) << logs.Dump();
}

}  // namespace
