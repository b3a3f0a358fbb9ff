/*
 * Tests how BuildBattleSetup turns a battle form's texts, checkbox and morale choices into two
 * armies while writing the shared commander, fortress, terrain, water and sign settings, and also
 * tests InitialMorale, SetSeriesLength and SetCostWeights. Fixture tests start from
 * ResetEngineState and SeedDice, so each one begins from the same settings and dice. The Written
 * snapshot lets a refused entry be shown to change no setting and draw no die.
 */
#include "window/analysis/setup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/battle.h"
#include "engine/dice.h"
#include "engine/exception.h"
#include "engine/settings.h"
#include "tests/analysis/form_entries.h"

namespace {

// The settings that the input step may write, to see what it changed.
struct Written {
    // Default member initialisers read the globals when a Written is built, so each Written{} is a
    // snapshot of that moment, and the defaulted == compares every member, the float sign by exact
    // value.
    int32_t attackerFire = AttackerFire, attackerShock = AttackerShock;
    int32_t defenderFire = DefenderFire, defenderShock = DefenderShock;
    int32_t fortress = FortressLevel, terrain = TerrainIndex;
    bool crossWater = CrossWater;
    float sign = AttackerSign;
    int32_t length = SeriesLength, infCost = InfCost, cavCost = CavCost, artCost = ArtCost;
    uint64_t dice = Dice.State();
    friend bool operator==(const Written&, const Written&) = default;
};

class Setup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Puts the settings back to their start values so writes from an earlier test cannot leak
        // in; SeedDice then fixes the dice so the battle results here repeat.
        ResetEngineState();
        SeedDice();
    }
};

TEST_F(Setup, FormValuesGiveTheWorkedBattle)
{
    // Settings away from their start values, so that each write shows.
    AttackerFire = AttackerShock = DefenderFire = DefenderShock = 9;
    FortressLevel = 3;
    TerrainIndex = 4;
    CrossWater = true;
    AttackerSign = -1.0f;

    // With FormEntries unchanged, each setting returns to its start value (commanders 2, fortress
    // 0, Plains, no crossing, sign +1), and each differs from what was just set.
    BattleArmies armies = BuildBattleSetup(FormEntries());

    // Form counts are in thousands, as 2147483 becoming 2,147,483,000 shows further down;
    // FormEntries gives two equal armies of 10,000,000 men, morale 150, Level 0.
    const Army start{10'000'000, 0, 0, 150, 0};
    EXPECT_EQ(armies.Own, start);
    EXPECT_EQ(armies.Opponent, start);
    EXPECT_EQ(AttackerFire, 2);
    EXPECT_EQ(AttackerShock, 2);
    EXPECT_EQ(DefenderFire, 2);
    EXPECT_EQ(DefenderShock, 2);
    EXPECT_EQ(FortressLevel, 0);
    EXPECT_EQ(TerrainIndex, 0);
    EXPECT_FALSE(CrossWater);
    EXPECT_EQ(AttackerSign, 1.0f);

    // These are the armies and settings of BattleTest.WorkedBattle, and with the seeded dice the
    // outcome matches it: result 1 and the same survivors.
    EXPECT_EQ(FightBattle(armies.Own, armies.Opponent, 1), 1);
    EXPECT_EQ(armies.Own, (Army{9'634'905, 0, 0, 70, 0}));
    EXPECT_EQ(armies.Opponent, (Army{9'385'397, 0, 0, -15, 0}));
}

TEST_F(Setup, EveryEntryReachesItsPlace)
{
    BattleSetupEntries e = FormEntries();
    e.MyInf = "    1";
    e.MyCav = "    2";
    e.MyArti = "    3";
    e.MyLevel = "   60";
    e.OppInf = "    5";
    e.OppCav = "    6";
    e.OppArt = "    7";
    e.OppLevel = "    9";
    e.MyCS = "   11";
    e.MyCF = "   12";
    e.OppCS = "   13";
    e.OppCF = "   14";
    e.Fortress = "-3";
    e.CrossWaterBox = true;
    e.MyMorale = {6, 10, 10, 10, 0};   // "Shiite islam": the highest morale
    e.OppMorale = {3, 0, 5, 0, 10};    // "Catholicism": the lowest at level 0

    // Own morale 600 + 100 + 10 + 25 + 25 + 25 = 785 matches InitialMorale(60, 6, 10, 10, 10, 0)
    // below; the opponent's sum is 275 - 10 - 25 - 25 = 215. Levels stay as entered, 60 and 9.
    const Army own{1000, 2000, 3000, 600 + 100 + 10 + 25 + 25 + 25, 60};
    const Army opp{5000, 6000, 7000, 275 - 10 - 25 - 25, 9};

    BattleArmies iAm = BuildBattleSetup(e);
    EXPECT_EQ(iAm.Own, own);
    EXPECT_EQ(iAm.Opponent, opp);
    EXPECT_EQ(AttackerShock, 11);
    EXPECT_EQ(AttackerFire, 12);
    EXPECT_EQ(DefenderShock, 13);
    EXPECT_EQ(DefenderFire, 14);
    EXPECT_EQ(AttackerSign, 1.0f);
    EXPECT_EQ(FortressLevel, -3);
    EXPECT_TRUE(CrossWater);

    // "They are": the same records, the commander values swapped.
    e.iam = false;
    // With iam false only the commander values change sides and AttackerSign turns to -1; Own and
    // Opponent come back exactly as before.
    BattleArmies theyAre = BuildBattleSetup(e);
    EXPECT_EQ(theyAre.Own, own);
    EXPECT_EQ(theyAre.Opponent, opp);
    EXPECT_EQ(AttackerShock, 13);
    EXPECT_EQ(AttackerFire, 14);
    EXPECT_EQ(DefenderShock, 11);
    EXPECT_EQ(DefenderFire, 12);
    EXPECT_EQ(AttackerSign, -1.0f);
}

