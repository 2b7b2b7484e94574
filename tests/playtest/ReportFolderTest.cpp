// A sweep split into shards and joined again: the shards play every
// (policy, level, run) once between them, and the report written from the
// joined shards is the single run's, byte for byte.

#include "tools/playtest/ReportFolder.h"
#include "tests/board/BoardTestSupport.h"
#include "tools/playtest/SweepSpec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

namespace {

using playtest::Policy;
using playtest::ReportFolder;
using playtest::SweepRuns;
using playtest::SweepSpec;

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(SweepShards, EveryPairInExactlyOneShard) {
    SweepSpec spec;
    spec.policies = {Policy::Novice, Policy::Target};
    spec.from = 3;
    spec.to = 7;
    spec.runs = 4;
    spec.seedBase = 1001;
    for (int shards : {1, 3, 7, 40, 41}) {
        std::set<std::tuple<int, int, long>> seen;
        long long played = 0;
        for (int k = 1; k <= shards; ++k) {
            SweepSpec shard = spec;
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
        EXPECT_EQ(played, spec.pairCount()) << shards << " shards";
        EXPECT_EQ(seen.size(), size_t(spec.pairCount())) << shards << " shards";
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

    SweepSpec spec;
    spec.levelsFile = levels;
    spec.policies = {Policy::Novice, Policy::Target};
    spec.from = 1;
    spec.to = 2;
    spec.runs = 3;
    spec.seedBase = 41;
    SweepRuns all(2);
    std::vector<SweepRuns> shards(3, SweepRuns(2));
    for (long long i = 0; i < spec.pairCount(); ++i) {
        const auto p = spec.pairAt(i);
        playtest::RunOptions options;
        options.levelsFile = levels;
        options.policy = spec.policies[p.policy];
        const auto r = playtest::PlaytestBot::play(p.level, p.seed, options);
        ASSERT_NE(r.outcome, "error") << r.error;
        all[p.policy][p.level].push_back(r);
        // Shard runs arrive in any order.
        auto& shard = shards[i % 3][p.policy][p.level];
        shard.insert(shard.begin(), r);
    }
    const auto single = folder.path / "single";
    ASSERT_TRUE(ReportFolder::write(single.string(), spec, table, curve, all, error)) << error;

    SweepRuns joined;
    for (int k = 1; k <= 3; ++k) {
        SweepSpec shardSpec = spec;
        shardSpec.shard = k;
        shardSpec.shards = 3;
        const auto dir = (folder.path / ("shard" + std::to_string(k))).string();
        ASSERT_TRUE(ReportFolder::write(dir, shardSpec, table, curve, shards[k - 1], error));
        SweepSpec read;
        ASSERT_TRUE(ReportFolder::readSpec(dir, read, error)) << error;
        EXPECT_TRUE(read.sameSweep(shardSpec));
        EXPECT_EQ(read.shard, k);
        ASSERT_TRUE(ReportFolder::readRuns(dir, read, joined, error)) << error;
    }
    const auto merged = folder.path / "merged";
    ASSERT_TRUE(ReportFolder::write(merged.string(), spec, table, curve, joined, error)) << error;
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
    SweepSpec spec, read;
    std::string error;
    EXPECT_FALSE(ReportFolder::readSpec(dir, read, error));
    EXPECT_NE(error.find("sweep.txt"), std::string::npos) << error;
    std::ofstream(folder.path / "sweep.txt") << "levels x\nruns many\n";
    EXPECT_FALSE(ReportFolder::readSpec(dir, read, error));
    EXPECT_NE(error.find("bad line 'runs many'"), std::string::npos) << error;

    spec.from = 1;
    spec.to = 5;
    spec.runs = 10;
    std::ofstream(folder.path / "runs.csv")
        << "level,seed,outcome,score,stars,moves_left,moves_used\n"
        << "2,3,won,100,1,0,4\n"
        << "9,3,won,100,1,0,4\n";
    SweepRuns runs;
    EXPECT_FALSE(ReportFolder::readRuns(dir, spec, runs, error));
    EXPECT_NE(error.find("runs.csv:3: level outside the sweep"), std::string::npos) << error;
}

// A sweep's starting boosters, coins and videos are part of it: shards that
// differ in them are not one sweep. Videos are written only when given, so a
// folder without the line reads as none.
TEST(SweepShards, TheRunsMeansTravelWithTheSweep) {
    SweepSpec spec;
    spec.boosters = 2;
    spec.coins = 300;
    spec.videos = 1;
    SweepSpec read;
    std::string error;
    ASSERT_TRUE(SweepSpec::parse(spec.text(), "sweep.txt", read, error)) << error;
    EXPECT_TRUE(read.sameSweep(spec));
    EXPECT_EQ(read.videos, 1);
    SweepSpec plain;
    EXPECT_EQ(plain.text().find("videos"), std::string::npos);
    ASSERT_TRUE(SweepSpec::parse(plain.text(), "sweep.txt", read, error)) << error;
    EXPECT_TRUE(read.sameSweep(plain));
    for (int SweepSpec::*field : {&SweepSpec::boosters, &SweepSpec::coins, &SweepSpec::videos}) {
        SweepSpec other = spec;
        other.*field += 1;
        EXPECT_FALSE(other.sameSweep(spec));
    }
}

} // namespace
