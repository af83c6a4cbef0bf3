#pragma once
// Plays a video into a texture. Headless there is no decoder: the player records what it
// was asked to play and keeps the play state, so windows that show a guide video can run
// and be checked.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Texture2D.h"

namespace engine {

class VideoPlayer : public Component {
public:
    enum class Source { VideoClip = 0, Url = 1 };

    Source source() const { return source_; }
    void SetSource(Source s) { source_ = s; }
    // A packaged video's resource path (VideoClip source).
    const std::string& clip() const { return clip_; }
    void SetClip(const std::string& path) { clip_ = path; }
    const std::string& url() const { return url_; }
    void SetUrl(const std::string& url) { url_ = url; }
    bool isLooping() const { return isLooping_; }
    void SetLooping(bool v) { isLooping_ = v; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool v) { playOnAwake_ = v; }
    const std::shared_ptr<Texture2D>& targetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<Texture2D> t) { targetTexture_ = std::move(t); }

    void Play();
    void Pause();
    void Stop();
    void Prepare();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isPrepared() const { return prepared_; }

    // What the player was asked to do, in order: "play <what>", "pause", "stop",
    // "prepare <what>", where <what> is the clip path or the URL.
    const std::vector<std::string>& requests() const { return requests_; }
    // The clip path or the URL, by source.
    std::string what() const { return source_ == Source::Url ? url_ : clip_; }

    static void Reflect(TypeBuilder<VideoPlayer>& t);
    void OnEnable() override;
    void OnDisable() override;

private:
    Source source_ = Source::VideoClip;
    std::string clip_;
    std::string url_;
    bool isLooping_ = false;
    bool playOnAwake_ = true;
    std::shared_ptr<Texture2D> targetTexture_;
    bool playing_ = false;
    bool paused_ = false;
    bool prepared_ = false;
    std::vector<std::string> requests_;
};

}  // namespace engine
