// What a race costs: the physics step of the race scene with both ragdolls running (the
// player's, played by the built-in player, and the racer's) against the step of level 1 with
// the player's ragdoll alone, measured in the same run, alternately, several rounds. The
// timed part is one fixed step of the whole world; game code around it is not timed.
#pragma once

struct RaceCost {
    int rounds = 0;
    double oneRagdollStepUs = 0;  // median over the rounds
    double raceStepUs = 0;
    double RaceStepRatio() const { return oneRagdollStepUs > 0 ? raceStepUs / (2 * oneRagdollStepUs) : 0.0; }
    double TwoRagdollsCostRatio() const { return oneRagdollStepUs > 0 ? raceStepUs / oneRagdollStepUs : 0.0; }
};

// Needs the game's types registered. `seconds` of play are timed per scene and round.
RaceCost MeasureRaceCost(int rounds, double seconds);

// The figures as `name: value` lines.
void PrintRaceCost(const RaceCost& c);
