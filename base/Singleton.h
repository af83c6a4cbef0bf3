#pragma once
// Plain-class singleton created on first use with T's default constructor, then Init.
// Release forgets the instance without Dispose; holders of the shared pointer keep theirs.
// Main thread only.
#include <memory>

template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;

    static std::shared_ptr<T> Instance() {
        if (!m_instance) {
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
};
