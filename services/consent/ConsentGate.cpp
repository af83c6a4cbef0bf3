/*
 * Sends, holds or drops each request according to the stored choice and the probe's result, with
 * Settle emptying the queue.
 */
#include "services/consent/ConsentGate.h"

#include "engine/core/Log.h"
#include "services/consent/Gdpr.h"
#include "services/consent/GdprInit.h"

bool ConsentGate::IsKnown() {
    return Gdpr::IsUserChoose() || (GdprInit::GDPRChecked && !GdprInit::IsConfirmToGDPR);
}

bool ConsentGate::AnalyticsAllowed() { return Gdpr::VHIsOpen(); }

void ConsentGate::Send(const std::string& what, std::function<void()> send) {
    if (!AnalyticsAllowed()) return;
    if (IsKnown()) {
        send();
        return;
    }
    if (held_.size() >= kMaxHeld) {
        engine::Debug::LogWarning("Consent: too many requests wait for the user's choice; the oldest is dropped: " + held_.front().what);
        // With 3000 held, the next request pushes out the first, so the count stays at 3000.
        held_.pop_front();
    }
    held_.push_back({what, std::move(send)});
}

void ConsentGate::Settle() {
    if (!IsKnown() || held_.empty()) return;
    std::deque<Held> held;
    // The queue is emptied before anything runs, so a request that calls back into this class
    // cannot disturb the loop or be sent twice.
    held.swap(held_);
    if (!AnalyticsAllowed()) {
        engine::Debug::Log("Consent: analytics declined; " + std::to_string(held.size()) + " waiting requests dropped");
        return;
    }
    engine::Debug::Log("Consent: analytics allowed; " + std::to_string(held.size()) + " waiting requests sent");
    for (Held& h : held) h.send();
}
