// The cost of a race's two ragdolls against one (bench/common/RaceCost.h).
//   race_step_ratio: race step over twice the one-ragdoll step (two cost no more than twice one)
//   two_ragdolls_cost_ratio: race step over the one-ragdoll step
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/somersault/Modules.h"
#include "bench/common/RaceCost.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    int rounds = 5;
    double seconds = 12;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atof(argv[++i]);
    }
    eng::Log::SetQuiet(true);
    somersault::RegisterAllTypes();
    const RaceCost c = MeasureRaceCost(rounds, seconds);
    std::printf("rounds: %d\n", c.rounds);
    PrintRaceCost(c);
    return 0;
}
