#pragma once

#include <memory>
#include <typeindex>

// The one registry behind every X::shared(). Instances are created on first use and live until the
// process ends, or until a test resets them all so that the next case starts from a fresh state.
class SharedInstances
{
public:
    template<typename T>
    static T *get()
    {
        if (void *existing = find(typeid(T)))
            return static_cast<T *>(existing);
        beginCreating(typeid(T));
        T *created = new T();
        add(typeid(T), created, [](void *p) { delete static_cast<T *>(p); });
        return created;
    }

    // Puts a ready instance in place of the one get() would create (tests: a stand-in).
    template<typename T>
    static void install(std::unique_ptr<T> instance)
    {
        remove(typeid(T));
        add(typeid(T), instance.release(), [](void *p) { delete static_cast<T *>(p); });
    }

    template<typename T>
    static bool exists()
    {
        return find(typeid(T)) != nullptr;
    }

    // Deletes every instance, the most recently created first.
    static void resetAll();

private:
    using Deleter = void (*)(void *);
    static void *find(std::type_index type);
    static void beginCreating(std::type_index type);
    static void add(std::type_index type, void *instance, Deleter deleter);
    static void remove(std::type_index type);
};

inline void resetSharedInstancesForTesting()
{
    SharedInstances::resetAll();
}
