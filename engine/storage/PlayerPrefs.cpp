#include "engine/storage/PlayerPrefs.h"

#include <sqlite3.h>

#include <limits>
#include <set>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// One table; `type` says which getter a key answers to (a key holds one type).
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK (type IN (0, 1, 2)),"
    " value ANY"
    ") STRICT";

enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };
using Value = std::variant<int, float, std::string>;  // index == Kind

// Failure of a statement, with enough to tell a broken file from other trouble.
struct SqlError {
    int code = SQLITE_OK;
    std::string message;
    bool Corrupt() const {
        const int primary = code & 0xff;
        return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    }
};

class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { Reset(); }

    bool Prepare(sqlite3* db, const char* sql, SqlError& error) {
        Reset();
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
        if (rc != SQLITE_OK) {
            error = {rc, sqlite3_errmsg(db)};
            return false;
        }
        return true;
    }
    void Reset() {
        if (stmt_) sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    sqlite3_stmt* get() const { return stmt_; }

    // Runs a statement that returns no rows; leaves it ready for the next use.
    bool Run(SqlError& error) {
        const int rc = sqlite3_step(stmt_);
        const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
        if (!ok) error = {rc, sqlite3_errmsg(sqlite3_db_handle(stmt_))};
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        return ok;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

struct Store {
    sqlite3* db = nullptr;
    fs::path file;
    bool explicitFile = false;  // chosen by Open; otherwise the default in the persistent folder
    bool open = false;
    bool readOnly = false;  // the file could only be opened for reading: Save keeps writes pending

    // What reads see: the stored rows with every unsaved write and delete applied.
    std::unordered_map<std::string, Value> values;
    // Keys written or deleted since the last save; a key absent from values is a delete.
    std::unordered_set<std::string> dirty;
    bool clearAll = false;  // DeleteAll since the last save

    Statement begin, commit, rollback, upsert, remove, removeAll;
};

Store& S() {
    static Store store;
    return store;
}

fs::path DefaultFile() { return Application::persistentDataPath() / "prefs.sqlite"; }

bool Exec(sqlite3* db, const char* sql, SqlError& error) {
    Statement stmt;
    return stmt.Prepare(db, sql, error) && stmt.Run(error);
}

// True when the file has no prefs table yet or one of our shape. Reads only, so a file of
// another shape is kept aside exactly as it was found.
bool HasExpectedColumns(sqlite3* db, SqlError& error) {
    Statement info;
    if (!info.Prepare(db, "SELECT name FROM pragma_table_info('prefs')", error)) return false;
    std::set<std::string> names;
    int rc;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
        names.insert(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 0)));
    }
    if (rc != SQLITE_DONE) {
        error = {rc, sqlite3_errmsg(db)};
        return false;
    }
    if (!names.empty() && names != std::set<std::string>{"key", "type", "value"}) {
        error = {SQLITE_CORRUPT, "the table prefs has other columns than key, type and value"};
        return false;
    }
    return true;
}

bool LoadRows(Store& s, SqlError& error, const char* order = "") {
    Statement rows;
    const std::string sql = std::string("SELECT key, type, value FROM prefs") + order;
    if (!rows.Prepare(s.db, sql.c_str(), error)) return false;
    sqlite3_stmt* stmt = rows.get();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        switch (sqlite3_column_int(stmt, 1)) {
            case kInt: s.values[key] = sqlite3_column_int(stmt, 2); break;
            case kFloat:
                // SQLite stores a NaN as NULL.
                s.values[key] = sqlite3_column_type(stmt, 2) == SQLITE_NULL
                                    ? std::numeric_limits<float>::quiet_NaN()
                                    : static_cast<float>(sqlite3_column_double(stmt, 2));
                break;
            case kString: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
                s.values[key] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
                break;
            }
            default: break;  // the CHECK constraint keeps other types out of our own tables
        }
    }
    if (rc != SQLITE_DONE) {
        error = {rc, sqlite3_errmsg(s.db)};
        return false;
    }
    return true;
}

void CloseDb(Store& s) {
    for (Statement* stmt : {&s.begin, &s.commit, &s.rollback, &s.upsert, &s.remove, &s.removeAll}) stmt->Reset();
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
}

// PRAGMA quick_check: every page of every table and index is well formed. A table scan
// alone misses a damaged index, after which every write fails.
bool CheckIntact(sqlite3* db, SqlError& error) {
    Statement check;
    if (!check.Prepare(db, "PRAGMA quick_check", error)) return false;
    const int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) {
        error = {rc, sqlite3_errmsg(db)};
        return false;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    const std::string verdict = text ? text : "";
    if (verdict == "ok") return true;
    error = {SQLITE_CORRUPT, "quick_check: " + verdict};
    return false;
}

enum class Mode { ReadWrite, ReadOnly, Immutable };

