#pragma once
// What a timeline clip does. A behaviour type is registered once under the clip type name
// used in timeline assets, with its fields:
//   ENGINE_REGISTER_PLAYABLE(PlayWin, "PlayWinAsset") { t.Field("Result", &PlayWin::Result); }
// Each play of a timeline makes a fresh behaviour per clip and sets its fields from the clip.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class GameObject;
class PlayableDirector;

class PlayableBehaviour {
public:
    virtual ~PlayableBehaviour() = default;
    // The play of the timeline starts / ends.
    virtual void OnGraphStart() {}
    virtual void OnGraphStop() {}
    // The clip starts (or the director resumes inside it).
    virtual void OnBehaviourPlay() {}
    // The clip ends, or the director pauses or stops inside it.
    virtual void OnBehaviourPause() {}
    // Each update while the clip runs; clipTime in seconds from its start.
    virtual void ProcessFrame(float /*clipTime*/) {}

    // The director playing this clip; null outside its hooks' play.
    PlayableDirector* director() const { return director_; }
    float clipStart() const { return clipStart_; }
    float clipDuration() const { return clipDuration_; }
    // The object the clip's track is bound to; null without a binding or once destroyed.
    GameObject* binding() const { return binding_.get(); }

private:
    friend class PlayableDirector;
    PlayableDirector* director_ = nullptr;
    Ref<GameObject> binding_;
    float clipStart_ = 0;
    float clipDuration_ = 0;
};

class PlayableRegistry {
public:
    using Factory = std::function<std::unique_ptr<PlayableBehaviour>()>;
    struct Entry {
        std::string name;
        Factory create;
        const TypeInfo* type = nullptr;
    };
    static const Entry* Find(std::string_view clipType);

    template <class T>
    static bool Register(const char* clipType, void (*reflect)(TypeBuilder<T>&)) {
        static_assert(std::is_base_of_v<PlayableBehaviour, T>);
        detail::RegisterRecordType<T>(clipType, reflect);
        Add(Entry{clipType, [] { return std::unique_ptr<PlayableBehaviour>(new T()); }, TypeRegistry::Of<T>()});
        return true;
    }

private:
    static void Add(Entry e);
};

}  // namespace engine

#define ENGINE_REGISTER_PLAYABLE(Type, ClipType)                                                             \
    static void ENGINE_DETAIL_CAT(enginePlayableReflect_, __LINE__)(::engine::TypeBuilder<Type> & t);         \
    [[maybe_unused]] static const bool ENGINE_DETAIL_CAT(enginePlayableRegistered_, __LINE__) =               \
        ::engine::PlayableRegistry::Register<Type>(ClipType, &ENGINE_DETAIL_CAT(enginePlayableReflect_, __LINE__)); \
    static void ENGINE_DETAIL_CAT(enginePlayableReflect_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<Type> & t)
