#pragma once
// The wire of the game's native bridge: three static methods on one class carrying
// numbered actions, and answers as three-field texts sent to the game's root object.
#include <string>

namespace platform {

struct BridgeProtocol {
    static constexpr const char* kClassName = "yh.utils.QZLibraryAndroidEngine";
    static constexpr const char* kCallVoid = "android_callaction_void";                   // (int action, String param)
    static constexpr const char* kCallVoidCallback = "android_callaction_void_callback";  // (int action, int tag, String param)
    static constexpr const char* kCallRetString = "android_callaction_retstring";         // (int action, String param) -> String
    static constexpr const char* kCallbackObject = "_QZLibraryEngine_";
    static constexpr const char* kCallbackMethod = "Native_Callback";
    static constexpr const char* kSeparator = "#$#";

    // "tag#$#value#$#action"
    static std::string CallbackText(int tag, const std::string& value, int action) {
        return std::to_string(tag) + kSeparator + value + kSeparator + std::to_string(action);
    }
};

}  // namespace platform
