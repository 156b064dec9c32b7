#pragma once
// The rules that cut the bytes of a chat log into lines, written once for every reader of the log (the
// line reader, the pipeline's blocks, the follower):
// - LF and CR LF end a line;
// - a carriage return that is not part of a CR LF is dropped;
// - a byte 26 (Ctrl-Z) ends the file: nothing from it on is read;
// - a last line without a line end is read, when it holds any byte.
// A reader keeps the bytes of a line whose end it has not read yet and asks the cutter where lines
// end. The cutter keeps what must outlast one read: whether the end-of-file mark has been read. A CR
// at the end of one read and the LF at the start of the next need nothing more, because a line's
// carriage returns are dropped only once its line feed is there.

#include <cstddef>
#include <string>
#include <string_view>

#include "reading/byte_search.h"

namespace tally {

inline constexpr char kEndOfFileMark = 26;  // Ctrl-Z

class LineCutter {
  public:
    // Takes the size bytes just read, which follow those taken before; returns how many of them are
    // data: all up to an end-of-file mark, none once a mark was read.
    std::size_t Take(const char* fresh, std::size_t size) {
        if (ended_)
            return 0;
        // Only the bytes just read can hold a mark that has not been seen.
        if (const char* mark = FindByte(fresh, fresh + size, kEndOfFileMark)) {
            ended_ = true;
            return static_cast<std::size_t>(mark - fresh);
        }
        return size;
    }
    // The end-of-file mark was read: the data ends with what was taken.
    bool Ended() const { return ended_; }

    // The line feed that ends the line going on at from, searched in [from, end); nullptr when it has
    // not been read yet.
    static const char* FindLineEnd(const char* from, const char* end) { return FindByte(from, end, '\n'); }
    // The same, and whether the line holds no carriage return but the one of a CR LF end: then its text
    // is its bytes up to that end, without a second pass over them for carriage returns (nearly every
    // line of a log).
    struct LineEnd {
        const char* lineFeed = nullptr;
        bool noLoneReturn = false;
    };
    static LineEnd FindLineEndOfPlainLine(const char* from, const char* end) {
        const char* const hit = FindLineFeedOrReturn(from, end);
        if (!hit || *hit == '\n')
            return {hit, hit != nullptr};
        if (end - hit >= 2 && hit[1] == '\n')
            return {hit + 1, true};
        return {FindLineEnd(hit + 1, end), false};
    }
    // Just past the last line end in [begin, end); begin when there is none.
    static const char* PastLastLineEnd(const char* begin, const char* end) {
        while (end > begin && end[-1] != '\n')
            --end;
        return end;
    }
    // Whether the bytes after the last line end, once the data has ended, are a line of their own.
    static bool IsLastLine(std::size_t restSize) { return restSize > 0; }

  private:
    bool ended_ = false;
};

// The text of a line from its bytes before the line feed, without its carriage returns: the one of a
// CR LF line end and any lone one. The result is the bytes themselves when they hold none, otherwise
// scratch.
std::string_view WithoutCarriageReturns(const char* data, std::size_t size, std::string& scratch);
// The text of a line whose bytes hold no carriage return but one at the end (FindLineEndOfPlainLine).
inline std::string_view PlainLineText(const char* data, std::size_t size) {
    return {data, size > 0 && data[size - 1] == '\r' ? size - 1 : size};
}
// The same, for bytes read once and never again: the carriage returns are dropped where the line
// stands instead of in a copy.
std::string_view DropCarriageReturns(char* data, std::size_t size);

}  // namespace tally
