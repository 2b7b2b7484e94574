// A sweep split into shards and joined again: the shards play every
// (policy, level, run) once between them, and the report written from the
// joined shards is the single run's, byte for byte.

#include "tools/playtest/ReportFolder.h"
#include "tests/board/BoardTestSupport.h"
#include "tools/playtest/SweepPlan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

namespace {

using playtest::Policy;
using playtest::ReportFolder;
using playtest::SweepPlan;
using playtest::SweepRuns;

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(SweepShards, EveryPairInExactlyOneShard) {
    SweepPlan plan;
    plan.policies = {Policy::Novice, Policy::Target};
    plan.from = 3;
    plan.to = 7;
    plan.runs = 4;
    plan.seedBase = 1001;
    for (int shards : {1, 3, 7, 40, 41}) {
        std::set<std::tuple<int, int, long>> seen;
        long long played = 0;
        for (int k = 1; k <= shards; ++k) {
            SweepPlan shard = plan;
            shard.shard = k;
            shard.shards = shards;
            for (long long j = 0; j < shard.shardPairCount(); ++j) {
                const long long i = shard.shardPair(j);
                ASSERT_TRUE(shard.inShard(i));
                const auto p = shard.pairAt(i);
                EXPECT_TRUE(seen.insert({p.policy, p.level, p.seed}).second);
                EXPECT_GE(p.level, 2);
                EXPECT_LE(p.level, 6);
                EXPECT_GE(p.seed, 1001);
                EXPECT_LE(p.seed, 1004);
                ++played;
            }
        }
        EXPECT_EQ(played, plan.pairCount()) << shards << " shards";
        EXPECT_EQ(seen.size(), size_t(plan.pairCount())) << shards << " shards";
    }
}

// Real runs of two small levels by two policies, written once whole and once
// as three shards read back and joined.
TEST(SweepShards, MergedShardsEqualTheSingleRunByteForByte) {
    boardtest::TempFolder folder;
    boardtest::Level easy, hard;
    easy.rows = boardtest::fullBoard("1");
    easy.moves = 6;
    easy.targets = "3000";
    hard.rows = std::vector<std::string>(9, "1 1 2 2 3 3 4 4");
    hard.moves = 3;
    hard.targets = "900000";
    const std::string levels = boardtest::writeLevelFile(folder.path, {easy, hard});
    playtest::LevelFeatureTable table;
    std::string error;
    ASSERT_TRUE(playtest::LevelFeatures::read(levels, table, error)) << error;
    playtest::DifficultyCurve curve;
    ASSERT_TRUE(curve.parse("1 2 0.5 1.0\n", "curve", error)) << error;

    SweepPlan plan;
    plan.levelsFile = levels;
    plan.policies = {Policy::Novice, Policy::Target};
    plan.from = 1;
    plan.to = 2;
    plan.runs = 3;
    plan.seedBase = 41;
    SweepRuns all(2);
    std::vector<SweepRuns> shards(3, SweepRuns(2));
    for (long long i = 0; i < plan.pairCount(); ++i) {
        const auto p = plan.pairAt(i);
        playtest::RunOptions options;
        options.levelsFile = levels;
        options.policy = plan.policies[p.policy];
        const auto r = playtest::PlaytestBot::play(p.level, p.seed, options);
        ASSERT_NE(r.outcome, "error") << r.error;
        all[p.policy][p.level].push_back(r);
        // Shard runs arrive in any order.
        auto& shard = shards[i % 3][p.policy][p.level];
        shard.insert(shard.begin(), r);
    }
    const auto single = folder.path / "single";
    ASSERT_TRUE(ReportFolder::write(single.string(), plan, table, curve, all, error)) << error;

    SweepRuns joined;
    for (int k = 1; k <= 3; ++k) {
        SweepPlan shardPlan = plan;
        shardPlan.shard = k;
        shardPlan.shards = 3;
        const auto dir = (folder.path / ("shard" + std::to_string(k))).string();
        ASSERT_TRUE(ReportFolder::write(dir, shardPlan, table, curve, shards[k - 1], error));
        SweepPlan read;
        ASSERT_TRUE(ReportFolder::readPlan(dir, read, error)) << error;
        EXPECT_TRUE(read.sameSweep(shardPlan));
        EXPECT_EQ(read.shard, k);
        ASSERT_TRUE(ReportFolder::readRuns(dir, read, joined, error)) << error;
    }
    const auto merged = folder.path / "merged";
    ASSERT_TRUE(ReportFolder::write(merged.string(), plan, table, curve, joined, error)) << error;
    for (const char* file : {"difficulty.csv", "runs.csv", "difficulty.png", "sweep.txt"}) {
        EXPECT_FALSE(contents(single / file).empty()) << file;
        EXPECT_EQ(contents(single / file), contents(merged / file)) << file;
    }
    const std::string csv = contents(single / "difficulty.csv");
    EXPECT_NE(csv.find(",win_rate_novice,"), std::string::npos);
    EXPECT_NE(csv.find(",win_rate_target,"), std::string::npos);
}

TEST(SweepShards, BadFilesAreNamedWithTheirLine) {
    boardtest::TempFolder folder;
    const auto dir = folder.path.string();
    SweepPlan plan, read;
    std::string error;
    EXPECT_FALSE(ReportFolder::readPlan(dir, read, error));
    EXPECT_NE(error.find("sweep.txt"), std::string::npos) << error;
    std::ofstream(folder.path / "sweep.txt") << "levels x\nruns many\n";
    EXPECT_FALSE(ReportFolder::readPlan(dir, read, error));
    EXPECT_NE(error.find("bad line 'runs many'"), std::string::npos) << error;

    plan.from = 1;
    plan.to = 5;
    plan.runs = 10;
    std::ofstream(folder.path / "runs.csv")
        << "level,seed,outcome,score,stars,moves_left,moves_used\n"
        << "2,3,won,100,1,0,4\n"
        << "9,3,won,100,1,0,4\n";
    SweepRuns runs;
    EXPECT_FALSE(ReportFolder::readRuns(dir, plan, runs, error));
    EXPECT_NE(error.find("runs.csv:3: level outside the sweep"), std::string::npos) << error;
}

// A sweep's starting boosters, coins and videos are part of it: shards that
// differ in them are not one sweep. Videos are written only when given, so a
// folder without the line reads as none.
TEST(SweepShards, TheRunsMeansTravelWithTheSweep) {
    SweepPlan plan;
    plan.boosters = 2;
    plan.coins = 300;
    plan.videos = 1;
    SweepPlan read;
    std::string error;
    ASSERT_TRUE(SweepPlan::parse(plan.text(), "sweep.txt", read, error)) << error;
    EXPECT_TRUE(read.sameSweep(plan));
    EXPECT_EQ(read.videos, 1);
    SweepPlan plain;
    EXPECT_EQ(plain.text().find("videos"), std::string::npos);
    ASSERT_TRUE(SweepPlan::parse(plain.text(), "sweep.txt", read, error)) << error;
    EXPECT_TRUE(read.sameSweep(plain));
    for (int SweepPlan::*field : {&SweepPlan::boosters, &SweepPlan::coins, &SweepPlan::videos}) {
        SweepPlan other = plan;
        other.*field += 1;
        EXPECT_FALSE(other.sameSweep(plan));
    }
}

} // namespace
