#include "window/analysis/setup.h"

#include "engine/exception.h"
#include "engine/settings.h"
#include "engine/tables.h"
#include "window/analysis/atol.h"

namespace {

constexpr std::string_view TerrainNames[TerrainCount] = {"Plains", "Forest", "Mountain", "Desert", "Marsh"};

void Require(bool holds, std::string_view field, std::string_view side, std::string_view range)
{
    if (!holds)
        throw Exception(std::string(field) + " of " + std::string(side) + " must be " + std::string(range));
}

bool IsBonusIndex(int index) { return index >= 0 && index < BonusCount; }

// The counts and the level of one side, converted and checked, in the order
// of the fields on the page.
struct SideNumbers {
    int32_t Inf, Cav, Art, Level;
};

SideNumbers ReadSide(std::string_view inf, std::string_view cav, std::string_view art, std::string_view level,
                     std::string_view side)
{
    const SideNumbers n{Atol(inf), Atol(cav), Atol(art), Atol(level)};
    const std::string counts = CountRange();
    Require(n.Inf >= 0 && n.Inf <= MaxCount, "Infantry", side, counts);
    Require(n.Cav >= 0 && n.Cav <= MaxCount, "Cavalry", side, counts);
    Require(n.Art >= 0 && n.Art <= MaxCount, "Artillery", side, counts);
    Require(n.Level >= 0 && n.Level < LevelCount, "Level", side, "0..60");
    return n;
}

// Refuses the side's first religion or slider entry that selects no entry of
// its table; side is "your army" or "the opponent".
void CheckMoraleEntries(const MoraleEntries& entries, std::string_view side)
{
    Require(IsBonusIndex(entries.Religion), "Religion", side, "selected");
    Require(IsBonusIndex(entries.Offensive), "Offensive", side, "0..10");
    Require(IsBonusIndex(entries.Land), "Land", side, "0..10");
    Require(IsBonusIndex(entries.Quality), "Quality", side, "0..10");
    Require(IsBonusIndex(entries.Serfdom), "Serfdom", side, "0..10");
}

Army MakeArmy(const SideNumbers& n, const MoraleEntries& m)
{
    // Every count is at most MaxCount, so each product is exact in 32 bits.
    return Army{n.Inf * Scale, n.Cav * Scale, n.Art * Scale,
                InitialMorale(n.Level, m.Religion, m.Offensive, m.Land, m.Quality, m.Serfdom), n.Level};
}

}  // namespace

std::string CountRange() { return "0.." + std::to_string(MaxCount); }

int32_t InitialMorale(int32_t level, int32_t religion, int32_t offensive, int32_t land, int32_t quality,
                      int32_t serfdom)
{
    return LevelTable[level][BaseMorale] + ReligionMorale[religion] + OffensiveMorale[offensive] +
           LandMorale[land] + QualityMorale[quality] + SerfdomMorale[serfdom];
}

BattleArmies BuildBattleSetup(const BattleSetupEntries& e)
{
    // Everything is read and checked first, so that a refused entry leaves
    // every setting as it was and draws no die.
    const SideNumbers own = ReadSide(e.MyInf, e.MyCav, e.MyArti, e.MyLevel, "your army");
    const SideNumbers opp = ReadSide(e.OppInf, e.OppCav, e.OppArt, e.OppLevel, "the opponent");
    CheckMoraleEntries(e.MyMorale, "your army");
    CheckMoraleEntries(e.OppMorale, "the opponent");

    // 1.-2. Both records, counts in thousandths.
    const BattleArmies armies{MakeArmy(own, e.MyMorale), MakeArmy(opp, e.OppMorale)};
    // 3. Fortress level, taken as it comes: 0 is a field battle.
    FortressLevel = Atol(e.Fortress);
    // 5. Commander values.
    const int32_t ownShock = Atol(e.MyCS);
    const int32_t ownFire = Atol(e.MyCF);
    const int32_t oppShock = Atol(e.OppCS);
    const int32_t oppFire = Atol(e.OppCF);
    // 6. Terrain, on an exact match only: case and blanks count, and a text
    //    that names none keeps the terrain of the last match.
    for (int i = 0; i < TerrainCount; ++i)
        if (e.Terrain == TerrainNames[i])
            TerrainIndex = i;
    // 7. Water crossing.
    CrossWater = e.CrossWaterBox;
    // 8. The attacker choice places the commander values.
    if (e.iam) {
        AttackerFire = ownFire;
        AttackerShock = ownShock;
        DefenderFire = oppFire;
        DefenderShock = oppShock;
        AttackerSign = 1.0f;
    } else {
        AttackerFire = oppFire;
        AttackerShock = oppShock;
        DefenderFire = ownFire;
        DefenderShock = ownShock;
        AttackerSign = -1.0f;
    }
    return armies;
}

void SetSeriesLength(std::string_view cycleNumber) { SeriesLength = Atol(cycleNumber); }

void SetCostWeights(std::string_view infCost, std::string_view cavCost, std::string_view artCost)
{
    InfCost = Atol(infCost);
    CavCost = Atol(cavCost);
    ArtCost = Atol(artCost);
}
