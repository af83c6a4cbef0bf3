#pragma once
// Stands in for the game's root object: records the bridge callbacks it receives.
#include <string>
#include <vector>

#include "engine/scene/Component.h"

class CallbackSink : public engine::Component {
public:
    void Native_Callback(const std::string& message) { received.push_back(message); }
    std::vector<std::string> received;

    // An object named like the game's root object, carrying a sink.
    static CallbackSink* Create();
};