// Opens the database at target (a file or ":memory:"), checks it and reads its rows.
bool Connect(Store& s, const std::string& target, SqlError& error, Mode mode = Mode::ReadWrite) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::string name = target;
    if (mode != Mode::ReadWrite) flags = SQLITE_OPEN_READONLY;
    if (mode == Mode::Immutable) {
        // Storage where not even the shared-memory index can be made: read the file as it is.
        flags |= SQLITE_OPEN_URI;
        name = "file:";
        for (char c : target) {
            if (c == '%') name += "%25";
            else if (c == '?') name += "%3f";
            else if (c == '#') name += "%23";
            else name += c;
        }
        name += "?immutable=1";
    }
    const int rc = sqlite3_open_v2(name.c_str(), &s.db, flags, nullptr);
    if (rc != SQLITE_OK) {
        error = {rc, s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(rc)};
        CloseDb(s);
        return false;
    }
    sqlite3_busy_timeout(s.db, 2000);
    // WAL with NORMAL: a commit is atomic and survives a process crash; only a power cut
    // may lose the latest commits, never corrupt older ones.
    const bool writable = mode == Mode::ReadWrite;
    const bool ok = HasExpectedColumns(s.db, error) && (target == ":memory:" || CheckIntact(s.db, error)) &&
                    (!writable || (Exec(s.db, "PRAGMA journal_mode=WAL", error) &&
                                   Exec(s.db, "PRAGMA synchronous=NORMAL", error) && Exec(s.db, kCreateTable, error))) &&
                    LoadRows(s, error) &&
                    s.begin.Prepare(s.db, "BEGIN IMMEDIATE", error) && s.commit.Prepare(s.db, "COMMIT", error) &&
                    s.rollback.Prepare(s.db, "ROLLBACK", error) &&
                    s.upsert.Prepare(s.db,
                                     "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                                     " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                                     error) &&
                    s.remove.Prepare(s.db, "DELETE FROM prefs WHERE key = ?1", error) &&
                    s.removeAll.Prepare(s.db, "DELETE FROM prefs", error);
    if (!ok) CloseDb(s);
    return ok;
}

// A free name beside the file: "<name>.corrupt-<unix seconds>", with "-2", "-3", ... when an
// older aside of the same second is there, so no aside is ever overwritten.
fs::path AsideName(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + std::to_string(WallClock::NowUnixSeconds());
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate.string() + "-wal", ec); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

void SaveNow(Store& s);

void ConnectInMemory(Store& s) {
    SqlError error;
    if (!Connect(s, ":memory:", error)) Debug::LogError("PlayerPrefs: cannot open an in-memory store: " + error.message);
}

// Every row that still reads from a damaged file: a scan from each end of the table gets
// the rows on either side of a broken page.
std::unordered_map<std::string, Value> Salvage(const fs::path& file) {
    Store probe;
    if (sqlite3_open_v2(file.c_str(), &probe.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        CloseDb(probe);
        return {};
    }
    std::unordered_map<std::string, Value> rows;
    for (const char* order : {"", " ORDER BY rowid DESC"}) {
        SqlError ignored;
        LoadRows(probe, ignored, order);
        for (auto& [key, value] : probe.values) rows.emplace(key, value);
        probe.values.clear();
    }
    CloseDb(probe);
    return rows;
}

bool IsReadOnlyStorage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_AUTH;
}

// Moves the damaged file and its logs aside (kept, never deleted) and starts a fresh store
// holding rows; false when the file cannot be moved.
bool ReplaceDamaged(Store& s, const std::string& reason, std::unordered_map<std::string, Value> rows) {
    std::error_code ec;
    const fs::path aside = AsideName(s.file);
    fs::rename(s.file, aside, ec);
    if (ec) {
        Debug::LogError("PlayerPrefs: " + s.file.string() + " is corrupt (" + reason + ") and cannot be moved aside: " +
                        ec.message() + "; changes will not be kept");
        return false;
    }
    // A leftover log of the broken file must not be replayed into the fresh one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path side = s.file.string() + suffix;
        if (fs::exists(side, ec)) fs::rename(side, aside.string() + suffix, ec);
    }
    SqlError freshError;
    if (!Connect(s, s.file.string(), freshError)) {
        Debug::LogError("PlayerPrefs: cannot create " + s.file.string() + ": " + freshError.message +
                        "; changes will not be kept");
        return false;
    }
    const std::size_t carried = rows.size();
    for (auto& [key, value] : rows) {
        s.dirty.insert(key);
        s.values[key] = std::move(value);
    }
    Debug::LogError("PlayerPrefs: " + s.file.string() + " is corrupt (" + reason + "); kept aside as " + aside.string() +
                    ", " + std::to_string(carried) + " readable entries carried into a fresh store");
    return true;
}

