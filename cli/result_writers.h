#pragma once
// The ways `tallyscope analyze` and `tallyscope fights` print their results.

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tallyscope/accounting.h"
#include "tallyscope/fights.h"

namespace tally::cli {

struct RunOutcome {
    std::string status;                // the last status text, UTF-8
    std::optional<std::string> error;  // the message of the error that ended the run
    std::int32_t progressMax = 0;
};

// A fight with what its own run gave: the sum of DmgAll over every row of its table, and the error
// that ended the run, if one did.
struct FightOutcome {
    Fight fight;
    std::int64_t damage = 0;
    std::optional<std::string> error;
};

// One JSON object with the run's status, error, every table and the run-wide counters. For a run over
// one fight, every list row also carries its "DPS" and the object the key "fight".
void WriteJson(std::ostream& out, AnalysisTables& tables, const RunOutcome& outcome,
               const FightOutcome* fight = nullptr);
// mtList's visible rows with a header row; for one fight with a DPS column at the end.
void WriteCsv(std::ostream& out, const CharacterTable& mtList, const Fight* fight = nullptr);
// An aligned table for a person, then the status line (and the error, if any). For one fight, a line
// naming the fight comes first and a DPS column follows the total.
void WriteTable(std::ostream& out, const CharacterTable& mtList, const RunOutcome& outcome,
                const Fight* fight = nullptr);

// A JSON string of UTF-8 text, quoted and escaped.
std::string JsonString(std::string_view utf8);
// The same of a Windows-1251 text.
std::string JsonText(std::string_view cp1251);
// A fight's entry of the fights listing.
std::string FightJson(const FightOutcome& entry);
// A CSV field, quoted when it holds a comma, a quote or a line end.
std::string CsvField(const std::string& utf8);
// Columns of text lined up for a terminal under a title line and a rule: right-aligned ones padded on
// the left, trailing blanks cut.
void WriteColumns(std::ostream& out, const std::vector<std::string>& titles,
                  const std::vector<bool>& rightAligned, const std::vector<std::vector<std::string>>& cells);

// The fights of a log: {"gap": S, "fights": [...]}.
void WriteFightsJson(std::ostream& out, std::int64_t gap, const std::vector<FightOutcome>& fights);
void WriteFightsCsv(std::ostream& out, const std::vector<FightOutcome>& fights);
void WriteFightsTable(std::ostream& out, const std::vector<FightOutcome>& fights);

}  // namespace tally::cli
