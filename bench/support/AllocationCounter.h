#pragma once

namespace bench_support {

// Allocations through operator new since the program started; a program that calls this counts
// them (the counting operator new comes with it).
long long AllocationCount();

}  // namespace bench_support
