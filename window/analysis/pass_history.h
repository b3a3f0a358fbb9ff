// The optimum search's memory of its own course: what decided each of the
// last passes, and the rule that ends a course that repeats without end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/types.h"

// What decided one pass, bit for bit: the army it started from, its
// single-precision baseline, the trade that won (0..5, in the order the pass
// tries them) and that trade's gain. The next pass starts from the start army
// with the winning trade applied; the gains of the trades that lost change no
// choice while they stay below the winner's, so they are not kept.
struct PassRecord {
    Army Start;
    uint32_t Baseline = 0;
    uint32_t Gain = 0;
    uint8_t Trade = 0;

    friend bool operator==(const PassRecord&, const PassRecord&) = default;
};

// The records of the last Capacity passes, in one block allocated once: a
// course of a million passes keeps no more than a course of three thousand.
class PassHistory {
public:
    // 3000 records of 32 bytes (96 KB) hold three cycles of up to 1000 passes,
    // so every such cycle is seen to repeat. The courses that go round do so
    // between a few armies of the same score, far below that. A cycle longer
    // than 1000 passes is not recognised, and the search goes on as the steps
    // do; a longer history would cost memory and a longer scan on every pass.
    static constexpr std::size_t Capacity = 3000;
    static constexpr std::size_t LongestCycle = Capacity / 3;

    PassHistory();

    // Keeps the record of the pass just run, dropping the oldest beyond Capacity.
    void Add(const PassRecord& pass);

    // The records held, at most Capacity.
    std::size_t Size() const;

    // True when the course repeats: the next pass would start from next, whose
    // most recent pass lies L passes back (the cycle, at most LongestCycle),
    // at least 3L passes have run, and each of the last 2L records equals the
    // record L passes before it, so the last cycle has repeated twice in a row.
    bool Repeats(const Army& next) const;

private:
    // The record of the pass `back` passes before the last (0: the last).
    const PassRecord& Back(std::size_t back) const;

    std::unique_ptr<PassRecord[]> records_;
    std::size_t added_ = 0;  // passes recorded in all
};
