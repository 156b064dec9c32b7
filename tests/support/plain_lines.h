#pragma once
// The line rules read off the whole input at once, as the plain reference the readers of the log are
// held against: the data ends at the first byte 26, lines end at LF, every carriage return is dropped
// (the one of a CR LF and lone ones alike), and what follows the last LF is a line when there is
// anything.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tally::test {

struct PlainLine {
    std::string text;
    std::uint64_t begin = 0;
    std::uint64_t end = 0;        // past the line feed, or past the last byte
    std::uint64_t rawLength = 0;  // bytes before the line feed, carriage returns included
};

inline std::vector<PlainLine> PlainLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\x1a'));
    std::vector<PlainLine> lines;
    PlainLine line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            line.end = i + 1;
            lines.push_back(line);
            line = PlainLine{};
            line.begin = i + 1;
            continue;
        }
        ++line.rawLength;
        if (bytes[i] != '\r')
            line.text += bytes[i];
    }
    if (line.begin < bytes.size()) {
        line.end = bytes.size();
        lines.push_back(line);
    }
    return lines;
}

// The bytes a follower has handed over in full once it has read all of them: up to the end-of-file
// mark, or else up to the last line feed.
inline std::string_view CompleteLines(std::string_view bytes) {
    const std::size_t mark = bytes.find('\x1a');
    if (mark != std::string_view::npos)
        return bytes.substr(0, mark);
    const std::size_t lastLf = bytes.rfind('\n');
    return lastLf == std::string_view::npos ? std::string_view{} : bytes.substr(0, lastLf + 1);
}

}  // namespace tally::test
