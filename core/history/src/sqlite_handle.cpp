/*
 * Wraps the SQLite C API in three RAII types. Connection opens a database and turns failing result
 * codes into SqliteError, keeping only the primary code. Statement compiles one SQL statement
 * against a Connection, which must outlive it, and is used by binding, stepping and reading
 * columns, then resetting. Transaction begins a write transaction and rolls it back when destroyed
 * without Commit.
 */
#include "tallyscope/history/sqlite_handle.h"

#include <sqlite3.h>

namespace tally::history {

Connection::Connection(const std::string& utf8Path, Access access) {
    // ReadOnly and ReadWrite open an existing file; any other access also creates it. NOMUTEX
    // leaves serializing calls to the caller, so one connection must not be used from two threads
    // at once.
    const int flags = access == Access::ReadOnly    ? SQLITE_OPEN_READONLY
                      : access == Access::ReadWrite ? SQLITE_OPEN_READWRITE
                                                    : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int code = sqlite3_open_v2(utf8Path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        // A failed open may still return a handle holding the error message; without one, only the
        // code's generic text is left.
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        // The mask keeps the primary code: an extended 266 gives 266 & 0xFF = 10.
        throw SqliteError(utf8Path + ": " + message, code & 0xFF);
    }
    sqlite3_extended_result_codes(db_, 0);
}

Connection::~Connection() {
    sqlite3_close_v2(db_);
}

void Connection::Fail(int code, std::string_view /*what*/) const {
    throw SqliteError(sqlite3_errmsg(db_), code & 0xFF);
}

void Connection::Execute(std::string_view sql) {
    char* error = nullptr;
    // Copied so the text gets the terminating NUL that sqlite3_exec needs; every statement in it
    // runs in turn.
    const int code = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errstr(code);
        sqlite3_free(error);
        throw SqliteError(message, code & 0xFF);
    }
}

std::int64_t Connection::LastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

std::int64_t Connection::Changes() const {
    return sqlite3_changes64(db_);
}

Statement::Statement(Connection& connection, std::string_view sql) : connection_(connection) {
    // Passing the size keeps prepare inside the view, and only its first statement is compiled.
    const int code = sqlite3_prepare_v2(connection.Handle(), sql.data(), static_cast<int>(sql.size()),
                                        &statement_, nullptr);
    if (code != SQLITE_OK)
        connection.Fail(code, "prepare");
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

Statement& Statement::Bind(int index, std::int64_t value) {
    if (const int code = sqlite3_bind_int64(statement_, index, value); code != SQLITE_OK)
        connection_.Fail(code, "bind");
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end right after binding.
    if (const int code =
            sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        code != SQLITE_OK)
        connection_.Fail(code, "bind");
    return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
    if (const int code = sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
        code != SQLITE_OK)
        connection_.Fail(code, "bind");
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (const int code = sqlite3_bind_null(statement_, index); code != SQLITE_OK)
        connection_.Fail(code, "bind");
    return *this;
}

bool Statement::Step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // Reset before throwing so the statement can be stepped again.
    sqlite3_reset(statement_);
    connection_.Fail(code, "step");
}

void Statement::Run() {
    while (Step()) {
    }
    Reset();
}

void Statement::Reset() {
    sqlite3_reset(statement_);
    // Clearing sets every parameter back to NULL, so each reuse must bind again.
    sqlite3_clear_bindings(statement_);
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::optional<std::int64_t> Statement::OptionalInt(int column) const {
    if (IsNull(column))
        return std::nullopt;
    return Int(column);
}

std::string Statement::Text(int column) const {
    // Read as a blob so the bytes come back unconverted, embedded NULs included; the size is asked
    // after the pointer. A NULL or empty value gives an empty string.
    const void* bytes = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size))
                 : std::string();
}

std::optional<std::string> Statement::OptionalText(int column) const {
    if (IsNull(column))
        return std::nullopt;
    return Text(column);
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
    // IMMEDIATE takes the write lock now, so a busy database fails here rather than at the first
    // write.
    connection_.Execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (open_) {
        try {
            connection_.Execute("ROLLBACK");
        } catch (const SqliteError&) {
            // SQLite rolls back by itself after some errors (a full disk); nothing is left to undo.
        }
    }
}

void Transaction::Commit() {
    // If COMMIT throws, open_ stays true and the destructor rolls back.
    connection_.Execute("COMMIT");
    open_ = false;
}

}  // namespace tally::history
