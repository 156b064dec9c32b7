// Throughput of the per-line work of an analysis: the two accounting routines over a chat log written
// by tallyscope-loggen, the six line functions they are built on and the phrase index under them. Bytes per
// second count the bytes of the lines as the routines receive them (without line ends).
//
// The log is the one the build writes beside this program; TALLYSCOPE_BENCH_LOG names another one.
// Without a readable log the benchmark falls back to a few lines of every shape, which measures the
// same code but not the mix of a real fight.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "phrases/phrase_index.h"
#include "tallyscope/accounting.h"
#include "tallyscope/analysis_run.h"
#include "tallyscope/codepage.h"
#include "tallyscope/damage_breakdown.h"
#include "tallyscope/fights.h"
#include "tallyscope/line_fields.h"
#include "tallyscope/reference_tables.h"
#include "tallyscope/vocabulary.h"

namespace {

// One line of every shape the accounting knows, for when no generated log can be read.
constexpr std::string_view kFallbackLines[] = {
    "2026.12.09 21:14:03 : Ария использует: Ледяной шип IV. Манекен получает 300 ед. урона.",
    "2026.12.09 21:14:03 : Ария использует Ледяной шип IV. Манекен получает 300 ед. урона.",
    "2026.12.09 21:14:04 : Критический удар! Ария использует: Огненный шар IV. Манекен получает 2468 ед. "
    "урона.",
    "2026.12.09 21:14:04 : Мира использует Тлеющая метка II.",
    "2026.12.09 21:14:05 : Алрик наносит 130 ед. урона цели Манекен.",
    "2026.12.09 21:14:05 : Критический удар! Алрик наносит 260 ед. урона цели Манекен.",
    "2026.12.09 21:14:06 : Ледяной шип IV: Манекен получает 300 ед. урона.",
    "2026.12.09 21:14:06 : Критический удар! Ледяной шип IV: Манекен получает 440 ед. урона.",
    "2026.12.09 21:14:07 : Тлеющая метка II: Манекен получает 45 ед. урона.",
    "2026.12.09 21:14:07 : Ядовитый надрез III: Манекен получает 60 ед. урона.",
    "2026.12.09 21:14:08 : Вы нанесли 70 ед. урона цели Манекен.",
    "2026.12.09 21:14:08 : Дух бури: Магический урон. Манекен получает 200 ед. урона.",
    "2026.12.09 21:14:09 : Команда: Разложение (огонь): Манекен получает 210 ед. урона.",
    "2026.12.09 21:14:09 : Дух бури использует Дух бури. Манекен получает 160 ед. урона.",
    "2026.12.09 21:14:10 : Тлеющая метка II использует Тлеющая метка II. Манекен получает 30 ед. урона.",
    "2026.12.09 21:14:10 : Тотем пламени II: появляется по зову персонажа Мира.",
    "2026.12.09 21:14:11 : Элементаль огня наносит 300 ед. урона цели Манекен.",
    "2026.12.09 21:14:11 : Святая энергия использует: Кара II. Святая энергия наносит 200 ед. урона.",
    "2026.12.09 21:14:12 : Святая мощь использует: Гнев I. Манекен получает 150 ед. урона.",
    "2026.12.09 21:14:12 : Ария отражает атаку и наносит 120 ед. урона.",
    "2026.12.09 21:14:13 : Манекен наносит 900 ед. урона цели Ария.",
    "2026.12.09 21:14:13 : [Группа] Ария: держим его у стены",
};

struct Corpus {
    std::vector<std::string> lines;
    std::vector<std::string> damageLines;  // the lines the amount is read from
    std::vector<std::string> skillNames;   // skill names as written, rank numerals included
};

std::string LogPath() {
    const char* path = std::getenv("TALLYSCOPE_BENCH_LOG");
    return path && *path ? path : BENCH_LOG_PATH;
}

Corpus LoadCorpus() {
    Corpus corpus;
    const std::string path = LogPath();
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (in && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        corpus.lines.push_back(line);
    }
    if (corpus.lines.empty()) {
        std::cerr << "No chat log at " << path << "; measuring a few built-in lines instead.\n";
        for (const auto text : kFallbackLines)
            corpus.lines.push_back(tally::Utf8ToCp1251(text));
    }
    for (const auto& text : corpus.lines) {
        if (tally::Contains(text, tally::phrase::kUnits) && tally::Contains(text, tally::phrase::kOfDamage))
            corpus.damageLines.push_back(text);
        const auto skill = tally::ExtractSkillName(text);
        if (!skill.empty())
            corpus.skillNames.emplace_back(skill);
    }
    return corpus;
}

const Corpus& TheCorpus() {
    static const Corpus corpus = LoadCorpus();
    return corpus;
}

void LoadLists(tally::AnalysisTables& tables) {
    tally::LoadReferenceTables(tables.mtDots, tables.mtSkills, BENCH_RESOURCES "/dots.txt",
                               BENCH_RESOURCES "/skills.txt");
}

// Runs body over the texts one per iteration, round and round, and reports their bytes.
template <class Body>
void OverTexts(benchmark::State& state, const std::vector<std::string>& texts, Body body) {
    if (texts.empty()) {
        state.SkipWithError("no texts to measure");
        return;
    }
    std::size_t i = 0;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const std::string& text = texts[i];
        body(std::string_view(text));
        bytes += static_cast<std::int64_t>(text.size());
        if (++i == texts.size())
            i = 0;
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations());
}

