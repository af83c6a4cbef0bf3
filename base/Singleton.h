#pragma once
// Plain-class singleton created on first use with T's default constructor, then Init.
// Release forgets the instance without Dispose; holders of the shared pointer keep theirs.
// Main thread only.
#include <functional>
#include <memory>
#include <vector>

// Every singleton type's way back to its state at process start. Each type enters itself on
// first use; ForgetAll serves a new engine run in the same process (a test binary running
// many tests). Main thread only.
class SingletonRegistry {
public:
    static void Enter(std::function<void()> forget) { Forgetters().push_back(std::move(forget)); }
    static void ForgetAll() {
        for (auto& forget : Forgetters()) forget();
    }

private:
    static std::vector<std::function<void()>>& Forgetters() {
        static std::vector<std::function<void()>> forgetters;
        return forgetters;
    }
};

template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;

    static std::shared_ptr<T> Instance() {
        if (!m_instance) {
            if (!m_entered) {
                m_entered = true;
                SingletonRegistry::Enter([] { m_instance.reset(); });
            }
            m_instance = std::make_shared<T>();
            m_instance->Init();
        }
        return m_instance;
    }

    static void Release() { m_instance.reset(); }

    virtual void Init() {}
    virtual void Dispose() = 0;

protected:
    static inline std::shared_ptr<T> m_instance;
    static inline bool m_entered = false;
};
