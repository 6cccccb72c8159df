#pragma once
// The record that each operation of the unit link and the Psion link leaves
// in the register, and the one line that tells the operator when it could
// not be kept there.

#include <cstdint>
#include <exception>
#include <string>

#include "model/link_record.h"
#include "platform/errors.h"
#include "platform/stop_signals.h"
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

// How a stop signal is named in a record: "Ctrl-C (SIGINT)".
std::string stop_signal_name(int signal);

// The record of one operation: its intent kept before the first byte goes
// to the wire, and the record kept once, before its result is shown, or
// when a break, a quit or a signal ends it first.
class OperationRecord {
 public:
  OperationRecord(Session& s, LinkOperation operation)
      : s_(s), record_(begin_record(s, operation)), start_(s.serial_bytes_moved()) {
    s.register_note.clear();
    s.before_next_serial_write([this] { begin(); });
  }
  ~OperationRecord() { s_.before_next_serial_write(nullptr); }
  OperationRecord(const OperationRecord&) = delete;
  OperationRecord& operator=(const OperationRecord&) = delete;
  LinkRecord* operator->() { return &record_; }

  // The intent is kept again, as the record then stands, before the next
  // byte: what a first read learnt (the unit) goes with it.
  void renew_intent_at_next_write() {
    if (!begun_ || kept_) return;
    s_.before_next_serial_write([this] {
      if (!kept_ && s_.link_register) (void)s_.link_register->begin(record_);
    });
  }

  // Added to the outcome when the record is kept, whatever it is ("done", a
  // break): what the operation did besides that the operator must be able to
  // find again ("; the unit's number was not read first: ...").
  void add_note(const std::string& note) { notes_ += "; " + note; }

  void keep() {
    if (kept_) return;
    kept_ = true;
    s_.before_next_serial_write(nullptr);
    record_.bytes_exchanged = s_.serial_bytes_moved() - start_;
    record_.outcome += notes_;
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
      end_early("ended: the operator quit the program");
      throw;
    } catch (const RestartProgram&) {
      end_early("ended: the program restarted");
      throw;
    } catch (const TerminateProgram& t) {
      end_early("stopped: the program was ended by " + stop_signal_name(t.signal));
      throw;
    } catch (const StopRequested& stop) {
      end_early("stopped: the program was ended by " + stop_signal_name(stop.signal));
      throw;
    }
    keep();
  }

 private:
  // The intent: the record as it stands, before the first byte.
  void begin() {
    if (begun_ || kept_ || !s_.link_register) return;
    begun_ = true;
    // A note of the intent not kept would say what the record's keeping
    // says again when the operation ends.
    (void)s_.link_register->begin(record_);
  }
  void end_early(const std::string& why) {
    if (!kept_) record_.outcome = why;
    keep();
  }

  Session& s_;
  LinkRecord record_;
  std::uint64_t start_;
  std::string notes_;
  bool begun_ = false;
  bool kept_ = false;
};

}  // namespace lampcom
