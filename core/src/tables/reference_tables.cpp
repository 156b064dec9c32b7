/*
 * Loads the dot and skill reference lists into their tables and answers lookups on them during log
 * analysis. Each list file is read line by line, and section headers set the class number of the
 * entries below them. Rows are appended in reverse file order and then sorted by ClassNo. Each
 * table keeps a text index on skill name, which is brought up to date before each lookup and
 * extended on every append. DotTable also records which character last used a dot, and
 * AssignSkillClasses uses both tables to give each mtAdv row its class.
 */
#include "tallyscope/reference_tables.h"

#include <optional>

#include "fields/line_scan_fields.h"
#include "reading/line_reader.h"
#include "tallyscope/errors.h"
#include "tallyscope/line_fields.h"
#include "tallyscope/platform.h"
#include "tallyscope/result_tables.h"
#include "tallyscope/vocabulary.h"

namespace tally {

using namespace tally::literals;

// A class number is an index into this array. Section headers are compared byte for byte only with
// entries 1 to 11, so classes 0 and 12 never come from a header.
const std::array<std::string_view, 13> ClassNames = {
    "НПС/Неведом"_cp, "Гладиатор"_cp, "Страж"_cp,        "Убийца"_cp,   "Стрелок"_cp,
    "Заклинатель"_cp, "Волшебник"_cp, "Чародей"_cp,      "Целитель"_cp, "Бард"_cp,
    "Снайпер"_cp,     "Пилот"_cp,     "ГС,Призывные"_cp,
};

namespace {

template <class Row>
int CompareClassNo(const Row& a, const Row& b) {
    return CompareValues(a.classNo, b.classNo);
}

// Reads one reference list. Each entry is handed over in file order with the class of the section it
// stands in; a line holding "[" is a section header and selects a class only when its name is one.
template <class AddEntry>
void ReadReferenceList(const std::filesystem::path& path, AddEntry&& addEntry) {
    // A list that cannot be opened is reported with the system's own words, such as "The specified
    // file was not found".
    std::optional<platform::SharedReadFile> opened;
    try {
        opened.emplace(path);
    } catch (const FileError& error) {
        throw FileError(platform::FileErrorMessage(error.code()), error.code());
    }
    platform::SharedReadFile& file = *opened;
    LineReader reader(file);
    // Entries before the first recognised header get kNpcClass. A header naming no class keeps the
    // class already in force, and a header line is never handed over as an entry; for example
    // "[Волшебник]" sets class 6.
    std::int32_t currentClass = kNpcClass;
    std::string_view line;
    while (reader.Next(line)) {
        if (Contains(line, "["_cp)) {
            const std::string_view section = ExtractBetween(line, "["_cp, "]"_cp);
            for (std::int32_t k = 1; k <= 11; ++k)
                if (section == ClassNames[k]) {
                    currentClass = k;
                    break;
                }
            continue;
        }
        addEntry(currentClass, line);
    }
}

// Each new row stands in front of the one added before it, so a list ends up in reverse file order;
// rows read before a failure stay.
template <class TableT, class MakeRow>
void LoadInto(TableT& table, const std::filesystem::path& path, MakeRow&& makeRow) {
    std::vector<typename TableT::RowType> rows;
    auto addRows = [&] {
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            table.Append(std::move(*it));
    };
    try {
        ReadReferenceList(path, [&](std::int32_t classNo, std::string_view line) {
            rows.push_back(makeRow(classNo, line));
        });
    } catch (...) {
        addRows();
        throw;
    }
    addRows();
}

}  // namespace

// The field names are the ones Sort is given, as LoadReferenceTables does with "ClassNo", and each
// comparator is what that field orders by.
const std::vector<FieldInfo<SkillRow>>& SkillRow::Fields() {
    using R = SkillRow;
    static const std::vector<FieldInfo<R>> fields = {
        {"ClassNo", FieldKind::Integer, &CompareClassNo<R>},
        {"SkillName", FieldKind::Text,
         [](const R& a, const R& b) { return CompareValues(a.skillName, b.skillName); }},
    };
    return fields;
}

// Keeps a row's skill name within kSkillNameWidth, the same width the loader cuts to.
void SkillRow::Normalize() {
    if (skillName.size() > kSkillNameWidth)
        skillName.resize(kSkillNameWidth);
}

const std::vector<FieldInfo<DotRow>>& DotRow::Fields() {
    using R = DotRow;
    static const std::vector<FieldInfo<R>> fields = {
        {"ClassNo", FieldKind::Integer, &CompareClassNo<R>},
        {"SkillName", FieldKind::Text,
         [](const R& a, const R& b) { return CompareValues(a.skillName, b.skillName); }},
        {"LastUsed", FieldKind::Text,
         [](const R& a, const R& b) { return CompareValues(a.lastUsed, b.lastUsed); }},
    };
    return fields;
}

// Only lastUsed has a width limit here; a dot's skill name is stored as read from the list.
void DotRow::Normalize() {
    if (lastUsed.size() > kLastUsedWidth)
        lastUsed.resize(kLastUsedWidth);
}

namespace {
std::string_view SkillNameOf(const SkillRow& row) {
    return row.skillName;
}
std::string_view DotNameOf(const DotRow& row) {
    return row.skillName;
}
}  // namespace

std::int32_t SkillTable::LastClassOf(std::string_view key) {
    // Follow brings the name index up to the table's current rows before the lookup. The answer is
    // the class of the last listed position, or 0 when the name is not listed, which
    // AssignSkillClasses reads as not found.
    bySkill_.Follow(*this, SkillNameOf);
    const auto& positions = bySkill_.Find(key);
    return positions.empty() ? 0 : At(positions.back()).classNo;
}

void SkillTable::OnAppended(std::size_t pos) {
    bySkill_.FollowAppend(*this, pos, SkillNameOf);
}

const TextIndex::Positions& DotTable::Find(const HashedText& key) {
    bySkill_.Follow(*this, DotNameOf);
    return bySkill_.Find(key);
}

void DotTable::OnAppended(std::size_t pos) {
    bySkill_.FollowAppend(*this, pos, DotNameOf);
}

bool DotTable::Lists(std::string_view key) {
    return Lists(TextIndex::Hashed(key));
}

bool DotTable::Lists(const HashedText& key) {
    return !Find(key).empty();
}

std::int32_t DotTable::LastClassOf(std::string_view key) {
    const auto& positions = Find(TextIndex::Hashed(key));
    return positions.empty() ? 0 : At(positions.back()).classNo;
}

void DotTable::RecordUser(std::string_view key, std::string_view name) {
    RecordUser(TextIndex::Hashed(key), name);
}

void DotTable::RecordUser(const HashedText& key, std::string_view name) {
    const auto& positions = Find(key);
    if (positions.empty())
        return;
    // The user's name is cut to kLastUsedWidth, and the write goes to the first listed row of the
    // dot. When changes_ is set, that row's position and old value are pushed there before the
    // write.
    const std::string_view cut = name.substr(0, kLastUsedWidth);
    if (changes_)
        changes_->push_back({positions.front(), At(positions.front()).lastUsed});
    Update(positions.front(), [cut](DotRow& row) { row.lastUsed.assign(cut); });
}

std::string_view DotTable::LastUser(std::string_view key) {
    return LastUser(TextIndex::Hashed(key));
}

std::string_view DotTable::LastUser(const HashedText& key) {
    const auto& positions = Find(key);
    // LastUser reads the last listed row, and a dot not in the list gives an empty view.
    return positions.empty() ? std::string_view{} : std::string_view(At(positions.back()).lastUsed);
}

void DotTable::ClearLastUsed() {
    // Every row of the table is cleared, one Update per row.
    for (std::size_t pos = 0; pos < RowCount(); ++pos)
        Update(pos, [](DotRow& row) { row.lastUsed.clear(); });
}

void LoadReferenceTables(DotTable& mtDots, SkillTable& mtSkills, const std::filesystem::path& directory) {
    LoadReferenceTables(mtDots, mtSkills, directory / "dots.txt", directory / "skills.txt");
}

void LoadReferenceTables(DotTable& mtDots, SkillTable& mtSkills, const std::filesystem::path& dotsFile,
                         const std::filesystem::path& skillsFile) {
    // Both tables are emptied first, so a reload replaces rather than adds. A failure on the dots
    // list throws before the skills list is read, leaving the skill table empty and neither table
    // sorted.
    mtDots.Clear();
    mtSkills.Clear();
    LoadInto(mtDots, dotsFile, [](std::int32_t classNo, std::string_view line) {
        return DotRow{classNo, std::string(line), {}};
    });
    LoadInto(mtSkills, skillsFile, [](std::int32_t classNo, std::string_view line) {
        return SkillRow{classNo, std::string(line.substr(0, kSkillNameWidth))};  // stored cut
    });
    mtDots.Sort("ClassNo");
    mtSkills.Sort("ClassNo");
}

bool IsDotSkill(std::string_view line, DotTable& mtDots) {
    // The skill name is taken from the log line and its rank numerals are stripped before the
    // lookup. This lets "Тлеющая метка II" in a log match "Тлеющая метка" in the list.
    return mtDots.Lists(StripRankNumerals(ExtractSkillName(line)));
}

// The name comes before the key here but after it in RecordUser; the call swaps them back.
void RecordDotUser(DotTable& mtDots, std::string_view name, std::string_view key) {
    mtDots.RecordUser(key, name);
}

std::string_view FindDotLastUser(DotTable& mtDots, std::string_view key) {
    return mtDots.LastUser(key);
}

void AssignSkillClasses(SkillTable& mtSkills, DotTable& mtDots, SkillStatTable& mtAdv) {
    for (std::size_t pos = 0; pos < mtAdv.RowCount(); ++pos) {
        const std::string_view skill = mtAdv.At(pos).skill;
        // The skills list is asked first, and the dots list only when it answers 0. A skill in
        // neither list keeps class 0.
        std::int32_t skillClass = mtSkills.LastClassOf(skill);
        if (skillClass == 0)
            skillClass = mtDots.LastClassOf(skill);
        // A skill text containing any of these four phrases is booked to kSummonClass, whatever
        // the lists say.
        if (Contains(skill, phrase::kMagicDamage) || Contains(skill, phrase::kElemental) ||
            Contains(skill, phrase::kHolyEnergy) || Contains(skill, phrase::kHolyPower))
            skillClass = kSummonClass;
        mtAdv.Update(pos, [skillClass](SkillStatRow& row) {
            row.skillClass = static_cast<std::uint16_t>(skillClass);
        });
    }
}

}  // namespace tally
