#pragma once
// A scriptable platform object for tests: answers per method, every call recorded.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/NativeObject.h"

namespace platform {

class FakeObject : public NativeObject {
public:
    using Handler = std::function<Value(const Args& args)>;
    struct Call {
        std::string method;
        Args args;
    };

    explicit FakeObject(std::string className) : className_(std::move(className)) {}

    void SetMethod(const std::string& method, Handler handler) { methods_[method] = std::move(handler); }
    void SetAnswer(const std::string& method, Value answer) {
        methods_[method] = [answer](const Args&) { return answer; };
    }

    const std::string& ClassName() const override { return className_; }
    // Recorded, then answered by its handler (null without one).
    Value Call(const std::string& method, const Args& args) override;

    const std::vector<struct Call>& calls() const { return calls_; }
    int CountCalls(const std::string& method) const;

private:
    std::string className_;
    std::map<std::string, Handler> methods_;
    std::vector<struct Call> calls_;
};

}  // namespace platform
