#pragma once
// Thin owners of SQLite's C objects: a connection, a prepared statement and a transaction, each
// released by its destructor, so that an error thrown halfway leaves nothing open and nothing half
// written. Every failure throws SqliteError with SQLite's code and message.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tally::history {

class SqliteError : public std::runtime_error {
  public:
    SqliteError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
    // SQLite's primary result code (SQLITE_CORRUPT, SQLITE_NOTADB, SQLITE_FULL...).
    int code() const { return code_; }

  private:
    int code_;
};

class Connection {
  public:
    enum class Access { ReadOnly, ReadWrite, ReadWriteCreate };

    // Opens (or, with ReadWriteCreate, makes) the database at a UTF-8 path.
    Connection(const std::string& utf8Path, Access access);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs one or more statements that return nothing wanted.
    void Execute(std::string_view sql);
    std::int64_t LastInsertId() const;
    std::int64_t Changes() const;
    sqlite3* Handle() const { return db_; }
    [[noreturn]] void Fail(int code, std::string_view what) const;

  private:
    sqlite3* db_ = nullptr;
};

class Statement {
  public:
    Statement(Connection& connection, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, as in SQL's ?1.
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view text);
    Statement& BindBlob(int index, std::string_view bytes);
    Statement& BindNull(int index);
    template <class T>
    Statement& Bind(int index, const std::optional<T>& value) {
        return value ? Bind(index, *value) : BindNull(index);
    }

    // The next row; false when there is none. Run a statement without result rows with Step once.
    bool Step();
    // Steps to the end and makes the statement ready to bind and run again.
    void Run();
    void Reset();

    bool IsNull(int column) const;
    std::int64_t Int(int column) const;
    std::optional<std::int64_t> OptionalInt(int column) const;
    std::string Text(int column) const;  // also the bytes of a blob
    std::optional<std::string> OptionalText(int column) const;

  private:
    Connection& connection_;
    sqlite3_stmt* statement_ = nullptr;
};

// BEGIN IMMEDIATE at construction, so that a second writer waits at the start rather than failing
// halfway; ROLLBACK at destruction unless Commit was called.
class Transaction {
  public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

  private:
    Connection& connection_;
    bool open_ = true;
};

}  // namespace tally::history
