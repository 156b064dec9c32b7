// The three readers of the log (the line reader, the pipeline, the follower) against a plain split of
// the whole input, over random bytes in which line feeds, carriage returns, end-of-file marks and text
// are densely mixed, with random block and read sizes down to one byte: whatever falls on a block or
// read boundary, each gives exactly the lines, and the places of the lines, of the plain split. The
// pipeline reads on its own threads, so this runs under ThreadSanitizer too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "plain_lines.h"
#include "reading/byte_search.h"
#include "reading/line_reader.h"
#include "run/line_pipeline.h"
#include "tallyscope/accounting.h"
#include "tallyscope/log_follower.h"
#include "test_support.h"

namespace tally {
namespace {

using test::PlainLine;
using test::PlainLines;

// Hands out at most chunk bytes per read, as a pipe or a file being written may.
class ChunkedSource final : public ByteSource {
  public:
    ChunkedSource(std::string_view bytes, std::size_t chunk) : bytes_(bytes), chunk_(chunk) {}
    std::size_t Read(char* buffer, std::size_t capacity) override {
        const std::size_t n = std::min({capacity, chunk_, bytes_.size() - at_});
        std::memcpy(buffer, bytes_.data() + at_, n);
        at_ += n;
        return n;
    }

  private:
    std::string_view bytes_;
    std::size_t chunk_;
    std::size_t at_ = 0;
};

// A line as a reader gave it: its text and where it stands, comparable with a plain line.
struct CutLine {
    std::string text;
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    bool operator==(const CutLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CutLine& line) {
    std::string shown;
    for (const char c : line.text)
        shown += c == '\r' ? std::string("\\r") : std::string(1, c);
    return out << '"' << shown << "\"@" << line.begin << '-' << line.end;
}

std::vector<CutLine> Expected(std::string_view bytes) {
    std::vector<CutLine> lines;
    for (const PlainLine& line : PlainLines(bytes))
        lines.push_back({line.text, line.begin, line.end});
    return lines;
}

// Random bytes where every rule has something to cut: mostly line ends and carriage returns between
// short runs of text, and an end-of-file mark in some inputs only, so that most are read to the end.
std::string RandomBytes(std::mt19937& random) {
    const std::size_t size = std::uniform_int_distribution<std::size_t>(0, 300)(random);
    const bool withMarks = random() % 3 == 0;
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned pick = random() % 100;
        if (pick < 20)
            bytes += '\n';
        else if (pick < 40)
            bytes += '\r';
        else if (pick < 42 && withMarks)
            bytes += '\x1a';
        else
            bytes += static_cast<char>("ab \xe0\xff"[random() % 5]);
    }
    return bytes;
}

std::vector<CutLine> ByLineReader(std::string_view bytes, std::size_t blockSize, std::size_t readSize) {
    ChunkedSource source(bytes, readSize);
    LineReader reader(source, blockSize);
    std::vector<CutLine> lines;
    std::string_view line;
    while (reader.Next(line))
        lines.push_back({std::string(line), reader.LineBegin(), reader.LineEnd()});
    EXPECT_FALSE(reader.Next(line)) << "a finished reader stays finished";
    return lines;
}

std::vector<CutLine> ByPipeline(std::string_view bytes, std::size_t blockSize, std::size_t readSize,
                                unsigned workers) {
    ChunkedSource source(bytes, readSize);
    const AnalysisTables tables;
    const ReferenceLookup lookup(tables.mtSkills, tables.mtDots);
    LinePipeline pipeline(source, LineWork{}, lookup, workers, blockSize);
    std::vector<CutLine> lines;
    const ComputedLine* line = nullptr;
    while (pipeline.Next(line))
        lines.push_back({std::string(line->text), line->beginOffset, line->endOffset});
    return lines;
}

class Recorder final : public FollowSink {
  public:
    void Restart() override { ++restarts; }
    void Line(const LogLine& line) override {
        lines.push_back({std::string(line.text), line.beginOffset, line.endOffset});
        EXPECT_EQ(line.number, lines.size()) << "lines are numbered from 1, in order";
    }
    std::vector<CutLine> lines;
    int restarts = 0;
};

// The follower takes what one read hands it; a last line without a line end waits for its line end
// unless an end-of-file mark ended the data.
std::vector<CutLine> ByFollower(const std::filesystem::path& log, std::mt19937& random, std::size_t maxRead) {
    LogFollower follower(log);
    Recorder recorder;
    for (;;) {
        const std::uint64_t allowed = std::uniform_int_distribution<std::size_t>(1, maxRead)(random);
        const LogFollower::Progress progress = follower.Read(allowed, recorder);
        EXPECT_TRUE(progress.error.empty()) << progress.error;
        if (progress.bytesRead == 0 && progress.caughtUp)
            break;
    }
    EXPECT_EQ(recorder.restarts, 0);
    return recorder.lines;
}

TEST(LineCutting, EveryReaderGivesTheLinesOfAPlainSplit) {
    test::ScratchDir dir;
    std::mt19937 random(20261213);
    for (int round = 0; round < 400; ++round) {
        const std::string bytes = RandomBytes(random);
        const std::vector<CutLine> expected = Expected(bytes);
        // Small sizes put every boundary everywhere; a large one reads the input at once.
        auto size = [&random](std::size_t most) {
            return random() % 4 == 0 ? std::size_t{1} << 20
                                     : std::uniform_int_distribution<std::size_t>(1, most)(random);
        };
        const std::size_t blockSize = size(16);
        const std::size_t readSize = size(16);
        const std::string what = "round " + std::to_string(round) + ", block " + std::to_string(blockSize) +
                                 ", read " + std::to_string(readSize);

        EXPECT_EQ(ByLineReader(bytes, blockSize, readSize), expected) << "line reader, " << what;
        const unsigned workers = 1 + random() % 3;
        EXPECT_EQ(ByPipeline(bytes, blockSize, readSize, workers), expected)
            << "pipeline, " << workers << " workers, " << what;

        const std::filesystem::path log = dir.Write("chat.log", bytes);
        const std::vector<CutLine> complete = Expected(test::CompleteLines(bytes));
        EXPECT_EQ(ByFollower(log, random, readSize), complete) << "follower, " << what;
    }
}

// The byte search goes sixty-four and then sixteen bytes a step, then tests the rest from the range's
// last sixteen: the byte wanted at every place of ranges of every length around those steps, with the
// same byte before the range and a decoy after it, is found at its first place, and never outside the
// range.
TEST(LineCutting, FindByteFindsTheFirstInTheRangeAlone) {
    constexpr char kWanted = '\xDF';  // a byte above 127, as most of a Russian line's are
    for (std::size_t size = 0; size <= 150; ++size) {
        for (std::size_t first = 0; first <= size; ++first) {
            std::string bytes(size + 2, 'a');
            bytes.front() = kWanted;
            bytes.back() = kWanted;
            const char* const from = bytes.data() + 1;
            const char* const end = from + size;
            if (first < size) {
                bytes[1 + first] = kWanted;
                if (first + 1 < size)
                    bytes[2 + first] = kWanted;  // a second one, right after
            }
            const char* const expected = first < size ? from + first : nullptr;
            EXPECT_EQ(FindByte(from, end, kWanted), expected) << "size " << size << ", at " << first;
            EXPECT_EQ(FindByte(from, end, '\n'), nullptr) << "size " << size;
        }
    }
}

// The same for the search of a line's end and its carriage returns in one pass: whichever of the two
// comes first, at every place, with the other one right after it and both around the range.
TEST(LineCutting, LineEndSearchFindsTheFirstLineFeedOrReturn) {
    for (const char first : {'\n', '\r'}) {
        const char other = first == '\n' ? '\r' : '\n';
        for (std::size_t size = 0; size <= 150; ++size) {
            for (std::size_t at = 0; at <= size; ++at) {
                std::string bytes(size + 2, '\xE0');
                bytes.front() = first;
                bytes.back() = other;
                const char* const from = bytes.data() + 1;
                const char* const end = from + size;
                if (at < size) {
                    bytes[1 + at] = first;
                    if (at + 1 < size)
                        bytes[2 + at] = other;
                }
                EXPECT_EQ(FindLineFeedOrReturn(from, end), at < size ? from + at : nullptr)
                    << "size " << size << ", at " << at << ", " << (first == '\n' ? "LF" : "CR");
            }
        }
    }
}

}  // namespace
}  // namespace tally