TEST(InitialMorale, ExtremesAndDefault)
{
    EXPECT_EQ(InitialMorale(60, 6, 10, 10, 10, 0), 785);
    // Religion 3, no offensive or quality and serfdom 10 at Level 0 give 90 whatever the land
    // choice from 0 to 5.
    for (int land = 0; land <= 5; ++land)
        EXPECT_EQ(InitialMorale(0, 3, 0, land, 0, 10), 90);
    EXPECT_EQ(InitialMorale(0, 4, 5, 5, 5, 5), 150);
    // The expected value is kept as its parts: 410 + 10 - 8 + 10 - 10 - 20 = 392.
    EXPECT_EQ(InitialMorale(26, 0, 1, 7, 3, 9), 410 + 10 - 8 + 10 - 10 - 20);
}

TEST_F(Setup, TerrainOnlyOnAnExactMatch)
{
    BattleSetupEntries e = FormEntries();
    const char* names[] = {"Plains", "Forest", "Mountain", "Desert", "Marsh"};
    // Counting down from 4 makes each expected index differ from the one left by the call before,
    // so a missed write fails.
    for (int i = 4; i >= 0; --i) {
        e.Terrain = names[i];
        BuildBattleSetup(e);
        EXPECT_EQ(TerrainIndex, i) << names[i];
    }
    // Mountain, index 2, is set first so a refused text shows as TerrainIndex left at 2: a change
    // of case, an extra space, a prefix, an empty string or an unknown name leaves the setting as
    // it was.
    e.Terrain = "Mountain";
    BuildBattleSetup(e);
    for (const char* text : {"mountain", "forest", "Forest ", " Forest", "FOREST", "Fores", "", "Swamp"}) {
        e.Terrain = text;
        BuildBattleSetup(e);
        EXPECT_EQ(TerrainIndex, 2) << '"' << text << '"';
    }
}

TEST_F(Setup, FortressAsItComes)
{
    BattleSetupEntries e = FormEntries();
    // The fortress text is read as a leading integer: empty or non-numeric text gives 0, a leading
    // space and a sign are allowed, and anything after the digits is ignored, so '7 guns' gives 7.
    for (auto [text, level] : {std::pair{"", 0}, {"abc", 0}, {" 5", 5}, {"-3", -3}, {"7 guns", 7}}) {
        FortressLevel = 99;
        e.Fortress = text;
        BuildBattleSetup(e);
        EXPECT_EQ(FortressLevel, level) << '"' << text << '"';
    }
}

