// Shared fixture and helpers of the engine tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/types.h"

// Every test starts from the program's start state: settings, results, log
// and LineBuffer at their start values and the dice freshly seeded.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The operations under test, so that a rule's examples can run on the engine
// and on the plain transcription of the rules alike.
struct Implementation {
    const char* name;
    int (*fightBattle)(Army&, Army&, int);
    int (*applyLoss)(Army&, int32_t);
    long double (*battleSeries)(const Army&, const Army&, int);
    void (*tryCandidate)(const Army&, const Army&, Army&, float&, float&);
};

extern const Implementation EngineImplementation;
extern const Implementation ReferenceImplementation;

class RulesTest : public EngineTest, public ::testing::WithParamInterface<const Implementation*> {
protected:
    const Implementation& impl() const { return *GetParam(); }
};

std::string ImplementationName(const ::testing::TestParamInfo<const Implementation*>& info);

#define INSTANTIATE_FOR_BOTH(suite)                                                                           \
    INSTANTIATE_TEST_SUITE_P(, suite, ::testing::Values(&EngineImplementation, &ReferenceImplementation), \
                             ImplementationName)

// An army of whole men and guns.
Army Troops(int32_t inf, int32_t cav, int32_t guns, int32_t morale, int32_t level);

// The status line of a battle for the two sides' counts (already in whole
// men and guns) and morales.
std::string StatusLine(long aInf, long aCav, long aArt, long aMorale, long dInf, long dCav, long dArt, long dMorale);
std::string StatusLine(const Army& attacker, const Army& defender);

// The log split into its lines, each with its line feed.
std::vector<std::string> Lines(const std::string& text);

// The dice state after `draws` draws from `state`.
uint64_t StateAfter(uint64_t state, int draws);
