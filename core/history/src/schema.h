#pragma once
// The history's schema, as the migrations that build it from an empty file.

#include <array>
#include <string_view>

namespace tally::history {

// Migration k (counted from 1) turns a database of version k-1 into one of version k. Each runs in its
// own transaction with the new PRAGMA user_version, so a database is always at one version or the next.
//
// A fight is one row of `fight`, found by its identity (digest, byte_length). Everything its run left
// lives in child tables named fight_*, keyed by (fight_id, position) and deleted with the fight; storing
// a fight again keeps its row and id and replaces the rows of every child table. A later part of a
// fight is a new migration that adds its own fight_* tables and names them in kFightChildTables. The
// reference lists are stored once per distinct content in `reference_list` and named by the fights that
// were calculated with them. The per-skill rows, hundreds a fight, name their character and skill by a
// row of `name`, which keeps each text once.
//
// Version 2 keeps the fight's breakdown: a row of fight_breakdown says that the fight has one, with its
// timeline's start and length in seconds (points; a null start: targets only). Its characters follow in
// the breakdown's order, each with its timeline as one BLOB (see EncodeTimeline), and their damage per
// target, a row per character and target, the names in `name`. A fight stored before has no row there.
inline constexpr std::array<std::string_view, 2> kMigrations = {
    R"sql(
CREATE TABLE reference_list (
    id INTEGER PRIMARY KEY,
    kind TEXT NOT NULL CHECK (kind IN ('dots', 'skills')),
    digest BLOB NOT NULL,
    rows BLOB NOT NULL,
    UNIQUE (kind, digest)
);
CREATE TABLE fight (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    digest BLOB NOT NULL,
    byte_length INTEGER NOT NULL,
    log_path TEXT NOT NULL,
    number INTEGER NOT NULL,
    first_line INTEGER NOT NULL,
    last_line INTEGER NOT NULL,
    begin_offset INTEGER NOT NULL,
    end_offset INTEGER NOT NULL,
    first_line_text BLOB NOT NULL,
    last_line_text BLOB NOT NULL,
    date TEXT,
    start_seconds INTEGER,
    end_seconds INTEGER,
    start_text TEXT NOT NULL,
    end_text TEXT NOT NULL,
    duration INTEGER,
    target TEXT NOT NULL,
    damage INTEGER NOT NULL,
    group_dps INTEGER,
    owner_dps INTEGER,
    search_names TEXT NOT NULL,
    calc_type INTEGER NOT NULL,
    show_advanced INTEGER NOT NULL,
    hide_mobs INTEGER NOT NULL,
    gap INTEGER NOT NULL,
    status TEXT NOT NULL,
    error TEXT,
    progress_max INTEGER NOT NULL,
    owner_class_votes TEXT NOT NULL,
    class_dot_pool TEXT NOT NULL,
    dots_list INTEGER NOT NULL REFERENCES reference_list (id),
    skills_list INTEGER NOT NULL REFERENCES reference_list (id),
    stored_at INTEGER NOT NULL,
    UNIQUE (digest, byte_length)
);
CREATE INDEX fight_by_time ON fight (date DESC, start_seconds DESC, id DESC);
CREATE TABLE fight_character (
    fight_id INTEGER NOT NULL REFERENCES fight (id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    char_class INTEGER NOT NULL,
    char_name TEXT NOT NULL,
    char_damage INTEGER NOT NULL,
    char_dots INTEGER NOT NULL,
    dmg_all INTEGER NOT NULL,
    critical INTEGER,
    dps INTEGER,
    PRIMARY KEY (fight_id, position)
) WITHOUT ROWID;
CREATE TABLE name (
    id INTEGER PRIMARY KEY,
    text TEXT NOT NULL UNIQUE
);
CREATE TABLE fight_skill_stat (
    fight_id INTEGER NOT NULL REFERENCES fight (id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    char_name INTEGER NOT NULL REFERENCES name (id),
    skill INTEGER NOT NULL REFERENCES name (id),
    att_cnt INTEGER,
    crit_cnt INTEGER,
    att_dmg INTEGER,
    skill_class INTEGER,
    PRIMARY KEY (fight_id, position)
) WITHOUT ROWID;
CREATE TABLE fight_dot_user (
    fight_id INTEGER NOT NULL REFERENCES fight (id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    last_used TEXT NOT NULL,
    PRIMARY KEY (fight_id, position)
) WITHOUT ROWID;
)sql",
    R"sql(
CREATE TABLE fight_breakdown (
    fight_id INTEGER PRIMARY KEY REFERENCES fight (id) ON DELETE CASCADE,
    timeline_start INTEGER,
    points INTEGER NOT NULL
);
CREATE TABLE fight_breakdown_character (
    fight_id INTEGER NOT NULL REFERENCES fight (id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    char_name INTEGER NOT NULL REFERENCES name (id),
    timeline BLOB,
    PRIMARY KEY (fight_id, position)
) WITHOUT ROWID;
CREATE TABLE fight_breakdown_target (
    fight_id INTEGER NOT NULL REFERENCES fight (id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    character INTEGER NOT NULL,
    target INTEGER NOT NULL REFERENCES name (id),
    damage INTEGER NOT NULL,
    PRIMARY KEY (fight_id, position)
) WITHOUT ROWID;
)sql",
};

// The tables that hold a fight's parts: cleared when the fight is stored again.
inline constexpr std::array<std::string_view, 6> kFightChildTables = {
    "fight_character", "fight_skill_stat",          "fight_dot_user",
    "fight_breakdown", "fight_breakdown_character", "fight_breakdown_target"};

}  // namespace tally::history
