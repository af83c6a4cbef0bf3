/*
 * Records each call before its handler runs, so a handler can already find its own call, and
 * CountCalls includes methods that have no handler.
 */
#include "platform/fake/FakeObject.h"

#include <algorithm>

namespace platform {

Value FakeObject::Call(const std::string& method, const Args& args) {
    calls_.push_back({method, args});
    auto it = methods_.find(method);
    return it == methods_.end() ? Value() : it->second(args);
}

int FakeObject::CountCalls(const std::string& method) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const struct Call& c) { return c.method == method; }));
}

}  // namespace platform
