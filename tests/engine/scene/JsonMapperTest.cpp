/*
 * Checks how registered types are written to JSON, read back and looked up by name or C++ type.
 * The records and components below are registered field by field, and the mapper works from those
 * registrations, so most expectations follow from their order and from the members' default
 * values. Reading comes in two forms: FromJson makes a new value or gives nothing, while
 * FromJsonOverwrite changes an existing one in place. Refused input is checked through the
 * captured log as well as the result. The last tests use the registry directly, including a name
 * registered twice.
 */
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonMapper.h"
#include "engine/scene/JsonUtility.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::JsonMapper;
using engine::JsonUtility;
using engine::LogType;
using engine::TypeRegistry;

struct MtSkinInfo {
    std::vector<int> OwnSkinList;
    // The defaults are distinct and not zero, so a member left alone can be told from one that was
    // reset.
    int CurrentBoySkinIndex = 7;
    int CurrentGirlSkinIndex = 14;
};

struct MtBundle {
    std::string AssetBundleName;
    long long Size = 0;
    int LoadOrder = 255;
    bool IsEmbeded = false;
};

struct MtManifest {
    unsigned Version = 0;
    std::map<std::string, MtBundle> AssetBundles;
    std::optional<float> Ratio;
    engine::Color Tint;
    std::string Note;
};

class MtBase : public engine::Component {
public:
    // zeta stands before alpha so that declaration order and alphabetical order give different
    // output.
    int zeta = 1;
    int alpha = 2;
    // Not registered as a field, so it is absent from the JSON. It only counts calls made through
    // the registered method.
    int pings = 0;
    void Ping() { ++pings; }
};

class MtDerived : public MtBase {
public:
    int beta = 3;
};

// The order of the Field calls is the order in which ToJson writes the members.
ENGINE_REGISTER_RECORD(MtSkinInfo) {
    t.Field("OwnSkinList", &MtSkinInfo::OwnSkinList)
        .Field("CurrentBoySkinIndex", &MtSkinInfo::CurrentBoySkinIndex)
        .Field("CurrentGirlSkinIndex", &MtSkinInfo::CurrentGirlSkinIndex);
}
ENGINE_REGISTER_RECORD(MtBundle) {
    t.Field("AssetBundleName", &MtBundle::AssetBundleName)
        .Field("Size", &MtBundle::Size)
        .Field("LoadOrder", &MtBundle::LoadOrder)
        .Field("IsEmbeded", &MtBundle::IsEmbeded);
}
ENGINE_REGISTER_RECORD(MtManifest) {
    t.Field("Version", &MtManifest::Version)
        .Field("AssetBundles", &MtManifest::AssetBundles)
        .Field("Ratio", &MtManifest::Ratio)
        .Field("Tint", &MtManifest::Tint)
        .Field("Note", &MtManifest::Note);
}
ENGINE_REGISTER_COMPONENT(MtBase, engine::Component) {
    t.Field("zeta", &MtBase::zeta).Field("alpha", &MtBase::alpha).Method("Ping", &MtBase::Ping);
}
// Naming MtBase as the base links the two types, so fields and methods of MtBase are found from
// MtDerived.
ENGINE_REGISTER_COMPONENT(MtDerived, MtBase) { t.Field("beta", &MtDerived::beta); }

using JsonMapperTest = testsupport::EngineTest;

