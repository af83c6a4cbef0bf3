/*
 * Models playback as three flags, playing, paused and prepared, which the control calls set after
 * logging each request. Play also marks the video prepared, so calling Prepare first is optional.
 */
#include "engine/ui/VideoPlayer.h"

namespace engine {

void VideoPlayer::Play() {
    requests_.push_back("play " + what());
    prepared_ = true;
    playing_ = true;
    paused_ = false;
}

void VideoPlayer::Pause() {
    requests_.push_back("pause");
    // Pausing an idle player is logged but does not mark it paused; a second Pause keeps the mark.
    if (playing_) paused_ = true;
    playing_ = false;
}

void VideoPlayer::Stop() {
    requests_.push_back("stop");
    playing_ = false;
    paused_ = false;
    prepared_ = false;
}

void VideoPlayer::Prepare() {
    requests_.push_back("prepare " + what());
    prepared_ = true;
}

void VideoPlayer::OnEnable() {
    if (playOnAwake_) Play();
}

// Unlike Stop, this logs no request and leaves prepared_ as it was.
void VideoPlayer::OnDisable() {
    playing_ = false;
    paused_ = false;
}

void VideoPlayer::Reflect(TypeBuilder<VideoPlayer>& t) {
    t.Field("source", &VideoPlayer::source_)
        .Field("clip", &VideoPlayer::clip_)
        .Field("url", &VideoPlayer::url_)
        .Field("isLooping", &VideoPlayer::isLooping_)
        .Field("playOnAwake", &VideoPlayer::playOnAwake_)
        .Method("Play", &VideoPlayer::Play)
        .Method("Pause", &VideoPlayer::Pause)
        .Method("Stop", &VideoPlayer::Stop);
}

ENGINE_REGISTER_COMPONENT(VideoPlayer, Component) { VideoPlayer::Reflect(t); }

}  // namespace engine
