/*
 * Checks how Application finds the system language, its writable folders and the device
 * identifier. The tests set environment variables or use the setters, then read the static
 * getters. These settings belong to the process and not to a test, so a test that relies on
 * defaults has to put them back first. The folder tests work below a temporary directory that is
 * removed afterwards.
 */
#include "engine/app/Application.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "engine/app/LocaleLanguage.h"

namespace {

namespace fs = std::filesystem;
using engine::Application;
using engine::SystemLanguage;

TEST(ApplicationTest, LanguageFromLocale) {
    // For Chinese the region or script decides: CN and SG are simplified, TW, HK and Hant
    // traditional, and a bare "zh" stays plain Chinese. Letter case, the encoding and the "@"
    // suffix do not matter. "C", "POSIX", an empty string and a language outside the enum give
    // Unknown.
    const struct {
        const char* locale;
        SystemLanguage language;
    } cases[] = {
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified}, {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional}, {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh-Hant", SystemLanguage::ChineseTraditional},     {"zh", SystemLanguage::Chinese},
        {"en_US.UTF-8", SystemLanguage::English},            {"EN_gb", SystemLanguage::English},
        {"pt_BR.utf8@euro", SystemLanguage::Portuguese},     {"ja_JP", SystemLanguage::Japanese},
        {"de", SystemLanguage::German},                      {"id_ID", SystemLanguage::Indonesian},
        {"C", SystemLanguage::Unknown},                      {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},                       {"nl_NL", SystemLanguage::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::LanguageFromLocale(c.locale), c.language) << c.locale;
    }
    EXPECT_STREQ(engine::SystemLanguageName(SystemLanguage::ChineseSimplified), "ChineseSimplified");
    EXPECT_STREQ(engine::SystemLanguageName(SystemLanguage::Unknown), "Unknown");
}

TEST(ApplicationTest, SystemLanguagePrefersLcAllOverLang) {
    // The last argument makes setenv replace a value that is already there, so the outcome does
    // not depend on the machine's own locale.
    setenv("LANG", "en_US.UTF-8", 1);
    setenv("LC_ALL", "zh_TW.UTF-8", 1);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::ChineseTraditional);
    // A language set by hand wins over the environment, where LC_ALL still says zh_TW.
    Application::SetSystemLanguage(SystemLanguage::French);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::French);
}

class ApplicationFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "app-test-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs the string's own
        // buffer, and dir is copied from it afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ApplicationFolderTest, XdgDefaultsUnderTheProductName) {
    setenv("XDG_DATA_HOME", (dir / "xdg-data").c_str(), 1);
    // A relative path is not accepted for this variable, so the cache folder falls back to .cache
    // below HOME.
    setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
    setenv("HOME", (dir / "home").c_str(), 1);
    Application::SetProductName("product");
    // An empty path drops the override, so the getters work out the default again.
    Application::SetPersistentDataPath({});  // an earlier test may have set them
    Application::SetTemporaryCachePath({});

    EXPECT_EQ(Application::persistentDataPath(), dir / "xdg-data" / "product");
    EXPECT_EQ(Application::temporaryCachePath(), dir / "home" / ".cache" / "product");
    // Asking for the path was enough to create the folder, with its parents.
    EXPECT_TRUE(fs::is_directory(dir / "xdg-data" / "product"));
    EXPECT_TRUE(fs::is_directory(dir / "home" / ".cache" / "product"));
}

TEST_F(ApplicationFolderTest, DataDirMovesWritableFoldersOnly) {
    // Read before SetDataDir, to compare with the value after it.
    const fs::path streaming = Application::streamingAssetsPath();
    Application::SetDataDir(dir);
    // Must come before the first call of persistentDataPath, because that call creates the folder.
    EXPECT_FALSE(fs::exists(dir / "data")) << "created on first use";
    EXPECT_EQ(Application::persistentDataPath(), dir / "data");
    EXPECT_EQ(Application::temporaryCachePath(), dir / "cache");
    EXPECT_TRUE(fs::is_directory(dir / "data"));
    EXPECT_TRUE(fs::is_directory(dir / "cache"));
    EXPECT_EQ(Application::streamingAssetsPath(), streaming);
    EXPECT_EQ(streaming, fs::path(MV_ASSETS_DIR) / "StreamingAssets");
}

TEST(ApplicationTest, DeviceIdentifierIsStableHex) {
    const std::string id = Application::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 16u);
    // npos means that no character outside the lowercase hex digits was found.
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(Application::deviceUniqueIdentifier(), id);
}

}  // namespace
