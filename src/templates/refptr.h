#pragma once

#include <hxrefcounteditem.h>

#include <utility>

// A counted reference on the host's intrusive count: holding one keeps the
// object alive, dropping the last one deletes it. Only objects made with new
// may be held, since the count deletes them.
template <typename T>
class RefPtr
{
public:
    RefPtr() = default;
    // Implicit, so a freshly made object can be handed to a list directly.
    RefPtr(T *object) : m_object(object)
    {
        if (m_object)
            m_object->ref();
    }
    RefPtr(const RefPtr &other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr &&other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U> &other) : RefPtr(static_cast<T *>(other.get()))
    {
    }
    ~RefPtr()
    {
        if (m_object)
            m_object->unref();
    }

    RefPtr &operator=(RefPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    T *get() const { return m_object; }
    T *operator->() const { return m_object; }
    T &operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    void reset(T *object = nullptr) { *this = RefPtr(object); }

    friend bool operator==(const RefPtr &a, const RefPtr &b) { return a.m_object == b.m_object; }
    friend bool operator!=(const RefPtr &a, const RefPtr &b) { return a.m_object != b.m_object; }

private:
    T *m_object = nullptr;
};

template <typename T, typename... Args>
RefPtr<T> makeRef(Args &&...args)
{
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}
