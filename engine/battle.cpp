#include "engine/battle.h"

#include <algorithm>
#include <limits>

#include "engine/battle_plan.h"
#include "engine/dice.h"
#include "engine/exception.h"
#include "engine/settings.h"
#include "engine/tables.h"

namespace {

constexpr int32_t Int32Min = std::numeric_limits<int32_t>::min();

// What each raw roll 0..9 gives a side in one phase. The die is the roll
// plus the modifier, clamped to 0..15. Any modifier beyond -10..16 gives the
// same dice as the nearer end of that range, so the modifier, which may be any
// 64-bit sum of settings, is clamped first and the sum cannot overflow.
PhaseTable MakePhaseTable(int64_t modifier, int32_t column)
{
    const int32_t mod = int32_t(std::clamp<int64_t>(modifier, -10, 16));
    PhaseTable t{};
    for (int32_t raw = 0; raw < RawDieCount; ++raw) {
        const int32_t die = std::clamp(raw + mod, 0, DieCount - 1);
        t.lossFactor[raw] = CasualtyTable[die][column] * (Scale / 100);
        t.moraleLoss[raw] = MoraleLossTable[die][column] / MoraleDivisor;
    }
    return t;
}

bool CanTakeByFire(const SidePlan& side)
{
    const bool anyFactor = std::any_of(std::begin(side.fire.lossFactor), std::end(side.fire.lossFactor),
                                       [](int32_t f) { return f != 0; });
    return anyFactor && (side.infFire != 0 || side.cavFire != 0 || side.artFire != 0);
}

// Each term: whole men or guns, times the combat value, then its divisor.
// With values from LevelTable no product leaves 32 bits for any count. On the
// fast path no count is negative, and unsigned division is the cheaper one;
// a side of infantry alone has only the first term.
template <bool Fast, bool Infantry>
int32_t Strength(const Army& army, int32_t infValue, int32_t cavValue, int32_t artValue, int32_t artDivisor)
{
    if constexpr (Fast && Infantry) {
        return int32_t(uint32_t(army.Inf) / Scale * uint32_t(infValue) / 1000);
    } else if constexpr (Fast) {
        const uint32_t sum = uint32_t(army.Inf) / Scale * uint32_t(infValue) / 1000
            + uint32_t(army.Cav) / Scale * uint32_t(cavValue) / 1000
            + uint32_t(army.Art) / Scale * uint32_t(artValue) / uint32_t(artDivisor);
        return int32_t(sum);
    } else {
        return (army.Inf / Scale * infValue) / 1000 + (army.Cav / Scale * cavValue) / 1000
            + (army.Art / Scale * artValue) / artDivisor;
    }
}

template <bool Fast, bool Infantry>
int32_t FireStrength(const SidePlan& side, const Army& army)
{
    return Strength<Fast, Infantry>(army, side.infFire, side.cavFire, side.artFire, 10);
}

template <bool Fast, bool Infantry>
int32_t ShockStrength(const SidePlan& side, const Army& army)
{
    return Strength<Fast, Infantry>(army, side.infShock, side.cavShock, side.artShock, 100);
}

// The carry-overs of a loss between the arms, from the counts left after the
// first shares of the loss. In 64 bits nothing can overflow, and every count
// ends between 0 and what the arm had.
[[gnu::always_inline]] inline int SpreadLoss(Army& army, int64_t inf, int64_t cav, int64_t art)
{
    int result = 0;

    if ((inf | cav | art) < 0) [[unlikely]] {
        if (inf < 0) {
            art += inf / 200;
            cav += inf / 2;
            inf = 0;
        }
        if (cav < 0) {
            inf += cav / 2;
            art += cav / 200;
            cav = 0;
            if (inf < 0) {
                art += inf / 100;
                inf = 0;
            }
        }
        if (art < 0) {
            inf += 50 * art;
            cav += 50 * art;
            art = 0;
            if (inf < 0) {
                cav += inf;
                inf = 0;
                if (cav < 0) {
                    cav = 0;
                    result = 1;
                }
            }
            if (result == 0 && cav < 0) {
                inf += cav;
                cav = 0;
                if (inf < 0) {
                    inf = 0;
                    result = 1;
                }
            }
        }
    }

    army.Inf = int32_t(inf);
    army.Cav = int32_t(cav);
    army.Art = int32_t(art);
    return result;
}

// On the fast path the counts are never negative, so a loss of 0 changes
// nothing and a positive loss can be divided unsigned. Infantry marks a side
// that starts with infantry alone, and so keeps no other arm.
template <bool Fast, bool Infantry>
[[gnu::always_inline]] inline int TakeLoss(Army& army, int64_t loss)
{
    if constexpr (Fast) {
        if (loss == 0)
            return 0;
        const uint64_t u = uint64_t(loss);
        const uint64_t infShare = 7 * u / 9, cavShare = u / 9, artShare = u / 900;
        if constexpr (Infantry) {
            // Infantry alone: the cavalry's share passes half back to the
            // infantry and the artillery's shares pass whole to it, at 100
            // men a gun. Each carry-over only lowers the infantry, so when
            // the end result is not negative no step on the way was, and the
            // sum of the shares is exactly what the carry-overs take.
            const uint64_t taken = infShare + cavShare / 2 + 100 * (artShare + cavShare / 200);
            if (taken <= uint64_t(army.Inf)) {
                army.Inf -= int32_t(taken);
                return 0;
            }
        }
        const int64_t inf = army.Inf - int64_t(infShare);
        const int64_t cav = army.Cav - int64_t(cavShare);
        const int64_t art = army.Art - int64_t(artShare);
        return SpreadLoss(army, inf, cav, art);
    } else {
        return ApplyLoss(army, loss);
    }
}

// Morale only falls, by at most 66 points a round; it stops at the lowest
// 32-bit value instead of wrapping when a side starts near it. The fast path
// runs only when both sides start far enough above it.
template <bool Fast>
void LoseMorale(Army& army, int32_t loss)
{
    if constexpr (Fast) {
        army.Morale -= loss;
    } else {
        const int64_t morale = int64_t(army.Morale) - loss;
        army.Morale = int32_t(std::max<int64_t>(morale, Int32Min));
    }
}

template <bool Infantry>
bool Broken(const Army& army)
{
    if constexpr (Infantry)
        return army.Morale <= 0 || army.Inf == 0;
    return army.Morale <= 0 || (army.Inf == 0 && army.Cav == 0 && army.Art == 0);
}

void AppendStatusLine(const Army& a, const Army& d)
{
    AppendLogLine("%6li %6li %4li %3li %6li %6li %4li %3li\n", long(a.Inf / Scale), long(a.Cav / Scale),
                  long(a.Art / Scale), long(a.Morale), long(d.Inf / Scale), long(d.Cav / Scale),
                  long(d.Art / Scale), long(d.Morale));
}

void Crush(Army& army)
{
    army.Inf = army.Cav = army.Art = army.Morale = 0;
}

// What a side's die gives for the whole phase.
struct Roll {
    int32_t lossFactor;
    int32_t moraleLoss;
    static Roll Of(const PhaseTable& table, int32_t raw) { return {table.lossFactor[raw], table.moraleLoss[raw]}; }
};

// The rest of a round once both strengths are known: both losses, both
// morale losses, the status line and the break tests. Returns the battle's
// result when a side breaks, -1 while both stand. In a fire round a side loses
// morale only when it lost troops; in a shock round always.
template <bool Log, bool Fast, bool InfantryA, bool InfantryD, bool FireRound>
inline int EndRound(Army& a, Army& d, int32_t strengthA, int32_t strengthD, Roll rollA, Roll rollD)
{
    const int64_t lossA = int64_t(strengthD / CasualtyDivisor) * rollD.lossFactor;
    const int64_t lossD = int64_t(strengthA / CasualtyDivisor) * rollA.lossFactor;
    if (TakeLoss<Fast, InfantryA>(a, lossA) && Log)
        BattleLog.Append("The attacker is destroyed\n");
    if (TakeLoss<Fast, InfantryD>(d, lossD) && Log)
        BattleLog.Append("The defender is destroyed\n");
    if (!FireRound || lossA > 0) {
        LoseMorale<Fast>(a, rollD.moraleLoss);
        if (Log && a.Morale <= 0)
            BattleLog.Append("Attacker retreats\n");
    }
    if (!FireRound || lossD > 0) {
        LoseMorale<Fast>(d, rollA.moraleLoss);
        if (Log && d.Morale <= 0)
            BattleLog.Append("Defender retreats\n");
    }
    if constexpr (Log)
        AppendStatusLine(a, d);
    if (Broken<InfantryA>(a))
        return 0;
    if (Broken<InfantryD>(d))
        return 1;
    return -1;
}

// The day loop. Log selects the cold path that writes every line; with the
// log off nothing here touches text or allocates. Fast is the path for the
// records that the rules' limits describe (BattlePlan::fast).
template <bool Log, bool Fast, bool InfantryA = false, bool InfantryD = false>
int Fight(const BattlePlan& plan, Army& a, Army& d)
{
    const SidePlan& pa = plan.attacker;
    const SidePlan& pd = plan.defender;

    for (int32_t day = 1;; ++day) {
        // Fire phase.
        if constexpr (Log)
            AppendLogLine("Day %i Fire phase\n", day);
        int32_t rollA = RandomBelow(RawDieCount);
        int32_t rollD = RandomBelow(RawDieCount);
        if (Fast && plan.fireIdle) {
            // Nothing changes in this phase; only the first day's rounds can
            // find a side that starts broken.
            if (day == 1) {
                if (Broken<InfantryA>(a))
                    return 0;
                if (Broken<InfantryD>(d))
                    return 1;
            }
        } else {
            const Roll fireA = Roll::Of(pa.fire, rollA), fireD = Roll::Of(pd.fire, rollD);
            for (int32_t round = 0; round < RoundsPerPhase; ++round) {
                const int result = EndRound<Log, Fast, InfantryA, InfantryD, true>(
                    a, d, FireStrength<Fast, InfantryA>(pa, a), FireStrength<Fast, InfantryD>(pd, d), fireA, fireD);
                if (result >= 0)
                    return result;
            }
        }

        // Shock phase.
        if constexpr (Log)
            AppendLogLine("Day %i Shock phase\n", day);
        rollA = RandomBelow(RawDieCount);
        rollD = RandomBelow(RawDieCount);
        const Roll shockA = Roll::Of(pa.shock, rollA), shockD = Roll::Of(pd.shock, rollD);
        for (int32_t round = 0; round < RoundsPerPhase; ++round) {
            const int32_t strengthA = ShockStrength<Fast, InfantryA>(pa, a);
            const int32_t strengthD = ShockStrength<Fast, InfantryD>(pd, d);
            if (10 * int64_t(strengthD) < strengthA) {
                if constexpr (Log)
                    BattleLog.Append("Attacker has crushed defender!\n");
                Crush(d);
                return 1;
            }
            if (10 * int64_t(strengthA) < strengthD) {
                if constexpr (Log)
                    BattleLog.Append("Defender has crushed attacker!\n");
                Crush(a);
                return 0;
            }
            const int result =
                EndRound<Log, Fast, InfantryA, InfantryD, false>(a, d, strengthA, strengthD, shockA, shockD);
            if (result >= 0)
                return result;
        }
    }
}

}  // namespace

