// The determinism signature: a fixed scenario fought from the seeded dice,
// folded into one checksum of every battle's result and records and the final
// dice state. A change that alters it alters the rules.
#pragma once

#include <cstdint>

#include "engine/dice.h"
#include "engine/settings.h"
#include "engine/types.h"

inline constexpr int SignatureBattles = 10000;

// Fights SignatureBattles battles of the default armies (10,000 infantry a
// side, morale 150, level 0) with the start settings, from the seeded dice,
// each on fresh records, with the given battle function. Leaves the dice
// where the last battle left them.
template <typename Fight>
uint64_t DeterminismSignature(Fight fight)
{
    SeedDice();
    const Army start{10000 * Scale, 0, 0, 150, 0};
    uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
    auto mix = [&hash](uint64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= (value >> (8 * byte)) & 0xFF;
            hash *= 0x100000001b3ull;
        }
    };
    for (int i = 0; i < SignatureBattles; ++i) {
        Army attacker = start;
        Army defender = start;
        mix(uint64_t(fight(attacker, defender, 0)));
        for (const Army* army : {&attacker, &defender}) {
            mix(uint32_t(army->Inf));
            mix(uint32_t(army->Cav));
            mix(uint32_t(army->Art));
            mix(uint32_t(army->Morale));
            mix(uint32_t(army->Level));
        }
    }
    mix(Dice.State());
    return hash;
}
