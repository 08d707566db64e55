/*
 * Counts listener constructions, copies and destructions in one process-wide number, which the
 * physics world compares with the value it last saw to learn that its cached listeners may be
 * stale.
 */
#include "engine/physics/ICollisionListener.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<std::uint64_t> generation{0};

}  // namespace

ICollisionListener::ICollisionListener() {
    generation.fetch_add(1, std::memory_order_relaxed);
}

ICollisionListener::ICollisionListener(const ICollisionListener&) {
    generation.fetch_add(1, std::memory_order_relaxed);
}

ICollisionListener::~ICollisionListener() {
    generation.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t ICollisionListener::Generation() {
    return generation.load(std::memory_order_relaxed);
}

}  // namespace engine
