/*
 * Keeps fight records in SQLite and reads them back. Open checks the file, sets a damaged one
 * aside and migrates an older schema. A Batch is one BEGIN IMMEDIATE transaction that writes each
 * record as a fight row plus ordered child rows. It reuses a stored fight's id when the same
 * digest and byte length are found, shares reference lists by their hash and stores names once in
 * the name table. Load, LoadBreakdown and List read the same columns back, turning the UTF-8 text
 * stored into the Windows-1251 text held in memory. Delete and Commit drop reference lists no
 * fight uses; Delete also drops unused names.
 */
#include "tallyscope/history/history_store.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <map>
#include <system_error>

#include "schema.h"
#include "sha256.h"
#include "tallyscope/codepage.h"
#include "tallyscope/platform.h"
#include "tallyscope/vocabulary.h"

namespace tally::history {
namespace {

// A reference list as stored: per row its class (4 bytes) and the length (4 bytes, little-endian) and
// bytes of its skill name. Both lists have rows of this shape.
template <class Row>
std::string EncodeList(const std::vector<Row>& rows) {
    // Each row becomes 8 bytes plus its name: classNo 3 with name "ab" gives 03 00 00 00 02 00 00
    // 00 and then the two name bytes, 10 in all. An empty list gives no bytes.
    std::string out;
    auto put = [&out](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>(value >> (8 * i));
    };
    for (const Row& row : rows) {
        put(static_cast<std::uint32_t>(row.classNo));
        put(static_cast<std::uint32_t>(row.skillName.size()));
        out += row.skillName;
    }
    return out;
}

// The inverse of EncodeList: reads rows until the bytes run out. A header cut short, or a length
// past the remaining bytes, throws SQLITE_CORRUPT. A negative class survives the round trip
// through uint32_t and back.
template <class Row>
std::vector<Row> DecodeList(std::string_view bytes) {
    std::vector<Row> rows;
    auto take = [&bytes](std::uint32_t& value) {
        if (bytes.size() < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= std::uint32_t{static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)])} << (8 * i);
        bytes.remove_prefix(4);
        return true;
    };
    std::uint32_t classNo = 0;
    std::uint32_t length = 0;
    while (!bytes.empty()) {
        if (!take(classNo) || !take(length) || length > bytes.size())
            throw SqliteError("a stored reference list is damaged", SQLITE_CORRUPT);
        Row row;
        row.classNo = static_cast<std::int32_t>(classNo);
        row.skillName = std::string(bytes.substr(0, length));
        bytes.remove_prefix(length);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Writes the N values as decimal text joined by commas: {4, 0, -1} gives "4,0,-1".
template <std::size_t N, class T>
std::string EncodeNumbers(const std::array<T, N>& values) {
    std::string out;
    for (std::size_t i = 0; i < N; ++i) {
        if (i)
            out += ',';
        out += std::to_string(values[i]);
    }
    return out;
}

// Reads up to N comma-separated numbers back. A text with fewer leaves the remaining values 0
// ("1,2" with N = 3 gives {1, 2, 0}), and any beyond N are ignored. A field that stoll cannot read
// is reported as SQLITE_CORRUPT.
template <std::size_t N, class T>
std::array<T, N> DecodeNumbers(const std::string& text) {
    std::array<T, N> values{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < N; ++i) {
        // When no comma is left, comma is npos and comma - at still makes substr take the whole
        // rest of the text.
        const std::size_t comma = text.find(',', at);
        try {
            values[i] = static_cast<T>(std::stoll(text.substr(at, comma - at)));
        } catch (const std::exception&) {
            throw SqliteError("stored counters are damaged", SQLITE_CORRUPT);
        }
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    return values;
}

// Little-endian base 128: seven bits per byte, low bits first, with the high bit set on every byte
// but the last; 300 gives 0xAC 0x02.
void PutVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

// Reads one varint and moves bytes past it. At most ten bytes are read (shifts 0 to 63); bytes
// that end, or run out of shifts, before a byte without the high bit throw SQLITE_CORRUPT. 0xAC
// 0x02 gives 0x2C | 2 << 7 = 300.
std::uint64_t TakeVarint(std::string_view& bytes) {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (bytes.empty())
            break;
        const auto byte = static_cast<unsigned char>(bytes.front());
        bytes.remove_prefix(1);
        value |= std::uint64_t{byte & 0x7Fu} << shift;
        if (!(byte & 0x80))
            return value;
    }
    throw SqliteError("a stored timeline is damaged", SQLITE_CORRUPT);
}

// A character's timeline as stored: for each second with damage or a booking, in order, the seconds
// skipped since the one before, shifted left by one with the booked flag in the lowest bit, then the
// damage in zigzag form, both as LEB128 varints. Most seconds of a fight have neither and take no byte.
std::string EncodeTimeline(const DamageBreakdown::CharacterDamage& character) {
    std::string out;
    // next starts at 0, so the first entry's skip is its own second.
    std::uint64_t next = 0;  // the second after the last one written
    for (std::size_t second = 0; second < character.seconds.size(); ++second) {
        const std::int64_t damage = character.seconds[second];
        const bool booked = second < character.booked.size() && character.booked[second];
        if (damage == 0 && !booked)
            continue;
        // Take 5 damage at second 0 and -2 booked at second 3. The first entry is skip 0 with
        // zigzag 10, and next becomes 1. The second entry is (3 - 1) << 1 | 1 = 5 with zigzag 3,
        // so the bytes are 00 0A 05 03.
        PutVarint(out, ((second - next) << 1) | (booked ? 1u : 0u));
        const auto wide = static_cast<std::uint64_t>(damage);
        // Zigzag maps d to 2d when d >= 0 and to -2d - 1 when d < 0, so small losses stay as short
        // as small gains: -2 gives 3.
        PutVarint(out, (wide << 1) ^ (damage < 0 ? ~std::uint64_t{0} : 0));
        next = second + 1;
    }
    return out;
}

// Rebuilds seconds and booked flags of length points from EncodeTimeline's bytes; seconds with no
// entry stay 0 and unbooked. An entry that lands at or past points throws SQLITE_CORRUPT.
void DecodeTimeline(std::string_view bytes, std::int64_t points,
                    DamageBreakdown::CharacterDamage& character) {
    const auto size = static_cast<std::size_t>(points);
    character.seconds.assign(size, 0);
    character.booked.assign(size, 0);
    std::uint64_t next = 0;
    while (!bytes.empty()) {
        const std::uint64_t skip = TakeVarint(bytes);
        const std::uint64_t zigzag = TakeVarint(bytes);
        const std::uint64_t second = next + (skip >> 1);
        // skip >> 1 is checked on its own first, so that a huge skip cannot wrap next + skip
        // around to a small, in-range second.
        if (skip >> 1 >= size || second >= size)
            throw SqliteError("a stored timeline is damaged", SQLITE_CORRUPT);
        // Negating (zigzag & 1) gives all ones or zero, and the XOR with it undoes the zigzag: 3
        // gives 1 ^ ~0 = -2, and 10 gives 5.
        character.seconds[second] = static_cast<std::int64_t>((zigzag >> 1) ^ (~(zigzag & 1) + 1));
        character.booked[second] = static_cast<std::uint8_t>(skip & 1);
        next = second + 1;
    }
}

// A view over the identity's digest bytes, bound as a blob; it is valid only while identity lives.
std::string_view DigestBytes(const FightIdentity& identity) {
    return {reinterpret_cast<const char*>(identity.digest.data()), identity.digest.size()};
}

// Lower case of the Russian and Latin letters, for a search that ignores case.
std::string FoldCase(std::string_view utf8) {
    // In Windows-1251 each of these letters is one byte: A to Z, and А to Я at 0xC0 to 0xDF, move
    // up by 0x20 to their lower case.
    std::string cp1251 = Utf8ToCp1251(utf8);
    for (char& c : cp1251) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDF))
            c = static_cast<char>(byte + 0x20);
        else if (byte == 0xA8)  // Ё
            c = static_cast<char>(0xB8);
    }
    return Cp1251ToUtf8(cp1251);
}

