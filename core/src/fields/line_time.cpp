#include "tallyscope/line_time.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace tally {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kHalfDay = kSecondsPerDay / 2;

// A pattern's eight bytes from an offset, as masks over a little-endian load of the text's bytes there:
// the literal bytes as written, and the bytes that must be digits.
struct PatternWord {
    std::uint64_t literalMask = 0;
    std::uint64_t literal = 0;
    std::uint64_t digitMask = 0;
};

template <std::size_t N>
constexpr PatternWord WordOf(const char (&pattern)[N], std::size_t offset) {
    PatternWord word;
    for (std::size_t i = 0; i < 8; ++i) {
        const unsigned shift = static_cast<unsigned>(8 * i);
        const char c = pattern[offset + i];
        if (c == 'D') {
            word.digitMask |= std::uint64_t{0xFF} << shift;
        } else {
            word.literalMask |= std::uint64_t{0xFF} << shift;
            word.literal |= std::uint64_t{static_cast<unsigned char>(c)} << shift;
        }
    }
    return word;
}

template <const auto& kPattern, std::size_t kOffset>
constexpr PatternWord kWordOf = WordOf(kPattern, kOffset);

std::uint64_t LoadLittleEndian(const char* text) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, text, sizeof word);
    } else {
        for (std::size_t i = 0; i < 8; ++i)
            word |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    }
    return word;
}

// Eight bytes at once: the literals equal, and every digit byte in '0'..'9' (high nibble 3, and still 3
// with 6 added; once the high nibbles are 3 the addition carries into no other byte).
bool MatchesWord(const char* text, const PatternWord& word) {
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0;
    constexpr std::uint64_t kThree = 0x3030303030303030;
    constexpr std::uint64_t kSix = 0x0606060606060606;
    const std::uint64_t bytes = LoadLittleEndian(text);
    const std::uint64_t digits = bytes & word.digitMask;
    const std::uint64_t high = kHigh & word.digitMask;
    const std::uint64_t three = kThree & word.digitMask;
    return ((bytes & word.literalMask) == word.literal) & ((digits & high) == three) &
           (((digits + (kSix & word.digitMask)) & high) == three);
}

// The digits of text at the positions of the pattern's 'D', the other characters as written; text holds
// at least the pattern's length, which is fixed for each pattern and at least eight. The words overlap
// at the end.
template <const auto& kPattern, std::size_t... kWord>
bool MatchesWords(const char* text, std::index_sequence<kWord...>) {
    constexpr std::size_t kLength = sizeof(kPattern) - 1;
    // The last word ends with the pattern.
    return (MatchesWord(text + std::min(8 * kWord, kLength - 8),
                        kWordOf<kPattern, std::min(8 * kWord, kLength - 8)>) &
            ...);
}

template <const auto& kPattern>
bool MatchesPattern(const char* text) {
    constexpr std::size_t kLength = sizeof(kPattern) - 1;
    static_assert(kLength >= 8);
    return MatchesWords<kPattern>(text, std::make_index_sequence<(kLength + 7) / 8>{});
}

// The number of the digits at text[at] and text[at + 1] (or [at + 3], four of them).
int TwoDigits(std::string_view text, std::size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}
int FourDigits(std::string_view text, std::size_t at) {
    return TwoDigits(text, at) * 100 + TwoDigits(text, at + 2);
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

constexpr char kDatedPattern[] = "DDDD.DD.DD DD:DD:DD";
constexpr char kTimePattern[] = "DD:DD:DD";
constexpr std::size_t kDatedLength = sizeof(kDatedPattern) - 1;
constexpr std::size_t kTimeLength = sizeof(kTimePattern) - 1;

// Whether the line starts with a text of the pattern's length followed by " : ", tested byte by byte.
bool SeparatorAfter(std::string_view line, std::size_t length) {
    return line.size() >= length + 3 && line[length] == ' ' && line[length + 1] == ':' &&
           line[length + 2] == ' ';
}

}  // namespace