TEST_F(JsonMapperTest, ToJsonKeepsDeclarationOrderAndRoundTrips) {
    MtSkinInfo skin;
    skin.OwnSkinList = {7, 14};
    const std::string text = JsonMapper::ToJson(skin);
    EXPECT_EQ(text, R"({"OwnSkinList":[7,14],"CurrentBoySkinIndex":7,"CurrentGirlSkinIndex":14})");
    // The input lists its members in another order than the registration. Writing the value again
    // must restore the registered order.
    auto back = JsonMapper::FromJson<MtSkinInfo>(R"({"CurrentGirlSkinIndex":20,"OwnSkinList":[1],"CurrentBoySkinIndex":2})");
    ASSERT_TRUE(back);
    EXPECT_EQ(JsonMapper::ToJson(*back), R"({"OwnSkinList":[1],"CurrentBoySkinIndex":2,"CurrentGirlSkinIndex":20})");

    MtManifest manifest;
    // Larger than the greatest int, 2147483647, but within a 32-bit unsigned. The Size below needs
    // more than 32 bits, so neither may pass through an int.
    manifest.Version = 4000000000u;
    manifest.AssetBundles["level1"] = {"level1", 1234567890123LL, 3, true};
    manifest.Ratio = 0.5f;
    manifest.Tint = {0.25f, 0.5f, 1.f, 1.f};
    manifest.Note = "bad \xff byte";  // invalid UTF-8 must not make writing throw
    auto copy = JsonMapper::FromJson<MtManifest>(JsonMapper::ToJson(manifest));
    ASSERT_TRUE(copy) << logs.Dump();
    EXPECT_EQ(copy->Version, 4000000000u);
    ASSERT_EQ(copy->AssetBundles.count("level1"), 1u);
    EXPECT_EQ(copy->AssetBundles["level1"].Size, 1234567890123LL);
    EXPECT_EQ(copy->AssetBundles["level1"].LoadOrder, 3);
    EXPECT_TRUE(copy->AssetBundles["level1"].IsEmbeded);
    EXPECT_EQ(copy->Ratio, 0.5f);
    EXPECT_EQ(copy->Tint, manifest.Tint);

    // Lists and maps at the top level, of records or plain values.
    auto list = JsonMapper::FromJson<std::vector<MtSkinInfo>>(R"([{"CurrentBoySkinIndex":1},{"OwnSkinList":[3]}])");
    ASSERT_TRUE(list) << logs.Dump();
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].CurrentBoySkinIndex, 1);
    EXPECT_EQ((*list)[1].CurrentGirlSkinIndex, 14);
    // std::map keeps its keys sorted, so a is written first although b was given first.
    EXPECT_EQ(JsonMapper::ToJson(std::map<std::string, int>{{"b", 2}, {"a", 1}}), R"({"a":1,"b":2})");

    // Base fields first, each type's in declaration order.
    auto* derived = engine::GameObject::Create("D")->AddComponent<MtDerived>();
    EXPECT_EQ(JsonMapper::ToJson(*derived), R"({"zeta":1,"alpha":2,"beta":3})");
    EXPECT_EQ(logs.Count(LogType::Error), 0) << logs.Dump();
}

TEST_F(JsonMapperTest, NumbersOutsideAFieldsRangeAreRefusedWithALogLine) {
    for (const char* number : {"99999999999", "-99999999999", "18446744073709551615", "123456789012345678901234567890",
                               "1e30", "-1e300", "3e9"}) {
        logs.Clear();
        auto back = JsonMapper::FromJson<MtSkinInfo>(std::string(R"({"CurrentBoySkinIndex":)") + number + "}");
        // Either no result or the untouched default 7 is accepted, but not a wrapped number. Cut
        // to 32 bits, 99999999999 would become 1215752191.
        EXPECT_TRUE(!back || back->CurrentBoySkinIndex == 7) << number;
        EXPECT_GE(logs.Count("out of range"), 1) << number << logs.Dump();
    }
    // Each text breaks a different limit: a negative number for an unsigned, and 1e300 for a
    // float, alone and as a part of a colour.
    for (const char* text : {R"({"Version":-1})", R"({"Ratio":1e300})", R"({"Tint":[1e300,0,0,1]})"}) {
        logs.Clear();
        auto manifest = JsonMapper::FromJson<MtManifest>(text);
        EXPECT_TRUE(!manifest || (manifest->Version == 0u && !manifest->Ratio)) << text;
        EXPECT_EQ(logs.Count("out of range"), 1) << text << logs.Dump();
    }
    // In range, also as a whole float, still reads.
    auto fine = JsonMapper::FromJson<MtSkinInfo>(R"({"CurrentBoySkinIndex":2147483647,"CurrentGirlSkinIndex":3.0})");
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->CurrentBoySkinIndex, 2147483647);
    EXPECT_EQ(fine->CurrentGirlSkinIndex, 3);
}

TEST_F(JsonMapperTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    auto m = JsonMapper::FromJson<MtManifest>(R"({"Version":2,"Other":[1,2],"AssetBundles":{"a":{"Size":5}}})");
    ASSERT_TRUE(m) << logs.Dump();
    EXPECT_EQ(m->Version, 2u);
    EXPECT_EQ(m->AssetBundles["a"].Size, 5);
    // The entry gives only Size, so LoadOrder must come from MtBundle's default even for a record
    // created inside a map.
    EXPECT_EQ(m->AssetBundles["a"].LoadOrder, 255);
    EXPECT_FALSE(m->Ratio);

    MtSkinInfo skin{{1, 2}, 3, 4};
    // Only the member named in the text changes. The others keep the object's present values 1, 2
    // and 3, not the class defaults.
    EXPECT_TRUE(JsonUtility::FromJsonOverwrite(R"({"CurrentGirlSkinIndex":9,"Extra":true})", skin));
    EXPECT_EQ(skin.OwnSkinList, (std::vector<int>{1, 2}));
    EXPECT_EQ(skin.CurrentBoySkinIndex, 3);
    EXPECT_EQ(skin.CurrentGirlSkinIndex, 9);
    EXPECT_EQ(logs.Count(LogType::Error), 0) << logs.Dump();
}