// The tables live on across passes over the log, as they would in a log that many times as long.
void BM_ProcessLineDotsToLast(benchmark::State& state) {
    tally::AnalysisTables tables;
    LoadLists(tables);
    const bool withStatistics = state.range(0) != 0;
    OverTexts(state, TheCorpus().lines,
              [&](std::string_view line) { tally::ProcessLineDotsToLast(line, tables, withStatistics); });
}
BENCHMARK(BM_ProcessLineDotsToLast)->ArgName("statistics")->Arg(1)->Arg(0);

void BM_ProcessLineDotsDividing(benchmark::State& state) {
    tally::AnalysisTables tables;
    LoadLists(tables);
    OverTexts(state, TheCorpus().lines,
              [&](std::string_view line) { tally::ProcessLineDotsDividing(line, tables); });
}
BENCHMARK(BM_ProcessLineDotsDividing);

// A whole run over the log file, as the calculate button makes it: without splitting the log into
// fights (0), splitting it (1), and splitting it with notes of who is who at each fight's start (2), on
// one thread and with the lines worked out on two. "notes" is the memory the notes hold.
void BM_AnalysisRun(benchmark::State& state) {
    tally::QuietFeedback feedback;
    tally::AnalysisTables tables;
    LoadLists(tables);
    tally::AppSettings settings;
    settings.showAdvanced = 1;
    const std::string path = LogPath();
    std::int64_t bytes = 0;
    std::size_t noted = 0;
    for (auto _ : state) {
        tally::FightSplitter fights;
        tally::KnowledgeNotes notes;
        tally::RunScope scope;
        scope.fights = state.range(0) != 0 ? &fights : nullptr;
        scope.notes = state.range(0) == 2 ? &notes : nullptr;
        scope.threads = static_cast<unsigned>(state.range(1));
        tally::AnalysisRun(path, tables, settings, feedback, scope);
        bytes += static_cast<std::int64_t>(std::filesystem::file_size(path));
        noted = notes.MemoryBytes();
    }
    state.SetBytesProcessed(bytes);
    state.counters["notes"] = static_cast<double>(noted);
}
BENCHMARK(BM_AnalysisRun)
    ->ArgNames({"fights", "threads"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({0, 2})
    ->Args({1, 2})
    ->Args({2, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The whole log's run with and without a breakdown of where the damage went (per target), on one thread
// and with the lines worked out on two: the breakdown should cost at most a quarter of the run.
void BM_AnalysisRunBreakdown(benchmark::State& state) {
    tally::QuietFeedback feedback;
    tally::AnalysisTables tables;
    LoadLists(tables);
    tally::AppSettings settings;
    settings.showAdvanced = 1;
    const std::string path = LogPath();
    std::int64_t bytes = 0;
    tally::DamageBreakdown breakdown;
    for (auto _ : state) {
        tally::RunScope scope;
        scope.breakdown = state.range(0) != 0 ? &breakdown : nullptr;
        scope.threads = static_cast<unsigned>(state.range(1));
        tally::AnalysisRun(path, tables, settings, feedback, scope);
        bytes += static_cast<std::int64_t>(std::filesystem::file_size(path));
    }
    state.SetBytesProcessed(bytes);
    std::size_t pairs = 0;
    for (const auto& character : breakdown.Characters())
        pairs += character.targets.size();
    state.counters["pairs"] = static_cast<double>(pairs);
}
BENCHMARK(BM_AnalysisRunBreakdown)
    ->ArgNames({"breakdown", "threads"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A fight's run with its breakdown (targets, seconds, active time), against the same run without.
void BM_FightBreakdown(benchmark::State& state) {
    tally::QuietFeedback feedback;
    tally::AnalysisTables tables;
    LoadLists(tables);
    const std::string path = LogPath();
    // The longest fight of the log.
    const auto fights = tally::SplitLogIntoFights(path, tally::kDefaultFightGap);
    const tally::Fight* longest = &fights.front();
    for (const tally::Fight& fight : fights)
        if (fight.endOffset - fight.beginOffset > longest->endOffset - longest->beginOffset)
            longest = &fight;
    std::int64_t bytes = 0;
    tally::DamageBreakdown breakdown;
    for (auto _ : state) {
        tally::RunScope scope;
        scope.fight = longest;
        scope.breakdown = state.range(0) != 0 ? &breakdown : nullptr;
        scope.threads = 1;
        tally::AnalysisRun(path, tables, tally::AppSettings{}, feedback, scope);
        bytes += static_cast<std::int64_t>(longest->endOffset - longest->beginOffset);
    }
    state.SetBytesProcessed(bytes);
    state.counters["seconds"] = static_cast<double>(breakdown.Points());
}
BENCHMARK(BM_FightBreakdown)->ArgName("breakdown")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Splitting into fights, which the desktop program's run does beside the accounting of every line:
// compare with BM_ProcessLineDotsToLast over the same lines.
void BM_FightSplitter(benchmark::State& state) {
    tally::FightSplitter splitter;
    std::uint64_t number = 0;
    std::uint64_t offset = 0;
    OverTexts(state, TheCorpus().lines, [&](std::string_view line) {
        splitter.Add({line, ++number, offset, offset + line.size() + 2});
        offset += line.size() + 2;
    });
}
BENCHMARK(BM_FightSplitter);

// Indexing where every phrase the rules ask about stands in a line: 16 positions a step with SSE2, and
// byte by byte.
void BM_PhraseIndex(benchmark::State& state) {
    const auto way = static_cast<tally::PhraseIndex::Scan>(state.range(0));
    OverTexts(state, TheCorpus().lines, [way](std::string_view line) {
        if (line.size() <= tally::PhraseIndex::kMaxLength)
            benchmark::DoNotOptimize(tally::PhraseIndex(line, way));
    });
}
BENCHMARK(BM_PhraseIndex)
    ->ArgName("way")
    ->Arg(static_cast<int>(tally::PhraseIndex::Scan::Widest))
    ->Arg(static_cast<int>(tally::PhraseIndex::Scan::Sse2))
    ->Arg(static_cast<int>(tally::PhraseIndex::Scan::ByteByByte));

void BM_ExtractBetween(benchmark::State& state) {
    // The damage segment, the cut every damage line needs.
    OverTexts(state, TheCorpus().lines, [](std::string_view line) {
        benchmark::DoNotOptimize(
            tally::ExtractBetween(line, tally::phrase::kSeparator, tally::phrase::kUnitsAmountEnd));
    });
}
BENCHMARK(BM_ExtractBetween);

void BM_StripRankNumerals(benchmark::State& state) {
    OverTexts(state, TheCorpus().skillNames,
              [](std::string_view skill) { benchmark::DoNotOptimize(tally::StripRankNumerals(skill)); });
}
BENCHMARK(BM_StripRankNumerals);

void BM_ParseDamageAmount(benchmark::State& state) {
    OverTexts(state, TheCorpus().damageLines,
              [](std::string_view line) { benchmark::DoNotOptimize(tally::ParseDamageAmount(line)); });
}
BENCHMARK(BM_ParseDamageAmount);

void BM_ExtractActorName(benchmark::State& state) {
    OverTexts(state, TheCorpus().lines,
              [](std::string_view line) { benchmark::DoNotOptimize(tally::ExtractActorName(line)); });
}
BENCHMARK(BM_ExtractActorName);

void BM_IsCriticalHit(benchmark::State& state) {
    OverTexts(state, TheCorpus().lines,
              [](std::string_view line) { benchmark::DoNotOptimize(tally::IsCriticalHit(line)); });
}
BENCHMARK(BM_IsCriticalHit);

void BM_ExtractSkillName(benchmark::State& state) {
    OverTexts(state, TheCorpus().lines,
              [](std::string_view line) { benchmark::DoNotOptimize(tally::ExtractSkillName(line)); });
}
BENCHMARK(BM_ExtractSkillName);

}  // namespace

BENCHMARK_MAIN();