// The names a search looks in: every character's and the main target's, each between two '\n'.
std::string SearchNames(const FightRecord& record) {
    // The target comes first. With a leading '\n' and a '\n' after every name, each name stands
    // apart. List folds the search text the same way, so the match ignores case on both sides.
    std::string names = "\n" + FoldCase(Cp1251ToUtf8(record.fight.target)) + "\n";
    for (const CharacterRow& row : record.characters)
        names += FoldCase(Cp1251ToUtf8(row.charName)) + "\n";
    return names;
}

// None when the fight's duration is unknown, so that the column holds NULL rather than a rate.
std::optional<std::int64_t> Dps(std::int64_t damage, const Fight& fight) {
    const auto seconds = fight.Duration();
    return seconds ? std::optional(DamagePerSecond(damage, *seconds)) : std::nullopt;
}

std::optional<std::int64_t> GroupDps(const FightRecord& record) {
    std::int64_t damage = 0;
    // Only rows whose class is a player class, 1 to kPlayerClassCount, count toward the group;
    // class 0 and classes above that range are left out.
    for (const CharacterRow& row : record.characters)
        if (row.charClass >= 1 && row.charClass <= kPlayerClassCount)
            damage += row.dmgAll;
    return Dps(damage, record.fight);
}

std::optional<std::int64_t> OwnerDps(const FightRecord& record) {
    // The first row named phrase::kOwnerName decides; when no row has that name there is no owner
    // rate.
    for (const CharacterRow& row : record.characters)
        if (row.charName == std::string_view(phrase::kOwnerName))
            return Dps(row.dmgAll, record.fight);
    return std::nullopt;
}

// Local time as YYYYMMDD-HHMMSS, the stamp in a set-aside file's name.
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Only these two codes mean the file itself is bad rather than busy, locked or missing, and only
// they let Open set the file aside.
bool IsDamaged(const SqliteError& error) {
    return error.code() == SQLITE_NOTADB || error.code() == SQLITE_CORRUPT;
}

