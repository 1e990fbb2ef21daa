#include "platform/SharedInstances.h"

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace {

struct Entry
{
    std::type_index type;
    void *instance;
    void (*deleter)(void *);
};

std::vector<Entry> &entries()
{
    static std::vector<Entry> all;
    return all;
}

std::vector<std::type_index> &underConstruction()
{
    static std::vector<std::type_index> types;
    return types;
}

} // namespace

void *SharedInstances::find(std::type_index type)
{
    const auto &all = entries();
    const auto it = std::find_if(all.begin(), all.end(), [&](const Entry &e) { return e.type == type; });
    return it == all.end() ? nullptr : it->instance;
}

void SharedInstances::beginCreating(std::type_index type)
{
    auto &building = underConstruction();
    // A constructor that asks for its own shared instance would recurse forever.
    Q_ASSERT_X(std::find(building.begin(), building.end(), type) == building.end(), "SharedInstances",
               "shared instance requested while it is being created");
    building.push_back(type);
}

void SharedInstances::add(std::type_index type, void *instance, Deleter deleter)
{
    auto &building = underConstruction();
    building.erase(std::remove(building.begin(), building.end(), type), building.end());
    entries().push_back({type, instance, deleter});
}

void SharedInstances::remove(std::type_index type)
{
    auto &all = entries();
    const auto it = std::find_if(all.begin(), all.end(), [&](const Entry &e) { return e.type == type; });
    if (it == all.end())
        return;
    const Entry entry = *it;
    all.erase(it);
    entry.deleter(entry.instance);
}

void SharedInstances::resetAll()
{
    // A destructor may still look up another instance; take each one out before deleting it.
    auto &all = entries();
    while (!all.empty()) {
        const Entry entry = all.back();
        all.pop_back();
        entry.deleter(entry.instance);
    }
}
