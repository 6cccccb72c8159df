#pragma once
// The program in-process with a simulated unit at the other end of the fake
// serial port, and data in memory loaded from a control data file.

#include <string>
#include <vector>

#include "app/sub_menus.h"
#include "data/load_save_delete.h"
#include "tests/fakes/harness.h"
#include "tests/monkey/data_seeds.h"
#include "simulators/unit_simulator.h"

namespace lampcom::testing {

using Bytes = std::vector<std::uint8_t>;

class UnitFixture {
 public:
  explicit UnitFixture(sim::Faults faults = {}, long clock_offset = 0)
      : unit(
            1234, clock_offset, [this] { return h.clock.now(); }, faults) {
    h.serial.discard_stale_input = true;
    h.serial.peer = [this](std::span<const std::uint8_t> bytes) {
      return unit.receive(Bytes(bytes.begin(), bytes.end()));
    };
  }

  // A control data file in the working directory whose block holds 0x53
  // bytes, loaded as the operator would have it.
  void load(std::uint32_t seed = 5) {
    Bytes file = control_data_file(2, 9, 91, seed);
    file[20] = 0x53;
    file[100] = 0x53;
    h.dir.write("KEEP.189", file);
    h.run([](Session& s) {
      load_control_data(s, "KEEP.189");
      s.state.data_file_name = "KEEP.189";
      s.state.entered_file_name = "KEEP.189";
    });
  }

  // Sub-menu 3 with these keys typed.
  void menu(const std::string& keys) {
    h.type(keys);
    h.run([](Session& s) { open_sub_menu(s, 3); });
  }

  // The bytes written from the n-th opening of the port (counted from 0) up
  // to the next.
  Bytes opening(std::size_t n) const {
    const auto& marks = h.serial.open_marks;
    const std::size_t from = marks.at(n);
    const std::size_t to = n + 1 < marks.size() ? marks[n + 1] : h.serial.written.size();
    return Bytes(h.serial.written.begin() + from, h.serial.written.begin() + to);
  }

  Harness h;
  sim::SimulatedUnit unit;
};

void open_sub_menu_3(Session& s);

}  // namespace lampcom::testing