// Moves a damaged database (and its write-ahead log, which belongs to it) out of the way under a
// name that says when; returns that name.
std::filesystem::path SetAside(const std::filesystem::path& path) {
    const std::string stamp = Timestamp();
    std::filesystem::path target;
    // Adds -2, -3 and so on after the stamp until the name is free, so that two set-asides within
    // one second do not land on the same name.
    for (int attempt = 1;; ++attempt) {
        target = path;
        target += ".corrupt-" + stamp + (attempt > 1 ? "-" + std::to_string(attempt) : "");
        if (!std::filesystem::exists(target))
            break;
    }
    std::error_code error;
    std::filesystem::rename(path, target, error);
    // A file that cannot be moved stops the open: this throws, and no new database is made over
    // the damaged one.
    if (error)
        throw SqliteError(platform::PathToUtf8(path) + ": cannot be set aside: " + error.message(),
                          SQLITE_CANTOPEN);
    // The -wal and -shm files beside the database go with it, under the new name plus their
    // suffix, so that the new database made at path does not find the old ones.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = path;
        side += suffix;
        if (std::filesystem::exists(side, error)) {
            std::filesystem::path sideTarget = target;
            sideTarget += suffix;
            std::filesystem::rename(side, sideTarget, error);
        }
    }
    return target;
}

int ReadVersion(Connection& db) {
    Statement version(db, "PRAGMA user_version");
    // A database just created reads 0, so every migration runs on it.
    version.Step();
    return static_cast<int>(version.Int(0));
}

void CheckIntegrity(Connection& db) {
    Statement check(db, "PRAGMA quick_check");
    // quick_check answers with one row "ok" when it finds nothing wrong. Anything else becomes
    // SQLITE_CORRUPT, which Open treats as a damaged file.
    if (!check.Step() || check.Text(0) != "ok")
        throw SqliteError("the database fails its integrity check", SQLITE_CORRUPT);
}

// Opens, checks and migrates. Any SqliteError thrown here destroys the connection on its way out,
// so the file is closed before Open renames it.
std::unique_ptr<HistoryStore> OpenChecked(const std::filesystem::path& path, const OpenOptions& options,
                                          std::vector<std::string>& messages) {
    const std::string utf8 = platform::PathToUtf8(path);
    auto db = std::make_unique<Connection>(
        utf8, options.create ? Connection::Access::ReadWriteCreate : Connection::Access::ReadWrite);
    sqlite3_busy_timeout(db->Handle(), options.busyTimeoutMilliseconds);
    // Reading the version is the first read of the file, so a file that is not a database fails
    // here with SQLITE_NOTADB.
    int version = ReadVersion(*db);
    if (version > kSchemaVersion) {
        // The writable connection is closed before the read-only one opens. WAL mode, foreign keys
        // and migrations below are never applied to a newer database.
        db.reset();
        db = std::make_unique<Connection>(utf8, Connection::Access::ReadOnly);
        sqlite3_busy_timeout(db->Handle(), options.busyTimeoutMilliseconds);
        CheckIntegrity(*db);
        messages.push_back(
            "История боёв записана более новой версией программы и открыта только для чтения.");
        return std::make_unique<HistoryStore>(std::move(db), true, version);
    }
    CheckIntegrity(*db);
    Statement(*db, "PRAGMA journal_mode = WAL").Run();
    db->Execute("PRAGMA foreign_keys = ON");
    // Each step runs in its own transaction together with its new user_version, so a failure
    // leaves the file at the last version fully reached. From 0, kMigrations[0] brings it to 1 and
    // kMigrations[1] to 2.
    while (version < kSchemaVersion) {
        Transaction migration(*db);
        db->Execute(kMigrations[static_cast<std::size_t>(version)]);
        ++version;
        db->Execute("PRAGMA user_version = " + std::to_string(version));
        migration.Commit();
    }
    return std::make_unique<HistoryStore>(std::move(db), false, version);
}

// The columns of a listing, in the order ListingOf reads them by position; the two must change
// together.
constexpr const char* kListColumns =
    "id, log_path, number, date, start_text, end_text, start_seconds, end_seconds, duration, damage, target, "
    "calc_type, show_advanced, hide_mobs, gap, group_dps, owner_dps";

FightListing ListingOf(const Statement& row) {
    FightListing listing;
    listing.id = row.Int(0);
    listing.logPath = row.Text(1);
    listing.number = static_cast<int>(row.Int(2));
    listing.date = row.OptionalText(3);
    // start_text and end_text are taken only where start_seconds and end_seconds are known;
    // otherwise the listing's start and end stay unset.
    if (!row.IsNull(6))
        listing.start = row.Text(4);
    if (!row.IsNull(7))
        listing.end = row.Text(5);
    listing.duration = row.OptionalInt(8);
    listing.damage = row.Int(9);
    listing.target = row.Text(10);
    listing.switches.calcType = static_cast<std::int32_t>(row.Int(11));
    listing.switches.showAdvanced = static_cast<std::int32_t>(row.Int(12));
    listing.switches.hideMobs = row.Int(13) != 0;
    listing.switches.gap = row.Int(14);
    listing.groupDps = row.OptionalInt(15);
    listing.ownerDps = row.OptionalInt(16);
    return listing;
}

}  // namespace

HistoryStore::HistoryStore(std::unique_ptr<Connection> connection, bool readOnly, int version)
    : db_(std::move(connection)), readOnly_(readOnly), version_(version) {}

