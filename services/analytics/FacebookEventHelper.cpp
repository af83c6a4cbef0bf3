#include "services/analytics/FacebookEventHelper.h"

void FacebookEventHelper::Init() {}
