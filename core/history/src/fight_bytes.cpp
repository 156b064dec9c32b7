/*
 * Reads one fight's bytes from its log, from its begin offset up to its end offset, in chunks of 1
 * MiB. Each chunk is fed to a SHA-256 hash and split at '\n' to keep the fight's first and last
 * lines. The digest and the byte count form the fight's identity; the two lines go with it, each
 * capped and stripped of a trailing '\r'.
 */
#include "tallyscope/history/fight_bytes.h"

#include <cstring>
#include <vector>

#include "sha256.h"
#include "tallyscope/errors.h"
#include "tallyscope/platform.h"

namespace tally::history {
namespace {

// A chat line is a few hundred bytes; the history keeps at most this much of the first and last line,
// so that a damaged log with one enormous line does not swell the database.
constexpr std::size_t kKeptLineBytes = 64 * 1024;

// Appends only what fits under kKeptLineBytes: a line at 65530 bytes takes 6 more and a full line
// takes nothing, while reading goes on, so the hash still sees every byte.
void Keep(std::string& line, std::string_view bytes) {
    if (line.size() < kKeptLineBytes)
        line.append(bytes.substr(0, kKeptLineBytes - line.size()));
}

// Drops the one '\r' that a CRLF line end leaves before the '\n' split point.
std::string WithoutLineEnd(std::string line) {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

}  // namespace

FightBytes ReadFightBytes(const std::filesystem::path& logPath, const Fight& fight) {
    platform::SharedReadFile file(logPath);
    file.Seek(fight.beginOffset);
    FightBytes result;
    Sha256 hash;
    // An end offset at or before the begin offset reads nothing, and the identity's length is then
    // 0.
    std::uint64_t left = fight.endOffset > fight.beginOffset ? fight.endOffset - fight.beginOffset : 0;
    result.identity.length = left;
    bool firstDone = false;
    // current gathers the line being read across chunk boundaries; previous holds the last line
    // that a '\n' ended.
    std::string current;
    std::string previous;
    std::vector<char> buffer(1 << 20);
    while (left > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        const std::size_t got = file.Read(buffer.data(), want);
        // A read of 0 bytes before the range is done means the log is now shorter than the fight;
        // the FileError thrown here is what RecordFights counts as unreadable.
        if (got == 0)
            throw FileError("the log is shorter than its fight " + std::to_string(fight.number), 0);
        const std::string_view chunk(buffer.data(), got);
        hash.Add(chunk);
        left -= got;
        for (std::size_t from = 0; from < chunk.size();) {
            const void* found = std::memchr(chunk.data() + from, '\n', chunk.size() - from);
            const std::size_t end =
                found ? static_cast<std::size_t>(static_cast<const char*>(found) - chunk.data())
                      : chunk.size();
            Keep(current, chunk.substr(from, end - from));
            if (!found)
                break;
            // Only the first '\n' fixes the first line; every later one just moves the finished
            // line into previous.
            if (!firstDone) {
                result.firstLine = current;
                firstDone = true;
            }
            previous = std::move(current);
            current.clear();
            from = end + 1;
        }
    }
    // With no '\n' in the range, the whole capped text is both the first line and the last.
    if (!firstDone)
        result.firstLine = current;
    result.firstLine = WithoutLineEnd(std::move(result.firstLine));
    // A range ending in '\n' leaves current empty, so the last line is the one before it:
    // "a\r\nb\r\n" gives first line "a" and last line "b".
    result.lastLine = WithoutLineEnd(current.empty() ? std::move(previous) : std::move(current));
    result.identity.digest = hash.Finish();
    return result;
}

}  // namespace tally::history
