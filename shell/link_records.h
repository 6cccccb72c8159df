#pragma once
// The record that each operation of the unit link and the Psion link leaves
// in the register, and the one line that tells the operator when it could
// not be kept there.

#include <cstdint>
#include <exception>
#include <string>

#include "model/link_record.h"
#include "platform/errors.h"
#include "shell/control.h"
#include "shell/session.h"

namespace lampcom {

// A record begun now: the PC's date and time, the data file's name.
LinkRecord begin_record(Session& s, LinkOperation operation);
// Keeps the record in the session's register. When the register cannot take
// it, the session's register note says why, for show_register_note.
void keep_record(Session& s, LinkRecord& record);
// The note, if there is one, in black on green on a row the operation's
// screen leaves free; the colour and the cursor stay. The note is gone
// afterwards.
void show_register_note(Session& s, int row, int col);

// The record of one operation: begun with it and kept once, before its
// result is shown, or when a break, a quit or a signal ends it first.
class OperationRecord {
 public:
  OperationRecord(Session& s, LinkOperation operation)
      : s_(s), record_(begin_record(s, operation)), start_(s.serial_bytes_moved()) {
    s.register_note.clear();
  }
  LinkRecord* operator->() { return &record_; }

  void keep() {
    if (kept_) return;
    kept_ = true;
    record_.bytes_exchanged = s_.serial_bytes_moved() - start_;
    keep_record(s_, record_);
  }

  // The operation's body; whatever ends it early is recorded, then goes on.
  template <class Body>
  void run(Body body) {
    try {
      body();
    } catch (const std::exception& e) {
      const bool link = dynamic_cast<const SerialError*>(&e) != nullptr;
      if (!kept_) record_.outcome = std::string(link ? "break: " : "fault: ") + e.what();
      keep();
      throw;
    } catch (const QuitProgram&) {
      end_early("the operator quit the program");
      throw;
    } catch (const RestartProgram&) {
      end_early("the program restarted");
      throw;
    } catch (const TerminateProgram&) {
      end_early("the program was ended by a signal");
      throw;
    }
    keep();
  }

 private:
  void end_early(const char* why) {
    if (!kept_) record_.outcome = std::string("ended: ") + why;
    keep();
  }

  Session& s_;
  LinkRecord record_;
  std::uint64_t start_;
  bool kept_ = false;
};

}  // namespace lampcom
