#pragma once
// A small named-state machine with typed parameters. Writing NextState asks for a
// transition that the next Update performs (exit the old state, enter the new one);
// "None" stands for no state and leaves the current one at once. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/LiteState.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

class LiteSM {
public:
    static constexpr const char* kNone = "None";

    // Sets the state's Name and Performer and adds it; a name already present is refused
    // with an error line.
    void Add(const std::string& name, std::shared_ptr<LiteState> state);
    void Add(const std::string& name, LiteState::Callback onEnter, LiteState::Callback onUpdate, LiteState::Callback onExit);
    // Forgets the current state (no exit) and removes every state.
    void Clear();

    LiteState* CurState() const { return mCurState.get(); }
    const std::string& NextState() const { return mNextState; }
    void SetNextState(const std::string& name);
    bool StateLocked() const { return stateLocked_; }
    void SetStateLocked(bool locked) { stateLocked_ = locked; }

    void Update(float deltaTime);

    int SetIntParam(const std::string& paramName, int value) { return mIntParams[paramName] = value; }
    float SetFloatParam(const std::string& paramName, float value) { return mFloatParams[paramName] = value; }
    std::int64_t SetLongParam(const std::string& paramName, std::int64_t value) { return mLongParams[paramName] = value; }
    bool SetBoolParam(const std::string& paramName, bool value) { return mBoolParams[paramName] = value; }
    std::string SetStringParam(const std::string& paramName, const std::string& value) { return mStringParams[paramName] = value; }
    engine::Vector3 SetVec3Param(const std::string& paramName, const engine::Vector3& value) { return mVec3Params[paramName] = value; }
    engine::GameObject* SetSceneObjParam(const std::string& paramName, engine::GameObject* value) {
        mSceneObjectParams[paramName] = engine::Ref<engine::GameObject>(value);
        return value;
    }

    int GetIntParam(const std::string& paramName, int defaultValue) const { return Get(mIntParams, paramName, defaultValue); }
    float GetFloatParam(const std::string& paramName, float defaultValue) const { return Get(mFloatParams, paramName, defaultValue); }
    std::int64_t GetLongParam(const std::string& paramName, std::int64_t defaultValue) const {
        return Get(mLongParams, paramName, defaultValue);
    }
    bool GetBoolParam(const std::string& paramName, bool defaultValue) const { return Get(mBoolParams, paramName, defaultValue); }
    std::string GetStringParam(const std::string& paramName, const std::string& defaultValue) const {
        return Get(mStringParams, paramName, defaultValue);
    }
    engine::Vector3 GetVec3Param(const std::string& paramName, const engine::Vector3& defaultValue = engine::Vector3()) const {
        return Get(mVec3Params, paramName, defaultValue);
    }
    // Null once the stored object has been destroyed.
    engine::GameObject* GetSceneObjParam(const std::string& paramName, engine::GameObject* defaultValue = nullptr) const {
        auto it = mSceneObjectParams.find(paramName);
        return it == mSceneObjectParams.end() ? defaultValue : it->second.get();
    }

private:
    template <class M, class V>
    static V Get(const M& map, const std::string& key, const V& fallback) {
        auto it = map.find(key);
        return it == map.end() ? fallback : it->second;
    }

    std::map<std::string, std::shared_ptr<LiteState>> mStates;
    std::map<std::string, int> mIntParams;
    std::map<std::string, float> mFloatParams;
    std::map<std::string, std::int64_t> mLongParams;
    std::map<std::string, bool> mBoolParams;
    std::map<std::string, std::string> mStringParams;
    std::map<std::string, engine::Vector3> mVec3Params;
    std::map<std::string, engine::Ref<engine::GameObject>> mSceneObjectParams;
    std::shared_ptr<LiteState> mCurState;
    std::string mNextState = kNone;
    bool stateLocked_ = false;
};
