#pragma once

#include <algorithm>
#include <vector>

namespace engine::physics_detail {

// Registration ids waiting for work, in id order so the work always runs in the same order. A
// sorted list that keeps its memory: the inserts of a step allocate nothing once it has grown.
class IdSet {
public:
    void Add(int id) {
        const auto at = std::lower_bound(ids.begin(), ids.end(), id);
        if (at == ids.end() || *at != id) ids.insert(at, id);
    }
    void Remove(int id) {
        const auto at = std::lower_bound(ids.begin(), ids.end(), id);
        if (at != ids.end() && *at == id) ids.erase(at);
    }
    bool Empty() const { return ids.empty(); }
    void Clear() { ids.clear(); }
    void Swap(IdSet& other) { ids.swap(other.ids); }
    std::vector<int>::const_iterator begin() const { return ids.begin(); }
    std::vector<int>::const_iterator end() const { return ids.end(); }

private:
    std::vector<int> ids;
};

}  // namespace engine::physics_detail
