#pragma once
// The line-shape phrases the accounting rules and the line fields ask a line about, each a Mark, and the
// longer phrases made of a mark's phrase with fixed text beside it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tallyscope/vocabulary.h"

namespace tally {

enum class Mark : std::uint8_t {
    Units,          // "ед. "
    OfDamage,       // "урона"
    Uses,           // "использует"
    Hits,           // "наносит"
    Receives,       // "получает"
    ShowsUp,        // "появляется"
    OfCharacter,    // "персонажа"
    Reflects,       // "отражает атаку"
    MagicDamage,    // "Магический урон"
    OwnerHit,       // "Вы нанесли"
    Decomposition,  // "Команда: Разложение"
    Critical,       // "Критический удар!"
    Elemental,      // "Элементаль"
    Holy,           // "Святая"
    Separator,      // " : "
    // Phrases that begin with another mark's phrase: they stand only where that one does.
    CriticalActorStart,  // "Критический удар! "
    HolyEnergyUses,      // "Святая энергия использует"
    HolyPowerUses,       // "Святая мощь использует"
    Count
};

// The marks that begin no other mark's phrase come first.
inline constexpr std::size_t kBaseMarkCount = static_cast<std::size_t>(Mark::CriticalActorStart);
inline constexpr std::size_t kMarkCount = static_cast<std::size_t>(Mark::Count);

inline constexpr std::array<Phrase, kMarkCount> kMarkPhrases = {
    phrase::kUnits,          phrase::kOfDamage,      phrase::kUses,          phrase::kHits,
    phrase::kReceives,       phrase::kShowsUp,       phrase::kOfCharacter,   phrase::kReflects,
    phrase::kMagicDamage,    phrase::kOwnerHit,      phrase::kDecomposition, phrase::kCritical,
    phrase::kElemental,      phrase::kHoly,          phrase::kSeparator,     phrase::kCriticalActorStart,
    phrase::kHolyEnergyUses, phrase::kHolyPowerUses,
};

constexpr std::size_t IndexOf(Mark mark) {
    return static_cast<std::size_t>(mark);
}
constexpr const Phrase& PhraseOf(Mark mark) {
    return kMarkPhrases[IndexOf(mark)];
}

// The base mark whose phrase a longer mark's phrase begins with, or the mark itself.
constexpr Mark InnerOf(Mark mark) {
    switch (mark) {
        case Mark::CriticalActorStart:
            return Mark::Critical;
        case Mark::HolyEnergyUses:
        case Mark::HolyPowerUses:
            return Mark::Holy;
        default:
            return mark;
    }
}

// A phrase made of a mark's phrase with fixed text before and after it: " использует" is "использует"
// with a blank before it. It is found through the mark's occurrences.
struct MarkedPhrase {
    Mark mark;
    std::string_view before;
    std::string_view after;
    constexpr std::size_t size() const { return before.size() + PhraseOf(mark).size() + after.size(); }
    // Whether it spells text, byte for byte.
    constexpr bool Spells(std::string_view text) const {
        return text.size() == size() && text.substr(0, before.size()) == before &&
               text.substr(before.size(), PhraseOf(mark).size()) == PhraseOf(mark).text &&
               text.substr(before.size() + PhraseOf(mark).size()) == after;
    }
};

namespace marked {
inline constexpr MarkedPhrase kUsesActorEnd{Mark::Uses, " ", ""};
inline constexpr MarkedPhrase kHitsActorEnd{Mark::Hits, " ", ""};
inline constexpr MarkedPhrase kUnitsAmountEnd{Mark::Units, " ", ""};
inline constexpr MarkedPhrase kUsesColon{Mark::Uses, "", ": "};
inline constexpr MarkedPhrase kUsesSpace{Mark::Uses, "", " "};
inline constexpr MarkedPhrase kOfCharacterNameStart{Mark::OfCharacter, "", " "};
static_assert(kUsesActorEnd.Spells(phrase::kUsesActorEnd));
static_assert(kHitsActorEnd.Spells(phrase::kHitsActorEnd));
static_assert(kUnitsAmountEnd.Spells(phrase::kUnitsAmountEnd));
static_assert(kUsesColon.Spells(phrase::kUsesColon));
static_assert(kUsesSpace.Spells(phrase::kUsesSpace));
static_assert(kOfCharacterNameStart.Spells(phrase::kOfCharacterNameStart));
}  // namespace marked

}  // namespace tally