std::unique_ptr<HistoryStore> HistoryStore::Open(const std::filesystem::path& path,
                                                 const OpenOptions& options,
                                                 std::vector<std::string>& messages) {
    std::error_code error;
    // Without create, a missing file gives a plain SQLITE_CANTOPEN error before SQLite is asked to
    // open it.
    if (!options.create && !std::filesystem::exists(path, error))
        throw SqliteError(platform::PathToUtf8(path) + ": no such file", SQLITE_CANTOPEN);
    try {
        return OpenChecked(path, options, messages);
    } catch (const SqliteError& failure) {
        // Only a damaged file, and only with setAsideCorrupt, goes on to be set aside; every other
        // failure, such as SQLITE_BUSY, reaches the caller unchanged.
        if (!options.setAsideCorrupt || !IsDamaged(failure))
            throw;
    }
    // The second attempt makes a new database at path. If that attempt fails too, its error
    // reaches the caller, and the damaged file stays moved aside.
    const std::filesystem::path aside = SetAside(path);
    messages.push_back("Файл истории боёв повреждён и переименован в " +
                       platform::PathToUtf8(aside.filename()) + "; начата новая история.");
    return OpenChecked(path, options, messages);
}

// Identical lists are stored once: the encoded rows are looked up by kind and SHA-256 digest, and
// a row is inserted only when none matches. Many fights with the same reference lists therefore
// share one id.
std::int64_t HistoryStore::ReferenceListId(const char* kind, const std::string& rows) {
    Sha256 hash;
    hash.Add(rows);
    const auto digest = hash.Finish();
    const std::string_view digestBytes(reinterpret_cast<const char*>(digest.data()), digest.size());
    Statement find(*db_, "SELECT id FROM reference_list WHERE kind = ?1 AND digest = ?2");
    find.Bind(1, std::string_view(kind)).BindBlob(2, digestBytes);
    if (find.Step())
        return find.Int(0);
    Statement insert(*db_, "INSERT INTO reference_list (kind, digest, rows) VALUES (?1, ?2, ?3)");
    insert.Bind(1, std::string_view(kind)).BindBlob(2, digestBytes).BindBlob(3, rows).Run();
    return db_->LastInsertId();
}

// Both statements below bind the same 33 values and differ only in their SQL.
std::int64_t HistoryStore::WriteFight(std::int64_t id, const FightRecord& record, std::int64_t dotsList,
                                      std::int64_t skillsList) {
    const Fight& fight = record.fight;
    // Columns 2.. of fight, in the order of the statements below.
    auto bindFight = [&](Statement& statement) {
        statement.BindBlob(2, DigestBytes(record.identity))
            .Bind(3, static_cast<std::int64_t>(record.identity.length))
            .Bind(4, record.logPath)
            .Bind(5, std::int64_t{fight.number})
            .Bind(6, static_cast<std::int64_t>(fight.firstLine))
            .Bind(7, static_cast<std::int64_t>(fight.lastLine))
            .Bind(8, static_cast<std::int64_t>(fight.beginOffset))
            .Bind(9, static_cast<std::int64_t>(fight.endOffset))
            .BindBlob(10, record.firstLineText)
            .BindBlob(11, record.lastLineText)
            .Bind(12, FightDate(fight))
            .Bind(13, fight.start)
            .Bind(14, fight.end)
            .Bind(15, fight.startText)
            .Bind(16, fight.endText)
            .Bind(17, fight.Duration())
            .Bind(18, Cp1251ToUtf8(fight.target))
            .Bind(19, record.Damage())
            .Bind(20, GroupDps(record))
            .Bind(21, OwnerDps(record))
            .Bind(22, SearchNames(record))
            .Bind(23, std::int64_t{record.switches.calcType})
            .Bind(24, std::int64_t{record.switches.showAdvanced})
            .Bind(25, std::int64_t{record.switches.hideMobs})
            .Bind(26, record.switches.gap)
            .Bind(27, record.status)
            .Bind(28, record.error)
            .Bind(29, std::int64_t{record.progressMax})
            .Bind(30, EncodeNumbers(record.ownerClassVotes))
            .Bind(31, EncodeNumbers(record.classDotPool))
            .Bind(32, dotsList)
            .Bind(33, skillsList)
            .Bind(34, static_cast<std::int64_t>(std::time(nullptr)));
    };
    constexpr std::array<const char*, 33> kColumns = {"digest",
                                                      "byte_length",
                                                      "log_path",
                                                      "number",
                                                      "first_line",
                                                      "last_line",
                                                      "begin_offset",
                                                      "end_offset",
                                                      "first_line_text",
                                                      "last_line_text",
                                                      "date",
                                                      "start_seconds",
                                                      "end_seconds",
                                                      "start_text",
                                                      "end_text",
                                                      "duration",
                                                      "target",
                                                      "damage",
                                                      "group_dps",
                                                      "owner_dps",
                                                      "search_names",
                                                      "calc_type",
                                                      "show_advanced",
                                                      "hide_mobs",
                                                      "gap",
                                                      "status",
                                                      "error",
                                                      "progress_max",
                                                      "owner_class_votes",
                                                      "class_dot_pool",
                                                      "dots_list",
                                                      "skills_list",
                                                      "stored_at"};
    // Column k of kColumns is parameter ?(k+2); ?1 is the id.
    std::string sql;
    // A new fight gets INSERT INTO fight (digest, byte_length, ...) VALUES (?2, ?3, ...), which
    // leaves SQLite to choose its id. An existing one gets UPDATE fight SET digest = ?2, ... WHERE
    // id = ?1, which keeps its id and every row that names it.
    if (id == 0) {
        std::string names;
        std::string values;
        for (std::size_t k = 0; k < kColumns.size(); ++k) {
            names += std::string(k ? ", " : "") + kColumns[k];
            values += (k ? ", ?" : "?") + std::to_string(k + 2);
        }
        sql = "INSERT INTO fight (" + names + ") VALUES (" + values + ")";
    } else {
        sql = "UPDATE fight SET ";
        for (std::size_t k = 0; k < kColumns.size(); ++k)
            sql += std::string(k ? ", " : "") + kColumns[k] + " = ?" + std::to_string(k + 2);
        sql += " WHERE id = ?1";
    }
    Statement write(*db_, sql);
    if (id != 0)
        write.Bind(1, id);
    bindFight(write);
    write.Run();
    // LastInsertId is read right after this insert, before any other insert on the connection
    // could change it.
    return id != 0 ? id : db_->LastInsertId();
}

