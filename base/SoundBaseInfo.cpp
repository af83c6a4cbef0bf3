/*
 * Registers the fields of a sound definition by name, so code working through the type registry
 * can reach them without knowing the class.
 */
#include "base/SoundBaseInfo.h"

#include "engine/scene/TypeRegistry.h"

// Every member of the class has an entry. A member added later needs one too, and its string is
// the name that stored data must use.
ENGINE_REGISTER_RECORD(SoundBaseInfo) {
    t.Field("Key", &SoundBaseInfo::Key)
        .Field("Category", &SoundBaseInfo::Category)
        .Field("Name", &SoundBaseInfo::Name)
        .Field("PlayMode", &SoundBaseInfo::PlayMode)
        .Field("Duration", &SoundBaseInfo::Duration)
        .Field("Delay", &SoundBaseInfo::Delay)
        .Field("IsLoop", &SoundBaseInfo::IsLoop)
        .Field("MutexSoundID", &SoundBaseInfo::MutexSoundID)
        .Field("MutexAndStopSoundID", &SoundBaseInfo::MutexAndStopSoundID)
        .Field("Volume", &SoundBaseInfo::Volume)
        .Field("FadeInCurveId", &SoundBaseInfo::FadeInCurveId)
        .Field("FadeOutCurveId", &SoundBaseInfo::FadeOutCurveId)
        .Field("FadeInTime", &SoundBaseInfo::FadeInTime)
        .Field("FadeOutTime", &SoundBaseInfo::FadeOutTime)
        .Field("PitchMin", &SoundBaseInfo::PitchMin)
        .Field("PitchMax", &SoundBaseInfo::PitchMax);
}