std::optional<LineTime> ParseLineTime(std::string_view line) {
    // Neither pattern holds " : ", so the line's first separator must stand right after the time.
    std::string_view head;
    if (SeparatorAfter(line, kTimeLength) && MatchesPattern<kTimePattern>(line.data()))
        head = line.substr(0, kTimeLength);
    else if (SeparatorAfter(line, kDatedLength) && MatchesPattern<kDatedPattern>(line.data()))
        head = line.substr(0, kDatedLength);
    if (head.empty())
        return std::nullopt;
    LineTime time;
    time.text = head;
    std::size_t clock = 0;
    if (head.size() == kDatedLength) {
        time.hasDate = true;
        time.year = static_cast<std::int16_t>(FourDigits(head, 0));
        time.month = static_cast<std::int8_t>(TwoDigits(head, 5));
        time.day = static_cast<std::int8_t>(TwoDigits(head, 8));
        if (time.month < 1 || time.month > 12 || time.day < 1 ||
            time.day > DaysInMonth(time.year, time.month))
            return std::nullopt;
        clock = 11;
    }
    time.hour = static_cast<std::int8_t>(TwoDigits(head, clock));
    time.minute = static_cast<std::int8_t>(TwoDigits(head, clock + 3));
    time.second = static_cast<std::int8_t>(TwoDigits(head, clock + 6));
    if (time.hour > 23 || time.minute > 59 || time.second > 59)
        return std::nullopt;
    return time;
}

std::optional<LineTime> LineTimeReader::Read(std::string_view line) {
    const std::size_t length = headLength_;
    // The last head again, and the separator right after it: the line's first " : " stands there. The
    // head is compared a word at a time; the last word ends with the head, so that its top two bytes
    // are the digits of the seconds.
    if (length != 0 && SeparatorAfter(line, length)) {
        constexpr std::uint64_t kBeforeSeconds = 0x0000FFFFFFFFFFFF;
        const std::uint64_t last =
            LoadLittleEndian(line.data() + length - 8) ^ LoadLittleEndian(head_.data() + length - 8);
        const bool sameBefore = length == kTimeLength ||
                                ((LoadLittleEndian(line.data()) == LoadLittleEndian(head_.data())) &
                                 (LoadLittleEndian(line.data() + 8) == LoadLittleEndian(head_.data() + 8)));
        if (sameBefore && (last & kBeforeSeconds) == 0) {
            LineTime time = *last_;
            time.text = line.substr(0, length);
            if (last == 0)
                return time;
            // Only the seconds are new: they are two digits, 00 to 59, or the line has no time.
            const char tens = line[length - 2];
            const char ones = line[length - 1];
            if (tens < '0' || tens > '5' || ones < '0' || ones > '9')
                return std::nullopt;
            time.second = static_cast<std::int8_t>((tens - '0') * 10 + (ones - '0'));
            head_[length - 2] = tens;
            head_[length - 1] = ones;
            last_->second = time.second;
            return time;
        }
    }
    std::optional<LineTime> time = ParseLineTime(line);
    if (time) {
        headLength_ = time->text.size();
        std::copy(time->text.begin(), time->text.end(), head_.begin());
        last_ = time;
        last_->text = {};
    }
    return time;
}

std::int64_t DaysFromCivil(int year, int month, int day) {
    // Howard Hinnant's days_from_civil.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::int64_t LineClock::Advance(const LineTime& time) {
    const std::int64_t ofDay = time.hour * 3600 + time.minute * 60 + time.second;
    std::int64_t seconds;
    if (time.hasDate) {
        if (time.year != year_ || time.month != month_ || time.day != day_) {
            year_ = time.year;
            month_ = time.month;
            day_ = time.day;
            days_ = DaysFromCivil(year_, month_, day_);
        }
        seconds = days_ * kSecondsPerDay + ofDay;
    } else {
        const std::int64_t lastDay = last_ ? *last_ / kSecondsPerDay : 0;
        seconds = lastDay * kSecondsPerDay + ofDay;
        if (last_ && seconds < *last_ - kHalfDay)
            seconds += kSecondsPerDay;
    }
    if (last_ && seconds < *last_)
        seconds = *last_;
    last_ = seconds;
    return seconds;
}

namespace {
void AppendTwoDigits(std::string& out, std::int64_t value) {
    out += static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
}
}  // namespace

std::string FormatTimeOfDay(std::int64_t seconds) {
    std::int64_t ofDay = seconds % kSecondsPerDay;
    if (ofDay < 0)
        ofDay += kSecondsPerDay;
    std::string out;
    AppendTwoDigits(out, ofDay / 3600);
    out += ':';
    AppendTwoDigits(out, ofDay / 60 % 60);
    out += ':';
    AppendTwoDigits(out, ofDay % 60);
    return out;
}

std::string FormatDuration(std::int64_t seconds) {
    if (seconds < 0)
        seconds = 0;
    std::string out;
    if (seconds >= 3600) {
        out = std::to_string(seconds / 3600) + ':';
        AppendTwoDigits(out, seconds / 60 % 60);
    } else {
        out = std::to_string(seconds / 60);
    }
    out += ':';
    AppendTwoDigits(out, seconds % 60);
    return out;
}

}  // namespace tally