TEST_F(JsonMapperTest, TextThatIsNotJsonOrDoesNotFitGivesNothingAndOneError) {
    // Some of these are not JSON at all. Others, such as null or [1,2], parse but do not fit the
    // record, and both kinds end in no value and one error.
    for (const char* text : {"not json", "", "null", R"({"CurrentBoySkinIndex":"seven"})", R"({"OwnSkinList":[1,"x"]})", "[1,2]",
                             R"({"OwnSkinList":{"a":1}})"}) {
        SCOPED_TRACE(text);
        logs.Clear();
        EXPECT_FALSE(JsonMapper::FromJson<MtSkinInfo>(text));
        EXPECT_EQ(logs.Count(LogType::Error), 1) << logs.Dump();
    }

    logs.Clear();
    MtSkinInfo skin{{1}, 3, 4};
    // Overwriting reports failure but is not undone: the refused member keeps 3, while the good
    // one after it is still set to 2.
    EXPECT_FALSE(JsonUtility::FromJsonOverwrite(R"({"CurrentBoySkinIndex":"x","CurrentGirlSkinIndex":2})", skin));
    EXPECT_EQ(logs.Count(LogType::Error), 1) << logs.Dump();
    EXPECT_TRUE(logs.Contains("CurrentBoySkinIndex"));
    EXPECT_EQ(skin.CurrentBoySkinIndex, 3);
    EXPECT_EQ(skin.CurrentGirlSkinIndex, 2);
}

TEST_F(JsonMapperTest, RegistryFindsTypesFieldsAndMethodsThroughTheBaseChain) {
    const engine::TypeInfo* base = TypeRegistry::Find("MtBase");
    const engine::TypeInfo* derived = TypeRegistry::Of<MtDerived>();
    ASSERT_NE(base, nullptr);
    ASSERT_NE(derived, nullptr);
    // Finding by name and by C++ type must give the same TypeInfo object, since types are compared
    // by address here.
    EXPECT_EQ(TypeRegistry::Find("MtDerived"), derived);
    EXPECT_EQ(derived->base(), base);
    EXPECT_TRUE(derived->IsA(base));
    EXPECT_FALSE(base->IsA(derived));
    // The search goes from a type up to its base and not down: MtDerived finds zeta, but MtBase
    // does not find beta.
    EXPECT_NE(derived->FindField("zeta"), nullptr);
    EXPECT_EQ(base->FindField("beta"), nullptr);
    const engine::MethodInfo* ping = derived->FindMethod("Ping");
    ASSERT_NE(ping, nullptr);
    auto* d = engine::GameObject::Create("D")->AddComponent<MtDerived>();
    // The method was registered for MtBase and is called here on an MtDerived object, whose
    // counter must go up.
    ping->call(*d, "");
    EXPECT_EQ(d->pings, 1);
    EXPECT_EQ(TypeRegistry::Find("MtNope"), nullptr);
    EXPECT_EQ(TypeRegistry::Of<int>(), nullptr);
}

TEST_F(JsonMapperTest, SecondRegistrationOfANameKeepsTheFirstAndLogsOnce) {
    const engine::TypeInfo* first = TypeRegistry::Find("MtSkinInfo");
    ASSERT_NE(first, nullptr);
    engine::TypeInfo again;
    // Joins a name already taken with the C++ type of another record, so it could disturb both the
    // lookup by name and the lookup by type.
    again.name = "MtSkinInfo";
    again.type = typeid(MtBundle);
    engine::TypeInfo& detached = TypeRegistry::Add(std::move(again));
    // Add still returns a usable entry for the refused type. Fields added to it must not reach the
    // one registered first.
    detached.fields.push_back({"stray", nullptr, nullptr});
    EXPECT_EQ(TypeRegistry::Find("MtSkinInfo"), first);
    EXPECT_EQ(first->FindField("stray"), nullptr);
    EXPECT_EQ(TypeRegistry::Of<MtBundle>()->name, "MtBundle");
    EXPECT_EQ(logs.Count(LogType::Error), 1) << logs.Dump();
    EXPECT_TRUE(logs.Contains("MtSkinInfo"));
}

}  // namespace