void OpenFile(Store& s) {
    s.open = true;
    s.readOnly = false;
    std::error_code ec;
    if (s.file.has_parent_path()) fs::create_directories(s.file.parent_path(), ec);

    SqlError error;
    if (Connect(s, s.file.string(), error)) {
        // A file without write permission opens for reading only.
        if (sqlite3_db_readonly(s.db, "main") == 1) {
            s.readOnly = true;
            Debug::LogError("PlayerPrefs: " + s.file.string() +
                            " cannot be written; the saved progress is used, but changes cannot be saved");
        }
        return;
    }
    if (error.Corrupt()) {
        auto rows = Salvage(s.file);
        if (ReplaceDamaged(s, error.message, std::move(rows))) {
            SaveNow(s);
            return;
        }
        ConnectInMemory(s);
        return;
    }
    if (IsReadOnlyStorage(error.code) && fs::exists(s.file, ec)) {
        // The progress is there, only the storage cannot take changes: read it as it is.
        SqlError readError;
        if (Connect(s, s.file.string(), readError, Mode::ReadOnly) ||
            Connect(s, s.file.string(), readError, Mode::Immutable)) {
            s.readOnly = true;
            Debug::LogError("PlayerPrefs: " + s.file.string() + " is on read-only storage (" + error.message +
                            "); the saved progress is used, but changes cannot be saved");
            return;
        }
    }
    // Not the file's fault (no permission, disk full, locked): leave it alone and keep
    // the game running on a store that lives as long as the process.
    Debug::LogError("PlayerPrefs: cannot open " + s.file.string() + ": " + error.message +
                    "; preferences will not be kept");
    ConnectInMemory(s);
}

Store& Ready() {
    Store& s = S();
    if (!s.open) {
        if (!s.explicitFile) s.file = DefaultFile();
        OpenFile(s);
    }
    return s;
}

template <class T>
T Get(const std::string& key, const T& defaultValue) {
    Store& s = Ready();
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

void Set(const std::string& key, Value value) {
    Store& s = Ready();
    s.values[key] = std::move(value);
    s.dirty.insert(key);
}

bool BindAndRun(Store& s, const std::string& key, SqlError& error) {
    auto it = s.values.find(key);
    Statement& stmt = it == s.values.end() ? s.remove : s.upsert;
    sqlite3_stmt* st = stmt.get();
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (it != s.values.end()) {
        const Value& v = it->second;
        sqlite3_bind_int(st, 2, static_cast<int>(v.index()));
        switch (v.index()) {
            case kInt: sqlite3_bind_int(st, 3, std::get<int>(v)); break;
            case kFloat: sqlite3_bind_double(st, 3, std::get<float>(v)); break;
            default: {
                const std::string& text = std::get<std::string>(v);
                sqlite3_bind_text(st, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
                break;
            }
        }
    }
    return stmt.Run(error);
}

// Commits every pending write in one transaction. A commit refused for damage sets the file
// aside at once and carries everything the game holds (read rows and pending writes) into
// a fresh store, so no progress is lost silently.
void SaveNow(Store& s) {
    if (!s.db || s.readOnly || (s.dirty.empty() && !s.clearAll)) return;

    SqlError error;
    bool ok = s.begin.Run(error);
    if (ok && s.clearAll) ok = s.removeAll.Run(error);
    for (auto it = s.dirty.begin(); ok && it != s.dirty.end(); ++it) ok = BindAndRun(s, *it, error);
    if (ok) ok = s.commit.Run(error);
    if (ok) {
        s.dirty.clear();
        s.clearAll = false;
        return;
    }
    SqlError ignored;
    if (!sqlite3_get_autocommit(s.db)) s.rollback.Run(ignored);
    const char* onDisk = sqlite3_db_filename(s.db, "main");  // "" for the in-memory store
    if (error.Corrupt() && onDisk && *onDisk) {
        auto everything = std::move(s.values);
        CloseDb(s);
        if (ReplaceDamaged(s, error.message, std::move(everything))) {
            SaveNow(s);
        } else {
            ConnectInMemory(s);
        }
        return;
    }
    // The writes stay pending, so the next Save tries them again.
    Debug::LogError("PlayerPrefs: saving " + s.file.string() + " failed: " + error.message);
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Get<int>(key, defaultValue); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Get<float>(key, defaultValue); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) { return Ready().values.count(key) > 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = Ready();
    s.values.erase(key);
    s.dirty.insert(key);
}

void PlayerPrefs::DeleteAll() {
    Store& s = Ready();
    s.values.clear();
    s.dirty.clear();
    s.clearAll = true;
}

void PlayerPrefs::Save() { SaveNow(Ready()); }

void PlayerPrefs::Open(const fs::path& file) {
    Close();
    Store& s = S();
    s.file = file;
    s.explicitFile = !file.empty();
    if (s.explicitFile) OpenFile(s);
}

void PlayerPrefs::CloseWithoutSaving() {
    Store& s = S();
    CloseDb(s);
    s.open = false;
}

void PlayerPrefs::Close() {
    Store& s = S();
    if (!s.open) return;
    Save();
    CloseWithoutSaving();
}

fs::path PlayerPrefs::FilePath() {
    Store& s = S();
    if (!s.open && !s.explicitFile) return DefaultFile();
    return s.file;
}

}  // namespace engine
