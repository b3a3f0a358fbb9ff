/*
 * Plays battles round by round on two Army records, averages a series of them into percentages and
 * a cost score, and hill-climbs an army's mix of arms on that score. FightBattle works out both
 * sides' modifiers, columns and combat values into Side records, then loops over days of a fire
 * phase and a shock phase; each phase draws one die per side and runs RoundsPerPhase rounds
 * through FightRound, which uses Loss, ApplyLoss, MoraleLoss and Broken. BattleSeries fights
 * copies of the start armies SeriesLength times and writes WinPercent, MyRestPercent,
 * OppRestPercent and CostRate. FindOptimumArmy scores each pass's army with BattleSeries as
 * ScoreBaseline, then scores six trades against it through TryCandidate. All shared state is
 * global: the dice, the settings, the tables, LineBuffer and BattleLog.
 */
#include "bench/reference.h"

#include <cstdio>
#include <vector>

#include "engine/dice.h"
#include "engine/exception.h"
#include "engine/settings.h"
#include "engine/tables.h"

namespace reference {
namespace {

// Formats one log line into LineBuffer and appends it to BattleLog.
template <typename... Args>
void AppendLine(const char* format, Args... args)
{
    // Output longer than LineBuffer is cut to fit, terminator kept, before it is appended; every
    // caller casts its numbers to long to match the %li conversions.
    std::snprintf(LineBuffer, sizeof LineBuffer, format, args...);
    BattleLog.Append(LineBuffer);
}

// A side's die for a phase: RandomBelow(10) plus the modifier, kept in 0..15.
int32_t RollDie(int32_t modifier)
{
    // Example: a modifier of 8 and a roll of 9 give 17, kept at 15; a modifier of -3 and a roll of
    // 1 give 0. The die then indexes the rows of CasualtyTable and MoraleLossTable.
    int32_t die = RandomBelow(10) + modifier;
    if (die < 0)
        die = 0;
    if (die > 15)
        die = 15;
    return die;
}

// The values a side keeps for a whole battle; the artillery fire and cavalry shock values are
// already divided by the terrain's divisors.
struct Side {
    int32_t fireModifier;
    int32_t shockModifier;
    int32_t fireColumn;
    int32_t shockColumn;
    int32_t infFire;
    int32_t cavFire;
    int32_t artFire;
    int32_t infShock;
    int32_t cavShock;
    int32_t artShock;
};

// Each count first drops from scaled units to whole men or guns, then is multiplied by its value
// and divided; each term truncates on its own. Example: 10,000 infantry with infFire 100 give
// 10000 * 100 / 1000 = 1000.
int32_t FireStrength(const Army& army, const Side& side)
{
    return (army.Inf / Scale * side.infFire) / 1000 + (army.Cav / Scale * side.cavFire) / 1000
        + (army.Art / Scale * side.artFire) / 10;
}

// FightBattle passes !assault for the attacker, so in an assault the attacking cavalry adds
// nothing to shock strength; artillery here divides by 100, not by 10 as in fire.
int32_t ShockStrength(const Army& army, const Side& side, bool withCavalry)
{
    int32_t strength = (army.Inf / Scale * side.infShock) / 1000;
    if (withCavalry)
        strength += (army.Cav / Scale * side.cavShock) / 1000;
    return strength + (army.Art / Scale * side.artShock) / 100;
}

// The division by CasualtyDivisor comes first, so a positive strength below CasualtyDivisor
// inflicts no loss at all; the result is in scaled units, like the counts it is taken from.
int32_t Loss(int32_t enemyStrength, int32_t enemyDie, int32_t enemyColumn)
{
    return enemyStrength / CasualtyDivisor * CasualtyTable[enemyDie][enemyColumn] * (Scale / 100);
}

// Called with the enemy's die and column, since the loss is what the enemy inflicts.
int32_t MoraleLoss(int32_t enemyDie, int32_t enemyColumn)
{
    return MoraleLossTable[enemyDie][enemyColumn] / MoraleDivisor;
}

void StatusLine(const Army& a, const Army& d)
{
    AppendLine("%6li %6li %4li %3li %6li %6li %4li %3li\n", long(a.Inf / Scale), long(a.Cav / Scale),
        long(a.Art / Scale), long(a.Morale), long(d.Inf / Scale), long(d.Cav / Scale), long(d.Art / Scale),
        long(d.Morale));
}

// An army with troops left but morale at zero or below counts as broken, as does one with every
// arm at zero.
bool Broken(const Army& army)
{
    return army.Morale <= 0 || (army.Inf == 0 && army.Cav == 0 && army.Art == 0);
}

// One round's losses and morale, steps 3 to 8 of a fire round and 3 to 8 of a
// shock round. Returns 0 or 1 when the battle ends, -1 when it goes on.
int FightRound(Army& attacker, Army& defender, int32_t attackerStrength, int32_t defenderStrength, int32_t attackerDie,
    int32_t defenderDie, int32_t attackerColumn, int32_t defenderColumn, bool moraleOnlyOnLoss, bool log)
{
    // Both losses come from strengths measured before either side is hit, so the two sides strike
    // at once.
    const int32_t attackerLoss = Loss(defenderStrength, defenderDie, defenderColumn);
    const int32_t defenderLoss = Loss(attackerStrength, attackerDie, attackerColumn);
    // The return value only chooses the log line; an army that cannot bear its loss ends with all
    // counts zero, which Broken catches below.
    if (ApplyLoss(attacker, attackerLoss) == 1 && log)
        BattleLog.Append("The attacker is destroyed\n");
    if (ApplyLoss(defender, defenderLoss) == 1 && log)
        BattleLog.Append("The defender is destroyed\n");
    // In a fire round a side whose loss truncated to zero keeps its morale; in a shock round it
    // always loses morale.
    if (!moraleOnlyOnLoss || attackerLoss > 0) {
        attacker.Morale -= MoraleLoss(defenderDie, defenderColumn);
        if (attacker.Morale <= 0 && log)
            BattleLog.Append("Attacker retreats\n");
    }
    if (!moraleOnlyOnLoss || defenderLoss > 0) {
        defender.Morale -= MoraleLoss(attackerDie, attackerColumn);
        if (defender.Morale <= 0 && log)
            BattleLog.Append("Defender retreats\n");
    }
    if (log)
        StatusLine(attacker, defender);
    // The attacker is tested first, so when both break in the same round the result is 0, as for
    // an attacker's defeat.
    if (Broken(attacker))
        return 0;
    if (Broken(defender))
        return 1;
    return -1;
}

// Adds one battle's value x to a quotient/remainder average over n battles.
void Accumulate(int32_t& q, int32_t& r, int32_t x, int32_t n)
{
    // The average is kept as q plus r / n, never as a full sum. Example: n = 4 and two values of
    // 5: r = 5, q = 1, r = 1; then r = 6, q = 2, r = 2, which is 10 / 4.
    r = r + x;
    q = q + r / n;
    r = r % n;
}

// The cost of one battle's losses for one side.
int32_t BattleCost(const Army& start, const Army& after)
{
    // Artillery is counted in hundredths of a gun, multiplied by 100 before dividing by Scale, so
    // losses of a fraction of a gun still cost.
    return ((start.Inf - after.Inf) / Scale) * InfCost + ((start.Cav - after.Cav) / Scale) * CavCost
        + (((start.Art - after.Art) * 100) / Scale) * ArtCost;
}

// Divides as the floating-point unit would with its faults trapped: 0 / 0 is
// an invalid operation, x / 0 a division by zero.
long double Divide(long double numerator, long double denominator)
{
    // In BattleSeries both sides' cost averages are 0 when nobody loses anything, so the score
    // divides 0 by 0 and throws EInvalidOp.
    if (denominator == 0) {
        if (numerator == 0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return numerator / denominator;
}

}  // namespace

// 7 * loss is computed in 32 bits; 306,783,378, the header's limit, is the largest loss for which
// it fits, since seven times it is 2,147,483,646.
int ApplyLoss(Army& army, int32_t loss)
{
    army.Inf -= (7 * loss) / 9;
    army.Cav -= loss / 9;
    army.Art -= loss / 900;
    // A shortfall in one arm passes on to the others. Example: loss 900 on 0 infantry, 10,000
    // cavalry and 10 artillery gives -700, 9900, 9; then artillery takes -700 / 200 = -3 to 6,
    // cavalry takes -350 to 9550, and infantry is 0.
    if (army.Inf < 0) {
        army.Art += army.Inf / 200;
        army.Cav += army.Inf / 2;
        army.Inf = 0;
    }
    if (army.Cav < 0) {
        army.Inf += army.Cav / 2;
        army.Art += army.Cav / 200;
        army.Cav = 0;
        if (army.Inf < 0) {
            army.Art += army.Inf / 100;
            army.Inf = 0;
        }
    }
    if (army.Art < 0) {
        // Each missing gun costs 50 men of infantry and 50 of cavalry.
        army.Inf += 50 * army.Art;
        army.Cav += 50 * army.Art;
        army.Art = 0;
        // From here the two remaining arms cover each other; 1 is returned only when both run out,
        // so all three arms are then zero.
        if (army.Inf < 0) {
            army.Cav += army.Inf;
            army.Inf = 0;
            if (army.Cav < 0) {
                army.Cav = 0;
                return 1;
            }
        }
        if (army.Cav < 0) {
            army.Inf += army.Cav;
            army.Cav = 0;
            if (army.Inf < 0) {
                army.Inf = 0;
                return 1;
            }
        }
    }
    return 0;
}

int FightBattle(Army& attacker, Army& defender, int withLog)
{
    const bool log = withLog != 0;
    // 1. The first line.
    if (log)
        BattleLog.Replace("Battle begin\n");

    // 2. Die modifiers.
    const int32_t* terrain = TerrainTable[TerrainIndex];
    // Zero-initialised; every field is set in steps 2 to 4 before any round reads it.
    Side a{};
    Side d{};
    // Only the attacker's modifiers fall by the fortress level.
    a.fireModifier = AttackerFire - terrain[AttackerFirePenalty] - FortressLevel;
    a.shockModifier = AttackerShock - terrain[AttackerShockPenalty] - FortressLevel;
    d.fireModifier = DefenderFire - terrain[DefenderFirePenalty];
    d.shockModifier = DefenderShock - terrain[DefenderShockPenalty];
    if (CrossWater) {
        a.shockModifier -= CrossingShockPenalty;
        a.fireModifier -= CrossingFirePenalty;
    }
    // A side gets the terrain's cavalry bonus when the other has less than half its cavalry; the
    // attacker never gets it in an assault. Example: 5000 against 2000 gives 4000 < 5000, so the
    // attacker gains it.
    if (2 * defender.Cav < attacker.Cav && FortressLevel == 0)
        a.shockModifier += terrain[CavalryBonus];
    if (2 * attacker.Cav < defender.Cav)
        d.shockModifier += terrain[CavalryBonus];

    // 3. Columns.
    const int32_t* attackerRow = LevelTable[attacker.Level];
    const int32_t* defenderRow = LevelTable[defender.Level];
    const int32_t cA = attackerRow[UnitClass];
    const int32_t cD = defenderRow[UnitClass];
    // In an assault the defender uses the fortress column in both phases.
    const bool assault = FortressLevel != 0;
    if (assault) {
        a.fireColumn = AssaultFireColumnTable[cA][cD];
        a.shockColumn = AssaultShockColumnTable[cA][cD];
        d.fireColumn = FortressColumnTable[cD][cA];
        d.shockColumn = FortressColumnTable[cD][cA];
    } else {
        a.fireColumn = FireColumnTable[cA][cD];
        d.fireColumn = FireColumnTable[cD][cA];
        a.shockColumn = ShockColumnTable[cA][cD];
        d.shockColumn = ShockColumnTable[cD][cA];
    }

    // 4. Combat values.
    a.infFire = attackerRow[InfFire];
    a.cavFire = attackerRow[CavFire];
    a.artFire = attackerRow[ArtFire] / terrain[AttackerArtDivisor];
    a.infShock = attackerRow[InfShock];
    a.cavShock = attackerRow[CavShock] / terrain[AttackerCavDivisor];
    a.artShock = attackerRow[ArtShock];
    d.infFire = defenderRow[InfFire];
    d.cavFire = defenderRow[CavFire];
    d.artFire = defenderRow[ArtFire] / terrain[DefenderArtDivisor];
    d.infShock = defenderRow[InfShock];
    d.cavShock = defenderRow[CavShock] / terrain[DefenderCavDivisor];
    d.artShock = defenderRow[ArtShock];

    // 5. The day number.
    for (int32_t day = 1;; ++day) {
        // 6. Fire phase.
        if (log)
            AppendLine("Day %i Fire phase\n", day);
        // One die per side holds for the whole phase; the attacker draws first, and this order
        // fixes which values of the seeded sequence each side gets.
        int32_t attackerDie = RollDie(a.fireModifier);
        int32_t defenderDie = RollDie(d.fireModifier);
        for (int32_t round = 0; round < RoundsPerPhase; ++round) {
            const int32_t attackerStrength = FireStrength(attacker, a);
            const int32_t defenderStrength = FireStrength(defender, d);
            const int end = FightRound(attacker, defender, attackerStrength, defenderStrength, attackerDie, defenderDie,
                a.fireColumn, d.fireColumn, true, log);
            if (end >= 0)
                return end;
        }

        // 7. Shock phase.
        if (log)
            AppendLine("Day %i Shock phase\n", day);
        attackerDie = RollDie(a.shockModifier);
        defenderDie = RollDie(d.shockModifier);
        for (int32_t round = 0; round < RoundsPerPhase; ++round) {
            // Strengths are measured afresh each round from the armies as the last round left
            // them.
            const int32_t attackerStrength = ShockStrength(attacker, a, !assault);
            const int32_t defenderStrength = ShockStrength(defender, d, true);
            // A crush ends the battle before any loss of this round. Example: attacker 1001
            // against defender 100 gives 1000 < 1001, a crush; two strengths of 0 crush nobody.
            if (10 * defenderStrength < attackerStrength) {
                if (log)
                    BattleLog.Append("Attacker has crushed defender!\n");
                defender.Inf = defender.Cav = defender.Art = defender.Morale = 0;
                return 1;
            }
            if (10 * attackerStrength < defenderStrength) {
                if (log)
                    BattleLog.Append("Defender has crushed attacker!\n");
                attacker.Inf = attacker.Cav = attacker.Art = attacker.Morale = 0;
                return 0;
            }
            const int end = FightRound(attacker, defender, attackerStrength, defenderStrength, attackerDie, defenderDie,
                a.shockColumn, d.shockColumn, false, log);
            if (end >= 0)
                return end;
        }
        // 8. The next day.
    }
}

long double BattleSeries(const Army& own, const Army& opponent, int withLog)
{
    const bool log = withLog != 0;
    // Read once, so the loop bound and every average's divisor agree.
    const int32_t n = SeriesLength;

    // 1. Averages and the win count.
    Army ownQ{}, ownR{}, oppQ{}, oppR{};
    int32_t ownCostQ = 0, ownCostR = 0, oppCostQ = 0, oppCostR = 0;
    int32_t wins = 0;

    // 2. The first lines.
    if (log) {
        BattleLog.Replace("A series of battles\n");
        AppendLine("Start armies:\n%6li %6li %4li %3li %6li %6li %4li %3li\n", long(own.Inf / Scale),
            long(own.Cav / Scale), long(own.Art / Scale), long(own.Morale), long(opponent.Inf / Scale),
            long(opponent.Cav / Scale), long(opponent.Art / Scale), long(opponent.Morale));
    }

    // 3. The battles.
    for (int32_t i = 0; i < n; ++i) {
        // Each battle fights copies, so own and opponent stay the start armies; wins counts the
        // attacker's wins, whichever army AttackerSign makes the attacker.
        Army ownCopy = own;
        Army oppCopy = opponent;
        const int result = AttackerSign == 1.0f ? FightBattle(ownCopy, oppCopy, 0) : FightBattle(oppCopy, ownCopy, 0);
        if (result != 0)
            ++wins;
        Accumulate(ownQ.Inf, ownR.Inf, ownCopy.Inf, n);
        Accumulate(ownQ.Cav, ownR.Cav, ownCopy.Cav, n);
        Accumulate(ownQ.Art, ownR.Art, ownCopy.Art, n);
        Accumulate(oppQ.Inf, oppR.Inf, oppCopy.Inf, n);
        Accumulate(oppQ.Cav, oppR.Cav, oppCopy.Cav, n);
        Accumulate(oppQ.Art, oppR.Art, oppCopy.Art, n);
        const int32_t ownCost = BattleCost(own, ownCopy);
        const int32_t oppCost = BattleCost(opponent, oppCopy);
        // The same quotient and remainder average as Accumulate, written out for the costs.
        ownCostR += ownCost;
        oppCostR += oppCost;
        ownCostQ += ownCostR / n;
        oppCostQ += oppCostR / n;
        ownCostR %= n;
        oppCostR %= n;
    }

    // 4. The last lines.
    if (log) {
        AppendLine("Average rests:\n%6li %6li %4li %6li %6li %4li \n", long(ownQ.Inf / Scale), long(ownQ.Cav / Scale),
            long(ownQ.Art / Scale), long(oppQ.Inf / Scale), long(oppQ.Cav / Scale), long(oppQ.Art / Scale));
        AppendLine("Attacker has won %8li from %8li\n", long(wins), long(n));
    }

    // 5. The results.
    using Extended = long double;
    // The conversion truncates toward zero: 61,234 wins of 100,000 give 61.234, so 61.
    WinPercent = int32_t(Divide(Extended(wins) * 100, Extended(n)));
    // Guns weigh as 100 men in the rest percentages.
    const int32_t ownRest = ownQ.Inf + ownQ.Cav + 100 * ownQ.Art;
    const int32_t ownStart = own.Inf + own.Cav + 100 * own.Art;
    MyRestPercent = int32_t(Divide(Extended(ownRest) * 100, Extended(ownStart)));
    const int32_t oppRest = oppQ.Inf + oppQ.Cav + 100 * oppQ.Art;
    const int32_t oppStart = opponent.Inf + opponent.Cav + 100 * opponent.Art;
    OppRestPercent = int32_t(Divide(Extended(oppRest) * 100, Extended(oppStart)));
    // For costs that are not negative the quotient lies in -100..100. Example: opponent 300, own
    // 100 give 200 * 100 / 300, about 66.67, less ScoreBaseline; CostRate truncates it.
    const int32_t divisor = oppCostQ > ownCostQ ? oppCostQ : ownCostQ;
    const Extended score
        = Divide(Extended(oppCostQ - ownCostQ) * 100, Extended(divisor)) - Extended(ScoreBaseline);
    CostRate = int32_t(score);
    return score;
}

void TryCandidate(const Army& candidate, const Army& opponent, Army& best, float& score, float& bestScore)
{
    const long double result = BattleSeries(candidate, opponent, 0);
    score = float(result);
    // Strictly greater, so on equal scores the earlier candidate stays best.
    if (score > bestScore) {
        best = candidate;
        bestScore = score;
    }
}

SearchEnd FindOptimumArmy(const Army& own, const Army& opponent, int passCap)
{
    Army best = own;
    Army current = own;
    Army neighbour = own;
    float gain = 0.0f;
    // A start of 1 makes the loop run at least one pass.
    float bestGain = 1.0f;
    int passes = 0;
    int revisits = 0;
    std::vector<Army> starts;

    // ScoreBaseline holds the current army's score, so every candidate's score is its gain over
    // it; a pass where no trade gains ends the search.
    while (bestGain > 0.0f) {
        if (passes == passCap)
            return SearchEnd{best, current, passes, revisits, false};
        ++passes;
        bestGain = 0.0f;
        current = best;
        // A revisit is only counted; it does not stop the search.
        for (const Army& start : starts)
            if (start == current) {
                ++revisits;
                break;
            }
        starts.push_back(current);
        // Cleared first so that the current army's series returns its own score, which then
        // becomes the baseline.
        ScoreBaseline = 0.0f;
        ScoreBaseline = float(BattleSeries(current, opponent, 0));

        // 1: 1000 cavalry become infantry, when some cavalry is left.
        neighbour.Inf = current.Inf + 1000 * Scale;
        neighbour.Cav = current.Cav - 1000 * Scale;
        neighbour.Art = current.Art;
        gain = 0.0f;
        if (neighbour.Cav > 0)
            TryCandidate(neighbour, opponent, best, gain, bestGain);

        // 2: 1000 infantry become cavalry.
        neighbour.Inf = current.Inf - 1000 * Scale;
        neighbour.Cav = current.Cav + 1000 * Scale;
        neighbour.Art = current.Art;
        gain = 0.0f;
        if (neighbour.Inf >= 0)
            TryCandidate(neighbour, opponent, best, gain, bestGain);

        // 3: 10 guns become 1000 infantry.
        neighbour.Inf = current.Inf + 1000 * Scale;
        neighbour.Cav = current.Cav;
        neighbour.Art = current.Art - 10 * Scale;
        gain = 0.0f;
        if (neighbour.Art >= 0)
            TryCandidate(neighbour, opponent, best, gain, bestGain);

        // 4: 1000 infantry become 10 guns.
        neighbour.Inf = current.Inf - 1000 * Scale;
        neighbour.Cav = current.Cav;
        neighbour.Art = current.Art + 10 * Scale;
        gain = 0.0f;
        if (neighbour.Inf >= 0)
            TryCandidate(neighbour, opponent, best, gain, bestGain);

        // 5: 10 guns become 1000 cavalry.
        neighbour.Inf = current.Inf;
        neighbour.Cav = current.Cav + 1000 * Scale;
        neighbour.Art = current.Art - 10 * Scale;
        gain = 0.0f;
        if (neighbour.Art >= 0)
            TryCandidate(neighbour, opponent, best, gain, bestGain);

        // 6: 1000 cavalry become 10 guns.
        neighbour.Inf = current.Inf;
        neighbour.Cav = current.Cav - 1000 * Scale;
        neighbour.Art = current.Art + 10 * Scale;
        gain = 0.0f;
        if (neighbour.Cav >= 0)
            TryCandidate(neighbour, opponent, best, gain, bestGain);
    }

    // After the last pass best equals current, so ScoreBaseline is the result army's own score.
    AppendLine("Inf %li\tCav %li\tArt %li\tEffect %3.2f", long(best.Inf / Scale), long(best.Cav / Scale),
               long(best.Art / Scale), double(ScoreBaseline));
    return SearchEnd{best, current, passes, revisits, true};
}

}  // namespace reference
