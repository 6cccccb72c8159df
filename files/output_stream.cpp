/*
 * Gathers characters in a fixed array and writes them out when it is full, on a flush and at
 * destruction, all through drain. The first error stays in error_, so each later drain fails too,
 * and output_failure puts it into words.
 */
#include "files/output_stream.h"

#include <cstring>
#include <span>

#include "platform/descriptor.h"

namespace lampcom {

DescriptorBuffer::DescriptorBuffer(int fd) : fd_(fd) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

DescriptorBuffer::~DescriptorBuffer() {
  // The result is lost here, so a caller that wants the reason asks output_failure while the
  // buffer still lives.
  drain();
}

bool DescriptorBuffer::drain() {
  const auto size = static_cast<std::size_t>(pptr() - pbase());
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  // After a failure nothing more is written: what follows a lost part would
  // read as whole.
  if (error_ == 0 && size > 0)
    error_ = write_all(fd_, std::span(reinterpret_cast<const std::uint8_t*>(buffer_.data()), size));
  return error_ == 0;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  // The array is empty again, so the character that found no room goes in first; an eof only asks
  // for the drain.
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int DescriptorBuffer::sync() {
  return drain() ? 0 : -1;
}

std::string output_failure(std::ostream& out) {
  out.flush();
  if (out) return {};
  if (const auto* fd = dynamic_cast<const DescriptorBuffer*>(out.rdbuf()); fd && fd->error())
    return std::strerror(fd->error());
  return "write error";
}

}  // namespace lampcom
