/*
 * Keeps pass records in a ring of Capacity slots indexed by the running count; Repeats finds the
 * latest pass that started from the next army and compares the two cycles before it.
 */
#include "window/analysis/pass_history.h"

PassHistory::PassHistory() : records_(std::make_unique<PassRecord[]>(Capacity)) {}

void PassHistory::Add(const PassRecord& pass)
{
    records_[added_ % Capacity] = pass;
    ++added_;
}

std::size_t PassHistory::Size() const { return added_ < Capacity ? added_ : Capacity; }

const PassRecord& PassHistory::Back(std::size_t back) const { return records_[(added_ - 1 - back) % Capacity]; }

bool PassHistory::Repeats(const Army& next) const
{
    const std::size_t held = Size();
    std::size_t cycle = 1;
    while (cycle <= LongestCycle && cycle <= held && Back(cycle - 1).Start != next)
        ++cycle;
    // Requiring 3 * cycle held keeps Back(back + cycle) in range: its largest index is 3 * cycle -
    // 1.
    if (cycle > LongestCycle || 3 * cycle > held)
        return false;
    for (std::size_t back = 0; back < 2 * cycle; ++back)
        if (Back(back) != Back(back + cycle))
            return false;
    return true;
}
