/*
 * Runs tallyscope history. The arguments after the subcommand are parsed into HistoryOptions, then
 * import, list, show or delete works on the history database. Usage errors travel as thrown
 * UsageError values and end as exit code 2 with the usage text; any other exception ends as exit
 * code 1. Import reuses the analyze option parser and the shared analysis steps to work out each
 * fight of a log and stores them all in one call. List, show and delete never create the database
 * and treat a missing one as empty.
 */
#include "history_command.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>

#include "analysis_steps.h"
#include "command_line.h"
#include "history_writers.h"
#include "result_writers.h"
#include "tallyscope/history/fight_bytes.h"
#include "tallyscope/history/history_store.h"
#include "tallyscope/platform.h"

namespace tally::cli {
namespace {

// ids holds one id for show and one or more for delete. For import, rest collects every argument
// other than --db unchanged, the log path and option values included.
struct HistoryOptions {
    std::string subcommand;
    std::string database = "history.db";
    OutputFormat format = OutputFormat::Table;
    std::vector<std::int64_t> ids;
    std::vector<std::string> rest;  // import: the arguments of a run over the log
};

struct UsageError {
    std::string message;
};

std::int64_t ParseId(const std::string& text) {
    std::int64_t id = 0;
    // No sign is accepted, and the whole text must be a number of at least 1, so 0, 1.5 and 12a
    // are refused. A value like -3 never gets here, because the parser takes it for an option.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), id);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || id < 1)
        throw UsageError{"'" + text + "' is not a fight id"};
    return id;
}

HistoryOptions ParseHistoryArguments(const std::vector<std::string>& arguments) {
    // The first argument is skipped, and the second names the subcommand.
    if (arguments.size() < 2)
        throw UsageError{"missing history command (import, list, show or delete)"};
    HistoryOptions options;
    options.subcommand = arguments[1];
    const std::string& command = options.subcommand;
    if (command != "import" && command != "list" && command != "show" && command != "delete")
        throw UsageError{"unknown history command '" + command + "'"};
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        // --db is recognised for every subcommand, import included.
        if (argument == "--db") {
            if (!hasValue)
                throw UsageError{"--db needs a file"};
            options.database = arguments[++i];
        } else if (argument == "--format" && (command == "list" || command == "show")) {
            if (!hasValue)
                throw UsageError{"--format needs a value"};
            const std::string& text = arguments[++i];
            if (text == "table")
                options.format = OutputFormat::Table;
            else if (text == "json")
                options.format = OutputFormat::Json;
            else if (text == "csv")
                options.format = OutputFormat::Csv;
            else if (text == "report" && command == "show")
                options.format = OutputFormat::Report;
            else
                throw UsageError{"unknown format '" + text + "'"};
        } else if (command == "import") {
            // These options belong to other commands. Every other import argument, option or not,
            // is passed on to the analyze parser.
            if (argument == "--format" || argument == "--interval" || argument == "--fight")
                throw UsageError{"unknown option '" + argument + "'"};
            options.rest.push_back(argument);
        } else if (argument.size() > 1 && argument[0] == '-') {
            throw UsageError{"unknown option '" + argument + "'"};
        } else if (command == "show" || command == "delete") {
            // show takes exactly one id; delete takes any number, repeats included.
            if (command == "show" && !options.ids.empty())
                throw UsageError{"more than one id given"};
            options.ids.push_back(ParseId(argument));
        } else {
            throw UsageError{"unexpected argument '" + argument + "'"};
        }
    }
    if ((command == "show" || command == "delete") && options.ids.empty())
        throw UsageError{"missing ID"};
    return options;
}

// The history at the given path, or none after saying why it cannot be opened. A file that is there
// but is no database is left as it was: the tool sets nothing aside.
std::unique_ptr<history::HistoryStore> OpenHistory(const std::string& path, bool create) {
    // Messages from opening are printed even when the store opens. An exception is reported and
    // becomes a null result, which the callers turn into kRunFailed.
    std::vector<std::string> messages;
    history::OpenOptions open;
    open.create = create;
    open.setAsideCorrupt = false;
    try {
        auto store = history::HistoryStore::Open(platform::PathFromUtf8(path), open, messages);
        for (const std::string& message : messages)
            std::cerr << "tallyscope: " << message << "\n";
        return store;
    } catch (const std::exception& error) {
        std::cerr << "tallyscope: the history " << path << " cannot be opened: " << error.what() << "\n";
        return nullptr;
    }
}

bool HistoryExists(const std::string& path) {
    std::error_code error;
    // The error_code overload does not throw, and a failed check counts as no file.
    return std::filesystem::exists(platform::PathFromUtf8(path), error);
}

int NoSuchFight(std::int64_t id) {
    std::cerr << "tallyscope: there is no fight " << id << " in the history\n";
    return kUsageError;
}

int Import(const HistoryOptions& history) {
    // The import arguments are parsed as those of fights, so the analyze options follow the same
    // rules, and a parse error comes back as a UsageError.
    std::vector<std::string> runArguments = {"fights"};
    runArguments.insert(runArguments.end(), history.rest.begin(), history.rest.end());
    const ParsedCommandLine parsed = ParseCommandLine(runArguments);
    if (!parsed.options)
        throw UsageError{parsed.error};
    const AnalyzeOptions& options = *parsed.options;
    const std::filesystem::path logPath = platform::PathFromUtf8(options.logPath);
    // The log is checked before the database is opened, so a missing log creates no database.
    if (!platform::FileExists(logPath))
        return NoLogFile(options);
    const auto store = OpenHistory(history.database, true);
    if (!store)
        return kRunFailed;
    if (store->ReadOnly()) {
        std::cerr << "tallyscope: nothing was stored\n";
        return kRunFailed;
    }

    AnalysisTables tables;
    PrepareTables(options, tables);
    // The whole-log run fills the tables and gives the fights, with what was known before each
    // one.
    const FightsOfLog read = ReadFights(options, tables);
    history::FightSwitches switches;
    switches.calcType = options.settings.calcType;
    switches.showAdvanced = options.settings.showAdvanced;
    switches.hideMobs = options.hideMobs;
    switches.gap = options.gap;
    const std::string storedPath =
        platform::PathToUtf8(std::filesystem::absolute(logPath).lexically_normal());
    // Every fight is worked out first, so that the write lock is held only for the writing.
    bool failed = false;
    std::vector<history::FightRecord> records;
    for (std::size_t index = 0; index < read.fights.size(); ++index) {
        const Fight& fight = read.fights[index];
        const PriorKnowledge prior = read.notes.Before(index);
        DamageBreakdown breakdown;
        // The same tables serve every fight. Each run writes into them and RecordOfRun reads them
        // right after, before the next fight's run, so the two calls must stay in this order.
        const RunOutcome outcome = RunOnce(options, tables, &fight, &prior, &breakdown);
        history::FightRecord record = history::RecordOfRun(tables, fight, switches);
        record.breakdown = std::move(breakdown);
        record.logPath = storedPath;
        record.status = outcome.status;
        record.error = outcome.error;
        record.progressMax = outcome.progressMax;
        // The fight's identity and its first and last line texts are read from the bytes of the
        // log.
        history::FightBytes bytes = history::ReadFightBytes(logPath, fight);
        record.identity = bytes.identity;
        record.firstLineText = std::move(bytes.firstLine);
        record.lastLineText = std::move(bytes.lastLine);
        records.push_back(std::move(record));
        // A failed fight is still recorded with its error, and the loop goes on. The exit code
        // reports the failure after the storing.
        if (outcome.error) {
            failed = true;
            std::cerr << "tallyscope: fight " << fight.number << ": " << *outcome.error << "\n";
        }
    }
    history::StoreResult stored;
    try {
        // All records are stored in one call. If it throws, the message from StoreFailureMessage
        // is printed and no added or replaced counts are shown.
        stored = store->Store(records);
    } catch (const std::exception& error) {
        std::cerr << "tallyscope: " << history::StoreFailureMessage(error) << "\n";
        return kRunFailed;
    }
    std::cout << "Добавлено боёв: " << stored.added << ", заменено: " << stored.replaced << "\n";
    return failed ? kRunFailed : kCompleted;
}

int List(const HistoryOptions& history) {
    std::vector<history::FightListing> fights;
    // A missing database lists as empty in the chosen format, exits with code 0 and is not
    // created.
    if (HistoryExists(history.database)) {
        const auto store = OpenHistory(history.database, false);
        if (!store)
            return kRunFailed;
        fights = store->List();
    }
    switch (history.format) {
        case OutputFormat::Json:
            WriteHistoryJson(std::cout, fights);
            break;
        case OutputFormat::Csv:
            WriteHistoryCsv(std::cout, fights);
            break;
        case OutputFormat::Report:
        case OutputFormat::Table:
            WriteHistoryTable(std::cout, fights);
            break;
    }
    return kCompleted;
}

int Show(const HistoryOptions& history) {
    const std::int64_t id = history.ids.front();
    if (!HistoryExists(history.database))
        return NoSuchFight(id);
    const auto store = OpenHistory(history.database, false);
    if (!store)
        return kRunFailed;
    const std::optional<history::FightRecord> record = store->Load(id);
    if (!record)
        return NoSuchFight(id);
    AnalysisTables tables;
    history::RestoreTables(*record, tables);
    // The outcome and fight are rebuilt from the stored record, so WriteResult prints the fight as
    // analyze --fight did.
    const RunOutcome outcome{record->status, record->error, record->progressMax};
    const FightOutcome fight{record->fight, record->Damage(), record->error};
    WriteResult(std::cout, history.format, tables, outcome, &fight);
    // Except in the table format, the stored error is repeated on stderr. The exit code stays
    // kCompleted either way.
    if (record->error && history.format != OutputFormat::Table)
        std::cerr << "tallyscope: " << *record->error << "\n";
    return kCompleted;
}

int Delete(const HistoryOptions& history) {
    if (!HistoryExists(history.database))
        return NoSuchFight(history.ids.front());
    const auto store = OpenHistory(history.database, false);
    if (!store)
        return kRunFailed;
    // Every id must name a fight, or nothing is deleted.
    for (const std::int64_t id : history.ids)
        if (!store->Load(id))
            return NoSuchFight(id);
    const int deleted = store->Delete(history.ids);
    std::cout << "Удалено боёв: " << deleted << "\n";
    return kCompleted;
}

}  // namespace

int RunHistoryCommand(const std::vector<std::string>& arguments) {
    // Help anywhere prints the usage to stdout and exits with 0 before any parsing.
    for (const auto& argument : arguments)
        if (argument == "--help" || argument == "-h") {
            std::cout << kUsage;
            return kCompleted;
        }
    try {
        const HistoryOptions options = ParseHistoryArguments(arguments);
        if (options.subcommand == "import")
            return Import(options);
        if (options.subcommand == "list")
            return List(options);
        if (options.subcommand == "show")
            return Show(options);
        // The parser admits only four subcommands, so anything past show is delete.
        return Delete(options);
    } catch (const UsageError& error) {
        std::cerr << "tallyscope: " << error.message << "\n\n" << kUsage;
        return kUsageError;
    } catch (const std::exception& error) {
        std::cerr << "tallyscope: " << error.what() << "\n";
        return kRunFailed;
    }
}

}  // namespace tally::cli
