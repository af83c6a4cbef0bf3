/*
 * Compares the privacy links in the consent texts with the partner list of an ad server and logs
 * the differences. Awake settles the address, Start sends one GET request and hands the answer,
 * with the texts "@1017" and "@1025" joined, to CheckAnswer. That method searches in both
 * directions by substring, so LinkedAddresses first strips the tag quotes and a trailing slash.
 * The result is log output alone; no consent choice is touched.
 */
#include "services/consent/GDPRCheak.h"

#include <vector>

#include "base/SettingReader.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/network/WebRequest.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "services/consent/GDPRTemplate.h"

ENGINE_REGISTER_COMPONENT(GDPRCheak, engine::Component) { t.Field("url", &GDPRCheak::url); }

using engine::Debug;

namespace {

std::string Trim(const std::string& text) {
    const char* space = " \t\r\n";
    const auto begin = text.find_first_not_of(space);
    // Text of whitespace alone has no first character to keep; without this return, substr would
    // get npos as its start and throw.
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(space) - begin + 1);
}

std::string TemplateText(const char* key) {
    const GDPRTemplate* row = GDPRTemplate::Tem(key);
    return row ? row->text : std::string();
}

// The addresses the text links to: what follows each "link=" up to the next ">", trimmed,
// without the quotes the tag may put around it and one trailing "/".
std::vector<std::string> LinkedAddresses(const std::string& text) {
    std::vector<std::string> out;
    const std::string tag = "link=";
    // Example: a tag whose value is "x/" in quotes loses the quotes, then the slash, and yields x.
    // The search resumes at the closing ">", and a tag that is never closed ends it.
    for (auto at = text.find(tag); at != std::string::npos; at = text.find(tag, at)) {
        at += tag.size();
        const auto end = text.find('>', at);
        if (end == std::string::npos) break;
        std::string address = Trim(text.substr(at, end - at));
        if (address.size() >= 2 && address.front() == '"' && address.back() == '"') address = Trim(address.substr(1, address.size() - 2));
        if (!address.empty() && address.back() == '/') address.pop_back();
        out.push_back(address);
        at = end;
    }
    return out;
}

// A missing or null member becomes an empty string and a number becomes its digits, so a code sent
// as 200 or as "200" compares the same.
std::string TextOf(const engine::Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    return value.dump();
}

}  // namespace

void GDPRCheak::Awake() {
    engine::GameObject::DontDestroyOnLoad(gameObject());
    if (url.empty()) {
        const auto settings = SettingReader::ScriptableObject();
        url = (settings ? settings->LocalBaseUrl : std::string()) + kPath;
    }
}

void GDPRCheak::Start() {
    url += "android";
    const std::string address = url;
    request_ = engine::WebRequest::Get(address);
    // CheckAnswer is static and the address is captured by value, so the answer can be handled
    // without the component; self is needed only to drop the finished request.
    engine::Ref<GDPRCheak> self(this);
    request_->Send([self, address](engine::WebRequest& r) {
        if (!r.error().empty()) {
            Debug::Log("url : " + address + " ------------Post error is :" + r.error());
        } else {
            CheckAnswer(r.text(), TemplateText("@1017") + TemplateText("@1025"));
        }
        if (self) self->request_.reset();
    });
}

void GDPRCheak::CheckAnswer(const std::string& answer, const std::string& linkText) {
    // Parsing runs with exceptions off: malformed text gives a discarded value, which the object
    // test below turns away.
    const engine::Json json = engine::Json::parse(answer, nullptr, false);
    if (!json.is_object()) {
        Debug::LogError("GDPR link check: the server's answer is not a JSON object");
        return;
    }
    const std::string code = TextOf(json.value("code", engine::Json()));
    const std::string message = TextOf(json.value("message", engine::Json()));
    if (code != "200" || message != "SUCCESS") {
        Debug::Log("code : " + code + ",message : " + message);
        return;
    }
    std::string serverUrls;
    // Without "data" the list is empty, and each non-empty address in the local text is then
    // logged as no longer listed.
    const engine::Json data = json.value("data", engine::Json::array());
    if (data.is_array()) {
        for (const auto& entry : data) {
            if (!entry.is_object()) continue;
            const std::string serverUrl = Trim(TextOf(entry.value("url", engine::Json())));
            if (serverUrl.empty()) continue;
            if (linkText.find(serverUrl) == std::string::npos) Debug::LogError("<color=red>GDPR缺少链接:" + serverUrl + "</color>");
            // The line break keeps neighbouring addresses apart, so the search below cannot match
            // across the end of one and the start of the next.
            serverUrls += serverUrl + "\n";
        }
    }
    for (const std::string& address : LinkedAddresses(linkText)) {
        if (serverUrls.find(address) == std::string::npos) Debug::LogError("<color=red>GDPR本地未删除链接:" + address + "</color>");
    }
    Debug::Log("<color=red>GDPR链接检测完毕!</color>");
}
