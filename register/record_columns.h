#pragma once
// The records table of the register, made from the one table of a link
// record's fields: its definition, its columns, the binder of an insert and
// the reader of a row.

#include <string>

#include "model/link_record.h"

namespace lampcom::reg {

class Database;
class Statement;

// CREATE TABLE IF NOT EXISTS records(...), as every register has it.
std::string records_table_sql();
// "id, utc_ms, ..., pak", in the table's order. A register of schema 1
// lacks the fields added since: they are read as 0.
std::string record_columns(const std::string& prefix = {}, bool schema_1 = false);
// INSERT OR IGNORE INTO records(...) VALUES(?1, ...).
std::string record_insert_sql();
// Binds every column of the insert (1 to the column count).
void bind_record(Statement& st, const LinkRecord& r);

struct RowRead {
  bool ok = true;  // false when a value is not of its field's type
  bool has_data = false;
  bool has_proof = false;
};
// The columns from `first` on, as record_columns() names them; the data and
// proof stay as they are (the columns hold their sizes).
RowRead read_record(Database& db, const Statement& st, int first, LinkRecord& r);

}  // namespace lampcom::reg