BattlePlan PlanBattle(const Army& attacker, const Army& defender)
{
    if (attacker.Level < 0 || attacker.Level >= LevelCount || defender.Level < 0 || defender.Level >= LevelCount)
        throw Exception("Level must be 0..60");
    if (TerrainIndex < 0 || TerrainIndex >= TerrainCount)
        throw Exception("TerrainIndex must be 0..4");

    // 1. Die modifiers, in 64 bits: the commander values and the fortress
    //    level are any 32-bit numbers.
    const int32_t* t = TerrainTable[TerrainIndex];
    int64_t fireModA = int64_t(AttackerFire) - t[AttackerFirePenalty] - FortressLevel;
    int64_t shockModA = int64_t(AttackerShock) - t[AttackerShockPenalty] - FortressLevel;
    const int64_t fireModD = int64_t(DefenderFire) - t[DefenderFirePenalty];
    int64_t shockModD = int64_t(DefenderShock) - t[DefenderShockPenalty];
    if (CrossWater) {
        shockModA -= CrossingShockPenalty;
        fireModA -= CrossingFirePenalty;
    }
    if (2 * int64_t(defender.Cav) < attacker.Cav && FortressLevel == 0)
        shockModA += t[CavalryBonus];
    if (2 * int64_t(attacker.Cav) < defender.Cav)
        shockModD += t[CavalryBonus];

    // 2. Columns.
    const int32_t* rowA = LevelTable[attacker.Level];
    const int32_t* rowD = LevelTable[defender.Level];
    const int32_t cA = rowA[UnitClass];
    const int32_t cD = rowD[UnitClass];
    BattlePlan plan{};
    SidePlan& a = plan.attacker;
    SidePlan& d = plan.defender;
    if (FortressLevel != 0) {
        a.fireColumn = AssaultFireColumnTable[cA][cD];
        a.shockColumn = AssaultShockColumnTable[cA][cD];
        d.fireColumn = d.shockColumn = FortressColumnTable[cD][cA];
    } else {
        a.fireColumn = FireColumnTable[cA][cD];
        d.fireColumn = FireColumnTable[cD][cA];
        a.shockColumn = ShockColumnTable[cA][cD];
        d.shockColumn = ShockColumnTable[cD][cA];
    }

    // 3. Combat values.
    a.infFire = rowA[InfFire];
    a.cavFire = rowA[CavFire];
    a.artFire = rowA[ArtFire] / t[AttackerArtDivisor];
    a.infShock = rowA[InfShock];
    // In an assault the attacking cavalry takes no part in shock.
    a.cavShock = FortressLevel != 0 ? 0 : rowA[CavShock] / t[AttackerCavDivisor];
    a.artShock = rowA[ArtShock];
    d.infFire = rowD[InfFire];
    d.cavFire = rowD[CavFire];
    d.artFire = rowD[ArtFire] / t[DefenderArtDivisor];
    d.infShock = rowD[InfShock];
    d.cavShock = rowD[CavShock] / t[DefenderCavDivisor];
    d.artShock = rowD[ArtShock];

    // 4. What each raw roll gives.
    a.fire = MakePhaseTable(fireModA, a.fireColumn);
    a.shock = MakePhaseTable(shockModA, a.shockColumn);
    d.fire = MakePhaseTable(fireModD, d.fireColumn);
    d.shock = MakePhaseTable(shockModD, d.shockColumn);

    plan.fast = NoNegativeCount(attacker) && NoNegativeCount(defender) && attacker.Morale > Int32Min + 100
        && defender.Morale > Int32Min + 100;
    plan.fireIdle = !CanTakeByFire(a) && !CanTakeByFire(d);
    a.infantryOnly = attacker.Cav == 0 && attacker.Art == 0;
    d.infantryOnly = defender.Cav == 0 && defender.Art == 0;
    return plan;
}

int FightPlanned(const BattlePlan& plan, Army& attacker, Army& defender)
{
    if (!plan.fast)
        return Fight<false, false>(plan, attacker, defender);
    if (plan.attacker.infantryOnly)
        return plan.defender.infantryOnly ? Fight<false, true, true, true>(plan, attacker, defender)
                                          : Fight<false, true, true, false>(plan, attacker, defender);
    return plan.defender.infantryOnly ? Fight<false, true, false, true>(plan, attacker, defender)
                                      : Fight<false, true, false, false>(plan, attacker, defender);
}

int FightBattle(Army& attacker, Army& defender, int withLog)
{
    const BattlePlan plan = PlanBattle(attacker, defender);
    if (withLog == 0)
        return FightPlanned(plan, attacker, defender);
    BattleLog.Replace("Battle begin\n");
    return Fight<true, false>(plan, attacker, defender);
}

int ApplyLoss(Army& army, int64_t loss)
{
    // A loss of 0 changes nothing on an army without negative counts.
    if (loss == 0 && NoNegativeCount(army))
        return 0;
    return SpreadLoss(army, army.Inf - (7 * loss) / 9, army.Cav - loss / 9, army.Art - loss / 900);
}
