#pragma once

#include <pthread.h>

#include <type_traits>
#include <utility>

#include "TLString.h" // new_int, del_int

// Thread-safe shared handle of a user object. The count lives on the heap of
// tlutils (new_int/del_int) so handles can cross the engine boundary; every
// handle of one object shares the count and one mutex guarding it. The
// object is deleted through its virtual destructor by whichever release
// brings the count to zero, after the lock has been let go.
template <class T>
class SharedRef
{
public:
    SharedRef() = default;

    // Takes the three fields; for an object, makes a count of 0 and a mutex
    // where they are missing, then counts this handle.
    explicit SharedRef(T* object, int* count = nullptr, pthread_mutex_t* mutex = nullptr)
        : m_object(object), m_count(count), m_mutex(mutex)
    {
        retain();
    }

    SharedRef(const SharedRef& other)
        : m_object(other.m_object), m_count(other.m_count), m_mutex(other.m_mutex)
    {
        retain();
    }

    // A handle of a derived type shares the same count (CUserEx -> CUser).
    template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    SharedRef(const SharedRef<U>& other)
        : m_object(other.m_object), m_count(other.m_count), m_mutex(other.m_mutex)
    {
        retain();
    }

    ~SharedRef() { release(); }

    SharedRef& operator=(const SharedRef& other)
    {
        if (m_object == other.m_object)
            return *this;
        // Count the new object before letting the old one go: the source may
        // live inside the object this handle is about to release.
        SharedRef copy(other);
        swap(copy);
        return *this;
    }

    // Takes ownership of a fresh object with a count of its own.
    SharedRef& operator=(T* object)
    {
        if (m_object == object)
            return *this;
        release();
        if (object) {
            m_object = object;
            m_count = new_int(1);
            m_mutex = newMutex();
        }
        return *this;
    }

    void release()
    {
        T* object = m_object;
        int* count = m_count;
        pthread_mutex_t* mutex = m_mutex;
        m_object = nullptr;
        m_count = nullptr;
        m_mutex = nullptr;
        if (!object || !count)
            return;
        if (mutex)
            pthread_mutex_lock(mutex);
        const int left = --*count;
        if (mutex)
            pthread_mutex_unlock(mutex);
        if (left != 0)
            return;
        // Deleting through a merely declared type would skip the object's
        // destructor: wherever a handle is let go, its class must be whole.
        static_assert(sizeof(T) > 0, "SharedRef<T> released where T is incomplete: include T's header");
        delete object;
        del_int(count);
        if (mutex) {
            pthread_mutex_destroy(mutex);
            delete mutex;
        }
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    bool isNull() const { return m_object == nullptr; }
    explicit operator bool() const { return m_object != nullptr; }

    // Number of handles of the object; 0 for an empty handle.
    int useCount() const
    {
        if (!m_object || !m_count)
            return 0;
        if (m_mutex)
            pthread_mutex_lock(m_mutex);
        const int value = *m_count;
        if (m_mutex)
            pthread_mutex_unlock(m_mutex);
        return value;
    }

    void swap(SharedRef& other)
    {
        std::swap(m_object, other.m_object);
        std::swap(m_count, other.m_count);
        std::swap(m_mutex, other.m_mutex);
    }

private:
    template <class U>
    friend class SharedRef;

    static pthread_mutex_t* newMutex()
    {
        auto* mutex = new pthread_mutex_t;
        pthread_mutex_init(mutex, nullptr);
        return mutex;
    }

    void retain()
    {
        if (!m_object)
            return;
        if (!m_count)
            m_count = new_int(0);
        if (!m_mutex)
            m_mutex = newMutex();
        pthread_mutex_lock(m_mutex);
        ++*m_count;
        pthread_mutex_unlock(m_mutex);
    }

    T* m_object = nullptr;
    int* m_count = nullptr;
    pthread_mutex_t* m_mutex = nullptr;
};
