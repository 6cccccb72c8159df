#pragma once
// The fields of a link record, each declared once: its member, the key of
// the fallback file's JSON line, the column of the register's table and the
// header of the records' CSV. The JSON writer and reader, the SQL columns
// and binder and the CSV are all made by walking this table, in its order,
// which is the order the fallback's lines have always had (the fields added
// since go where they belong; readers find the keys by name).

#include <string_view>
#include <tuple>

#include "model/link_record.h"

namespace lampcom {

template <class T>
struct RecordField {
  using Type = T;
  T LinkRecord::*member;
  std::string_view json;    // key in the JSON line
  std::string_view column;  // column of the records table (bytes: their count)
  std::string_view csv;     // header in the CSV
};

template <class T>
constexpr RecordField<T> field(T LinkRecord::*member, std::string_view json,
                               std::string_view column, std::string_view csv) {
  return {member, json, column, csv};
}

// The data and the proof are kept apart from the other fields (a table of
// their own, hex in the JSON); the records table holds their sizes.
inline constexpr auto kLinkRecordFields = std::make_tuple(
    field(&LinkRecord::id, "id", "id", "id"),
    field(&LinkRecord::utc_ms, "utc_ms", "utc_ms", "utc_ms"),
    field(&LinkRecord::local_time, "local_time", "local_time", "local_time"),
    field(&LinkRecord::operator_name, "operator", "operator", "operator"),
    field(&LinkRecord::host, "host", "host", "host"),
    field(&LinkRecord::device, "device", "device", "device"),
    field(&LinkRecord::operation, "operation", "operation", "operation"),
    field(&LinkRecord::data_file, "data_file", "data_file", "data_file"),
    field(&LinkRecord::data, "data", "data_size", "data_bytes"),
    field(&LinkRecord::proof, "proof", "proof_size", "proof_bytes"),
    field(&LinkRecord::pc_checksum, "pc_checksum", "pc_checksum", "pc_checksum"),
    field(&LinkRecord::unit_checksum, "unit_checksum", "unit_checksum", "unit_checksum"),
    field(&LinkRecord::agreed, "agreed", "agreed", "checksums_agreed"),
    field(&LinkRecord::unit_number, "unit_number", "unit_number", "unit"),
    field(&LinkRecord::unit_number_read, "unit_number_read", "unit_number_read", "unit_read"),
    field(&LinkRecord::unit_clock, "unit_clock", "unit_clock", "unit_clock"),
    field(&LinkRecord::clock_error, "clock_error", "clock_error", "clock_error_s"),
    field(&LinkRecord::gross_error, "gross_error", "gross_error", "clock_on_another_date"),
    field(&LinkRecord::clock_before_reset, "clock_before_reset", "clock_before_reset",
          "clock_before_reset"),
    field(&LinkRecord::outcome, "outcome", "outcome", "outcome"),
    field(&LinkRecord::bytes_exchanged, "bytes_exchanged", "bytes_exchanged", "bytes_exchanged"),
    field(&LinkRecord::pc_names, "pc_names", "pc_names", "pc_names"),
    field(&LinkRecord::psion_names, "psion_names", "psion_names", "psion_names"),
    field(&LinkRecord::pak, "pak", "pak", "pak"));

inline constexpr std::size_t kLinkRecordFieldCount = std::tuple_size_v<decltype(kLinkRecordFields)>;

// Calls `visit(field)` for every field, in the table's order.
template <class Visit>
constexpr void for_each_record_field(Visit&& visit) {
  std::apply([&](const auto&... f) { (visit(f), ...); }, kLinkRecordFields);
}

}  // namespace lampcom
