#pragma once
// Every heap allocation of the benchmark executable goes through the replaced global operator
// new (SpriteBench.cpp); this is its running count, for benchmarks that show what they allocate.
#include <cstdint>

uint64_t BenchAllocationCount();
