// The dice: one 64-bit linear congruential generator, seeded once with the
// value 1 before the program's entry, so every run draws the same sequence.
#pragma once

#include <cstdint>

class DiceGenerator {
public:
    static constexpr uint64_t Multiplier = 0x0000015A00004E35ull;

    // The state that seeding with s leaves: low word s, then one step of the
    // 32-bit companion generator on the low word.
    static constexpr uint64_t SeededState(uint32_t s) { return uint32_t(s * 0x015A4E35u + 1u); }

    // Advances the state one step and returns bits 32..62 of the new state.
    int32_t Draw()
    {
        state_ = state_ * Multiplier + 1;
        return int32_t((state_ >> 32) & 0x7FFFFFFFu);
    }

    uint64_t State() const { return state_; }
    void SetState(uint64_t state) { state_ = state; }

private:
    uint64_t state_ = SeededState(1);
};

// The program's one generator, seeded by constant initialisation before any
// other code runs.
inline DiceGenerator Dice;

// Seeds Dice with the seed value 1. Static initialisation has already done
// this; only tests call it again to replay the sequence from its start.
inline void SeedDice() { Dice.SetState(DiceGenerator::SeededState(1)); }

// 0 without drawing for n = 0; otherwise one draw, remainder of division by n.
inline int32_t RandomBelow(int32_t n)
{
    if (n == 0)
        return 0;
    return Dice.Draw() % n;  // the drawn value is never negative, so no INT_MIN % -1
}
