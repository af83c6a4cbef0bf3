#pragma once
// A developer's check of the consent scene's links: it asks the ad server on the local
// network for the partners whose privacy policies must be linked and logs, in red, every
// address the links text lacks and every address it links that the server no longer
// lists. Nothing in the game creates it (Create does nothing); a developer adds it to an
// object. Main thread only.
#include <memory>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class WebRequest;
}

class GDPRCheak : public engine::Component {
public:
    static constexpr const char* kPath = "/ad_sdk/ad/info/client?platform=";

    // The server's address; empty takes the settings asset's local server address + kPath.
    // The platform name is appended when the check starts.
    std::string url;

    static void Create() {}

    void Awake() override;
    void Start() override;

    // The answer's text checked against the links text: what is missing on either side.
    static void CheckAnswer(const std::string& answer, const std::string& linkText);

private:
    std::shared_ptr<engine::WebRequest> request_;
};
