#include "reading/line_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "tallyscope/errors.h"

namespace tally {
namespace {

constexpr std::size_t kMebibyte = std::size_t{1} << 20;

std::string DescribeSize(std::size_t bytes) {
    if (bytes >= kMebibyte && bytes % kMebibyte == 0)
        return std::to_string(bytes / kMebibyte) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

[[noreturn]] void ThrowLineTooLong(std::uint64_t lineNumber, std::size_t maxLineLength) {
    throw LineTooLongError("Line " + std::to_string(lineNumber) + " is longer than " +
                           DescribeSize(maxLineLength) + " and cannot be read");
}

[[noreturn]] void ThrowOutOfMemory(std::uint64_t lineNumber, std::size_t heldBytes) {
    throw LineTooLongError("Line " + std::to_string(lineNumber) + " does not fit into memory (" +
                           std::to_string(heldBytes) + " bytes of it read) and cannot be read");
}

LineReader::LineReader(ByteSource& source, std::size_t blockSize, std::size_t maxLineLength)
    : source_(source), blockSize_(blockSize > 0 ? blockSize : 1), maxLineLength_(maxLineLength) {
    if (!buffer_.ReserveExactly(std::min(blockSize_, kFirstBlockSize)))
        throw std::bad_alloc();
}

void LineReader::Grow() {
    // The buffer holds nothing but the start of one line, which goes on beyond it.
    if (end_ > maxLineLength_)
        ThrowLineTooLong(lineNumber_ + 1, maxLineLength_);
    // Doubling keeps the copies of a long line linear in its length; a line needs at most its limit
    // and one byte for its line feed.
    const std::size_t roomForLongest =
        maxLineLength_ < std::numeric_limits<std::size_t>::max() ? maxLineLength_ + 1 : maxLineLength_;
    const std::size_t capacity = buffer_.capacity();
    const std::size_t wanted = capacity < roomForLongest / 2 ? capacity * 2 : roomForLongest;
    if (!buffer_.ReserveExactly(wanted))
        ThrowOutOfMemory(lineNumber_ + 1, end_);
}

bool LineReader::Fill() {
    if (atEndOfData_)
        return false;
    char* const buffer = buffer_.data();
    if (begin_ > 0) {
        std::memmove(buffer, buffer + begin_, end_ - begin_);
        end_ -= begin_;
        bufferOffset_ += begin_;
        begin_ = 0;
    }
    const std::size_t capacity = buffer_.capacity();
    if (end_ == capacity)
        Grow();  // a line longer than the buffer
    else if (capacity < blockSize_ && lastReadWasFull_)
        // A larger file: larger blocks, when there is memory.
        static_cast<void>(buffer_.ReserveExactly(std::min(capacity * 2, blockSize_)));
    char* const fresh = buffer_.data() + end_;
    const std::size_t wanted = buffer_.capacity() - end_;
    const std::size_t got = source_.Read(fresh, wanted);
    lastReadWasFull_ = got == wanted;
    if (got == 0) {
        atEndOfData_ = true;
        return false;
    }
    end_ += cutter_.Take(fresh, got);
    atEndOfData_ = cutter_.Ended();
    return true;
}

std::string_view LineReader::Emit(std::size_t begin, std::size_t end, bool plain) {
    ++lineNumber_;
    if (end - begin > maxLineLength_)
        ThrowLineTooLong(lineNumber_, maxLineLength_);
    char* const data = buffer_.data() + begin;
    // The line's bytes are read once and never again: carriage returns are dropped where they stand.
    return plain ? PlainLineText(data, end - begin) : DropCarriageReturns(data, end - begin);
}

std::string_view LineReader::TakeLine(std::size_t lineEnd, bool plain) {
    const std::string_view text = Emit(begin_, lineEnd, plain);
    lineBegin_ = bufferOffset_ + begin_;
    begin_ = lineEnd + 1;
    lineEnd_ = bufferOffset_ + begin_;
    return text;
}

bool LineReader::Next(std::string_view& line) {
    if (finished_)
        return false;
    // Nearly every line ends within the bytes read and holds no carriage return but that of its CR LF:
    // one pass over it finds both.
    const char* const start = buffer_.data();
    if (const auto found = LineCutter::FindLineEndOfPlainLine(start + begin_, start + end_);
        found.noLoneReturn) {
        line = TakeLine(static_cast<std::size_t>(found.lineFeed - start), true);
        return true;
    }
    std::size_t searchFrom = begin_;
    for (;;) {
        const char* const buffer = buffer_.data();
        if (const char* lf = LineCutter::FindLineEnd(buffer + searchFrom, buffer + end_)) {
            line = TakeLine(static_cast<std::size_t>(lf - buffer), false);
            return true;
        }
        if (!atEndOfData_) {
            const std::size_t scanned = end_ - begin_;
            Fill();
            searchFrom = begin_ + scanned;
            continue;
        }
        // What follows the last line end; nothing at all, as before an end-of-file mark, is no line.
        finished_ = true;
        if (!LineCutter::IsLastLine(end_ - begin_))
            return false;
        line = Emit(begin_, end_, false);
        lineBegin_ = bufferOffset_ + begin_;
        begin_ = end_;
        lineEnd_ = bufferOffset_ + end_;
        return true;
    }
}

}  // namespace tally
