// The dice and the program's start state.
#include <cstring>
#include <string>

#include "engine/dice.h"
#include "engine/settings.h"
#include "tests/engine/fixture.h"

namespace {

// What the engine's program-wide state holds before any code of the program
// runs, captured during static initialisation of this test program.
struct StartSnapshot {
    // Each initialiser reads its global when the object is built: the one below copies the state
    // before any test runs, a later StartSnapshot{} the state at that moment.
    uint64_t diceState = Dice.State();
    int32_t attackerFire = AttackerFire, attackerShock = AttackerShock;
    int32_t defenderFire = DefenderFire, defenderShock = DefenderShock;
    int32_t fortressLevel = FortressLevel, terrainIndex = TerrainIndex;
    bool crossWater = CrossWater;
    float attackerSign = AttackerSign;
    int32_t seriesLength = SeriesLength, infCost = InfCost, cavCost = CavCost, artCost = ArtCost;
    float scoreBaseline = ScoreBaseline;
    int32_t costRate = CostRate, winPercent = WinPercent, myRestPercent = MyRestPercent,
            oppRestPercent = OppRestPercent;
    std::string log = BattleLog.Text();
    bool lineBufferZero = LineBufferIsZero();

    // True only if every char of LineBuffer is 0.
    static bool LineBufferIsZero()
    {
        for (char c : LineBuffer)
            if (c != 0)
                return false;
        return true;
    }
};

const StartSnapshot AtStaticInit;

void ExpectStartValues(const StartSnapshot& s)
{
    EXPECT_EQ(s.diceState, 0x00000000015A4E36u);
    EXPECT_EQ(s.attackerFire, 2);
    EXPECT_EQ(s.attackerShock, 2);
    EXPECT_EQ(s.defenderFire, 2);
    EXPECT_EQ(s.defenderShock, 2);
    EXPECT_EQ(s.fortressLevel, 0);
    EXPECT_EQ(s.terrainIndex, 0);
    EXPECT_FALSE(s.crossWater);
    EXPECT_EQ(s.attackerSign, 1.0f);
    EXPECT_EQ(s.seriesLength, 0);
    EXPECT_EQ(s.infCost, 6);
    EXPECT_EQ(s.cavCost, 18);
    EXPECT_EQ(s.artCost, 4000);
    EXPECT_EQ(s.scoreBaseline, 0.0f);
    EXPECT_EQ(s.costRate, 0);
    EXPECT_EQ(s.winPercent, 0);
    EXPECT_EQ(s.myRestPercent, 0);
    EXPECT_EQ(s.oppRestPercent, 0);
    EXPECT_EQ(s.log, "");
    EXPECT_TRUE(s.lineBufferZero);
}

TEST(StartState, EverySettingResultLogAndTheDiceHoldTheirStartValues)
{
    ExpectStartValues(AtStaticInit);
}

TEST(StartState, ResetEngineStatePutsEverythingBack)
{
    AttackerFire = AttackerShock = DefenderFire = DefenderShock = 9;
    FortressLevel = TerrainIndex = 3;
    CrossWater = true;
    AttackerSign = -1.0f;
    SeriesLength = InfCost = CavCost = ArtCost = 5;
    ScoreBaseline = 1.5f;
    CostRate = WinPercent = MyRestPercent = OppRestPercent = 7;
    BattleLog.Replace("text\n");
    // LineBuffer is written too, so the reset is seen to clear it.
    std::strcpy(LineBuffer, "line");
    Dice.Draw();

    // SeedDice follows the reset so the dice are compared as seeded, alongside every other global
    // as reset.
    ResetEngineState();
    SeedDice();
    ExpectStartValues(StartSnapshot{});
}

TEST_F(EngineTest, TheFirstDrawsAreTheFixedValues)
{
    // The first three raw draws from the seeded state.
    EXPECT_EQ(Dice.Draw(), 1410184549);
    EXPECT_EQ(Dice.Draw(), 672584604);
    EXPECT_EQ(Dice.Draw(), 1915668986);
}

TEST_F(EngineTest, RandomBelowTenGivesTheFixedDice)
{
    // The first four, 9, 4, 6, 4, are the day 1 fire and shock dice that the battle tests name.
    const int32_t expected[24] = {9, 4, 6, 4, 2, 3, 6, 4, 6, 1, 1, 4, 0, 2, 3, 9, 3, 8, 6, 5, 1, 1, 2, 7};
    for (int32_t value : expected)
        EXPECT_EQ(RandomBelow(10), value);
}

TEST_F(EngineTest, DrawsAreNeverNegativeAndDiceStayBelowTen)
{
    // 100,000 rounds, each one raw draw and one die, all continuing from the fixture's seed.
    for (int i = 0; i < 100000; ++i) {
        ASSERT_GE(Dice.Draw(), 0);
        const int32_t die = RandomBelow(10);
        ASSERT_GE(die, 0);
        ASSERT_LE(die, 9);
    }
}

TEST_F(EngineTest, RandomBelowZeroDoesNotDraw)
{
    const uint64_t before = Dice.State();
    // A bound of 0 returns 0 without a draw, so the next die is still the first, 9.
    EXPECT_EQ(RandomBelow(0), 0);
    EXPECT_EQ(Dice.State(), before);
    EXPECT_EQ(RandomBelow(10), 9);
}

TEST_F(EngineTest, RandomBelowOneDrawsOnce)
{
    const uint64_t before = Dice.State();
    // A bound of 1 still spends a draw although it gives 0.
    EXPECT_EQ(RandomBelow(1), 0);
    EXPECT_EQ(Dice.State(), StateAfter(before, 1));
    EXPECT_EQ(RandomBelow(10), 4);  // the second die of the sequence
}

}  // namespace
