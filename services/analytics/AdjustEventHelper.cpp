#include "services/analytics/AdjustEventHelper.h"

void AdjustEventHelper::Init(const std::string&, const std::string& androidToken) { AppToken = androidToken; }
