/*
 * Forwards each request to the shared QZNative instance as an action number plus a single text,
 * which is empty when the action has nothing to pass.
 */
#include "gamedata/CommonNative.h"

#include "native/QZNative.h"

void CommonNative::PlayUIImpactFeedback(int type) {
    TARVI::QZNative::Instance()->CallAction_Void(kPlayUIImpactFeedback, std::to_string(type));
}

void CommonNative::FirstTimeRating(const std::string& title, const std::string& msg, const std::string& rateUrl) {
    TARVI::QZNative::Instance()->CallAction_Void(kFirstTimeRating, title + "," + msg + "," + rateUrl);
}

void CommonNative::RegisterNotification() { TARVI::QZNative::Instance()->CallAction_Void(kRegisterNotification, ""); }
