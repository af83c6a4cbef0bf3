/*
 * Answers configuration lookups from the stored preference first and the packaged default second.
 * Each typed getter gives Lookup a test that the text must pass, then parses the accepted text
 * again to get its number. Preferences are read afresh at each lookup, so a newly stored value is
 * seen at once, while the defaults stay as first read. ParseDefaults copies them out of the
 * property list as strings, so no plist node is needed afterwards.
 */
#include "gamedata/RemoteConfig.h"

#include <plist/plist.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>

#include "base/FileHelper.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

using engine::Debug;

// The result is a view into the caller's text, which must outlive it. Text made only of blanks
// gives an empty view; for " 42 " first is 1 and last is 2, so two characters are kept.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// One optional sign, then the number: "+-5" and "-+5" are not numbers.
bool StripPlus(std::string_view& text) {
    // std::from_chars does not accept a leading plus, so it is removed here.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this test "+-5" would lose its plus and then parse as -5.
        return !text.empty() && text.front() != '+' && text.front() != '-';
    }
    return !text.empty();
}

std::optional<int> ParseWholeNumber(std::string_view text) {
    text = Trim(text);
    if (!StripPlus(text)) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so the end must be compared too:
    // "12abc" and "3.0" are refused although they begin with digits. 2147483648 is refused through
    // ec, because it does not fit a 32-bit int.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> ParseDecimal(std::string_view text) {
    text = Trim(text);
    if (!StripPlus(text)) return std::nullopt;
    float value = 0.f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan" as valid floats; isfinite keeps them from reaching
    // callers.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The text entry, read by length: a NUL byte inside a binary list's text cannot abort here.
// Texts with a NUL byte read as empty.
std::string StringEntry(plist_t dict, const char* name) {
    // The node still belongs to the dictionary, so it is not freed here.
    plist_t node = plist_dict_get_item(dict, name);
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) return {};
    std::uint64_t length = 0;
    const char* value = plist_get_string_ptr(node, &length);
    if (!value || std::memchr(value, '\0', length) != nullptr) return {};
    return std::string(value, length);
}

using Accept = std::function<bool(const std::string& value)>;

// The remote text when it is not empty and accepted, else the packaged default when
// accepted, else none; logs which one was found.
std::optional<std::string> Lookup(const std::string& key, const Accept& accept, const char* wanted) {
    // Loaded even when the remote text will answer. ReadLocalConfigInfo creates the map before
    // anything can fail, so the dereference below has a map to search.
    if (!RemoteConfig::defaultValueDict) RemoteConfig::ReadLocalConfigInfo();

    // An unset preference and an empty one both read as "" and go on to the default.
    const std::string remote = engine::PlayerPrefs::GetString(RemoteConfig::prefPrefix + key, "");
    if (!remote.empty()) {
        if (accept(remote)) {
            Debug::Log("RemoteConfig Engine - Remote Value Found : [" + key + ", " + remote + "]");
            return remote;
        }
        Debug::LogWarning("RemoteConfig Engine - Remote Value Not " + std::string(wanted) + " : [" + key + ", " + remote +
                          "]");
    }
    auto found = RemoteConfig::defaultValueDict->find(key);
    if (found != RemoteConfig::defaultValueDict->end()) {
        if (accept(found->second)) {
            Debug::Log("RemoteConfig Engine - Local Value Found : [" + key + ", " + found->second + "]");
            return found->second;
        }
        Debug::LogWarning("RemoteConfig Engine - Local Value Not " + std::string(wanted) + " : [" + key + ", " +
                          found->second + "]");
        return std::nullopt;
    }
    Debug::Log("RemoteConfig Engine - Value Not Found : " + key);
    return std::nullopt;
}

}  // namespace

bool RemoteConfig::IsInited() {
    return engine::PlayerPrefs::GetInt(remoteConfigInitKey, 0) == 1;
}

std::optional<std::string> RemoteConfig::GetRemoteConfigValue(const std::string& key) {
    // Every text is accepted, so a default that is present but empty comes back as an empty
    // string, not as none.
    return Lookup(key, [](const std::string&) { return true; }, "");
}

int RemoteConfig::GetRemoteConfigIntValue(const std::string& key) {
    Debug::Log("RemoteConfig Engine - Get Remote Config Int Value : " + key);
    auto value = Lookup(key, [](const std::string& v) { return ParseWholeNumber(v).has_value(); }, "A Whole Number");
    // With remote "abc" and default "7" this gives 7. A result of 0 can mean a stored 0 or no
    // value; TryGetRemoteConfigIntValue tells them apart.
    return value ? *ParseWholeNumber(*value) : 0;
}

std::optional<int> RemoteConfig::TryGetRemoteConfigIntValue(const std::string& key) {
    auto value = Lookup(key, [](const std::string& v) { return ParseWholeNumber(v).has_value(); }, "A Whole Number");
    if (!value) return std::nullopt;
    return ParseWholeNumber(*value);
}

float RemoteConfig::GetRemoteConfigFloatValue(const std::string& key) {
    Debug::Log("RemoteConfig Engine - Get Remote Config Float Value + " + key);
    auto value = Lookup(key, [](const std::string& v) { return ParseDecimal(v).has_value(); }, "A Number");
    return value ? *ParseDecimal(*value) : 0.f;
}

void RemoteConfig::ReadLocalConfigInfo() {
    if (defaultValueDict) return;
    // Created before reading, so a missing or bad file is not read again.
    defaultValueDict.emplace();
    const std::string text = FileHelper::ReadStreamingAssetsFileAllText(localConfigFile);
    if (text.empty()) return;
    if (!ParseDefaults(text, *defaultValueDict)) {
        Debug::LogError("RemoteConfig Engine - unreadable defaults file: " + localConfigFile);
    }
}

bool RemoteConfig::ParseDefaults(const std::string& plistText, std::map<std::string, std::string>& out) {
    // The parser takes a 32-bit length, so a longer text would be cut by the cast below.
    if (plistText.empty() || plistText.size() > std::numeric_limits<uint32_t>::max()) return false;
    // Runs before the bytes reach the plist parser; a non-empty answer is the reason for refusal.
    const std::string problem = FileHelper::PlistBytesProblem(plistText);
    if (!problem.empty()) {
        Debug::LogError("RemoteConfig Engine - refused defaults: " + problem);
        return false;
    }
    plist_t root = nullptr;
    plist_from_memory(plistText.data(), static_cast<uint32_t>(plistText.size()), &root);
    if (root == nullptr) return false;
    const bool isArray = plist_get_node_type(root) == PLIST_ARRAY;
    if (isArray) {
        const uint32_t count = plist_array_get_size(root);
        for (uint32_t i = 0; i < count; ++i) {
            plist_t item = plist_array_get_item(root, i);
            // An unsuitable item is skipped alone, and the rest of the list is still read.
            if (item == nullptr || plist_get_node_type(item) != PLIST_DICT) continue;
            const std::string id = StringEntry(item, "ConfigId");
            if (id.empty()) continue;
            // A repeated id keeps its last value. An entry without a text "DefaultValue" is stored
            // as empty, so the id still counts as found.
            out[id] = StringEntry(item, "DefaultValue");
        }
    }
    // Frees the items along with the root, which is why StringEntry returns copies.
    plist_free(root);
    // An empty array counts as success; any other root type leaves the map untouched.
    return isArray;
}
