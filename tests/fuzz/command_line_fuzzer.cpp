// The command-line parser of tallyscope over arbitrary arguments (the input split at NUL bytes). It
// answers every argument list with options, a request for help or a usage error with its message;
// help exactly when some argument asks for it; and the options it gives, written out again as
// arguments, parse to the same options.

#include <cstdint>
#include <string>
#include <vector>

#include "command_line.h"
#include "fuzz_support.h"

namespace tally::fuzz {
namespace {

using cli::AnalyzeOptions;
using cli::Command;
using cli::OutputFormat;

// Writes the options back out as a command line, with every setting given explicitly so reparsing
// does not rely on defaults. The two arrays are indexed by the enums' integer values and must
// follow the order of Command and OutputFormat.
std::vector<std::string> Arguments(const AnalyzeOptions& options) {
    static const char* const commands[] = {"analyze", "fights", "follow", "breakdown"};
    static const char* const formats[] = {"table", "json", "csv", "report"};
    std::vector<std::string> out{commands[static_cast<int>(options.command)], options.logPath};
    out.insert(out.end(), {"--calc-type", std::to_string(options.settings.calcType), "--show-advanced",
                           std::to_string(options.settings.showAdvanced), "--dots", options.dotsFile,
                           "--skills", options.skillsFile, "--gap", std::to_string(options.gap)});
    if (options.hideMobs)
        out.push_back("--hide-mobs");
    // --format is written for every command except Follow, and --interval only for Follow,
    // matching which command each option belongs to.
    if (options.command != Command::Follow)
        out.insert(out.end(), {"--format", formats[static_cast<int>(options.format)]});
    if (options.fight)
        out.insert(out.end(), {"--fight", std::to_string(*options.fight)});
    if (options.command == Command::Follow)
        out.insert(out.end(), {"--interval", std::to_string(options.intervalMilliseconds)});
    return out;
}

// Brackets keep empty arguments visible as "[]", so two option sets compare as one string.
std::string Describe(const AnalyzeOptions& o) {
    std::string out;
    for (const std::string& argument : Arguments(o))
        out += "[" + argument + "] ";
    return out;
}

}  // namespace
}  // namespace tally::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tally;
    using namespace tally::fuzz;
    // The input is split at NUL bytes into arguments. Empty input gives an empty argument list.
    std::vector<std::string> arguments;
    if (size > 0)
        for (const std::string_view piece : Bytes(data, size).Split('\0'))
            arguments.emplace_back(piece);

    const cli::ParsedCommandLine parsed = cli::ParseCommandLine(arguments);
    bool asksForHelp = false;
    // Help is expected exactly when "--help" or "-h" appears anywhere in the list, whatever else
    // is there.
    for (const std::string& argument : arguments)
        asksForHelp = asksForHelp || argument == "--help" || argument == "-h";
    FUZZ_CHECK_EQ(parsed.helpRequested, asksForHelp);
    if (parsed.helpRequested) {
        FUZZ_CHECK(!parsed.options);
        return 0;
    }
    if (!parsed.options) {
        FUZZ_CHECK(!parsed.error.empty(), "a usage error says what is wrong");
        return 0;
    }
    const cli::AnalyzeOptions& options = *parsed.options;
    FUZZ_CHECK(parsed.error.empty());
    // A log path longer than one character never starts with '-', so options are not mistaken for
    // the log.
    FUZZ_CHECK(options.logPath.size() <= 1 || options.logPath[0] != '-',
               "an option is never taken for the log");
    // A fight number is accepted only for Analyze or Breakdown, and only from 1 upward.
    FUZZ_CHECK(!options.fight ||
               ((options.command == cli::Command::Analyze || options.command == cli::Command::Breakdown) &&
                *options.fight >= 1));
    FUZZ_CHECK(options.gap >= 0);
    FUZZ_CHECK(options.intervalMilliseconds >= 10 && options.intervalMilliseconds <= 3600000);
    FUZZ_CHECK(options.format != cli::OutputFormat::Report || options.command == cli::Command::Analyze);

    // Round trip: the written-out options must parse again to the same description. hideMobs is
    // also compared directly.
    const cli::ParsedCommandLine again = cli::ParseCommandLine(Arguments(options));
    FUZZ_CHECK(again.options.has_value(), "the options written out parse again");
    FUZZ_CHECK_EQ(Describe(*again.options), Describe(options));
    FUZZ_CHECK_EQ(again.options->hideMobs, options.hideMobs);
    return 0;
}