// Called before any transaction begins, so a read-only store never starts a write.
void HistoryStore::RequireWritable() const {
    if (readOnly_)
        throw SqliteError("the history was written by a newer version of the program and is read-only",
                          SQLITE_READONLY);
}

// Prepared once per batch and reused for every fight: each Bind chain ends in Run, which leaves
// the statement ready for the next row. Statements that need a different table name are made on
// the spot instead.
struct HistoryStore::Batch::Statements {
    explicit Statements(Connection& db)
        : find(db, "SELECT id FROM fight WHERE digest = ?1 AND byte_length = ?2"),
          addCharacter(db,
                       "INSERT INTO fight_character (fight_id, position, char_class, char_name, char_damage, "
                       "char_dots, dmg_all, critical, dps) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"),
          addSkillStat(
              db,
              "INSERT INTO fight_skill_stat (fight_id, position, char_name, skill, att_cnt, crit_cnt, "
              "att_dmg, skill_class) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
          addDotUser(db, "INSERT INTO fight_dot_user (fight_id, position, last_used) VALUES (?1, ?2, ?3)"),
          addBreakdown(db,
                       "INSERT INTO fight_breakdown (fight_id, timeline_start, points) VALUES (?1, ?2, ?3)"),
          addBreakdownCharacter(
              db,
              "INSERT INTO fight_breakdown_character (fight_id, position, char_name, timeline) "
              "VALUES (?1, ?2, ?3, ?4)"),
          addBreakdownTarget(
              db,
              "INSERT INTO fight_breakdown_target (fight_id, position, character, target, damage) "
              "VALUES (?1, ?2, ?3, ?4, ?5)"),
          findName(db, "SELECT id FROM name WHERE text = ?1"),
          addName(db, "INSERT INTO name (text) VALUES (?1)") {}
    Statement find;
    Statement addCharacter;
    Statement addSkillStat;
    Statement addDotUser;
    Statement addBreakdown;
    Statement addBreakdownCharacter;
    Statement addBreakdownTarget;
    Statement findName;
    Statement addName;
    // Ids of names found or made during this batch, so that a name repeated across rows and fights
    // costs one lookup.
    std::map<std::string, std::int64_t, std::less<>> names;

    // The id of a name's row, made when there is none.
    std::int64_t NameId(Connection& db, const std::string& utf8) {
        // Looks in the cache, then in the name table, and inserts the text only when neither has
        // it. findName is Reset by hand because Step leaves it on a row, while addName's Run
        // resets itself.
        if (const auto known = names.find(utf8); known != names.end())
            return known->second;
        std::int64_t id = 0;
        findName.Bind(1, utf8);
        if (findName.Step()) {
            id = findName.Int(0);
        } else {
            addName.Bind(1, utf8).Run();
            id = db.LastInsertId();
        }
        findName.Reset();
        names.emplace(utf8, id);
        return id;
    }
};

// The transaction begins (BEGIN IMMEDIATE) before the statements are prepared. Because statements_
// is declared after transaction_, the statements are finalized before the transaction's destructor
// runs its ROLLBACK.
HistoryStore::Batch::Batch(HistoryStore& store)
    : store_(store), transaction_(*store.db_), statements_(std::make_unique<Statements>(*store.db_)) {}

HistoryStore::Batch::~Batch() = default;

std::unique_ptr<HistoryStore::Batch> HistoryStore::BeginBatch() {
    RequireWritable();
    return std::make_unique<Batch>(*this);
}

void HistoryStore::Batch::Add(const FightRecord& record) {
    Connection& db = *store_.db_;
    Statements& s = *statements_;
    // A fight counts as the same one when its digest and byte length match. Its child rows are
    // then deleted, and its row is rewritten below under the same id and counted as replaced.
    s.find.BindBlob(1, DigestBytes(record.identity))
        .Bind(2, static_cast<std::int64_t>(record.identity.length));
    std::int64_t id = 0;
    if (s.find.Step()) {
        id = s.find.Int(0);
        ++result_.replaced;
        for (const std::string_view table : kFightChildTables)
            Statement(db, "DELETE FROM " + std::string(table) + " WHERE fight_id = ?1").Bind(1, id).Run();
    } else {
        ++result_.added;
    }
    // find must be reset before the next record binds it again.
    s.find.Reset();
    // The reference lists are stored first because the fight row names their ids.
    const std::int64_t dotsList = store_.ReferenceListId("dots", EncodeList(record.dots));
    const std::int64_t skillsList = store_.ReferenceListId("skills", EncodeList(record.skills));
    id = store_.WriteFight(id, record, dotsList, skillsList);
    const Fight& fight = record.fight;
    // position keeps each row's order, which Load restores by sorting on it.
    for (std::size_t position = 0; position < record.characters.size(); ++position) {
        const CharacterRow& row = record.characters[position];
        s.addCharacter.Bind(1, id)
            .Bind(2, static_cast<std::int64_t>(position))
            .Bind(3, std::int64_t{row.charClass})
            .Bind(4, Cp1251ToUtf8(row.charName))
            .Bind(5, row.charDamage)
            .Bind(6, row.charDots)
            .Bind(7, row.dmgAll)
            .Bind(8, row.critical)
            .Bind(9, Dps(row.dmgAll, fight))
            .Run();
    }
    // Turns an optional of a narrower integer into std::optional<std::int64_t> for Bind; an empty
    // one binds NULL.
    const auto wide = [](const auto& value) {
        return value ? std::optional<std::int64_t>(*value) : std::nullopt;
    };
    for (std::size_t position = 0; position < record.skillStats.size(); ++position) {
        const SkillStatRow& row = record.skillStats[position];
        // Character and skill names are stored as ids into the name table; Load turns them back
        // into text with subselects.
        s.addSkillStat.Bind(1, id)
            .Bind(2, static_cast<std::int64_t>(position))
            .Bind(3, s.NameId(db, Cp1251ToUtf8(row.charName)))
            .Bind(4, s.NameId(db, Cp1251ToUtf8(row.skill)))
            .Bind(5, wide(row.attCnt))
            .Bind(6, wide(row.critCnt))
            .Bind(7, row.attDmg)
            .Bind(8, wide(row.skillClass))
            .Run();
    }
    // Only dots with a lastUsed name get a row, keyed by their position in record.dots. Load puts
    // them back at the same positions, so a dot without a row reads as empty.
    for (std::size_t position = 0; position < record.dots.size(); ++position)
        if (!record.dots[position].lastUsed.empty())
            s.addDotUser.Bind(1, id)
                .Bind(2, static_cast<std::int64_t>(position))
                .Bind(3, Cp1251ToUtf8(record.dots[position].lastUsed))
                .Run();
    // A record without a breakdown stores no fight_breakdown row, and LoadBreakdown reads that
    // back as none.
    if (record.breakdown)
        AddBreakdown(id, *record.breakdown);
}

void HistoryStore::Batch::AddBreakdown(std::int64_t id, const DamageBreakdown& breakdown) {
    Connection& db = *store_.db_;
    Statements& s = *statements_;
    // timeline_start is NULL when the breakdown has no timeline; LoadBreakdown then ignores points
    // and every character's timeline.
    s.addBreakdown.Bind(1, id)
        .Bind(2, breakdown.HasTimeline() ? std::optional(breakdown.Start()) : std::nullopt)
        .Bind(3, breakdown.Points())
        .Run();
    // Target rows are numbered across the whole fight and name their character by position. A
    // first character with two targets and a second with one give positions 0, 1, 2 with
    // characters 0, 0, 1.
    std::int64_t targetPosition = 0;
    const auto& characters = breakdown.Characters();
    for (std::size_t position = 0; position < characters.size(); ++position) {
        const DamageBreakdown::CharacterDamage& character = characters[position];
        s.addBreakdownCharacter.Bind(1, id)
            .Bind(2, static_cast<std::int64_t>(position))
            .Bind(3, s.NameId(db, Cp1251ToUtf8(character.name)));
        // Without a timeline, the timeline column is NULL.
        if (breakdown.HasTimeline())
            s.addBreakdownCharacter.BindBlob(4, EncodeTimeline(character));
        else
            s.addBreakdownCharacter.BindNull(4);
        s.addBreakdownCharacter.Run();
        for (const DamageBreakdown::TargetDamage& target : character.targets)
            s.addBreakdownTarget.Bind(1, id)
                .Bind(2, targetPosition++)
                .Bind(3, static_cast<std::int64_t>(position))
                .Bind(4, s.NameId(db, Cp1251ToUtf8(target.target)))
                .Bind(5, target.damage)
                .Run();
    }
}

StoreResult HistoryStore::Batch::Commit() {
    // A replaced fight may have left its old lists unnamed; they are dropped inside the same
    // transaction, before it commits. The counts returned are those of the Add calls made.
    store_.DropUnusedLists();
    transaction_.Commit();
    return result_;
}

StoreResult HistoryStore::Store(const std::vector<FightRecord>& fights) {
    // If any Add throws, batch is destroyed without Commit and its transaction rolls back, so none
    // of fights is stored.
    const auto batch = BeginBatch();
    for (const FightRecord& record : fights)
        batch->Add(record);
    return batch->Commit();
}

// A list stays while any fight names it as dots_list or skills_list.
void HistoryStore::DropUnusedLists() {
    db_->Execute(
        "DELETE FROM reference_list WHERE id NOT IN (SELECT dots_list FROM fight) "
        "AND id NOT IN (SELECT skills_list FROM fight)");
}

bool HistoryStore::Holds(const FightIdentity& identity) {
    // The same key Batch::Add uses to find an existing fight, so an identity held here would be
    // stored as a replacement.
    Statement find(*db_, "SELECT 1 FROM fight WHERE digest = ?1 AND byte_length = ?2");
    find.BindBlob(1, DigestBytes(identity)).Bind(2, static_cast<std::int64_t>(identity.length));
    return find.Step();
}

std::vector<FightListing> HistoryStore::List(const ListingFilter& filter) {
    // The name filter matches every fight when the folded text is empty, and otherwise requires it
    // to occur in search_names. Dates compare as text, so a date bound leaves out fights with no
    // date. With date DESC, undated fights sort after dated ones, because SQLite orders NULL
    // lowest.
    Statement query(*db_, std::string("SELECT ") + kListColumns +
                              " FROM fight WHERE (?1 = '' OR instr(search_names, ?1) > 0)"
                              " AND (?2 IS NULL OR date >= ?2) AND (?3 IS NULL OR date <= ?3)"
                              " ORDER BY date DESC, start_seconds DESC, id DESC LIMIT ?4");
    query.Bind(1, FoldCase(filter.nameContains))
        .Bind(2, filter.dateFrom)
        .Bind(3, filter.dateTo)
        .Bind(4, filter.limit ? static_cast<std::int64_t>(*filter.limit) : std::int64_t{-1});
    std::vector<FightListing> listing;
    while (query.Step())
        listing.push_back(ListingOf(query));
    return listing;
}

std::optional<FightRecord> HistoryStore::Load(std::int64_t id) {
    Statement query(
        *db_,
        "SELECT digest, byte_length, log_path, number, first_line, last_line, begin_offset, "
        "end_offset, first_line_text, last_line_text, start_seconds, end_seconds, start_text, "
        "end_text, target, calc_type, show_advanced, hide_mobs, gap, status, error, progress_max, "
        "owner_class_votes, class_dot_pool, (SELECT rows FROM reference_list WHERE id = dots_list), "
        "(SELECT rows FROM reference_list WHERE id = skills_list) FROM fight WHERE id = ?1");
    query.Bind(1, id);
    // An id that is not stored gives none rather than an error.
    if (!query.Step())
        return std::nullopt;
    FightRecord record;
    const std::string digest = query.Text(0);
    // A digest blob of another length cannot fill the fixed-size digest, so it is reported as
    // damage.
    if (digest.size() != record.identity.digest.size())
        throw SqliteError("a stored fight is damaged", SQLITE_CORRUPT);
    std::copy(digest.begin(), digest.end(), record.identity.digest.begin());
    record.identity.length = static_cast<std::uint64_t>(query.Int(1));
    record.logPath = query.Text(2);
    Fight& fight = record.fight;
    fight.number = static_cast<int>(query.Int(3));
    fight.firstLine = static_cast<std::uint64_t>(query.Int(4));
    fight.lastLine = static_cast<std::uint64_t>(query.Int(5));
    fight.beginOffset = static_cast<std::uint64_t>(query.Int(6));
    fight.endOffset = static_cast<std::uint64_t>(query.Int(7));
    record.firstLineText = query.Text(8);
    record.lastLineText = query.Text(9);
    fight.start = query.OptionalInt(10);
    fight.end = query.OptionalInt(11);
    fight.startText = query.Text(12);
    fight.endText = query.Text(13);
    fight.target = Utf8ToCp1251(query.Text(14));
    record.switches.calcType = static_cast<std::int32_t>(query.Int(15));
    record.switches.showAdvanced = static_cast<std::int32_t>(query.Int(16));
    record.switches.hideMobs = query.Int(17) != 0;
    record.switches.gap = query.Int(18);
    record.status = query.Text(19);
    record.error = query.OptionalText(20);
    record.progressMax = static_cast<std::int32_t>(query.Int(21));
    // Counters and reference lists are decoded here; damaged text in any of them throws
    // SQLITE_CORRUPT, and nothing of the fight is returned.
    record.ownerClassVotes = DecodeNumbers<kClassCount, std::int32_t>(query.Text(22));
    record.classDotPool = DecodeNumbers<kPlayerClassCount, std::int64_t>(query.Text(23));
    record.dots = DecodeList<DotRow>(query.Text(24));
    record.skills = DecodeList<SkillRow>(query.Text(25));

    Statement characters(*db_,
                         "SELECT char_class, char_name, char_damage, char_dots, dmg_all, critical FROM "
                         "fight_character WHERE fight_id = ?1 ORDER BY position");
    characters.Bind(1, id);
    while (characters.Step()) {
        CharacterRow row;
        row.charClass = static_cast<std::int32_t>(characters.Int(0));
        row.charName = Utf8ToCp1251(characters.Text(1));
        row.charDamage = characters.Int(2);
        row.charDots = characters.Int(3);
        row.dmgAll = characters.Int(4);
        row.critical = characters.OptionalInt(5);
        record.characters.push_back(std::move(row));
    }
    Statement skillStats(
        *db_,
        "SELECT (SELECT text FROM name WHERE id = char_name), (SELECT text FROM name WHERE id = skill), "
        "att_cnt, "
        "crit_cnt, att_dmg, skill_class FROM fight_skill_stat WHERE fight_id = ?1 ORDER BY position");
    skillStats.Bind(1, id);
    while (skillStats.Step()) {
        SkillStatRow row;
        row.charName = Utf8ToCp1251(skillStats.Text(0));
        row.skill = Utf8ToCp1251(skillStats.Text(1));
        if (const auto value = skillStats.OptionalInt(2))
            row.attCnt = static_cast<std::int32_t>(*value);
        if (const auto value = skillStats.OptionalInt(3))
            row.critCnt = static_cast<std::int32_t>(*value);
        row.attDmg = skillStats.OptionalInt(4);
        if (const auto value = skillStats.OptionalInt(5))
            row.skillClass = static_cast<std::uint16_t>(*value);
        record.skillStats.push_back(std::move(row));
    }
    Statement dotUsers(*db_, "SELECT position, last_used FROM fight_dot_user WHERE fight_id = ?1");
    dotUsers.Bind(1, id);
    while (dotUsers.Step()) {
        const auto position = static_cast<std::size_t>(dotUsers.Int(0));
        // A dot-user row whose position lies past the decoded dots list is skipped.
        if (position < record.dots.size())
            record.dots[position].lastUsed = Utf8ToCp1251(dotUsers.Text(1));
    }
    record.breakdown = LoadBreakdown(id);
    return record;
}

std::optional<DamageBreakdown> HistoryStore::LoadBreakdown(std::int64_t id) {
    Statement timeline(*db_, "SELECT timeline_start, points FROM fight_breakdown WHERE fight_id = ?1");
    timeline.Bind(1, id);
    if (!timeline.Step())
        return std::nullopt;
    const std::optional<std::int64_t> start = timeline.OptionalInt(0);
    // points is read only when there is a timeline; otherwise it is 0 whatever the column holds.
    const std::int64_t points = start ? timeline.Int(1) : 0;
    // The bound is checked before DecodeTimeline sizes its vectors by points, so a damaged count
    // is reported instead of being allocated.
    if (points < 0 || points > kMaxTimelineSeconds + 1)
        throw SqliteError("a stored breakdown is damaged", SQLITE_CORRUPT);

    std::vector<DamageBreakdown::CharacterDamage> characters;
    Statement names(
        *db_,
        "SELECT (SELECT text FROM name WHERE id = char_name), timeline FROM fight_breakdown_character "
        "WHERE fight_id = ?1 ORDER BY position");
    names.Bind(1, id);
    while (names.Step()) {
        DamageBreakdown::CharacterDamage& character = characters.emplace_back();
        character.name = Utf8ToCp1251(names.Text(0));
        // A character's timeline is decoded only when the breakdown has one.
        if (start)
            DecodeTimeline(names.Text(1), points, character);
    }
    Statement targets(*db_,
                      "SELECT character, (SELECT text FROM name WHERE id = target), damage FROM "
                      "fight_breakdown_target WHERE fight_id = ?1 ORDER BY position");
    targets.Bind(1, id);
    while (targets.Step()) {
        const std::int64_t character = targets.Int(0);
        // A target must name, by position, one of the characters read above; any other index means
        // the breakdown is damaged.
        if (character < 0 || static_cast<std::size_t>(character) >= characters.size())
            throw SqliteError("a stored breakdown is damaged", SQLITE_CORRUPT);
        characters[static_cast<std::size_t>(character)].targets.push_back(
            {Utf8ToCp1251(targets.Text(1)), targets.Int(2)});
    }
    return DamageBreakdown::Restore(std::move(characters), start, points);
}

int HistoryStore::Delete(const std::vector<std::int64_t>& ids) {
    RequireWritable();
    Transaction transaction(*db_);
    int deleted = 0;
    Statement remove(*db_, "DELETE FROM fight WHERE id = ?1");
    for (const std::int64_t id : ids) {
        // Each fight's child rows are deleted before its own row.
        for (const std::string_view table : kFightChildTables)
            Statement(*db_, "DELETE FROM " + std::string(table) + " WHERE fight_id = ?1").Bind(1, id).Run();
        remove.Bind(1, id);
        remove.Step();
        // Changes is 1 for an id that was stored, and 0 for one that was not or that appeared
        // earlier in ids, so the count is of fights actually removed.
        deleted += static_cast<int>(db_->Changes());
        remove.Reset();
    }
    // Reference lists and names used only by the deleted fights go in the same transaction.
    // Batch::Commit drops only lists, not names.
    DropUnusedLists();
    db_->Execute(
        "DELETE FROM name WHERE id NOT IN (SELECT char_name FROM fight_skill_stat) "
        "AND id NOT IN (SELECT skill FROM fight_skill_stat) "
        "AND id NOT IN (SELECT char_name FROM fight_breakdown_character) "
        "AND id NOT IN (SELECT target FROM fight_breakdown_target)");
    transaction.Commit();
    return deleted;
}

std::int64_t HistoryStore::Count() {
    Statement count(*db_, "SELECT count(*) FROM fight");
    count.Step();
    return count.Int(0);
}

std::string StoreFailureMessage(const std::exception& error) {
    // The message prefix followed by the exception's own text.
    return std::string("История боёв не сохранена: ") + error.what();
}

}  // namespace tally::history