TEST_F(Setup, LargestCountsAndLevelsAreTaken)
{
    BattleSetupEntries e = FormEntries();
    // 2147483 is the largest count accepted; times 1000 it is 2,147,483,000, just under the int32
    // maximum of 2,147,483,647.
    e.MyInf = e.MyCav = e.MyArti = "2147483";
    e.OppInf = "0";
    e.OppCav = "    1";
    e.MyLevel = "60";
    e.OppLevel = "+0";
    const BattleArmies armies = BuildBattleSetup(e);
    EXPECT_EQ(armies.Own.Inf, 2'147'483'000);
    EXPECT_EQ(armies.Own.Cav, 2'147'483'000);
    EXPECT_EQ(armies.Own.Art, 2'147'483'000);
    EXPECT_EQ(armies.Own.Level, 60);
    EXPECT_EQ(armies.Opponent.Inf, 0);
    EXPECT_EQ(armies.Opponent.Level, 0);
}

struct RefusedCase {
    std::function<void(BattleSetupEntries&)> change;
    std::string message;
};

TEST_F(Setup, EntriesOutsideTheTablesAreRefusedAndChangeNothing)
{
    using E = BattleSetupEntries&;
    // Values just past each bound are refused with the field's own message: counts outside
    // 0..2147483, texts too big for 32 bits included, Levels outside 0..60, religion -1 or 11, and
    // other morale choices outside 0..10.
    const RefusedCase cases[] = {
        {[](E e) { e.MyInf = "   -5"; }, "Infantry of your army must be 0..2147483"},
        {[](E e) { e.MyInf = "2147484"; }, "Infantry of your army must be 0..2147483"},
        {[](E e) { e.MyCav = "-5"; }, "Cavalry of your army must be 0..2147483"},
        {[](E e) { e.MyArti = "3000000000"; }, "Artillery of your army must be 0..2147483"},
        {[](E e) { e.MyArti = "4294967295"; }, "Artillery of your army must be 0..2147483"},
        {[](E e) { e.MyLevel = "   61"; }, "Level of your army must be 0..60"},
        {[](E e) { e.MyLevel = "99999"; }, "Level of your army must be 0..60"},
        {[](E e) { e.MyLevel = "-1"; }, "Level of your army must be 0..60"},
        {[](E e) { e.OppInf = "-1"; }, "Infantry of the opponent must be 0..2147483"},
        {[](E e) { e.OppCav = "9999999"; }, "Cavalry of the opponent must be 0..2147483"},
        {[](E e) { e.OppArt = "   -5"; }, "Artillery of the opponent must be 0..2147483"},
        {[](E e) { e.OppLevel = "61"; }, "Level of the opponent must be 0..60"},
        {[](E e) { e.MyMorale.Religion = -1; }, "Religion of your army must be selected"},
        {[](E e) { e.MyMorale.Religion = 11; }, "Religion of your army must be selected"},
        {[](E e) { e.MyMorale.Offensive = 11; }, "Offensive of your army must be 0..10"},
        {[](E e) { e.MyMorale.Land = -1; }, "Land of your army must be 0..10"},
        {[](E e) { e.MyMorale.Quality = 11; }, "Quality of your army must be 0..10"},
        {[](E e) { e.MyMorale.Serfdom = -1; }, "Serfdom of your army must be 0..10"},
        {[](E e) { e.OppMorale.Religion = -1; }, "Religion of the opponent must be selected"},
        {[](E e) { e.OppMorale.Offensive = -1; }, "Offensive of the opponent must be 0..10"},
        {[](E e) { e.OppMorale.Land = 11; }, "Land of the opponent must be 0..10"},
        {[](E e) { e.OppMorale.Quality = -1; }, "Quality of the opponent must be 0..10"},
        {[](E e) { e.OppMorale.Serfdom = 11; }, "Serfdom of the opponent must be 0..10"},
        // The first entry in the order of reading decides.
        {[](E e) { e.OppLevel = "61"; e.MyMorale.Religion = -1; }, "Level of the opponent must be 0..60"},
    };
    // Settings unlike what the entries would write.
    AttackerFire = AttackerShock = DefenderFire = DefenderShock = 9;
    FortressLevel = 3;
    TerrainIndex = 4;
    CrossWater = false;
    AttackerSign = -1.0f;
    // Each setting starts away from both its start value and what the accepted entries would
    // write, and one draw moves the dice off the seed, so any write or draw made before the
    // refusal shows against the snapshot.
    Dice.Draw();
    const Written before;

    BattleSetupEntries accepted = FormEntries();
    accepted.Fortress = "5";
    accepted.CrossWaterBox = true;
    accepted.Terrain = "Forest";
    for (const RefusedCase& c : cases) {
        BattleSetupEntries e = accepted;
        c.change(e);
        try {
            BuildBattleSetup(e);
            ADD_FAILURE() << "taken: " << c.message;
        } catch (const Exception& x) {
            EXPECT_EQ(std::string(x.what()), c.message);
        }
        // Checked whether or not the call threw: every check must run before any setting is
        // written.
        EXPECT_TRUE(Written{} == before) << c.message;
    }
}

TEST_F(Setup, SeriesLengthAndCostWeightsFromTheirTexts)
{
    // The length text is not refused when too large; it wraps into int32: 3,000,000,000 -
    // 4,294,967,296 = -1,294,967,296.
    SetSeriesLength("3000000000");
    EXPECT_EQ(SeriesLength, -1294967296);
    SetSeriesLength("100000");
    EXPECT_EQ(SeriesLength, 100000);
    SetCostWeights("   10", "   20", "   40");
    EXPECT_EQ(InfCost, 10);
    EXPECT_EQ(CavCost, 20);
    EXPECT_EQ(ArtCost, 40);
}

}  // namespace
